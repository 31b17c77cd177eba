/*
 * Draws the alarm box and its text under the satellite list, and removes them by drawing the same
 * shapes and strings again in black. The place is worked out at each call from the list box in the
 * shared state, so draw_satellite_list has to run first, and the box must not move between drawing
 * and erasing.
 */
#include "screen/alarm_indicator.h"

#include "platform/graphics/graphics.h"
#include "state/shared_state.h"

namespace {

constexpr const char* ALARM_ON_TEXT = "ALARM:  ON";
constexpr const char* ALARM_OFF_TEXT = "ALARM: OFF";
constexpr int INDICATOR_BOX_COLOR = YELLOW;
constexpr int INDICATOR_TEXT_COLOR = CYAN;
constexpr int INDICATOR_TEXT_SIZE = 5;
constexpr int INDICATOR_TOP_DY = 50; // below the satellite list
constexpr int INDICATOR_BOTTOM_DY = 70;
constexpr int INDICATOR_TEXT_DX = 5;
constexpr int INDICATOR_TEXT_DY = 60;

void draw_indicator_box(int color)
{
    const ListBox& box = state().list_box;
    setcolor(color);
    rectangle(box.left, box.bottom + INDICATOR_TOP_DY, box.right, box.bottom + INDICATOR_BOTTOM_DY);
}

void write_indicator_text(int color, const char* text)
{
    const ListBox& box = state().list_box;
    setcolor(color);
    outtextxy(box.left + INDICATOR_TEXT_DX, box.bottom + INDICATOR_TEXT_DY, text);
}

void set_indicator_style()
{
    settextstyle(SMALL_FONT, HORIZ_DIR, INDICATOR_TEXT_SIZE);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
}

} // namespace

void draw_alarm_indicator()
{
    draw_indicator_box(INDICATOR_BOX_COLOR);
    show_alarm_state(state().flags.alarm_on);
}

void show_alarm_state(bool alarm_on)
{
    set_indicator_style();
    // Text leaves the pixels behind it as they are, so the other state goes black first: switched
    // on, OFF is blackened and ON drawn over it.
    write_indicator_text(BLACK, alarm_on ? ALARM_OFF_TEXT : ALARM_ON_TEXT);
    write_indicator_text(INDICATOR_TEXT_COLOR, alarm_on ? ALARM_ON_TEXT : ALARM_OFF_TEXT);
}

void erase_alarm_indicator()
{
    draw_indicator_box(BLACK);
    set_indicator_style();
    write_indicator_text(BLACK, ALARM_ON_TEXT);
    write_indicator_text(BLACK, ALARM_OFF_TEXT);
}
