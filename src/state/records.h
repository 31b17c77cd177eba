#pragma once
// The program's plain shared records. Each is filled and used by the module named beside it;
// the one instance of each lives in shared_state.h. The records of the orbit model (elements,
// station, look angles) come from orbit/.

#include "orbit/element_file.h"
#include "orbit/element_set.h"
#include "orbit/ground_station.h"
#include "orbit/propagation.h"
#include "platform/graphics/colors.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// A satellite's marker and ground-track screen state (map/satellite_view).
struct SatelliteView {
    float lat = 0.0F; // degrees, last computation
    float lon = 0.0F; // degrees, (-180, 180]
    float prev_lat = 0.0F;
    bool northbound = false; // its latitude did not fall at the last computation
    std::int16_t px = 0, py = 0; // pixel offsets from the map window origin
    std::int16_t track_px = 0, track_py = 0;
    bool track_started = false; // track_px and track_py hold the track's last point
    std::int16_t marker_px = 0, marker_py = 0;
    std::vector<std::uint8_t> background; // saved 17x17 block, graphics image format
    // The fields above hold an accepted position: a satellite the model has never placed is
    // not drawn.
    bool placed = false;
};

// What the model last said about a satellite (state/current_satellite).
struct SatelliteFix {
    bool refused = false; // its latest propagation was refused
    bool has_look = false; // look holds an accepted computation made while it was selected
    LookAngles look;
};

struct SatelliteTable {
    std::int16_t count = 0; // satellites loaded, 0..16
    std::int16_t selected = 1; // 1..count
    std::int16_t current = 0; // the satellite per-satellite routines work on
    // Slots 1..16 are satellites; slot 0 is never one.
    std::array<ElementSet, MAX_SATELLITES + 1> elements {};
    std::array<double, MAX_SATELLITES + 1> last_elevation {}; // degrees
    std::array<SatelliteView, MAX_SATELLITES + 1> view {};
    std::array<SatelliteFix, MAX_SATELLITES + 1> fix {};
};

// The current instant (state/time_base).
struct TimeBase {
    std::int64_t now = 0; // seconds since 1970-01-01 00:00:00 GMT (64 bits: no 2038 overflow)
    std::tm now_utc {}; // GMT breakdown of now
    std::string listing_stamp; // first 19 characters of ctime(now)
};

// The station dialogue's own values (setup/station_file reads them).
inline constexpr std::int16_t DEFAULT_FORM_HOURS = 5;
struct StationForm {
    std::string form_name; // at most 24 characters
    // Hours that local (standard) time lies behind GMT: the file's own when it has a time zone.
    std::int16_t form_hours = DEFAULT_FORM_HOURS;
    // The file's TZ setting as written, which a bare Enter at the hours keeps (a daylight-saving
    // rule with it); empty when the file has none that the program applies.
    std::string form_tz_setting;
};

// What is running. No command sets it back when it returns to the tracking screen, so a mode
// can outlive its command.
enum class DisplayMode : std::int16_t {
    MODE_NONE = 0, // nothing yet: the program is starting
    MODE_TRACKING = 1, // the tracking screen, after help, station set-up or element update
    MODE_ZOOM = 2, // the zoom view
    MODE_GLOBE = 3, // the globe view or its animation
    MODE_PREVIEW = 4, // a prediction run or time stepping began: tracks take the selected colour
    MODE_PREVIEW_DONE = 5, // a prediction run has ended, or time stepping has made a step
    MODE_EXIT = 89, // the program ends: the main loop stops at its next test (89 is "Y")
};

// The legend the menu bar shows (screen/screen_layout draws it); a number without a legend
// draws the bar empty.
enum class MenuMode : std::int16_t {
    LEGEND_MAIN = 1,
    LEGEND_ZOOM = 2,
    LEGEND_GLOBE = 3,
    LEGEND_PREVIEW = 4,
    LEGEND_TIME_STEPPING = 5,
    LEGEND_VIEWER = 6,
    LEGEND_SCAN = 7,
    LEGEND_SECOND_MENU = 10,
};

struct RunFlags {
    bool scan_on = false;
    bool alarm_on = false; // the scan beeps for a satellite in range
    // The main legend last chosen with F10: LEGEND_MAIN or LEGEND_SECOND_MENU.
    MenuMode menu_page = MenuMode::LEGEND_MAIN;
};

struct ScreenSetup {
    std::int16_t graphics_driver = 0;
    std::int16_t graphics_mode = 0;
    std::int16_t pcx_display = 0;
    std::int16_t max_x = 0, max_y = 0;
    std::int16_t max_color = 0;
    std::int16_t dump_line_length = 0;
    std::array<int, 10> menu_bar_shape {}; // five (x, y) points
};

// The legend colours the menu bar is drawn in, unless a command changed them for its run.
inline constexpr std::int16_t LEGEND_KEY_COLOR = LIGHTRED;
inline constexpr std::int16_t LEGEND_LABEL_COLOR = LIGHTCYAN;

struct ColorScheme {
    std::int16_t key_color = LEGEND_KEY_COLOR;
    std::int16_t label_color = LEGEND_LABEL_COLOR;
    std::int16_t erase_color = BLACK;
    std::int16_t highlight_color = LIGHTGREEN;
    std::int16_t frame_fill_color = BLUE;
    //                                  category 0  1  2   3  4   5  6  7
    std::array<std::int16_t, 8> coast_color { 0, 0, 0, 0, 0, 0, 0, 0 };
};

// Open coastline data sets (map/coastline_file). An empty handle is nullptr.
struct CoastlineFiles {
    std::FILE* world_coastline = nullptr;
    std::FILE* zoom_coastline = nullptr;
    std::FILE* active_coastline = nullptr;
};

struct ListBox {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
};

// The map window and its projection (map/map_window).
struct MapWindow {
    std::int16_t origin_x = 40;
    std::int16_t origin_y = 70;
    std::int16_t width = 0;
    std::int16_t height = 0;
    float north = 90.0F, south = -90.0F;
    float east = 180.0F, west = -180.0F;
    float lat_span = 180.0F;
    float lon_span = 360.0F;
    double px_per_deg_lon = 0.0;
    double px_per_deg_lat = 0.0;
};

// Preview orbits and acquisition windows (predict/prediction_run). Both records outlive the
// run: the globe view draws the points of the latest F4 run.

// Slots in each PreviewTrack array; slot 0 is not used, so 1,499 points are kept.
inline constexpr std::int16_t PREVIEW_CAPACITY = 1500;
// The elevation that means no pass is in progress, degrees.
inline constexpr std::int32_t NO_ELEVATION = -999;

struct PreviewTrack {
    std::array<float, PREVIEW_CAPACITY> point_lat {}; // degrees, slots 1.. of the latest F4 run
    std::array<float, PREVIEW_CAPACITY> point_lon {}; // degrees
    // Steps of the latest prediction run of either kind (or stepping cycles of the latest time
    // stepping); the points hold the first PREVIEW_CAPACITY - 1 of an F4 run's steps.
    std::int16_t step_count = 0;
    std::int16_t preview_satellite = 0; // the satellite of the latest F4 run; 0 before any
};

struct PassDetector {
    bool in_pass = false; // from the first in-view step of a pass on
    std::int32_t previous_elevation = NO_ELEVATION; // degrees, truncated toward zero
    double aos_lat = 0.0, aos_lon = 0.0; // degrees, the first in-view step of the latest pass
    double last_lat = 0.0, last_lon = 0.0; // degrees, its latest in-view step
};
