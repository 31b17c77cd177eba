#include "state/shared_state.h"

#include <cassert>

SharedState::SharedState()
{
    // No satellite counts as in range before it has been computed while selected.
    satellites.last_elevation.fill(-9.0);
}

SharedState& state()
{
    static SharedState the_state;
    return the_state;
}

SatelliteView& view_of(int satellite)
{
    assert(satellite >= 1 && satellite <= MAX_SATELLITES);
    return state().satellites.view[static_cast<std::size_t>(satellite)];
}

void reset_state()
{
    state() = SharedState();
}
