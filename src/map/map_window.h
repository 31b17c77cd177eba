#pragma once
// The map window: plate carree projection, world and zoom bounds, graticule, stored images.

#include "state/records.h"

#include <cstdint>

inline constexpr std::int16_t MAP_ORIGIN_X = 40;
inline constexpr std::int16_t MAP_ORIGIN_Y = 70;
inline constexpr std::int16_t ZOOM_HALF_LAT = 13;
inline constexpr std::int16_t ZOOM_HALF_LON = 26;

// The stored images: the finished world map and the empty framed map window.
inline constexpr const char* WORLD_IMAGE_FILE = "map1.bd";
inline constexpr const char* FRAME_IMAGE_FILE = "map2.bd";

// draw_graticule arguments: line step and dot step in degrees, a label every so many dots.
struct GraticuleSteps {
    std::int16_t line_step;
    std::int16_t dot_step;
    std::int16_t label_every;
};
inline constexpr GraticuleSteps WORLD_GRATICULE { 30, 5, 6 };
inline constexpr GraticuleSteps ZOOM_GRATICULE { 5, 1, 5 };

enum MapImageAction : std::int16_t {
    CAPTURE_WORLD = 0,
    SHOW_WORLD = 1,
    CAPTURE_FRAME = 2,
    SHOW_FRAME = 3,
};

struct MapPoint {
    std::int16_t x = 0; // pixels from the window origin
    std::int16_t y = 0;
};

void compute_map_scale();
MapPoint project_to_map(double lat_deg, double lon_deg);
void set_world_bounds();
void set_zoom_bounds(double lat_deg, double lon_deg);
bool satellite_outside_view();
void reset_world_view();
void recentre_zoom_view();
// The screen area a stored map image covers, corners included: the map window with its frame
// and its latitude and longitude labels.
struct MapImageArea {
    int left, top, right, bottom;
};
MapImageArea map_image_area(const MapWindow& map);
// Shows or stores one of the two images; false (reported where the display failed) when it
// could not be done.
bool use_map_image(std::int16_t action);
// Whether the image's header gives the size of the map area, that of this graphics mode or of
// the other one (false when it cannot be read).
bool map_image_fits(std::int16_t show_action);
// The stored map area painted black.
void clear_map_area();
// SHOW_WORLD or SHOW_FRAME; when the image cannot be shown (reported as use_map_image does),
// the same picture is drawn instead: the empty framed window, with the world's coastlines and
// grid for SHOW_WORLD.
void show_map_image(std::int16_t show_action);
// The title, legend 1, the satellite list and the world map: shown from the stored world image
// when both images exist, have the map area's size and can be shown; otherwise drawn from the
// world coastlines, and both images stored again when the coastline file held records (so that
// a missing, damaged or empty file never leaves a wrong map stored for good).
void prepare_map_background();
void draw_graticule(std::int16_t line_step, std::int16_t dot_step, std::int16_t label_every);
