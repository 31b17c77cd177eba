/*
 * Saves the map part of the screen to PCX files, shows it again, and checks both the file and the
 * pixels. The image code takes its file names relative to the working directory, so the fixture
 * moves each test into a temporary directory of its own. Most tests start the screen, paint a
 * known pattern, call use_map_image with an action code and then compare pixels or captured
 * standard output. The rest cover failures, which must print a message and leave the map window
 * unchanged, and the size test that decides whether a stored image can be used.
 */
#include "map/map_window.h"
#include "platform/graphics/graphics.h"
#include "platform/pcx/pcx.h"
#include "support/temp_dir.h"
#include "support/tracking_screen_fixture.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

struct Rect {
    int left, top, right, bottom;
};

// Both ends of each range belong to the rectangle, as with the corner values in a PCX header.
bool inside(const Rect& r, int x, int y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// The stored map area: 15 above, 15 right and 30 below the window, from x = 1.
Rect map_area()
{
    // With the window at (40, 70) and 464 pixels wide, the right edge is 40 + 464 + 15 = 519. The
    // bottom follows the window height: 70 + 199 + 30 = 299 at 640x350.
    const MapWindow& map = state().map;
    return { 1, map.origin_y - 15, map.origin_x + map.width + 15, map.origin_y + map.height + 30 };
}

std::uint16_t header_word(const std::string& bytes, std::size_t offset)
{
    // The low byte comes first. Going through unsigned char keeps a byte of 128 or more from being
    // sign-extended into the high half.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset])
        | (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

class MapImageTest : public ::testing::Test {
protected:
    // The order of these two members matters: the directory must exist before it is entered, and
    // since members are destroyed in reverse, it is left again before TempDir goes.
    TempDir dir;
    ScopedWorkingDirectory in_dir { dir.path() };
};

TEST_F(MapImageTest, CaptureThenShowRestoresTheMapAreaOnly)
{
    struct Case {
        const char* why;
        GraphicsMode mode;
        std::int16_t capture, show;
        const char* file;
        Rect area;
    };
    const std::array<Case, 3> cases = { {
        { "world image at 640x480", GraphicsMode::FULL, CAPTURE_WORLD, SHOW_WORLD, "map1.bd",
            { 1, 55, 519, 429 } },
        { "frame image at 640x480", GraphicsMode::FULL, CAPTURE_FRAME, SHOW_FRAME, "map2.bd",
            { 1, 55, 519, 429 } },
        { "world image at 640x350", GraphicsMode::TWO_PAGE, CAPTURE_WORLD, SHOW_WORLD, "map1.bd",
            { 1, 55, 519, 299 } },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start_tracking_screen(c.mode);
        const Rect area = map_area();
        ASSERT_EQ(area.bottom, c.area.bottom);
        paint_test_pattern();
        use_map_image(c.capture);
        const std::string bytes = dir.read(c.file);
        // A PCX header takes 128 bytes, so a longer file holds picture data as well. The four
        // words read next are its left, top, right and bottom.
        ASSERT_GT(bytes.size(), 128U);
        EXPECT_EQ(header_word(bytes, 4), c.area.left);
        EXPECT_EQ(header_word(bytes, 6), c.area.top);
        EXPECT_EQ(header_word(bytes, 8), c.area.right);
        EXPECT_EQ(header_word(bytes, 10), c.area.bottom);

        cleardevice();
        use_map_image(c.show);
        // Each step right adds 7 and each step down adds 3 to the colour, modulo 16, so an image
        // put back one row or column off fails at once. Outside the area the cleared screen must
        // still be 0.
        for (int y = 0; y <= getmaxy(); ++y)
            for (int x = 0; x <= getmaxx(); ++x)
                ASSERT_EQ(getpixel(x, y), inside(area, x, y) ? (x * 7 + y * 3) % 16 : 0)
                    << x << "," << y;
        // Removing the file keeps the next case from reading an image left by this one.
        std::filesystem::remove(dir.path() / c.file);
    }
}

TEST_F(MapImageTest, KitFailuresPrintTheirMessageAndLeaveTheMapAsItWas)
{
    struct Case {
        const char* why;
        std::int16_t pcx_display;
        bool image_present;
        std::string image; // content of map1.bd
        std::string message;
    };
    // The third image is 4 + 61 + 2 + 61 = 128 bytes, exactly a header, so the failure comes from
    // the missing picture data and not from a short header.
    const std::array<Case, 4> cases = { {
        { "no image file", 7, false, "", "pcxFileDisplay error: -5\n" },
        { "an empty image file", 7, true, "", "pcxFileDisplay error: -6\n" },
        { "a header and nothing more", 7, true,
            std::string("\x0A\x05\x01\x01", 4) + std::string(61, '\0') + "\x04\x02"
                + std::string(61, '\0'),
            "pcxFileDisplay error: -9\n" },
        { "a display type the kit does not know", 6, false, "", "pcxSetDisplay error: -1\n" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start_tracking_screen(GraphicsMode::FULL);
        state().screen.pcx_display = c.pcx_display;
        if (c.image_present)
            dir.write("map1.bd", c.image);
        paint_test_pattern();
        const std::vector<std::uint8_t> before = screen_pixels();
        testing::internal::CaptureStdout();
        use_map_image(SHOW_WORLD);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        const MapWindow& map = state().map;
        // Only the map window is compared, not the wider stored area around it. The saved screen
        // has one byte per pixel in rows of 640, hence the index y * 640 + x.
        for (int y = map.origin_y; y <= map.origin_y + map.height; ++y)
            for (int x = map.origin_x; x <= map.origin_x + map.width; ++x)
                ASSERT_EQ(getpixel(x, y), before[static_cast<std::size_t>(y * 640 + x)])
                    << x << "," << y;
        std::filesystem::remove(dir.path() / "map1.bd");
    }
}

TEST_F(MapImageTest, AnImageFitsWhenItHoldsTheMapAreaOfEitherGraphicsMode)
{
    struct Case {
        const char* why;
        GraphicsMode captured_in; // the mode the image is made in
        Rect rect; // what is captured, in that mode
        bool fits;
    };
    // A bottom of 428 matches neither 429 nor 299, and a right edge of 520 is one past 519, so the
    // size has to match exactly and a larger image is refused too.
    const std::array<Case, 5> cases { {
        { "the map area at 640x480", GraphicsMode::FULL, { 1, 55, 519, 429 }, true },
        { "the map area at 640x350", GraphicsMode::TWO_PAGE, { 1, 55, 519, 299 }, true },
        { "one pixel", GraphicsMode::FULL, { 1, 55, 1, 55 }, false },
        { "a row short", GraphicsMode::FULL, { 1, 55, 519, 428 }, false },
        { "a column wide", GraphicsMode::FULL, { 1, 55, 520, 429 }, false },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start_tracking_screen(c.captured_in);
        // The kit is called directly here, to capture rectangles other than the map area, so its
        // display type has to be set by hand first.
        ASSERT_EQ(pcxSetDisplay(state().screen.pcx_display), PCX_OK);
        ASSERT_EQ(pcxFileCapture(
                      FRAME_IMAGE_FILE, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom, 0),
            PCX_OK);
        // The answer must not depend on the mode in force: an image made at 640x350 also fits
        // while the screen is at 640x480, and the other way round.
        for (const GraphicsMode shown_in : { GraphicsMode::FULL, GraphicsMode::TWO_PAGE }) {
            start_tracking_screen(shown_in);
            EXPECT_EQ(map_image_fits(SHOW_FRAME), c.fits);
        }
    }
    EXPECT_FALSE(map_image_fits(SHOW_WORLD)) << "no world image";
}

TEST_F(MapImageTest, ACaptureWithAnUnknownDisplayWritesNoFile)
{
    start_tracking_screen(GraphicsMode::FULL);
    state().screen.pcx_display = 6;
    testing::internal::CaptureStdout();
    use_map_image(CAPTURE_WORLD);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "pcxSetDisplay error: -1\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "map1.bd"));
}

TEST_F(MapImageTest, AnotherActionDoesNothing)
{
    start_tracking_screen(GraphicsMode::FULL);
    paint_test_pattern();
    const std::vector<std::uint8_t> before = screen_pixels();
    testing::internal::CaptureStdout();
    // An action code outside the known ones must leave no trace: no message, no changed pixel and
    // no file.
    use_map_image(4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(screen_pixels() == before);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
