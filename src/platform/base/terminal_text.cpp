#include "platform/base/terminal_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unistd.h>

namespace platform {

namespace {

constexpr unsigned char BEL = 7;
constexpr unsigned char BACKSPACE = 8;
constexpr unsigned char LINE_FEED = 10;
constexpr unsigned char CARRIAGE_RETURN = 13;
constexpr unsigned char FIRST_PRINTABLE = 32;
constexpr unsigned char DELETE = 127;
constexpr unsigned char FIRST_HIGH = 0x80;
constexpr char UNPRINTABLE = '?';

// The Unicode code points of code page 437's bytes 0x80 to 0xFF, in byte order (the code page's
// published mapping, as Python's cp437 codec and iconv's CP437 give it); each row is eight
// bytes, from the one named at its end.
constexpr std::array<std::uint16_t, 128> CP437_HIGH_HALF { {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 0x80 Çüéâäàåç
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 0x88 êëèïîìÄÅ
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 0x90 ÉæÆôöòûù
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, // 0x98 ÿÖÜ¢£¥₧ƒ
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // 0xA0 áíóúñÑªº
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // 0xA8 ¿⌐¬½¼¡«»
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // 0xB0 ░▒▓│┤╡╢╖
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // 0xB8 ╕╣║╗╝╜╛┐
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // 0xC0 └┴┬├─┼╞╟
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // 0xC8 ╚╔╩╦╠═╬╧
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // 0xD0 ╨╤╥╙╘╒╓╫
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // 0xD8 ╪┘┌█▄▌▐▀
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // 0xE0 αßΓπΣσµτ
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // 0xE8 ΦΘΩδ∞φε∩
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // 0xF0 ≡±≥≤⌠⌡÷≈
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // 0xF8 °∙·√ⁿ²■, no-break space
} };

bool is_control(unsigned char byte)
{
    return byte < FIRST_PRINTABLE || byte == DELETE;
}

bool teletype_acts_on(unsigned char byte)
{
    return byte == BEL || byte == BACKSPACE || byte == LINE_FEED || byte == CARRIAGE_RETURN;
}

// The byte from 0x80 up as its code page 437 character in UTF-8 (two or three bytes).
void append_high_byte(std::string& out, unsigned char byte)
{
    const std::uint16_t code = CP437_HIGH_HALF[static_cast<std::size_t>(byte - FIRST_HIGH)];
    constexpr std::uint16_t TWO_BYTE_LIMIT = 0x800;
    if (code < TWO_BYTE_LIMIT) {
        out += static_cast<char>(0xC0 | (code >> 6));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (code & 0x3F));
}

} // namespace

std::string terminal_text(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= FIRST_HIGH)
            append_high_byte(out, byte);
        else if (is_control(byte) && !teletype_acts_on(byte))
            out += UNPRINTABLE;
        else
            out += c;
    }
    return out;
}

std::string without_controls(std::string_view name)
{
    std::string out(name);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return is_control(static_cast<unsigned char>(c)); },
        UNPRINTABLE);
    return out;
}

std::string terminal_name(std::string_view name)
{
    return terminal_text(without_controls(name));
}

std::size_t terminal_width(std::string_view utf8)
{
    constexpr unsigned char CONTINUATION_MASK = 0xC0;
    constexpr unsigned char CONTINUATION = 0x80;
    std::size_t characters = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & CONTINUATION_MASK) != CONTINUATION)
            ++characters;
    return characters;
}

bool standard_error_is_terminal()
{
    return isatty(STDERR_FILENO) == 1;
}

} // namespace platform
