#include "state/shared_state.h"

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

void reset_state()
{
    state() = SharedState();
}
