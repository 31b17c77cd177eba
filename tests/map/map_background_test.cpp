/*
 * Checks that the map background is drawn from the coastline file once, stored as two images in
 * the working folder, and shown from them at the next start. Each test runs in a temporary folder
 * with a small coastline file, and calling start() again stands for a new start of the program:
 * the screen is set up afresh while the images stay on disk. The counter of records read tells the
 * two ways apart, as drawing reads the file and showing an image does not. Further tests cover the
 * return to the world view and the recentred zoom view, which change the same global map,
 * coastline and satellite state.
 */
#include "map/coastline_file.h"
#include "map/coastline_test_file.h"
#include "map/map_window.h"
#include "platform/graphics/graphics.h"
#include "support/temp_dir.h"
#include "support/tracking_screen_fixture.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A small coastline file: a white polyline across the world, through 15-25 N 0-30 E, and a
// green one.
constexpr std::array<CoastlineRecord, 9> COASTLINE = { {
    { 1000, 0, -6000 },
    { 5, 600, -3000 },
    { 5, 900, 0 },
    { 5, 1200, 600 },
    { 5, 1500, 1800 },
    { 5, 0, 6000 },
    { 2000, 1800, 0 },
    { 5, 2400, 600 },
    { 5, 1800, 1200 },
} };

// The counter grows by this much when the map is drawn exactly once.
constexpr long COASTLINE_RECORDS = static_cast<long>(COASTLINE.size());

// The pixels of the stored map area (1, 55)-(519, 429) at 640x480.
std::vector<std::uint8_t> map_area_pixels()
{
    std::vector<std::uint8_t> pixels;
    for (int y = 55; y <= 429; ++y)
        for (int x = 1; x <= 519; ++x)
            pixels.push_back(static_cast<std::uint8_t>(getpixel(x, y)));
    return pixels;
}

// The loops leave out the window's outermost rows and columns, so the frame drawn there is not
// counted.
int white_pixels_in_window()
{
    const MapWindow& map = state().map;
    int n = 0;
    for (int y = map.origin_y + 1; y < map.origin_y + map.height; ++y)
        for (int x = map.origin_x + 1; x < map.origin_x + map.width; ++x)
            n += getpixel(x, y) == WHITE;
    return n;
}

class MapBackgroundTest : public ::testing::Test {
protected:
    // A fresh 640x480 tracking screen with the coastline file open as the world data set.
    void start()
    {
        start_tracking_screen(GraphicsMode::FULL);
        state().colors.coast_color = { 0, 15, 2, 14, 4, 15, 1, 9 };
        // World and zoom view share one file, so drawing either reads the same number of records.
        state().coastlines.world_coastline = coastline;
        state().coastlines.zoom_coastline = coastline;
        state().coastlines.active_coastline = coastline;
    }

    void SetUp() override
    {
        dir.write("coast.dat", coastline_file_bytes(COASTLINE));
        coastline = std::fopen((dir.path() / "coast.dat").c_str(), "rb");
        ASSERT_NE(coastline, nullptr);
    }

    void TearDown() override
    {
        // The state lets go of the handles before the file behind them is closed.
        state().coastlines = CoastlineFiles {};
        std::fclose(coastline);
    }

    bool image_exists(const char* name) const { return std::filesystem::exists(dir.path() / name); }

    TempDir dir;
    // Declared after dir, because it is built from dir's path; it is also destroyed before dir.
    ScopedWorkingDirectory in_dir { dir.path() };
    std::FILE* coastline = nullptr;
};

TEST_F(MapBackgroundTest, FirstStartDrawsTheMapAndStoresBothImagesWhichTheNextStartShows)
{
    start();
    const long before_first = coastline_records_read();
    prepare_map_background();
    EXPECT_EQ(coastline_records_read() - before_first, COASTLINE_RECORDS);
    ASSERT_TRUE(image_exists(WORLD_IMAGE_FILE));
    ASSERT_TRUE(image_exists(FRAME_IMAGE_FILE));
    EXPECT_GT(white_pixels_in_window(), 100) << "the coastlines are drawn";
    const std::vector<std::uint8_t> first_map = map_area_pixels();

    // The screen starts afresh, so the map seen below must come from the stored images.
    start();
    const long before_second = coastline_records_read();
    prepare_map_background();
    EXPECT_EQ(coastline_records_read(), before_second) << "no coastline record is read";
    EXPECT_TRUE(map_area_pixels() == first_map);
}

TEST_F(MapBackgroundTest, TheFrameImageHoldsTheEmptyFramedWindow)
{
    start();
    prepare_map_background();
    // Clears away the coastlines just drawn; without this the count of white pixels would not
    // speak for the frame image.
    start();
    use_map_image(SHOW_FRAME);
    EXPECT_EQ(white_pixels_in_window(), 0);
    const MapWindow& map = state().map;
    EXPECT_EQ(getpixel(map.origin_x, map.origin_y), LIGHTBLUE) << "the frame's inner rectangle";
    EXPECT_EQ(getpixel(map.origin_x - 4, map.origin_y - 4), BLUE) << "the blue band";
}

TEST_F(MapBackgroundTest, EitherImageMissingMakesTheNextStartDrawAgain)
{
    for (const char* missing : { WORLD_IMAGE_FILE, FRAME_IMAGE_FILE }) {
        SCOPED_TRACE(missing);
        start();
        prepare_map_background();
        // One image stays in place, which shows that a single one is not enough to skip the
        // drawing.
        std::filesystem::remove(dir.path() / missing);
        start();
        const long before = coastline_records_read();
        prepare_map_background();
        EXPECT_EQ(coastline_records_read() - before, COASTLINE_RECORDS);
        EXPECT_TRUE(image_exists(WORLD_IMAGE_FILE) && image_exists(FRAME_IMAGE_FILE));
    }
}

TEST_F(MapBackgroundTest, ResetWorldViewShowsTheWorldImageAndRestartsEveryTrack)
{
    start();
    prepare_map_background();
    const std::vector<std::uint8_t> world = map_area_pixels();
    start();
    state().satellites.count = 3;
    // Set for more satellites than the count of 3, so that number 4 can show that the reset stops
    // there.
    for (int i = 0; i <= MAX_SATELLITES; ++i)
        state().satellites.view[static_cast<std::size_t>(i)].track_started = true;
    // This handle and the zoom bounds are put wrong on purpose, so that the checks below prove the
    // reset restores them.
    state().coastlines.active_coastline = nullptr;
    set_zoom_bounds(40.0, 10.0);

    reset_world_view();
    const MapWindow& map = state().map;
    EXPECT_EQ(state().coastlines.active_coastline, state().coastlines.world_coastline);
    EXPECT_EQ(map.north, 90.0F);
    EXPECT_EQ(map.west, -180.0F);
    EXPECT_EQ(map.lon_span, 360.0F);
    const std::vector<std::uint8_t> shown = map_area_pixels();
    int differing_in_window = 0;
    for (int y = map.origin_y; y <= map.origin_y + map.height; ++y)
        for (int x = map.origin_x; x <= map.origin_x + map.width; ++x) {
            // The window must lie within the stored area, or this index would leave the vector:
            // (1, 55) is index 0.
            const auto i = static_cast<std::size_t>((y - 55) * 519 + (x - 1));
            differing_in_window += shown[i] != world[i];
        }
    EXPECT_EQ(differing_in_window, 0) << "the window shows map1.bd";
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(state().satellites.view[static_cast<std::size_t>(i)].track_started) << i;
    EXPECT_TRUE(state().satellites.view[4].track_started) << "only satellites 1 to count";
    EXPECT_EQ(getcolor(), YELLOW) << "text colour left for the tracks' texts";
}

TEST_F(MapBackgroundTest, RecentreZoomViewCentresOnTheLatestPointAndRedraws)
{
    start();
    prepare_map_background();
    start();
    state().coastlines.active_coastline = nullptr;
    state().satellites.current = 2;
    state().satellites.view[2].track_started = true;
    // The zoom view reaches 13 degrees north and south of this point and 26 east and west: 20 + 13
    // = 33, 20 - 13 = 7, 10 + 26 = 36, 10 - 26 = -16.
    state().look_angles.latitude = 20.0;
    state().look_angles.longitude = 10.0;
    const long before = coastline_records_read();

    recentre_zoom_view();
    const MapWindow& map = state().map;
    EXPECT_EQ(state().coastlines.active_coastline, state().coastlines.zoom_coastline);
    EXPECT_EQ(map.north, 33.0F);
    EXPECT_EQ(map.south, 7.0F);
    EXPECT_EQ(map.east, 36.0F);
    EXPECT_EQ(map.west, -16.0F);
    EXPECT_FALSE(state().satellites.view[2].track_started);
    // The zoomed map is drawn from the file, in one pass, and not taken from an image.
    EXPECT_EQ(coastline_records_read() - before, COASTLINE_RECORDS);
    EXPECT_GT(white_pixels_in_window(), 100) << "the zoomed coastline";
}

} // namespace
