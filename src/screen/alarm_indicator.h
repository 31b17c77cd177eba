#pragma once
// The alarm indicator under the satellite list: a box with "ALARM:  ON" or "ALARM: OFF".

#include <cstdint>

// The box in yellow and the state of alarm_on.
void draw_alarm_indicator();
// Box and both texts in black.
void erase_alarm_indicator();
// The text of the other state erased, then this one's in cyan. Small font size 5, left/centre.
void show_alarm_state(bool alarm_on);
