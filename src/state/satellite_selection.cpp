/*
 * Steps the table's one-based selection round and clears the flag that marks a satellite's track
 * as begun.
 */
#include "state/satellite_selection.h"

#include "state/shared_state.h"

#include <cassert>
#include <cstddef>

void select_next_satellite()
{
    SatelliteTable& table = state().satellites;
    ++table.selected;
    // With a count of 3, selected goes from 3 to 4 and so to 1.
    if (table.selected > table.count)
        table.selected = 1;
}

void restart_track(int satellite)
{
    assert(satellite >= 0 && satellite <= MAX_SATELLITES);
    state().satellites.view[static_cast<std::size_t>(satellite)].track_started = false;
}

void restart_every_track()
{
    for (int satellite = 1; satellite <= state().satellites.count; ++satellite)
        restart_track(satellite);
}
