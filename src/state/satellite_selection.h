#pragma once
// Moving the selection through the satellite table, and starting tracks afresh.

// The satellite after the selected one becomes the selected one; after the last, the first.
// The table's current satellite is left as it is.
void select_next_satellite();

// The satellite's next plotted point starts its track: no line joins it to an earlier one.
void restart_track(int satellite);
void restart_every_track();
