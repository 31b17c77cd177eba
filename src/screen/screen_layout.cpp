/*
 * Starts graphics and draws the fixed parts of the screen: title, menu bar, map frame and help
 * page. init_graphics must run first: it stores the screen size, the map window size and the
 * outline of the menu bar, from which the drawing functions take their coordinates. The menu bar
 * shows a legend as two text layers, one for keys and one for labels, coloured by the colour
 * scheme in the shared state; the preview legend is built apart because it holds a file name.
 * Colour, font and justification are left changed after drawing.
 */
#include "screen/screen_layout.h"

#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "platform/pcx/pcx.h"
#include "screen/data_panel.h"
#include "state/pass_file_name.h"
#include "state/shared_state.h"
#include "state/version.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

constexpr const char* NO_GRAPHICS_MESSAGE = "No graphics hardware detected!\n";
constexpr const char* TITLE = "T a r v i k";
constexpr const char* SUBTITLE = "   by Vorlan";
constexpr const char* HELP_PROMPT = "**  Press any key to continue **";

// What the map window leaves of the screen: the list beside it, the title, menu bar and panel
// around it.
constexpr int MAP_SIDE_COLUMNS = 175;
constexpr int MAP_FURNITURE_ROWS = 150;

// The legend text start, shared by both layers.
constexpr int LEGEND_X = 1;
constexpr int LEGEND_Y = 5;

// Menu legends: each is two layers drawn from the same point; together they read as one line.
constexpr const char* LEGEND_1_KEYS
    = " F1       F2       F3        F4         F5         F6        F10        END ";
// The runs of spaces in each layer leave room for the words of the other, so changing a word or a
// gap in one string means checking how the pair lines up.
constexpr const char* LEGEND_1_LABELS
    = "    HELP     ZOOM     GLOBE     PREDICT    SCAN       PRINT       MENU2      EXIT";
constexpr const char* LEGEND_2_LABELS = " ZOOM OPTION:   Press      to EXIT.        to PRINT.";
constexpr const char* LEGEND_2_KEYS = "                      ESC            F6 ";
constexpr const char* LEGEND_3_LABELS
    = " PERSPECTIVE VIEW OPTION:   Press      to EXIT        to PRINT.";
constexpr const char* LEGEND_3_KEYS = "                                  ESC            F6";
constexpr const char* LEGEND_4_LABELS
    = " Orbit Preview Option:         Pause/Resume,      to EXIT.";
constexpr const char* LEGEND_4_KEYS = "                      SPACE                 ESC ";
constexpr const char* LEGEND_5_LABELS
    = " Orbit Option 3: (                      =Pause      =Exit     = Show Pos )";
constexpr const char* LEGEND_5_KEYS
    = "                  +-0123456789   SPACE         ESC        F5 ";
constexpr const char* LEGEND_6_LABELS
    = " Use       ,         , &           keys to Scroll.     to Print.       to EXIT";
constexpr const char* LEGEND_6_KEYS
    = "     Arrows  Page Up     Page Down                 F6            ESC";
constexpr const char* LEGEND_7_LABELS
    = " SCAN OPTION:   Press      to stop scan.             to DISARM ALARM";
constexpr const char* LEGEND_7_KEYS = "                      F5                  Shift F5";
constexpr const char* LEGEND_10_KEYS = " F8         F9          SF2         SF4        F10";
constexpr const char* LEGEND_10_LABELS = "    STATION    ELEMENTS     CLEANUP     ORBIT2     MENU1";

// A continuation row carries its text in the same column as the row above it and leaves the key
// column empty.
struct HelpRow {
    int y;
    const char* key; // nullptr on continuation rows
    const char* text;
};
//                                  y    key     text
constexpr std::array<HelpRow, 18> HELP_ROWS = { {
    { 55, "F1", "HELP......Displays this screen." },
    { 70, "F2", "ZOOM......Shows a close-up view of area satellite is over." },
    { 85, "SF2", "REFRESH..Redraws the track screen and remarks satellites." },
    { 100, "F3", "GLOBE....Draws a perspective of the Earth as it would" },
    { 115, nullptr, "          appear if seen from the selected satellite." },
    { 130, "F4", "PREDICT1..Plots 14 preview orbits, creates disk file." },
    { 145, "SF4", "PREDICT2..Draws acquisition windows, creates disk file." },
    { 160, "CF4", "PREDICT3..Advances time either forward or backwards. " },
    { 175, "F5", "SCAN......Activates the scanning function.  The position of each satellite" },
    { 190, nullptr, "         will be computed in sequence. If found in range, the computer" },
    { 205, nullptr, "         will beep, and the satellite name will be colored green." },
    { 220, "SF5", "ALARM.....Toggles scanner alarm on-off or off-on" },
    { 235, "F6", "SCRNDMP...Dumps the screen to an EPSON FX compatible printer." },
    { 250, "F8", "STATION...Modify the ground station location and other parameters." },
    { 265, "F9", "ELEMENTS...Update the satellite ephemeris elements.  Elements should be in" },
    { 280, nullptr, "          NASA 2-line format in a file named kep.log.  To modify the list" },
    { 295, nullptr, "          of satellites displayed by Tarvik, edit the tarv_lst.dat file" },
    { 310, "F10", "MENU2......Displays alternate menu." },
} };

// Credits block of the help screen: two lines at x = 5, five at x = 35, 15 pixels apart.
struct CreditLine {
    int x;
    const char* text;
};
constexpr std::array<CreditLine, 7> CREDITS = { {
    { 5, "Tarvik follows up to 16 satellites in real time from one ground station." },
    { 5, "Orbits: Keplerian ellipses with secular drift of node and perigee." },
    { 35, "Elements: NASA two-line sets from kep.log, chosen by tarv_lst.dat." },
    { 35, "Station: name, position, elevation and time zone in nest.dat (F8)." },
    { 35, "Coastlines and borders: GSHHG shoreline database (LGPL)." },
    { 35, "Stroked fonts: Hershey glyph data; console font: console-data." },
    { 35, "Thanks to the radio amateurs and satellite watchers who test it." },
} };
constexpr int CREDITS_TOP_Y = 350;
// Seven lines from 350 in steps of 15 put the last one at 440, clear of the prompt at 460; more
// lines would run into it.
constexpr int CREDITS_LINE_STEP = 15;

// Two layers of a legend in the order they are drawn.
struct LegendLayers {
    const char* first;
    // The second layer takes the other role, so this one flag settles the colour of both.
    bool first_is_keys;
    const char* second;
};

// The layers of a legend made of two fixed strings, or nullptr for any other mode. The preview
// legend is among those others, and draw_menu_bar deals with it before asking here.
const LegendLayers* legend_layers(MenuMode legend)
{
    // Static, because the caller gets the address and uses it after this function has returned.
    static const LegendLayers L1 { LEGEND_1_KEYS, true, LEGEND_1_LABELS };
    static const LegendLayers L2 { LEGEND_2_LABELS, false, LEGEND_2_KEYS };
    static const LegendLayers L3 { LEGEND_3_LABELS, false, LEGEND_3_KEYS };
    static const LegendLayers L5 { LEGEND_5_LABELS, false, LEGEND_5_KEYS };
    static const LegendLayers L6 { LEGEND_6_LABELS, false, LEGEND_6_KEYS };
    static const LegendLayers L7 { LEGEND_7_LABELS, false, LEGEND_7_KEYS };
    static const LegendLayers L10 { LEGEND_10_KEYS, true, LEGEND_10_LABELS };
    switch (legend) {
    case MenuMode::LEGEND_MAIN:
        return &L1;
    case MenuMode::LEGEND_ZOOM:
        return &L2;
    case MenuMode::LEGEND_GLOBE:
        return &L3;
    case MenuMode::LEGEND_TIME_STEPPING:
        return &L5;
    case MenuMode::LEGEND_VIEWER:
        return &L6;
    case MenuMode::LEGEND_SCAN:
        return &L7;
    case MenuMode::LEGEND_SECOND_MENU:
        return &L10;
    default:
        return nullptr;
    }
}

// The colours are read from the scheme at each call, so a caller can recolour a legend by changing
// the scheme before draw_menu_bar. Font and justification must be set already.
void draw_layer(const char* text, bool is_keys)
{
    const ColorScheme& colors = state().colors;
    setcolor(is_keys ? colors.key_color : colors.label_color);
    outtextxy(LEGEND_X, LEGEND_Y, text);
}

// Legend 4 names the prediction file being written right after its label layer: the selected
// satellite's name as the file is named after it.
void draw_preview_legend()
{
    const SharedState& s = state();
    const std::string& name
        = s.satellites.elements[static_cast<std::size_t>(s.satellites.selected)].name;
    setcolor(s.colors.label_color);
    // outtext goes on from the current position and moves it to the end of the text, so the pieces
    // join up without being measured. That holds for horizontal, left-justified text, which
    // draw_menu_bar sets before it calls this.
    moveto(LEGEND_X, LEGEND_Y);
    outtext(LEGEND_4_LABELS);
    setcolor(s.colors.highlight_color);
    outtext("[[ Creating ");
    outtext(pass_file_stem(name).c_str());
    outtext(".WIN]]");
    // The key layer starts again from the legend's own origin, not from where the file name ended,
    // so the name's length does not shift it.
    draw_layer(LEGEND_4_KEYS, true);
}

} // namespace

// A 640x480 screen, last pixel (639, 479), leaves a map of 464 by 329 pixels; a 640x350 one leaves
// 464 by 199.
MapWindowSize map_window_size(int max_x, int max_y)
{
    return { max_x - MAP_SIDE_COLUMNS, max_y - MAP_FURNITURE_ROWS };
}

void init_graphics(GraphicsMode mode)
{
    ScreenSetup& screen = state().screen;
    int driver = DETECT;
    int graphics_mode = 0;
    detectgraph(&driver, &graphics_mode);
    screen.pcx_display = driver == VGA ? PCX_DISPLAY_VGA_640X480 : PCX_DISPLAY_EGA_640X350;
    // VGAHI, the 640x480 mode, has one page and VGAMED, 640x350, has two, so two-page work steps
    // down from the first to the second. An EGA's EGAHI has the same number as VGAMED and stays as
    // detected.
    if (mode == GraphicsMode::TWO_PAGE && graphics_mode > VGAMED)
        graphics_mode = VGAMED;
    // The driver is no longer DETECT here, so initgraph takes the mode passed to it instead of
    // choosing the highest again; without that the step down to VGAMED would be lost.
    initgraph(&driver, &graphics_mode, "");
    // A negative driver is BGI's error code. The check has to come before the size queries below,
    // which need graphics running.
    if (driver < 0) {
        platform::console_write(NO_GRAPHICS_MESSAGE);
        platform::end_program(1);
    }
    screen.graphics_driver = static_cast<std::int16_t>(driver);
    screen.graphics_mode = static_cast<std::int16_t>(graphics_mode);
    // Asked after initgraph, since the size and the colours belong to the mode now running and not
    // to the one detected.
    screen.max_x = static_cast<std::int16_t>(getmaxx());
    screen.max_y = static_cast<std::int16_t>(getmaxy());
    screen.max_color = static_cast<std::int16_t>(getmaxcolor());
    // The bytes of one strip of the screen dump: STRIP_MARGIN's 79 zeros, one byte per screen row
    // and a closing zero make 560 for 480 rows and 430 for 350; the other five are the bit-image
    // command. A change to the margin must be carried over to both numbers.
    screen.dump_line_length = graphics_mode == VGAHI ? 565 : 435;
    MapWindow& map = state().map;
    const MapWindowSize size = map_window_size(screen.max_x, screen.max_y);
    // Only the size is set here; the map's origin stays as the shared state has it.
    map.height = static_cast<std::int16_t>(size.height_px);
    map.width = static_cast<std::int16_t>(size.width_px);
    // Five x, y points, the last closing the shape, one pixel inside the frame that draw_menu_bar
    // draws: on a screen with max_x 639 it spans 2 to 638 across and 2 to 19 down.
    screen.menu_bar_shape = { 2, 2, screen.max_x - 1, 2, screen.max_x - 1, 19, 2, 19, 2, 2 };
}

void draw_title()
{
    // With a map 464 pixels wide this is 272, so the title is centred on x = 247 and the subtitle
    // starts at x = 387.
    const int centre = 40 + state().map.width / 2;
    setcolor(LIGHTGREEN);
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 4);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(centre - 25, 35, TITLE);
    setcolor(LIGHTCYAN);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    outtextxy(centre + 115, 50, SUBTITLE);
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

void draw_menu_bar(MenuMode legend)
{
    ScreenSetup& screen = state().screen;
    setcolor(LIGHTBLUE);
    line(1, 1, screen.max_x, 1);
    line(1, 1, 1, 20);
    line(1, 20, screen.max_x, 20);
    line(screen.max_x, 1, screen.max_x, 20);
    setfillstyle(SOLID_FILL, BLACK);
    // The black inside wipes the legend shown before. The outline is still drawn in light blue,
    // which makes the frame two pixels thick.
    fillpoly(5, screen.menu_bar_shape.data());
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    if (legend == MenuMode::LEGEND_PREVIEW) {
        // A mode that is neither the preview nor known to legend_layers leaves the bar empty.
        draw_preview_legend();
    } else if (const LegendLayers* layers = legend_layers(legend)) {
        draw_layer(layers->first, layers->first_is_keys);
        draw_layer(layers->second, !layers->first_is_keys);
    }
    setcolor(WHITE);
}

// Undoes any recolouring of the scheme, which draw_menu_bar by itself would keep.
void draw_legend(MenuMode legend)
{
    ColorScheme& colors = state().colors;
    colors.key_color = LEGEND_KEY_COLOR;
    colors.label_color = LEGEND_LABEL_COLOR;
    draw_menu_bar(legend);
}

void draw_map_frame()
{
    SharedState& s = state();
    const int x0 = s.map.origin_x;
    const int y0 = s.map.origin_y;
    const int x1 = x0 + s.map.width;
    const int y1 = y0 + s.map.height;
    setcolor(LIGHTBLUE);
    rectangle(x0, y0, x1, y1);
    // Eight pixels outside the map window on each side; the ring between the two rectangles
    // becomes the coloured frame.
    rectangle(x0 - 8, y0 - 8, x1 + 8, y1 + 8);
    s.colors.frame_fill_color = BLUE;
    setfillstyle(SOLID_FILL, s.colors.frame_fill_color);
    // The seed point lies inside the ring, and the fill stops at light blue. Both rectangles must
    // be closed and in that colour, or the fill would run into the map or over the rest of the
    // screen.
    floodfill(x0 - 5, y0 - 5, LIGHTBLUE);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    setcolor(YELLOW);
    draw_satellite_list();
}

void draw_initial_screen()
{
    draw_title();
    draw_menu_bar(MenuMode::LEGEND_MAIN);
    draw_map_frame();
}

// Draws onto the page as it stands, without clearing it, and returns without waiting for a key;
// both are the caller's part.
void draw_help_screen()
{
    const ScreenSetup& screen = state().screen;
    setcolor(LIGHTGREEN);
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 4);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(200, 20, TITLE);

    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    outtextxy(340, 40, std::string(PROGRAM_VERSION).c_str());
    setcolor(LIGHTCYAN);
    outtextxy(365, 40, SUBTITLE);

    setcolor(LIGHTBLUE);
    line(1, 1, screen.max_x, 1);
    line(1, 1, 1, screen.max_y);
    line(1, screen.max_y, screen.max_x, screen.max_y);
    line(screen.max_x, 1, screen.max_x, screen.max_y);

    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    // The left/bottom justification set for the version line is still in force, so each y is the
    // bottom of its row.
    for (const HelpRow& row : HELP_ROWS) {
        // A continuation row has no key string, and a null pointer must not reach outtextxy.
        if (row.key != nullptr) {
            setcolor(LIGHTRED);
            outtextxy(35, row.y, row.key);
        }
        setcolor(LIGHTCYAN);
        outtextxy(70, row.y, row.text);
    }

    setcolor(YELLOW);
    int y = CREDITS_TOP_Y;
    for (const CreditLine& credit : CREDITS) {
        outtextxy(credit.x, y, credit.text);
        y += CREDITS_LINE_STEP;
    }
    outtextxy(175, 460, HELP_PROMPT);
}

void set_text_color(int color)
{
    setcolor(color);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    settextjustify(LEFT_TEXT, TOP_TEXT);
}
