/*
 * Parses a printer byte stream strictly from its start and rebuilds the screen it shows. The
 * strips are collected first, and only after the closing sequence has matched are they turned into
 * dots, since the height comes from the first strip. The result can then be compared with a
 * screenshot pixel by pixel.
 */
#include "support/printed_dump.h"

#include "platform/graphics/colors.h"

namespace {

constexpr unsigned char ESC = 27;
constexpr std::size_t MARGIN_COLUMNS = 79;
constexpr int LEADING_LINE_FEEDS = 10;
constexpr int STRIP_WIDTH = 8;

// A cursor over the bytes, which it does not own. at_ never passes the end, so the substr in
// take() cannot throw.
class Reader {
public:
    explicit Reader(std::string_view bytes)
        : bytes_(bytes)
    {
    }
    // Moves on only when the whole text matches; a failed take leaves the position alone, which
    // lets the strip loop end and the closing sequence be tried at the same place.
    bool take(std::string_view expected)
    {
        if (bytes_.substr(at_, expected.size()) != expected)
            return false;
        at_ += expected.size();
        return true;
    }
    std::optional<unsigned char> byte()
    {
        if (at_ >= bytes_.size())
            return std::nullopt;
        return static_cast<unsigned char>(bytes_[at_++]);
    }
    std::size_t position() const { return at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<PrintedDump> read_printed_dump(std::string_view bytes, int screen_width)
{
    Reader in(bytes);
    if (!in.take(std::string { static_cast<char>(ESC), '3', 21 }))
        return std::nullopt;
    for (int i = 0; i < LEADING_LINE_FEEDS; ++i)
        if (!in.take("\n"))
            return std::nullopt;
    PrintedDump dump;
    dump.width = screen_width;
    std::vector<std::vector<unsigned char>> strips;
    while (in.take(std::string { static_cast<char>(ESC), '*' })) {
        const auto density = in.byte();
        const auto low = in.byte();
        const auto high = in.byte();
        if (!density || !low || !high)
            return std::nullopt;
        // The count is little-endian: bytes 174 and 1 give 174 + 256 = 430 columns, which are 79
        // of margin, 350 screen rows and the trailing one.
        const std::size_t columns = *low + 256U * *high;
        if (columns < MARGIN_COLUMNS + 1)
            return std::nullopt;
        std::vector<unsigned char> data;
        for (std::size_t c = 0; c < columns; ++c) {
            const auto b = in.byte();
            if (!b)
                return std::nullopt;
            // Margin and trailing columns are consumed but not checked for being zero.
            if (c >= MARGIN_COLUMNS && c + 1 < columns)
                data.push_back(*b);
        }
        if (!in.take("\r\n"))
            return std::nullopt;
        strips.push_back(std::move(data));
    }
    if (!in.take(std::string { static_cast<char>(ESC), '2' }) || !in.take("\f"))
        return std::nullopt;
    dump.bytes = in.position();
    dump.strips = static_cast<int>(strips.size());
    dump.height = strips.empty() ? 0 : static_cast<int>(strips.front().size());
    dump.dots.assign(static_cast<std::size_t>(dump.width * dump.height), false);
    for (int s = 0; s < dump.strips; ++s) {
        const std::vector<unsigned char>& data = strips[static_cast<std::size_t>(s)];
        // Every strip must be as long as the first, or the rows would not line up.
        if (static_cast<int>(data.size()) != dump.height)
            return std::nullopt;
        // On a 640-pixel screen strip 0 starts at x = 639 and strip 1 at 631. The top bit is the
        // rightmost pixel, so bit k lands at right - k; positions left of the screen are dropped.
        const int right = screen_width - 1 - s * STRIP_WIDTH;
        for (int y = 0; y < dump.height; ++y)
            for (int k = 0; k < STRIP_WIDTH; ++k)
                if (right - k >= 0 && (data[static_cast<std::size_t>(y)] & (0x80 >> k)) != 0)
                    dump.dots[static_cast<std::size_t>(y * dump.width + right - k)] = true;
    }
    return dump;
}

int dots_differing_from(const PrintedDump& dump, const PngImage& screen)
{
    int wrong = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            const int color = screen.at(x, y);
            // Screen pixels outside the dump count as not printed, so a dump that is too small
            // shows up as errors wherever the screen has ink.
            const bool dot = x < dump.width && y < dump.height && dump.at(x, y);
            wrong += dot != (color != BLACK && color != BLUE) ? 1 : 0;
        }
    return wrong;
}
