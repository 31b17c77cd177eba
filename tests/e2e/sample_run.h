#pragma once
// Whole-program runs on the shipped sample data: a fresh working directory holding copies of the
// sample files, the program run headless in it with a key script and a fixed clock.

#include "support/png_image.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <initializer_list>
#include <string>

// The instant of the golden screenshots: near the sample elements' epochs.
inline constexpr const char* SAMPLE_CLOCK = "2018-01-10T12:00:00Z";
inline constexpr const char* FAREWELL = "Terminating   T a r v i k.   Have a nice day!";

class SampleRun {
public:
    // Copies the named sample files (default: elements, station and both coastline sets).
    SampleRun();
    explicit SampleRun(std::initializer_list<const char*> sample_files);

    TempDir& dir() { return dir_; }
    // Runs with the key script text; the clock is SAMPLE_CLOCK unless another is given.
    ProgramResult run(const std::string& keys, const std::string& clock = SAMPLE_CLOCK,
        std::vector<std::string> extra_args = {});
    // A screenshot the run saved in the working directory.
    PngImage snap(const std::string& name) const;

private:
    TempDir dir_;
};

// The sample file's content.
std::string sample_file(const std::string& name);

// The golden screenshot of that name in tests/golden.
PngImage golden(const std::string& name);

// The row of the satellite list at 640x480 drawn in the selection colour, among the first count
// rows; 0 when none or several are (the hint box under the list is drawn in that colour too).
int selected_list_row(const PngImage& image, int count);

// True when the two rectangles of the same size hold the same pixels.
bool same_pixels(const PngImage& a, int a_left, int a_top, const PngImage& b, int b_left, int b_top,
    int width, int height);

// True when the two screenshots hold the same pixels in the area of the stored map images, above
// the panel's station row.
bool same_map_area(const PngImage& a, const PngImage& b);
