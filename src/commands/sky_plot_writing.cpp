/*
 * Saves a PNG of each pass: it samples the satellite's path from AOS to LOS, draws the plot on the
 * program's screen and stores that screen under a name made from the satellite's name and the AOS.
 * One headless screen, started on first use, serves all the plots, so each has to be saved before
 * the next is drawn. The station and the orbit model come from the shared state, which must be
 * loaded beforehand.
 */
#include "commands/sky_plot_writing.h"

#include "commands/sky_plot.h"
#include "commands/time_text.h"
#include "orbit/propagation.h"
#include "platform/base/formatted_text.h"
#include "platform/files/files.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/screenshot.h"
#include "platform/input/clock.h"
#include "platform/machine/machine.h"
#include "state/messages.h"
#include "state/safe_file_name.h"
#include "state/shared_state.h"

#include <algorithm>
#include <set>

namespace {

constexpr std::string_view PNG_SUFFIX = ".png";
constexpr std::string_view NAMELESS_SATELLITE = "satellite";

std::string safe_name(std::string_view name)
{
    return name.empty() ? std::string(NAMELESS_SATELLITE)
                        : safe_file_name(name, FileNameRule::PORTABLE);
}

void start_screen_once()
{
    // Kept across calls, so that later batches of plots reuse the screen; VGAHI is the 640x480
    // mode that draw_sky_plot needs.
    static bool started = false;
    if (started)
        return;
    platform::start_headless_machine_once();
    int driver = VGA;
    int mode = VGAHI;
    initgraph(&driver, &mode, "");
    started = true;
}

} // namespace

std::string sky_plot_file_name(std::string_view satellite_name, std::int64_t aos_s)
{
    return safe_name(satellite_name) + "-" + compact_utc_text(platform::gmtime(aos_s))
        + std::string(PNG_SUFFIX);
}

std::vector<PassPoint> sky_track(int satellite, const Pass& pass)
{
    return sky_track(state().satellites.elements[static_cast<std::size_t>(satellite)], pass);
}

std::vector<PassPoint> sky_track(const ElementSet& elements, const Pass& pass)
{
    const OrbitTerms terms = orbit_terms(elements, state().orbit_model);
    const StationTerms station = station_terms(state().station);
    const std::int64_t duration_s = pass.los.time_s - pass.aos.time_s;
    // Rounded up, so the loop adds at most MAX_TRACK_POINTS points: a pass one second longer than
    // that number is sampled every 2 s. The lower bound of 1 keeps the step from being zero when
    // AOS and LOS coincide.
    const std::int64_t step_s
        = std::max<std::int64_t>(1, (duration_s + MAX_TRACK_POINTS - 1) / MAX_TRACK_POINTS);
    std::vector<PassPoint> track;
    for (std::int64_t t = pass.aos.time_s; t < pass.los.time_s; t += step_s) {
        const Propagation p = propagate_at(elements, terms, station, t);
        // Refused instants are left out, and the drawn track runs straight between their
        // neighbours.
        if (p.status == PROPAGATION_DONE)
            track.push_back({ t, p.angles });
    }
    // The loop stops short of LOS, so the track ends exactly there whatever the step, and is never
    // empty.
    track.push_back(pass.los);
    return track;
}

bool write_sky_plots(const std::vector<SatellitePass>& passes, const std::string& directory)
{
    if (!platform::make_directories(directory)) {
        write_message(platform::formatted_text(SKY_PLOT_DIRECTORY_MESSAGE, directory.c_str()));
        return false;
    }
    // The folder is written now: pictures a killed run left half made there go first.
    platform::remove_dead_temporaries(directory);
    start_screen_once();
    bool all_written = true;
    std::set<std::string> taken;
    for (const SatellitePass& entry : passes) {
        // An entry with its own element set is drawn from that; otherwise its number indexes the
        // shared table.
        const ElementSet& elements = entry.elements
            ? *entry.elements
            : state().satellites.elements[static_cast<std::size_t>(entry.satellite)];
        std::string name = sky_plot_file_name(elements.name, entry.pass.aos.time_s);
        // Passes of like-named satellites with the same AOS would overwrite each other's file; the
        // later one gets its satellite number before the suffix, such as "-7.png".
        if (!taken.insert(name).second) {
            name.insert(name.size() - PNG_SUFFIX.size(), "-" + std::to_string(entry.satellite));
            taken.insert(name);
        }
        draw_sky_plot(
            { elements.name, state().station.name, entry.pass, sky_track(elements, entry.pass) });
        const std::string path = directory + "/" + name;
        if (!platform::save_png(path)) {
            write_message(platform::formatted_text(SKY_PLOT_FILE_MESSAGE, path.c_str()));
            // One failed file does not stop the rest, but the whole call then returns false.
            all_written = false;
        }
    }
    return all_written;
}
