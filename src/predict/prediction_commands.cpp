/*
 * Both commands clear the position ticks, let run_prediction step the clock and write the listing,
 * and open the viewer only afterwards, because the run closes the PassFile just before it returns.
 */
#include "predict/prediction_commands.h"

#include "map/satellite_view.h"
#include "predict/pass_file_viewer.h"
#include "predict/prediction_run.h"
#include "state/satellite_selection.h"
#include "state/shared_state.h"

namespace {

// No pass in progress: the list shows the satellite out of range until it is tracked again.
constexpr double PREVIEW_LAST_ELEVATION = -999.0;

} // namespace

void run_orbit_preview()
{
    SharedState& s = state();
    SatelliteTable& table = s.satellites;
    s.display_mode = DisplayMode::MODE_PREVIEW;
    erase_position_ticks();
    table.current = table.selected;
    s.preview_track.preview_satellite = table.selected;
    table.last_elevation[static_cast<std::size_t>(table.selected)] = PREVIEW_LAST_ELEVATION;
    save_preview_background(table.selected);
    draw_marker();
    run_prediction(PredictMode::PREDICT_PREVIEW);
    view_pass_file();
    restore_preview_background();
}

void run_acquisition_windows()
{
    erase_position_ticks();
    run_prediction(PredictMode::PREDICT_WINDOWS);
    // The run's own ending restarts the selected satellite's track alone, so the others are
    // restarted here as well.
    restart_every_track();
    view_pass_file();
}
