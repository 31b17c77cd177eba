#include "platform/printer/escp_interpreter.h"

#include "platform/base/byte_order.h"
#include "platform/graphics/console_font.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {

namespace {

constexpr std::uint8_t NUL = 0;
constexpr std::uint8_t BS = 8;
constexpr std::uint8_t HT = 9;
constexpr std::uint8_t LF = 10;
constexpr std::uint8_t VT = 11;
constexpr std::uint8_t FF = 12;
constexpr std::uint8_t CR = 13;
constexpr std::uint8_t ESC = 27;
constexpr std::uint8_t FIRST_PRINTABLE = 32;
constexpr std::uint8_t DEL = 127;

constexpr int PINS = 8; // driven by one graphics column byte
constexpr int NINTH_PIN = 8; // the extra pin of ESC ^ columns, below the eight
constexpr int TOP_PIN_BIT = 0x80;

constexpr int CHARACTER_WIDTH_720THS = HEAD_UNITS_PER_INCH / 10;
constexpr int TAB_STOP_720THS = 8 * CHARACTER_WIDTH_720THS;
// A character prints its code page 437 glyph in dots: the 8 columns 1/80 inch apart fill the
// character's tenth of an inch, the 16 rows stand 1/120 inch apart, so that a capital letter (10
// rows) is 1/12 inch tall, as the 7 pins of the printer's own capitals are.
constexpr int GLYPH_COLUMN_SUBPIXELS = PAPER_SUBPIXELS_PER_INCH / 80;
constexpr int GLYPH_ROW_SUBPIXELS = PAPER_SUBPIXELS_PER_INCH / 120;
constexpr int GLYPH_ROWS = TALL_CELL_HEIGHT;
constexpr int GLYPH_COLUMNS = GLYPH_WIDTH;

constexpr int SPACING_1_8_INCH_216THS = 27;
constexpr int SPACING_7_72_INCH_216THS = 21;
constexpr int ABSOLUTE_POSITION_720THS = HEAD_UNITS_PER_INCH / 60; // ESC $ steps
constexpr int RELATIVE_POSITION_720THS = HEAD_UNITS_PER_INCH / 120; // ESC \ steps

struct Density {
    int mode;
    int dots_per_inch;
};

// mode  dots per inch
constexpr std::array<Density, 8> DENSITIES = { {
    { 0, 60 },
    { 1, 120 },
    { 2, 120 },
    { 3, 240 },
    { 4, 80 },
    { 5, 72 },
    { 6, 90 },
    { 7, 144 },
} };

// The 24-pin densities of later ESC/P printers send three bytes per column; a 9-pin printer
// skips them.
constexpr std::array<int, 8> THREE_BYTE_DENSITIES = { 32, 33, 38, 39, 40, 71, 72, 73 };

// ESC K, L, Y, Z: bit images in densities 0 to 3 without the mode byte.
constexpr std::string_view FIXED_DENSITY_COMMANDS = "KLYZ";

struct FixedLength {
    int parameters;
    std::string_view commands; // the bytes after ESC
};

// The escape sequences of a set length, by how many parameter bytes follow the command byte
// (SO, SI and EM after ESC: expanded, condensed, sheet feeder).
// parameters  commands
constexpr std::array<FixedLength, 4> FIXED_LENGTHS = { {
    { 0, "\x0E\x0F#012456789<=>@EFGHMOPTg" },
    { 1, "\x19 !%+-/3AIJNQRSUWahijklmpqrstwx" },
    { 2, "$?\\cef" },
    { 3, ":X" },
} };

struct ListCommand {
    char command;
    std::size_t leading; // parameter bytes before the list
    std::size_t most_values; // the list ends at a NUL or after this many values
};

// Tab stops and vertical format channels: lists that end at a NUL.
// command  leading  most values
constexpr std::array<ListCommand, 3> LIST_COMMANDS = { {
    { 'B', 0, 16 },
    { 'D', 0, 32 },
    { 'b', 1, 16 },
} };

// Bytes of one character of ESC & NUL n m (an attribute byte and 11 columns).
constexpr std::size_t USER_CHARACTER_BYTES = 12;

std::optional<int> fixed_length(std::uint8_t command)
{
    for (const FixedLength& entry : FIXED_LENGTHS)
        if (entry.commands.find(static_cast<char>(command)) != std::string_view::npos)
            return entry.parameters;
    return std::nullopt;
}

std::optional<int> dots_per_inch(int mode)
{
    for (const Density& density : DENSITIES)
        if (density.mode == mode)
            return density.dots_per_inch;
    return std::nullopt;
}

class Interpreter {
public:
    Interpreter(std::string_view stream, const PageStart& start, PaperPage* paper)
        : stream_(stream)
        , position_(start.offset)
        , head_(start.head)
        , paper_(paper)
    {
    }

    PageRun run()
    {
        for (;;) {
            switch (step()) {
            case Step::GO_ON:
                break;
            case Step::PAGE_ENDED:
                return { position_, PageStart { position_, head_ } };
            case Step::STREAM_ENDED:
                return { position_, std::nullopt };
            }
        }
    }

private:
    enum class Step { GO_ON, PAGE_ENDED, STREAM_ENDED };

    // Whether count more bytes from the current command's start are in the stream.
    bool have(std::size_t count) const { return stream_.size() - position_ >= count; }

    std::uint8_t byte_at(std::size_t from_command) const
    {
        return static_cast<std::uint8_t>(stream_[position_ + from_command]);
    }

    std::size_t word_at(std::size_t from_command) const
    {
        return read_le16(
            reinterpret_cast<const std::uint8_t*>(stream_.data()) + position_ + from_command);
    }

    Step step()
    {
        if (!have(1))
            return Step::STREAM_ENDED;
        const std::uint8_t byte = byte_at(0);
        if (byte == ESC)
            return escape();
        if (byte < FIRST_PRINTABLE || byte == DEL) {
            ++position_;
            return control(byte);
        }
        return character(byte);
    }

    Step control(std::uint8_t byte)
    {
        switch (byte) {
        case CR:
            head_.x_720ths = 0;
            return Step::GO_ON;
        case LF:
        case VT:
            head_.x_720ths = 0;
            return feed(head_.line_spacing_216ths);
        case FF:
            head_.x_720ths = 0;
            head_.y_216ths = 0;
            return Step::PAGE_ENDED;
        case BS:
            head_.x_720ths = std::max(head_.x_720ths - CHARACTER_WIDTH_720THS, 0);
            return Step::GO_ON;
        case HT:
            head_.x_720ths = std::min(
                (head_.x_720ths / TAB_STOP_720THS + 1) * TAB_STOP_720THS, PRINT_LINE_WIDTH_720THS);
            return Step::GO_ON;
        default:
            return Step::GO_ON;
        }
    }

    Step feed(int distance_216ths)
    {
        head_.y_216ths += distance_216ths;
        if (head_.y_216ths < PAGE_LENGTH_216THS)
            return Step::GO_ON;
        head_.y_216ths -= PAGE_LENGTH_216THS;
        return Step::PAGE_ENDED;
    }

    Step character(std::uint8_t byte)
    {
        if (head_.x_720ths + CHARACTER_WIDTH_720THS > PRINT_LINE_WIDTH_720THS) {
            // The line is full: the printer starts a new one, which may be on the next page;
            // the character is then the first byte of that page.
            head_.x_720ths = 0;
            if (feed(head_.line_spacing_216ths) == Step::PAGE_ENDED)
                return Step::PAGE_ENDED;
        }
        ++position_;
        if (paper_)
            draw_glyph(byte);
        head_.x_720ths += CHARACTER_WIDTH_720THS;
        return Step::GO_ON;
    }

    void draw_glyph(std::uint8_t byte)
    {
        const std::uint8_t* rows = cp437_glyph(byte, TALL_CELL_HEIGHT);
        const int left = paper_x_subpixels(head_.x_720ths);
        const int top = paper_y_subpixels(head_.y_216ths);
        for (int row = 0; row < GLYPH_ROWS; ++row)
            for (int column = 0; column < GLYPH_COLUMNS; ++column)
                if ((rows[row] >> (GLYPH_COLUMNS - 1 - column)) & 1)
                    put_dot(*paper_, left + column * GLYPH_COLUMN_SUBPIXELS,
                        top + row * GLYPH_ROW_SUBPIXELS);
    }

    Step escape()
    {
        if (!have(2))
            return Step::STREAM_ENDED;
        const std::uint8_t command = byte_at(1);
        if (command == '*')
            return bit_image_with_mode();
        if (const auto mode = FIXED_DENSITY_COMMANDS.find(static_cast<char>(command));
            mode != std::string_view::npos)
            return bit_image_fixed(static_cast<int>(mode));
        if (command == '^')
            return nine_pin_image();
        if (command == '&')
            return user_characters();
        if (command == '(')
            return extended_command();
        if (command == 'C')
            return page_length();
        for (const ListCommand& list : LIST_COMMANDS)
            if (static_cast<std::uint8_t>(list.command) == command)
                return list_command(list);
        if (const auto parameters = fixed_length(command)) {
            const auto length = 2 + static_cast<std::size_t>(*parameters);
            if (!have(length))
                return Step::STREAM_ENDED;
            const Step step = fixed_command(command);
            position_ += length;
            return step == Step::PAGE_ENDED ? Step::PAGE_ENDED : Step::GO_ON;
        }
        // Not a sequence: the ESC alone is dropped.
        ++position_;
        return Step::GO_ON;
    }

    // The effect of a set-length sequence whose bytes are all in the stream.
    Step fixed_command(std::uint8_t command)
    {
        switch (command) {
        case '0':
            head_.line_spacing_216ths = SPACING_1_8_INCH_216THS;
            return Step::GO_ON;
        case '1':
            head_.line_spacing_216ths = SPACING_7_72_INCH_216THS;
            return Step::GO_ON;
        case '2':
            head_.line_spacing_216ths = DEFAULT_LINE_SPACING_216THS;
            return Step::GO_ON;
        case '3':
            head_.line_spacing_216ths = byte_at(2);
            return Step::GO_ON;
        case 'A':
            head_.line_spacing_216ths = byte_at(2) * PIN_PITCH_216THS;
            return Step::GO_ON;
        case 'J':
            return feed(byte_at(2));
        case 'j':
            head_.y_216ths = std::max(head_.y_216ths - byte_at(2), 0);
            return Step::GO_ON;
        case '@':
            head_.line_spacing_216ths = DEFAULT_LINE_SPACING_216THS;
            head_.x_720ths = 0;
            return Step::GO_ON;
        case '$':
            move_head_to(static_cast<int>(word_at(2)) * ABSOLUTE_POSITION_720THS);
            return Step::GO_ON;
        case '\\': {
            const auto steps = static_cast<std::int16_t>(word_at(2));
            move_head_to(head_.x_720ths + steps * RELATIVE_POSITION_720THS);
            return Step::GO_ON;
        }
        default:
            return Step::GO_ON;
        }
    }

    // A move to a place outside the line is ignored, as the printer does.
    void move_head_to(int x_720ths)
    {
        if (x_720ths >= 0 && x_720ths <= PRINT_LINE_WIDTH_720THS)
            head_.x_720ths = x_720ths;
    }

    Step bit_image_with_mode()
    {
        constexpr std::size_t HEADER = 5; // ESC * m nL nH
        if (!have(HEADER))
            return Step::STREAM_ENDED;
        const int mode = byte_at(2);
        const bool three_bytes
            = std::find(THREE_BYTE_DENSITIES.begin(), THREE_BYTE_DENSITIES.end(), mode)
            != THREE_BYTE_DENSITIES.end();
        return image(HEADER, 3, three_bytes ? 3 : 1, dots_per_inch(mode));
    }

    Step bit_image_fixed(int mode)
    {
        constexpr std::size_t HEADER = 4; // ESC K nL nH
        return image(HEADER, 2, 1, dots_per_inch(mode));
    }

    Step nine_pin_image()
    {
        constexpr std::size_t HEADER = 5; // ESC ^ m nL nH
        constexpr int NINE_PIN_DENSITIES = 2; // modes 0 and 1: 60 and 120 dots per inch
        if (!have(HEADER))
            return Step::STREAM_ENDED;
        const int mode = byte_at(2);
        return image(HEADER, 3, 2, mode < NINE_PIN_DENSITIES ? dots_per_inch(mode) : std::nullopt);
    }

    // An image command of header bytes with its column count at byte count_at: its columns of
    // column_bytes each are printed at the density, or passed over without one.
    Step image(std::size_t header, std::size_t count_at, std::size_t column_bytes,
        std::optional<int> density)
    {
        if (!have(header))
            return Step::STREAM_ENDED;
        const std::size_t columns = word_at(count_at);
        if (!have(header + columns * column_bytes))
            return Step::STREAM_ENDED;
        if (density)
            print_columns(header, columns, column_bytes, *density);
        position_ += header + columns * column_bytes;
        return Step::GO_ON;
    }

    // Prints the columns that start at byte first of the command; with two bytes per column the
    // second one's bit 7 drives the ninth pin. The head moves on past them all; dots past the
    // end of the line are lost.
    void print_columns(
        std::size_t first, std::size_t columns, std::size_t column_bytes, int density_dots_per_inch)
    {
        const int step_720ths = HEAD_UNITS_PER_INCH / density_dots_per_inch;
        const auto room = static_cast<std::size_t>(
            (PRINT_LINE_WIDTH_720THS - head_.x_720ths + step_720ths - 1) / step_720ths);
        const std::size_t printed = std::min(columns, room);
        if (paper_) {
            const int top = paper_y_subpixels(head_.y_216ths);
            constexpr int PIN_SUBPIXELS = PAPER_SUBPIXELS_PER_INCH / 72;
            for (std::size_t column = 0; column < printed; ++column) {
                const std::size_t at = first + column * column_bytes;
                const int pins = byte_at(at);
                const bool ninth = column_bytes == 2 && (byte_at(at + 1) & TOP_PIN_BIT) != 0;
                if (pins == 0 && !ninth)
                    continue;
                const int x
                    = paper_x_subpixels(head_.x_720ths + static_cast<int>(column) * step_720ths);
                for (int pin = 0; pin < PINS; ++pin)
                    if (pins & (TOP_PIN_BIT >> pin))
                        put_dot(*paper_, x, top + pin * PIN_SUBPIXELS);
                if (ninth)
                    put_dot(*paper_, x, top + NINTH_PIN * PIN_SUBPIXELS);
            }
        }
        head_.x_720ths = std::min(
            head_.x_720ths + static_cast<int>(printed) * step_720ths, PRINT_LINE_WIDTH_720THS);
    }

    Step user_characters()
    {
        constexpr std::size_t HEADER = 5; // ESC & NUL n m
        if (!have(HEADER))
            return Step::STREAM_ENDED;
        const std::uint8_t first = byte_at(3);
        const std::uint8_t last = byte_at(4);
        const std::size_t characters = last >= first ? std::size_t { last } - first + 1 : 0;
        return skip(HEADER + characters * USER_CHARACTER_BYTES);
    }

    Step extended_command()
    {
        constexpr std::size_t HEADER = 5; // ESC ( c nL nH
        if (!have(HEADER))
            return Step::STREAM_ENDED;
        return skip(HEADER + word_at(3));
    }

    Step page_length()
    {
        // ESC C n in lines, or ESC C NUL n in inches.
        if (!have(3))
            return Step::STREAM_ENDED;
        return skip(byte_at(2) == NUL ? 4 : 3);
    }

    Step list_command(const ListCommand& list)
    {
        std::size_t length = 2 + list.leading;
        std::size_t values = 0;
        for (;;) {
            if (!have(length + 1))
                return Step::STREAM_ENDED;
            const std::uint8_t value = byte_at(length++);
            if (value == NUL || ++values == list.most_values)
                break;
        }
        return skip(length);
    }

    Step skip(std::size_t length)
    {
        if (!have(length))
            return Step::STREAM_ENDED;
        position_ += length;
        return Step::GO_ON;
    }

    std::string_view stream_;
    std::size_t position_;
    HeadState head_;
    PaperPage* paper_;
};

} // namespace

PageRun print_page(std::string_view stream, const PageStart& start, PaperPage* paper)
{
    if (start.offset > stream.size())
        return { start.offset, std::nullopt };
    return Interpreter(stream, start, paper).run();
}

} // namespace platform
