// Build-time generator of the code page 437 console glyphs.
//
// Usage: cp437_font_gen OUTPUT.cpp FONT8x16.psf.gz FONT8x14.psf.gz PATCH8x14.psf.gz
// Reads PC Screen Fonts (version 1 or 2, gzip-compressed), takes the first 256 glyphs of the
// 8x16 font and of the 8x14 font, and writes the two tables declared in
// platform/graphics/console_font.h. The 8x14 font is in code page 865, which differs from 437 at
// 0x9B, 0x9D and 0xAF: 0xAF ("»") comes from the patch font (code page 850); the patch font
// has no cent and yen signs either (its 0x9B and 0x9D are "ø" and "Ø" too), so those two are
// made from the 8x16 glyphs by leaving out one repeated row and the blank last row.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

constexpr int GLYPH_COUNT = 256;
constexpr std::uint8_t PSF1_MAGIC_0 = 0x36;
constexpr std::uint8_t PSF1_MAGIC_1 = 0x04;
constexpr std::size_t PSF1_HEADER_BYTES = 4;
constexpr std::size_t PSF1_CHARSIZE_AT = 3;
constexpr std::uint32_t PSF2_MAGIC = 0x864ab572;
constexpr std::size_t PSF2_HEADER_FIELDS = 8; // 32-bit words: magic, version, headersize, ...
constexpr std::size_t PSF2_HEADERSIZE_FIELD = 2;
constexpr std::size_t PSF2_LENGTH_FIELD = 4;
constexpr std::size_t PSF2_CHARSIZE_FIELD = 5;
constexpr std::size_t PSF2_HEIGHT_FIELD = 6;
constexpr std::size_t PSF2_WIDTH_FIELD = 7;
constexpr std::uint32_t GLYPH_WIDTH = 8;
constexpr int PATCHED_GLYPH = 0xAF;
constexpr int TALL_HEIGHT = 16;
constexpr int SHORT_HEIGHT = 14;

struct ShortenedGlyph {
    int glyph;
    int dropped_row; // of the 8x16 glyph; repeats the row above it
};

// glyph  dropped row
constexpr ShortenedGlyph SHORTENED_GLYPHS[] = {
    { 0x9B, 6 }, // cent sign: one of the three rows of its left stroke
    { 0x9D, 11 }, // yen sign: one of the rows of its stem
};
constexpr int BYTES_PER_LINE = 16;

struct Font {
    int height = 0;
    std::vector<std::uint8_t> rows; // GLYPH_COUNT glyphs of height bytes each
};

std::optional<std::vector<std::uint8_t>> gunzip(const std::string& path)
{
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    int got = 0;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    const bool ok = got == 0;
    gzclose(file);
    if (!ok)
        return std::nullopt;
    return bytes;
}

std::uint32_t word_at(const std::vector<std::uint8_t>& bytes, std::size_t field)
{
    const std::size_t at = field * 4;
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8
        | static_cast<std::uint32_t>(bytes[at + 2]) << 16
        | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::optional<Font> read_font(const std::string& path, std::string& error)
{
    const auto bytes = gunzip(path);
    if (!bytes) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::size_t first = 0;
    std::size_t glyph_bytes = 0;
    std::size_t glyphs = 0;
    int height = 0;
    if (bytes->size() >= PSF1_HEADER_BYTES && (*bytes)[0] == PSF1_MAGIC_0
        && (*bytes)[1] == PSF1_MAGIC_1) {
        first = PSF1_HEADER_BYTES;
        glyph_bytes = (*bytes)[PSF1_CHARSIZE_AT];
        glyphs = ((*bytes)[2] & 1) ? 512 : 256;
        height = static_cast<int>(glyph_bytes);
    } else if (bytes->size() >= PSF2_HEADER_FIELDS * 4 && word_at(*bytes, 0) == PSF2_MAGIC) {
        if (word_at(*bytes, PSF2_WIDTH_FIELD) != GLYPH_WIDTH) {
            error = path + " is not 8 pixels wide";
            return std::nullopt;
        }
        first = word_at(*bytes, PSF2_HEADERSIZE_FIELD);
        glyph_bytes = word_at(*bytes, PSF2_CHARSIZE_FIELD);
        glyphs = word_at(*bytes, PSF2_LENGTH_FIELD);
        height = static_cast<int>(word_at(*bytes, PSF2_HEIGHT_FIELD));
    } else {
        error = path + " is not a PC Screen Font";
        return std::nullopt;
    }
    if (glyphs < GLYPH_COUNT || static_cast<std::size_t>(height) != glyph_bytes
        || bytes->size() < first + GLYPH_COUNT * glyph_bytes) {
        error = path + " has fewer than 256 glyphs of 8 pixels width";
        return std::nullopt;
    }
    const auto begin = bytes->begin() + static_cast<std::ptrdiff_t>(first);
    return Font { height,
        std::vector<std::uint8_t>(
            begin, begin + static_cast<std::ptrdiff_t>(GLYPH_COUNT * glyph_bytes)) };
}

void write_table(std::ostream& out, const char* name, const Font& font)
{
    out << "const std::array<std::uint8_t, " << GLYPH_COUNT * font.height << "> " << name
        << " = { {";
    for (std::size_t i = 0; i < font.rows.size(); ++i) {
        if (i % BYTES_PER_LINE == 0)
            out << "\n   ";
        char hex[8];
        std::snprintf(hex, sizeof hex, " 0x%02X,", font.rows[i]);
        out << hex;
    }
    out << "\n} };\n\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: cp437_font_gen OUTPUT.cpp FONT8x16.psf.gz FONT8x14.psf.gz "
                     "PATCH8x14.psf.gz\n";
        return 2;
    }
    std::string error;
    auto tall = read_font(argv[2], error);
    auto short_font = tall ? read_font(argv[3], error) : std::nullopt;
    const auto patch = short_font ? read_font(argv[4], error) : std::nullopt;
    if (!patch) {
        std::cerr << "cp437_font_gen: " << error << "\n";
        return 1;
    }
    if (tall->height != TALL_HEIGHT || short_font->height != SHORT_HEIGHT
        || patch->height != SHORT_HEIGHT) {
        std::cerr << "cp437_font_gen: expected 8x16, 8x14 and 8x14 fonts\n";
        return 1;
    }
    const auto patched_at = static_cast<std::size_t>(PATCHED_GLYPH * SHORT_HEIGHT);
    for (std::size_t row = 0; row < SHORT_HEIGHT; ++row)
        short_font->rows[patched_at + row] = patch->rows[patched_at + row];
    for (const ShortenedGlyph& shortened : SHORTENED_GLYPHS) {
        const auto tall_at = static_cast<std::size_t>(shortened.glyph * TALL_HEIGHT);
        const auto row_of
            = [&](int row) { return tall->rows[tall_at + static_cast<std::size_t>(row)]; };
        if (row_of(TALL_HEIGHT - 1) != 0
            || row_of(shortened.dropped_row) != row_of(shortened.dropped_row - 1)) {
            std::cerr << "cp437_font_gen: the 8x16 glyph " << shortened.glyph
                      << " is not the one expected\n";
            return 1;
        }
        auto out_at = static_cast<std::size_t>(shortened.glyph * SHORT_HEIGHT);
        for (int row = 0; row < TALL_HEIGHT - 1; ++row) {
            if (row != shortened.dropped_row)
                short_font->rows[out_at++] = row_of(row);
        }
    }
    std::ofstream out(argv[1]);
    out << "// Generated by cp437_font_gen from Debian's console-data fonts; do not edit.\n"
        << "#include \"platform/graphics/console_font.h\"\n\nnamespace platform {\n\n";
    write_table(out, "CP437_GLYPHS_8X16", *tall);
    write_table(out, "CP437_GLYPHS_8X14", *short_font);
    out << "} // namespace platform\n";
    out.close();
    if (!out) {
        std::cerr << "cp437_font_gen: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
