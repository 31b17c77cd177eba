#pragma once
// The program's plain shared records. Each is filled and used by the module named beside it;
// the one instance of each lives in shared_state.h.

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

inline constexpr int MAX_SATELLITES = 16;

// One satellite's elements exactly as converted from the element file (orbit/element_file).
struct ElementSet {
    std::string name;             // at most 11 characters
    std::int16_t epoch_year = 0;  // last two digits of the epoch year, as written
    double epoch_day = 0.0;       // day of the year with fraction; 1.0 is 0h UT on 1 January
    double inclination = 0.0;     // degrees
    double raan = 0.0;            // right ascension of the ascending node at epoch, degrees
    double eccentricity = 0.0;    // dimensionless
    double arg_perigee = 0.0;     // degrees
    double mean_anomaly = 0.0;    // degrees
    double mean_motion = 0.0;     // revolutions per day
    std::int32_t revolution = 0;  // revolution number at epoch
    double frequency = 0.0;       // as written; shown with two decimals
};

// A satellite's marker and ground-track screen state (map/satellite_view).
struct SatelliteView {
    float lat = 0.0F;  // degrees, last computation
    float lon = 0.0F;  // degrees, (-180, 180]
    float prev_lat = 0.0F;
    std::int16_t northbound = 0;
    std::int16_t px = 0, py = 0;  // pixel offsets from the map window origin
    std::int16_t track_px = 0, track_py = 0;
    std::int16_t track_started = 0;
    std::int16_t marker_px = 0, marker_py = 0;
    std::vector<std::uint8_t> background;  // saved 17x17 block, graphics image format
};

struct SatelliteTable {
    std::int16_t count = 0;     // satellites loaded, 0..16
    std::int16_t selected = 1;  // 1..count
    std::int16_t current = 0;   // the satellite per-satellite routines work on
    // Slots 1..16 are satellites; slot 0 is never one.
    std::array<ElementSet, MAX_SATELLITES + 1> elements {};
    std::array<double, MAX_SATELLITES + 1> last_elevation {};  // degrees
    std::array<SatelliteView, MAX_SATELLITES + 1> view {};
};

// The current instant (orbit/time_base).
struct TimeBase {
    std::int64_t now = 0;   // seconds since 1970-01-01 00:00:00 GMT (64 bits: no 2038 overflow)
    std::tm now_utc {};     // GMT breakdown of now
    std::string listing_stamp;  // first 19 characters of ctime(now)
};

// Results of the latest propagation (orbit/propagation).
struct LookAngles {
    double latitude = 0.0;      // degrees, geocentric, -90..90
    double longitude = 0.0;     // degrees, east positive, (-180, 180]
    double azimuth = 0.0;       // degrees from north through east, selected satellite only
    double elevation = 0.0;     // degrees, selected satellite only
    double range = 0.0;         // km, selected satellite only
    double altitude = 0.0;      // km above the equatorial radius, selected satellite only
    double orbit_number = 0.0;  // whole revolutions, selected satellite only
};

// The ground station (setup/station_file).
struct GroundStation {
    std::string name;           // at most 24 characters
    float latitude = 42.25F;    // degrees, geodetic, north positive
    float longitude = -83.75F;  // degrees, east positive
    float elevation = 270.0F;   // metres above mean sea level
    std::string tz_setting;     // "TZ=..." assignment, at most 15 characters
};

// The station dialogue's own values (setup/station_dialog).
struct StationForm {
    std::string form_name;         // at most 24 characters
    std::int16_t form_hours = 5;   // hours local time lies behind GMT, -12..12
};

enum DisplayMode : std::int16_t {
    MODE_NONE = 0,
    MODE_TRACKING = 1,
    MODE_ZOOM = 2,
    MODE_GLOBE = 3,
    MODE_PREVIEW = 4,
    MODE_PREVIEW_DONE = 5,
    MODE_EXIT = 89,
};

struct RunFlags {
    bool scan_on = false;
    std::int16_t alarm_on = 0;    // 0 or 1
    std::int16_t menu_page = 1;   // 1 or 10
};

struct ScreenSetup {
    std::int16_t graphics_driver = 0;
    std::int16_t graphics_mode = 0;
    std::int16_t pcx_display = 0;
    std::int16_t max_x = 0, max_y = 0;
    std::int16_t max_color = 0;
    std::int16_t dump_line_length = 0;
    std::array<int, 10> menu_bar_shape {};  // five (x, y) points
};

struct ColorScheme {
    std::int16_t key_color = 12;
    std::int16_t label_color = 11;
    std::int16_t erase_color = 0;
    std::int16_t highlight_color = 10;
    std::int16_t frame_fill_color = 1;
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
