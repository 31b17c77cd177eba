/*
 * Turns places in inches into page pixels and checks a page's ink against them, pixel by pixel.
 * Tests can ask about one dot, look for ink that no expected dot explains, take the amount and
 * centre of the ink, or draw a region as text. A page loaded from a PNG becomes the same
 * ink-or-paper pixels, so those checks work on it as well.
 */
#include "support/paper_sampling.h"

#include "platform/graphics/colors.h"
#include "support/png_image.h"

#include <cmath>

namespace {

constexpr int PNG_BLACK = BLACK;
constexpr int PNG_WHITE = WHITE;

int nearest(double value)
{
    return static_cast<int>(std::lround(value));
}

bool on_page(int x, int y)
{
    return x >= 0 && y >= 0 && x < platform::PAPER_WIDTH_PX && y < platform::PAPER_HEIGHT_PX;
}

} // namespace

DotPlace place_at_inches(double inches_across, double inches_down)
{
    // One inch across and two down is x = 54 + 216 = 270, y = 432. Only the horizontal has a
    // margin.
    return { LEFT_MARGIN_PX + inches_across * PAGE_PX_PER_INCH, inches_down * PAGE_PX_PER_INCH };
}

bool inked_at(const platform::PaperPage& page, DotPlace place)
{
    const int x = nearest(place.x_px);
    const int y = nearest(place.y_px);
    // The bounds test comes first, so a place off the page reads as not inked and at() is not
    // called for it.
    return on_page(x, y) && page.at(x, y) == platform::INK;
}

long stray_ink(const platform::PaperPage& page, const std::vector<DotPlace>& places)
{
    // Rounding of places to tenths of a pixel is allowed for.
    constexpr double REACH_PX = DOT_RADIUS_PX + 0.05;
    // Marks the pixels some place accounts for; overlapping dots simply mark a pixel twice.
    std::vector<bool> covered(page.pixels.size(), false);
    for (const DotPlace& place : places) {
        // The reach of 1.65 rounds up to 2, giving a 5 by 5 square around the nearest pixel.
        // Rounding moves the centre by at most half a pixel, so no pixel within reach falls
        // outside the square.
        const int reach = static_cast<int>(std::ceil(REACH_PX));
        for (int y = nearest(place.y_px) - reach; y <= nearest(place.y_px) + reach; ++y)
            for (int x = nearest(place.x_px) - reach; x <= nearest(place.x_px) + reach; ++x)
                if (on_page(x, y) && std::hypot(x - place.x_px, y - place.y_px) <= REACH_PX)
                    covered[static_cast<std::size_t>(y) * platform::PAPER_WIDTH_PX
                        + static_cast<std::size_t>(x)]
                        = true;
    }
    long stray = 0;
    for (std::size_t i = 0; i < page.pixels.size(); ++i)
        stray += page.pixels[i] == platform::INK && !covered[i];
    return stray;
}

InkSummary ink_summary(const platform::PaperPage& page)
{
    InkSummary summary;
    double sum_x = 0;
    double sum_y = 0;
    for (int y = 0; y < platform::PAPER_HEIGHT_PX; ++y)
        for (int x = 0; x < platform::PAPER_WIDTH_PX; ++x)
            if (page.at(x, y) == platform::INK) {
                ++summary.pixels;
                sum_x += x;
                sum_y += y;
            }
    // Without ink the centre stays at 0, 0 and nothing is divided by zero.
    if (summary.pixels > 0)
        summary.centre = { sum_x / static_cast<double>(summary.pixels),
            sum_y / static_cast<double>(summary.pixels) };
    return summary;
}

std::string paper_art(const platform::PaperPage& page, int left, int top, int width, int height)
{
    std::string art;
    for (int y = top; y < top + height; ++y) {
        // Positions off the page come out as '.', so the rectangle may overhang it.
        for (int x = left; x < left + width; ++x)
            art += on_page(x, y) && page.at(x, y) == platform::INK ? '#' : '.';
        art += '\n';
    }
    return art;
}

platform::PaperPage load_paper_png(const std::string& path)
{
    platform::PaperPage page;
    const auto image = load_png(path);
    if (!image || image->width != platform::PAPER_WIDTH_PX
        || image->height != platform::PAPER_HEIGHT_PX) {
        page.pixels.clear();
        return page;
    }
    for (std::size_t i = 0; i < page.pixels.size(); ++i) {
        // Any third colour rejects the whole picture, so a partly converted page is never
        // returned.
        if (image->indexes[i] != PNG_BLACK && image->indexes[i] != PNG_WHITE) {
            page.pixels.clear();
            return page;
        }
        page.pixels[i] = image->indexes[i] == PNG_BLACK ? platform::INK : platform::PAPER;
    }
    // The inked range is set to every row, not measured from the pixels.
    page.inked_top = 0;
    page.inked_bottom = platform::PAPER_HEIGHT_PX - 1;
    return page;
}
