#pragma once
// Scan mode and the in-range alarm: the selection steps through the satellites, one per
// tracking cycle, and three beeps announce one in range while the alarm is armed.

// One step: the selection moves to the next satellite (wrapping), which is computed at once and
// shown in the panel and the list.
void scan_step();
// F5: scan on (legend 7, alarm armed, indicator) or off (selection back to 1, legend 1).
void toggle_scan();
// Shift-F5: the alarm armed or disarmed, shown in the indicator.
void toggle_alarm();
