#include "map/coastline_file.h"
#include "map/map_window.h"
#include "platform/files/files.h"
#include "platform/graphics/colors.h"
#include "screen/data_panel.h"
#include "screen/screen_layout.h"
#include "state/satellite_selection.h"
#include "state/shared_state.h"

#include <cstdio>

namespace {

constexpr int TRACK_TEXT_COLOR = YELLOW;

bool both_images_exist()
{
    std::FILE* world = platform::open_for_reading(WORLD_IMAGE_FILE);
    if (!world)
        return false;
    std::FILE* frame = platform::open_for_reading(FRAME_IMAGE_FILE);
    std::fclose(world);
    if (!frame)
        return false;
    std::fclose(frame);
    return true;
}

} // namespace

void prepare_map_background()
{
    if (both_images_exist()) {
        // The frame is part of the stored picture.
        draw_title();
        draw_menu_bar(MenuMode::LEGEND_MAIN);
        draw_satellite_list();
        // The frame image is shown first only to find out that it reads; the world covers it.
        // A damaged image is reported; one of another size is made again as a missing one is.
        if (use_map_image(SHOW_FRAME) && use_map_image(SHOW_WORLD) && map_image_fits(SHOW_FRAME)
            && map_image_fits(SHOW_WORLD))
            return;
        // Both are made again, so that the next start is right.
        clear_map_area();
    }
    draw_initial_screen();
    use_map_image(CAPTURE_FRAME);
    const long records_before = coastline_records_read();
    draw_coastlines();
    const bool map_drawn = coastline_records_read() > records_before;
    draw_graticule(
        WORLD_GRATICULE.line_step, WORLD_GRATICULE.dot_step, WORLD_GRATICULE.label_every);
    // Without coastlines there is no map worth keeping: the next start draws it again.
    if (map_drawn)
        use_map_image(CAPTURE_WORLD);
}

void reset_world_view()
{
    SharedState& s = state();
    s.coastlines.active_coastline = s.coastlines.world_coastline;
    set_world_bounds();
    compute_map_scale();
    show_map_image(SHOW_WORLD);
    draw_panel_labels();
    set_text_color(TRACK_TEXT_COLOR);
    // No line may join a new track point to one drawn on the old picture.
    restart_every_track();
}

void recentre_zoom_view()
{
    SharedState& s = state();
    s.coastlines.active_coastline = s.coastlines.zoom_coastline;
    set_zoom_bounds(s.look_angles.latitude, s.look_angles.longitude);
    show_map_image(SHOW_FRAME);
    restart_track(s.satellites.current);
    draw_coastlines();
    draw_graticule(ZOOM_GRATICULE.line_step, ZOOM_GRATICULE.dot_step, ZOOM_GRATICULE.label_every);
    draw_panel_labels();
}
