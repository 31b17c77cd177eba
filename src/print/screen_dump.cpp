#include "print/screen_dump.h"

#include "platform/graphics/graphics.h"
#include "platform/keyboard/keyboard.h"
#include "platform/printer/printer_port.h"
#include "print/job_report.h"
#include "state/shared_state.h"

#include <array>

namespace {

constexpr std::uint8_t ESC = 27;
constexpr std::uint8_t LINE_FEED = 10;
constexpr std::uint8_t CARRIAGE_RETURN = 13;
constexpr std::uint8_t FORM_FEED = 12;
constexpr std::array<std::uint8_t, 3> SPACING_21_216_INCH { ESC, '3', 21 };
constexpr std::array<std::uint8_t, 2> SPACING_ONE_SIXTH_INCH { ESC, '2' };
constexpr int LEADING_LINE_FEEDS = 10;
constexpr int STRIP_WIDTH_PX = 8;

// The bit-image command of a strip line: ESC "*", the density, the columns (low, high byte).
constexpr std::array<std::uint8_t, 5> STRIP_COMMAND_640X480 { ESC, '*', 4, 48, 2 }; // 560 at 80 dpi
constexpr std::array<std::uint8_t, 5> STRIP_COMMAND_640X350 { ESC, '*', 0, 174,
    1 }; // 430 at 60 dpi

constexpr int PAPER_COLOR_BLACK = BLACK;
constexpr int PAPER_COLOR_BLUE = BLUE;

bool prints_as_dot(int color)
{
    return color != PAPER_COLOR_BLACK && color != PAPER_COLOR_BLUE;
}

// The active page as it is on the screen, whatever viewport is in force, one byte a pixel.
class ActivePage {
public:
    ActivePage()
    {
        viewporttype viewport {};
        getviewsettings(&viewport);
        width_ = getmaxx() + 1;
        pixels_.resize(imagesize(0, 0, getmaxx(), getmaxy()));
        getimage(-viewport.left, -viewport.top, getmaxx() - viewport.left, getmaxy() - viewport.top,
            pixels_.data());
    }

    int color(int x, int y) const
    {
        return pixels_[IMAGE_HEADER + static_cast<std::size_t>(y * width_ + x)];
    }

private:
    static constexpr std::size_t IMAGE_HEADER = 4;
    int width_ = 0;
    std::vector<std::uint8_t> pixels_;
};

std::vector<std::uint8_t> strip_of(const ActivePage& page, int x)
{
    const ScreenSetup& screen = state().screen;
    const auto& command
        = screen.graphics_mode == VGAHI ? STRIP_COMMAND_640X480 : STRIP_COMMAND_640X350;
    std::vector<std::uint8_t> line(command.begin(), command.end());
    line.resize(line.size() + STRIP_MARGIN, 0);
    for (int y = 0; y <= screen.max_y; ++y) {
        std::uint8_t column = 0;
        for (int k = 0; k < STRIP_WIDTH_PX; ++k) {
            column = static_cast<std::uint8_t>(column << 1);
            if (x - k >= 0 && prints_as_dot(page.color(x - k, y)))
                column |= 1;
        }
        line.push_back(column);
    }
    line.push_back(0);
    return line;
}

// Sends bytes until the printer refuses one; false then.
template <typename Bytes> bool send(const Bytes& bytes)
{
    for (const std::uint8_t byte : bytes)
        if (!platform::printer_send(byte))
            return false;
    return true;
}

bool send_byte(std::uint8_t byte)
{
    return platform::printer_send(byte);
}

// The dump's bytes in order; false as soon as the printer refuses one.
bool send_dump()
{
    const ActivePage page;
    if (!send(SPACING_21_216_INCH))
        return false;
    for (int i = 0; i < LEADING_LINE_FEEDS; ++i)
        if (!send_byte(LINE_FEED))
            return false;
    bool stopped_by_key = false;
    for (int x = state().screen.max_x; x >= STRIP_WIDTH_PX - 1; x -= STRIP_WIDTH_PX) {
        if (kbhit() != 0) {
            stopped_by_key = true;
            break;
        }
        if (!send(strip_of(page, x)) || !send_byte(CARRIAGE_RETURN) || !send_byte(LINE_FEED))
            return false;
    }
    if (!send(SPACING_ONE_SIXTH_INCH))
        return false;
    // Only one byte of the key: a function key's scan code stays waiting for the caller.
    if (stopped_by_key)
        getch();
    return send_byte(FORM_FEED);
}

} // namespace

std::vector<std::uint8_t> strip_line(int x)
{
    return strip_of(ActivePage {}, x);
}

void dump_screen()
{
    send_dump();
    report_job_end(platform::printer_end_job());
}
