// Build-time generator: turns Hershey .jhf glyph files into the C++ stroke tables of
// platform/graphics/stroke_font.h.
//
// Usage: hershey_table_gen OUTPUT.cpp NAME=FILE.jhf...
// Each NAME becomes `const StrokeFont NAME` holding the first GLYPH_COUNT glyphs of FILE, taken
// as the characters ' ' to '~'.
//
// A .jhf record is a 5-column glyph number, a 3-column count of coordinate pairs, then the pairs:
// two characters each, the value being the character minus 'R'. The first pair is the glyph's
// left and right advance bounds; " R" lifts the pen. A record longer than one line continues on
// the next line.

#include "platform/graphics/stroke_font.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t NUMBER_COLUMNS = 5;
constexpr std::size_t COUNT_COLUMNS = 3;
constexpr std::size_t HEADER_COLUMNS = NUMBER_COLUMNS + COUNT_COLUMNS;
constexpr char ORIGIN_CHAR = 'R';

struct Glyph {
    int left = 0, right = 0;
    int ink_left = 0, ink_right = 0;
    std::vector<platform::StrokePoint> points;
};

[[noreturn]] void fail(const std::string& file, int record, const std::string& what)
{
    std::cerr << "hershey_table_gen: " << file << ": record " << record << ": " << what << '\n';
    std::exit(1);
}

std::string strip_line_end(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

int coordinate(char c)
{
    return static_cast<int>(c) - static_cast<int>(ORIGIN_CHAR);
}

// The glyph's character for a comment; a backslash would continue the comment line.
std::string character_name(std::size_t glyph_index)
{
    const char c = static_cast<char>(platform::FIRST_GLYPH_CHAR + static_cast<int>(glyph_index));
    return c == '\\' ? "backslash" : std::string(1, c);
}

std::int8_t to_int8(int value)
{
    return static_cast<std::int8_t>(value);
}

std::vector<Glyph> read_font(const std::string& file)
{
    std::ifstream in(file);
    if (!in)
        fail(file, 0, "cannot open");
    std::vector<Glyph> glyphs;
    std::string line;
    while (
        glyphs.size() < static_cast<std::size_t>(platform::GLYPH_COUNT) && std::getline(in, line)) {
        const int record = static_cast<int>(glyphs.size()) + 1;
        line = strip_line_end(line);
        if (line.size() < HEADER_COLUMNS + 2)
            fail(file, record, "too short");
        const int pair_count = std::stoi(line.substr(NUMBER_COLUMNS, COUNT_COLUMNS));
        std::string pairs = line.substr(HEADER_COLUMNS);
        std::string more;
        while (pairs.size() < 2 * static_cast<std::size_t>(pair_count) && std::getline(in, more))
            pairs += strip_line_end(more);
        if (pair_count < 1 || pairs.size() != 2 * static_cast<std::size_t>(pair_count))
            fail(file, record, "pair count does not match the data");

        Glyph glyph;
        glyph.left = coordinate(pairs[0]);
        glyph.right = coordinate(pairs[1]);
        bool inked = false;
        for (std::size_t i = 2; i < pairs.size(); i += 2) {
            if (pairs[i] == ' ' && pairs[i + 1] == ORIGIN_CHAR) {
                glyph.points.push_back({ platform::PEN_UP, 0 });
                continue;
            }
            const int x = coordinate(pairs[i]);
            const int y = coordinate(pairs[i + 1]);
            glyph.ink_left = inked ? std::min(glyph.ink_left, x) : x;
            glyph.ink_right = inked ? std::max(glyph.ink_right, x) : x;
            inked = true;
            glyph.points.push_back({ to_int8(x), to_int8(y) });
        }
        glyphs.push_back(std::move(glyph));
    }
    if (glyphs.size() != static_cast<std::size_t>(platform::GLYPH_COUNT))
        fail(file, static_cast<int>(glyphs.size()), "fewer glyphs than ' ' to '~'");
    return glyphs;
}

void write_font(std::ostream& out, const std::string& name, const std::string& file,
    const std::vector<Glyph>& glyphs)
{
    out << "// " << name << " from " << file << "\n";
    out << "namespace {\n\n";
    out << "const StrokePoint " << name << "_POINTS[] = {\n";
    for (const Glyph& glyph : glyphs) {
        out << "   ";
        for (const platform::StrokePoint& p : glyph.points)
            out << " {" << int { p.x } << "," << int { p.y } << "},";
        out << "\n";
    }
    out << "};\n";
    out << "const StrokeGlyph " << name << "_GLYPHS[GLYPH_COUNT] = {\n";
    out << "    // left right ink_left ink_right first count\n";
    std::size_t first = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        out << "    {" << g.left << ", " << g.right << ", " << g.ink_left << ", " << g.ink_right
            << ", " << first << ", " << g.points.size() << "}, // " << character_name(i) << "\n";
        first += g.points.size();
    }
    out << "};\n";
    out << "\n} // namespace\n\n";
    out << "const StrokeFont " << name << " = { " << name << "_GLYPHS, " << name
        << "_POINTS };\n\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: hershey_table_gen OUTPUT.cpp NAME=FILE.jhf...\n";
        return 2;
    }
    std::ostringstream out;
    out << "// Generated by hershey_table_gen from the Hershey fonts; do not edit.\n"
        << "// The Hershey Fonts were originally created by Dr. A. V. Hershey while working at\n"
        << "// the U. S. National Bureau of Standards. The format of the font data was\n"
        << "// originally created by James Hurt, Cognition, Inc.\n\n"
        << "#include \"platform/graphics/stroke_font.h\"\n\n"
        << "namespace platform {\n\n";
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos || equals == 0) {
            std::cerr << "hershey_table_gen: expected NAME=FILE, got " << argument << '\n';
            return 2;
        }
        const std::string name = argument.substr(0, equals);
        const std::string file = argument.substr(equals + 1);
        write_font(out, name, file, read_font(file));
    }
    out << "} // namespace platform\n";

    const std::string output_path = argv[1];
    std::ofstream file(output_path, std::ios::binary);
    file << out.str();
    if (!file) {
        std::cerr << "hershey_table_gen: cannot write " << output_path << '\n';
        return 1;
    }
    return 0;
}
