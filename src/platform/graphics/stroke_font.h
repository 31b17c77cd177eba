#pragma once
// The stroked fonts compiled into the program from Hershey glyph data (hershey_tables.cpp is
// generated at build time by fontgen/hershey_table_gen.cpp). Not for use outside src/platform/.
//
// Glyph coordinates are Hershey units: x grows to the right from the glyph's centre line, y grows
// downwards from the middle of the em; capitals run from CAP_TOP_Y to BASELINE_Y. A glyph is a
// run of points; consecutive points are joined by strokes, and a PEN_UP point separates strokes.

#include <cstdint>

namespace platform {

inline constexpr int FIRST_GLYPH_CHAR = 32;
inline constexpr int LAST_GLYPH_CHAR = 126;
inline constexpr int GLYPH_COUNT = LAST_GLYPH_CHAR - FIRST_GLYPH_CHAR + 1;

inline constexpr int CAP_TOP_Y = -12;
inline constexpr int BASELINE_Y = 9;
inline constexpr int CAP_HEIGHT_UNITS = BASELINE_Y - CAP_TOP_Y;

inline constexpr std::int8_t PEN_UP = -128;

struct StrokePoint {
    std::int8_t x, y; // Hershey units; x == PEN_UP lifts the pen
};

struct StrokeGlyph {
    std::int8_t left, right; // advance box, Hershey units (advance = right - left)
    std::int8_t ink_left, ink_right; // extent of the strokes (0, 0 for a blank glyph)
    std::uint16_t first_point; // index into StrokeFont::points
    std::uint16_t point_count;
};

struct StrokeFont {
    const StrokeGlyph* glyphs; // GLYPH_COUNT entries, ' ' to '~'
    const StrokePoint* points;
};

// Generated tables.
extern const StrokeFont HERSHEY_GOTHIC; // gothgbt
extern const StrokeFont HERSHEY_SANS_SERIF; // futuram
extern const StrokeFont HERSHEY_TRIPLEX; // rowmant
extern const StrokeFont HERSHEY_SMALL; // futural

} // namespace platform
