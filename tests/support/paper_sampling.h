#pragma once
// Reading the emulated printer's paper back in tests: where the dots are, measured in pixels of
// the page from its top-left corner, 216 to the inch.

#include "platform/printer/paper_page.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr double PAGE_PX_PER_INCH = 216.0;
// The print line starts a quarter inch in from the paper's left edge.
inline constexpr double LEFT_MARGIN_PX = PAGE_PX_PER_INCH / 4;
// A dot inks the pixels within 1.6 pixels of its place.
inline constexpr double DOT_RADIUS_PX = 1.6;

struct DotPlace {
    double x_px;
    double y_px;
};

// The place of the dot printed inches_across from the left margin and inches_down from the top
// of the page.
DotPlace place_at_inches(double inches_across, double inches_down);

// Whether the pixel nearest the place holds ink.
bool inked_at(const platform::PaperPage& page, DotPlace place);

// The inked pixels that lie farther than a dot's radius from every one of the places: ink the
// places do not account for.
long stray_ink(const platform::PaperPage& page, const std::vector<DotPlace>& places);

// The number of inked pixels, and their mean place (meaningless without ink).
struct InkSummary {
    long pixels = 0;
    DotPlace centre { 0, 0 };
};
InkSummary ink_summary(const platform::PaperPage& page);

// The page as ASCII art ('#' ink, '.' paper) over a rectangle of it, one line per row.
std::string paper_art(const platform::PaperPage& page, int left, int top, int width, int height);

// The page decoded from a PNG that the printer wrote (black ink on white); an empty page with
// pixels.size() == 0 when it cannot be read or has another size.
platform::PaperPage load_paper_png(const std::string& path);
