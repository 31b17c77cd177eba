#pragma once
// BGI-style graphics operations on the emulated display (framebuffer.h).
//
// Global state as the classic library keeps it: drawing colour, fill style, text style and
// justification, current position, viewport and the active and visual pages. Coordinates are
// viewport-relative; everything drawn outside the viewport (when clipping is on) or outside
// the screen is clipped, never written out of bounds.

#include "platform/graphics/colors.h"

#include <cstdint>

// Drivers and modes reported by detectgraph and accepted by initgraph.
inline constexpr int DETECT = 0;
inline constexpr int EGA = 3;
inline constexpr int VGA = 9;
// One name for each mode, whichever driver gives it: the EGA driver's mode 1 is VGAMED too.
inline constexpr int VGAMED = 1; // 640x350, 16 colours, two pages
inline constexpr int VGAHI = 2; // 640x480, 16 colours, one page

// graphresult codes.
inline constexpr int grOk = 0;
inline constexpr int grNotDetected = -2;
inline constexpr int grInvalidMode = -10;
inline constexpr int grError = -11; // a page or viewport outside the screen; nothing changed

// Stroked fonts held in the program, all drawn from Hershey strokes with `line` in the drawing
// colour. Sizes 1 to 10 (others are clamped); heights are of the capitals, in pixels:
// - SMALL_FONT: monospaced, every character (space included) advances 1.5 x size pixels and the
//   capitals are 1.5 x size high (size 4: 6 x 6, size 5: 7.5 x 7.5, size 6: 9 x 9); fractional
//   advances accumulate within one text, so the two layers of a menu legend line up. Glyphs
//   wider than the cell are narrowed to fit it.
// - GOTHIC_FONT, SANS_SERIF_FONT, TRIPLEX_FONT: proportional, size / 4 pixels per Hershey unit
//   (capitals 5.25 x size high: 21 at size 4, 31.5 at size 6).
// - DEFAULT_FONT: the small font's glyphs in 8 x size pixel cells, capitals 7 x size high
//   (the footprint of the 8x8 ROM font).
// Only horizontal text is drawn; VERT_DIR is taken as HORIZ_DIR.
inline constexpr int DEFAULT_FONT = 0;
inline constexpr int TRIPLEX_FONT = 1;
inline constexpr int SMALL_FONT = 2;
inline constexpr int SANS_SERIF_FONT = 3;
inline constexpr int GOTHIC_FONT = 4;
inline constexpr int HORIZ_DIR = 0;
inline constexpr int VERT_DIR = 1;

// Text justification. Horizontally the text box (textwidth wide) starts, is centred or ends at
// x. Vertically: TOP_TEXT puts the top of the capitals on row y; BOTTOM_TEXT puts the baseline
// (the bottom of the capitals) on row y - 1, so the text sits just above row y, descenders
// going below; CENTER_TEXT centres the capitals on y.
inline constexpr int LEFT_TEXT = 0;
inline constexpr int CENTER_TEXT = 1;
inline constexpr int RIGHT_TEXT = 2;
inline constexpr int BOTTOM_TEXT = 0;
inline constexpr int TOP_TEXT = 2;

inline constexpr int SOLID_FILL = 1;

// putimage operations.
inline constexpr int COPY_PUT = 0;
inline constexpr int XOR_PUT = 1;

// What registerbgidriver and registerfarbgifont take: the driver and fonts are compiled into
// the program, so these tags only name them. Registration always succeeds.
enum class BgiDriver { EGAVGA };
enum class BgiFont { GOTHIC, SANS_SERIF, TRIPLEX, SMALL };
int registerbgidriver(BgiDriver driver);
int registerfarbgifont(BgiFont font);

// Reports VGA/VGAHI when a display can be shown (always in headless mode), else
// grNotDetected in *driver.
void detectgraph(int* driver, int* mode);
// Starts graphics: VGAHI gives one 640x480 page, VGAMED/EGAHI two 640x350 pages. Resets the
// drawing state and clears the screen. On failure *driver becomes negative.
void initgraph(int* driver, int* mode, const char* driver_path);
// Back to text mode; the framebuffer keeps its last picture.
void closegraph();
int graphresult();

int getmaxx();
int getmaxy();
int getmaxcolor();
// The pixel aspect: circles drawn with circle() look round on a 4:3 monitor.
// 640x480: 10000:10000 (square pixels). 640x350: 7292:10000, since a 4:3 monitor shows these
// pixels 1.37 times taller than wide.
void getaspectratio(int* x_aspect, int* y_aspect);

// Colours are palette numbers; a drawing operation uses the number modulo 16.
void setcolor(int color);
int getcolor();
// Every pattern fills solid.
void setfillstyle(int pattern, int color);

void putpixel(int x, int y, int color);
// Colour at a point; 0 outside the screen or viewport.
int getpixel(int x, int y);
// Both end points are drawn.
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
// A circle corrected by the aspect ratio: radius pixels wide, radius * x_aspect / y_aspect high
// (rounded). The outline is 8-connected, so a flood fill from inside stays inside.
void circle(int x, int y, int radius);
// points holds point_count (x, y) pairs.
void drawpoly(int point_count, const int* points);
// Fills the polygon with the fill colour (pixels whose centres lie inside, even-odd rule), then
// draws its closed outline in the drawing colour.
void fillpoly(int point_count, const int* points);
// Fills the 4-connected area around (x, y) bounded by the border colour (and the viewport when
// clipping is on) with the fill colour. A seed that has the border colour, or lies outside,
// fills nothing; other colours inside are overwritten.
void floodfill(int x, int y, int border_color);

void moveto(int x, int y);
int getx();
int gety();
void settextstyle(int font, int direction, int char_size);
void settextjustify(int horizontal, int vertical);
// Draws at the current position; with left, horizontal justification it moves the current
// position to the end of the text.
void outtext(const char* text);
void outtextxy(int x, int y, const char* text);
// Width of the text box in pixels (rounded): for the small font 1.5 x size per character.
int textwidth(const char* text);
// Height of the capitals in pixels (rounded), whatever the text.
int textheight(const char* text);

// Image buffers: a 4-byte header (width - 1 and height - 1, 16-bit little-endian), then one
// byte per pixel, row by row. imagesize gives the bytes a block needs.
unsigned imagesize(int left, int top, int right, int bottom);
// Coordinates are viewport-relative; the block is read whatever the clipping, and pixels
// outside the screen read as 0.
void getimage(int left, int top, int right, int bottom, void* buffer);
// COPY_PUT writes the block, XOR_PUT combines it with the screen (putting the same block twice
// by XOR restores the screen). Pixels falling outside the screen or viewport are not written.
void putimage(int left, int top, const void* buffer, int op);

namespace platform {
// Stroke points of text that fell outside the screen since the program started: a text cut at
// an edge (for tests of the layouts).
long text_points_off_screen();
} // namespace platform

struct ImageSize {
    int width = 0; // pixels
    int height = 0;
};
// The size of the block a getimage buffer holds, from its header.
ImageSize saved_image_size(const void* buffer);

// Drawing goes to the active page; the display shows the visual page. Page 1 exists only in the
// two-page 640x350 mode; another page number sets grError and changes nothing.
void setactivepage(int page);
void setvisualpage(int page);
// Screen rectangle (corners included) that later coordinates are relative to; with clip
// non-zero nothing is drawn outside it. Moves the current position to its origin. A rectangle
// not on the screen sets grError and changes nothing.
void setviewport(int left, int top, int right, int bottom, int clip);
struct viewporttype {
    int left, top, right, bottom; // screen coordinates, corners included
    int clip; // non-zero when drawing is clipped to it
};
// The viewport in force.
void getviewsettings(viewporttype* viewport);
// Clears the viewport to colour 0 and moves the current position to its origin.
void clearviewport();
// Clears the active page to colour 0 and moves the current position to the viewport origin.
void cleardevice();
