// Stroked text: the current position, text style and justification, and the glyph drawing.

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_state.h"
#include "platform/graphics/raster.h"
#include "platform/graphics/stroke_font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace {

constexpr int MIN_CHAR_SIZE = 1;
constexpr int MAX_CHAR_SIZE = 10;

struct FontMetrics {
    const platform::StrokeFont* strokes;
    bool monospaced;
    double cap_height_px_per_size;
    double advance_px_per_size; // monospaced fonts only
};

// The proportional fonts draw one Hershey unit as size / 4 pixels.
constexpr double PROPORTIONAL_CAP_PX_PER_SIZE = platform::CAP_HEIGHT_UNITS / 4.0;
// The small font's capitals are 1.5 x size pixels high, so that size 4 keeps them 6 pixels
// high, where "8" and "B" still differ; its cell is 1.4 x size wide, so that the longest line
// of the screens (legend 4 with an 11-character name, 87 characters at size 5: 609 pixels) and
// the clock at the right of the panel end inside the 640-pixel screen.
constexpr double SMALL_CAP_PX_PER_SIZE = 1.5;
constexpr double SMALL_ADVANCE_PX_PER_SIZE = 1.4;
constexpr double DEFAULT_CAP_PX_PER_SIZE = 7.0;
constexpr double DEFAULT_ADVANCE_PX_PER_SIZE = 8.0;
// A monospaced glyph's strokes take at most this part of the cell width, so neighbours keep a
// gap; wider glyphs (M, W, m, w, @) are narrowed.
constexpr double MAX_INK_PART_OF_CELL = 0.8;

// Indexed by the font numbers of graphics.h.
const std::array<FontMetrics, 5> FONTS = { {
    // strokes                        monospaced  cap px/size                   advance px/size
    { &platform::HERSHEY_SMALL, true, DEFAULT_CAP_PX_PER_SIZE, DEFAULT_ADVANCE_PX_PER_SIZE },
    { &platform::HERSHEY_TRIPLEX, false, PROPORTIONAL_CAP_PX_PER_SIZE, 0.0 },
    { &platform::HERSHEY_SMALL, true, SMALL_CAP_PX_PER_SIZE, SMALL_ADVANCE_PX_PER_SIZE },
    { &platform::HERSHEY_SANS_SERIF, false, PROPORTIONAL_CAP_PX_PER_SIZE, 0.0 },
    { &platform::HERSHEY_GOTHIC, false, PROPORTIONAL_CAP_PX_PER_SIZE, 0.0 },
} };

// The style of the text in force, in pixels.
struct TextLayout {
    const FontMetrics* font;
    double unit_px; // pixels per Hershey unit
    double cap_px; // height of the capitals
    double advance_px; // monospaced cell width
};

TextLayout current_layout()
{
    const platform::TextStyle& style = platform::graphics_state().text;
    const int font_number = style.font >= 0 && style.font < static_cast<int>(FONTS.size())
        ? style.font
        : DEFAULT_FONT;
    const FontMetrics& font = FONTS[static_cast<std::size_t>(font_number)];
    const double size = std::clamp(style.char_size, MIN_CHAR_SIZE, MAX_CHAR_SIZE);
    const double cap_px = font.cap_height_px_per_size * size;
    return { &font, cap_px / platform::CAP_HEIGHT_UNITS, cap_px, font.advance_px_per_size * size };
}

const platform::StrokeGlyph& glyph_of(const platform::StrokeFont& font, char c)
{
    const int code = static_cast<unsigned char>(c);
    const bool drawable = code >= platform::FIRST_GLYPH_CHAR && code <= platform::LAST_GLYPH_CHAR;
    return font.glyphs[drawable ? code - platform::FIRST_GLYPH_CHAR : 0];
}

double glyph_advance_px(const TextLayout& layout, const platform::StrokeGlyph& glyph)
{
    if (layout.font->monospaced)
        return layout.advance_px;
    return (glyph.right - glyph.left) * layout.unit_px;
}

double text_width_px(const TextLayout& layout, std::string_view text)
{
    double width = 0.0;
    for (const char c : text)
        width += glyph_advance_px(layout, glyph_of(*layout.font->strokes, c));
    return width;
}

int round_px(double v)
{
    return static_cast<int>(std::floor(v + 0.5));
}

long points_off_screen = 0;

// Draws one glyph whose advance box starts at pen_x, capitals starting at row top_y.
void draw_glyph(const platform::Surface& s, const TextLayout& layout,
    const platform::StrokeGlyph& glyph, double pen_x, double top_y, std::uint8_t color)
{
    double x_scale = layout.unit_px;
    double origin_x = pen_x - glyph.left * layout.unit_px;
    if (layout.font->monospaced) {
        const double ink_units = glyph.ink_right - glyph.ink_left;
        const double max_ink_px = layout.advance_px * MAX_INK_PART_OF_CELL;
        if (ink_units * x_scale > max_ink_px)
            x_scale = max_ink_px / ink_units;
        const double ink_centre = (glyph.ink_left + glyph.ink_right) / 2.0;
        origin_x = pen_x + layout.advance_px / 2.0 - ink_centre * x_scale;
    }
    const platform::StrokePoint* points = layout.font->strokes->points + glyph.first_point;
    bool pen_down = false;
    std::int64_t last_x = 0;
    std::int64_t last_y = 0;
    for (int i = 0; i < glyph.point_count; ++i) {
        const platform::StrokePoint& p = points[i];
        if (p.x == platform::PEN_UP) {
            pen_down = false;
            continue;
        }
        const std::int64_t x = round_px(origin_x + p.x * x_scale);
        const std::int64_t y = round_px(top_y + (p.y - platform::CAP_TOP_Y) * layout.unit_px);
        if (x < 0 || y < 0 || x >= s.width || y >= framebuffer().height)
            ++points_off_screen;
        if (pen_down)
            platform::draw_line(s, last_x, last_y, x, y, color);
        last_x = x;
        last_y = y;
        pen_down = true;
    }
}

// Draws text justified at the viewport-relative point (x, y).
void draw_text(int x, int y, std::string_view text)
{
    const platform::GraphicsState& g = platform::graphics_state();
    const TextLayout layout = current_layout();
    const double width = text_width_px(layout, text);
    double pen_x = static_cast<double>(platform::screen_x(x));
    if (g.text.horizontal == CENTER_TEXT)
        pen_x -= width / 2.0;
    else if (g.text.horizontal == RIGHT_TEXT)
        pen_x -= width;
    double top_y = static_cast<double>(platform::screen_y(y));
    if (g.text.vertical == BOTTOM_TEXT)
        top_y -= layout.cap_px + 1.0;
    else if (g.text.vertical == CENTER_TEXT)
        top_y -= layout.cap_px / 2.0;

    const platform::Surface s = platform::active_surface();
    const std::uint8_t color = platform::palette_index(g.color);
    for (const char c : text) {
        const platform::StrokeGlyph& glyph = glyph_of(*layout.font->strokes, c);
        draw_glyph(s, layout, glyph, pen_x, top_y, color);
        pen_x += glyph_advance_px(layout, glyph);
    }
    platform::mark_changed();
}

} // namespace

void moveto(int x, int y)
{
    platform::graphics_state().x = x;
    platform::graphics_state().y = y;
}

int getx()
{
    return platform::graphics_state().x;
}
int gety()
{
    return platform::graphics_state().y;
}

void settextstyle(int font, int direction, int char_size)
{
    platform::graphics_state().text.font = font;
    platform::graphics_state().text.direction = direction;
    platform::graphics_state().text.char_size = char_size;
}

void settextjustify(int horizontal, int vertical)
{
    platform::graphics_state().text.horizontal = horizontal;
    platform::graphics_state().text.vertical = vertical;
}

void outtext(const char* text)
{
    platform::GraphicsState& g = platform::graphics_state();
    draw_text(g.x, g.y, text);
    if (g.text.horizontal == LEFT_TEXT)
        g.x += textwidth(text);
}

void outtextxy(int x, int y, const char* text)
{
    draw_text(x, y, text);
}

int textwidth(const char* text)
{
    return round_px(text_width_px(current_layout(), text));
}

int textheight(const char*)
{
    return round_px(current_layout().cap_px);
}

long platform::text_points_off_screen()
{
    return points_off_screen;
}
