/*
 * Runs each set-up dialogue on the text screen: graphics is closed, the dialogue runs, the file it
 * deals with is loaded again, and the tracking screen is rebuilt on restarted graphics.
 */
#include "tracker/setup_commands.h"

#include "platform/graphics/graphics.h"
#include "setup/element_update.h"
#include "setup/station_dialog.h"
#include "state/element_loading.h"
#include "state/shared_state.h"
#include "state/station_loading.h"
#include "tracker/tracking_screen.h"

namespace {

void leave_graphics()
{
    state().display_mode = DisplayMode::MODE_TRACKING;
    cleardevice();
    closegraph();
}

} // namespace

void run_station_set_up()
{
    leave_graphics();
    run_station_dialogue();
    load_station();
    rebuild_tracking_screen(GraphicsRestart::YES);
}

void run_element_update_and_reload()
{
    leave_graphics();
    run_element_update();
    load_element_file();
    // Comes before the rebuild, which draws the satellite list from the selection and count.
    after_element_reload();
    rebuild_tracking_screen(GraphicsRestart::YES);
}
