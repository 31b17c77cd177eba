#pragma once
// BGI-style graphics operations on the emulated display (framebuffer.h).
//
// Global state as the classic library keeps it: drawing colour, fill style, text style and
// justification, current position, viewport and the active and visual pages. Coordinates are
// viewport-relative; everything drawn outside the viewport (when clipping is on) or outside
// the screen is clipped, never written out of bounds.

#include <cstdint>

// Drivers and modes reported by detectgraph and accepted by initgraph.
inline constexpr int DETECT = 0;
inline constexpr int EGA = 3;
inline constexpr int VGA = 9;
inline constexpr int EGAHI = 1;   // 640x350, 16 colours, two pages
inline constexpr int VGAMED = 1;  // 640x350, 16 colours, two pages
inline constexpr int VGAHI = 2;   // 640x480, 16 colours, one page

// graphresult codes.
inline constexpr int grOk = 0;
inline constexpr int grNotDetected = -2;
inline constexpr int grInvalidMode = -10;

// Stroked fonts held in the program.
inline constexpr int DEFAULT_FONT = 0;
inline constexpr int TRIPLEX_FONT = 1;
inline constexpr int SMALL_FONT = 2;
inline constexpr int SANS_SERIF_FONT = 3;
inline constexpr int GOTHIC_FONT = 4;
inline constexpr int HORIZ_DIR = 0;

// Text justification.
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
// The pixel aspect: circles drawn with circle() look round on the original monitor.
void getaspectratio(int* x_aspect, int* y_aspect);

void setcolor(int color);
int getcolor();
void setfillstyle(int pattern, int color);

void putpixel(int x, int y, int color);
// Colour at a point; 0 outside the screen or viewport.
int getpixel(int x, int y);
// Both end points are drawn.
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
// A circle corrected by the aspect ratio: radius pixels wide, radius * x_aspect / y_aspect high.
void circle(int x, int y, int radius);
// points holds point_count (x, y) pairs.
void drawpoly(int point_count, const int* points);
// Fills the polygon with the fill colour and draws its outline in the drawing colour.
void fillpoly(int point_count, const int* points);
// Fills the area around (x, y) bounded by the border colour with the fill colour. A seed that
// has the border colour fills nothing; other colours inside are overwritten.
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
int textwidth(const char* text);
int textheight(const char* text);

// Image buffers: a 4-byte header (width - 1 and height - 1, 16-bit little-endian), then one
// byte per pixel, row by row. imagesize gives the bytes a block needs.
unsigned imagesize(int left, int top, int right, int bottom);
// Pixels outside the screen read as 0.
void getimage(int left, int top, int right, int bottom, void* buffer);
// Pixels falling outside the screen or viewport are not written.
void putimage(int left, int top, const void* buffer, int op);

void setactivepage(int page);
void setvisualpage(int page);
void setviewport(int left, int top, int right, int bottom, int clip);
// Clears the viewport to colour 0 and moves the current position to its origin.
void clearviewport();
void cleardevice();
