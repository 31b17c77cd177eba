#include "predict/pass_file_viewer.h"

#include "platform/base/formatted_text.h"
#include "platform/base/text_mode.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/keyboard.h"
#include "predict/pass_file.h"
#include "predict/pass_file_printing.h"
#include "predict/pass_listing.h"
#include "screen/data_panel.h"
#include "screen/screen_layout.h"
#include "state/messages.h"
#include "state/shared_state.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int OUTER_FRAME_COLOR = LIGHTBLUE;
constexpr int INNER_FRAME_COLOR = CYAN;
constexpr int OUTER_FRAME_LEFT = 1, OUTER_FRAME_TOP = 1, OUTER_FRAME_RIGHT = 639,
              OUTER_FRAME_BOTTOM = 85;
constexpr int INNER_FRAME_LEFT = 3, INNER_FRAME_TOP = 4, INNER_FRAME_RIGHT = 637,
              INNER_FRAME_BOTTOM = 83;
constexpr int LEAVING_TEXT_COLOR = BLACK;
constexpr int PAGE_LINES = 3;
// The second bytes of the keys the viewer knows.
constexpr int KEY_UP = platform::SCAN_UP;
constexpr int KEY_PAGE_UP = platform::SCAN_PAGE_UP;
constexpr int KEY_DOWN = platform::SCAN_DOWN;
constexpr int KEY_PAGE_DOWN = platform::SCAN_PAGE_DOWN;
constexpr int KEY_PRINT = platform::SCAN_F6;

enum class Key { GO_ON, LEAVE };

// What the band held before the viewer covered it: the top of the map with its labels, frame
// and tracks, put back when the viewer leaves.
std::vector<std::uint8_t>& covered_band()
{
    static std::vector<std::uint8_t> band;
    return band;
}

void save_covered_band()
{
    const int right = state().screen.max_x;
    std::vector<std::uint8_t>& band = covered_band();
    band.resize(imagesize(0, VIEWER_BAND_TOP, right, VIEWER_BAND_BOTTOM));
    getimage(0, VIEWER_BAND_TOP, right, VIEWER_BAND_BOTTOM, band.data());
}

// Every screen row of the band set to colour 0, each read as an image and put back onto itself
// with XOR.
void clear_band()
{
    const int right = state().screen.max_x;
    std::vector<std::uint8_t> row(imagesize(0, VIEWER_BAND_TOP, right, VIEWER_BAND_TOP));
    for (int y = VIEWER_BAND_TOP; y <= VIEWER_BAND_BOTTOM; ++y) {
        getimage(0, y, right, y, row.data());
        putimage(0, y, row.data(), XOR_PUT);
    }
}

void draw_frames()
{
    setcolor(OUTER_FRAME_COLOR);
    rectangle(OUTER_FRAME_LEFT, OUTER_FRAME_TOP, OUTER_FRAME_RIGHT, OUTER_FRAME_BOTTOM);
    setcolor(INNER_FRAME_COLOR);
    rectangle(INNER_FRAME_LEFT, INNER_FRAME_TOP, INNER_FRAME_RIGHT, INNER_FRAME_BOTTOM);
}

void open_text_window()
{
    window(VIEWER_WINDOW_LEFT, VIEWER_WINDOW_TOP, VIEWER_WINDOW_RIGHT, VIEWER_WINDOW_BOTTOM);
    textcolor(VIEWER_TEXT_COLOR);
    gotoxy(1, 1);
}

void leave()
{
    PassFileView& view = pass_file_view();
    putimage(0, VIEWER_BAND_TOP, covered_band().data(), COPY_PUT);
    if (view.file != nullptr)
        std::fclose(view.file);
    view.file = nullptr;
    textcolor(LEAVING_TEXT_COLOR);
    // The band put back holds the frame: drawing it again would cover the grid's dots on it.
    draw_satellite_list();
    draw_title();
    draw_legend(MenuMode::LEGEND_MAIN);
}

// The file could not be opened: the message in the window, a key, and back.
void report_unreadable(const std::string& name)
{
    clear_band();
    draw_frames();
    open_text_window();
    show_message_and_wait(platform::formatted_text(PASS_FILE_READ_FAILED, name.c_str()));
    leave();
}

Key read_key()
{
    const int key = getch();
    if (key == platform::KEY_ESC)
        return Key::LEAVE;
    if (key != platform::EXTENDED_KEY)
        return Key::GO_ON;
    switch (getch()) {
    case KEY_UP:
        scroll_back();
        break;
    case KEY_PAGE_UP:
        for (int i = 0; i < PAGE_LINES; ++i)
            scroll_back();
        break;
    case KEY_DOWN:
        scroll_forward();
        break;
    case KEY_PAGE_DOWN:
        for (int i = 0; i < PAGE_LINES && scroll_forward(); ++i) { }
        break;
    case KEY_PRINT:
        print_pass_file();
        break;
    default:
        break;
    }
    return Key::GO_ON;
}

} // namespace

void view_pass_file()
{
    PassFileView& view = pass_file_view();
    const std::string& name = pass_file().pass_file_name;
    save_covered_band();
    // After a run whose listing failed, a file of that name is an older run's: not shown.
    view.file = pass_file().listing_failed ? nullptr : platform::open_for_reading(name);
    if (view.file == nullptr) {
        report_unreadable(name);
        return;
    }
    view.next_line = 0;
    clear_band();
    draw_menu_bar(MenuMode::LEGEND_VIEWER);
    draw_frames();
    open_text_window();
    for (int i = 0; i < VIEWER_ROWS; ++i)
        scroll_forward();
    while (read_key() == Key::GO_ON) { }
    leave();
}
