#pragma once
// The PCX picture kit: shows and captures screen rectangles as PCX files on the emulated
// display (framebuffer.h).
//
// Files written: a 128-byte header (manufacturer 10, version 5, encoding 1, 1 bit per pixel,
// 4 planes, the 16-colour EGA palette in the 48-byte colormap, an even bytes-per-line, the
// window xmin/ymin/xmax/ymax of the rectangle, hres/vres and the screen size of the display),
// then for every row the four bit planes (plane 0 = bit 0 of the palette index ... plane 3 =
// bit 3, leftmost pixel in the top bit), each plane run-length encoded on its own. Other
// programs read them as ordinary 16-colour PCX pictures.
//
// Files read: the same layout from any writer, runs allowed to cross plane boundaries but never
// the end of a row. The header palette is not applied: the display keeps the fixed 16-colour
// palette and every pixel's plane bits are its palette index. A picture is decoded only as far
// as it is seen on the screen, so a huge declared size costs no more work or memory than a
// screen-sized one. Showing is all or nothing: a damaged or truncated picture draws nothing and
// leaves the screen as it was.
//
// Return convention: every call returns a 16-bit status, PCX_OK (0) on success, else one of the
// negative PCX_ERR_ values below.

#include <cstdint>

inline constexpr std::int16_t PCX_OK = 0;
inline constexpr std::int16_t PCX_ERR_UNKNOWN_DISPLAY = -1; // pcxSetDisplay: not 5 or 7
inline constexpr std::int16_t PCX_ERR_NO_DISPLAY = -2; // no display type selected yet
inline constexpr std::int16_t PCX_ERR_UNKNOWN_MODE = -3; // pcxSetMode: not PCX_MODE_GRAPHICS
inline constexpr std::int16_t PCX_ERR_PAGE = -4; // page not on the display
inline constexpr std::int16_t PCX_ERR_OPEN = -5; // file cannot be opened
inline constexpr std::int16_t PCX_ERR_HEADER = -6; // shorter than a header, or not PCX
inline constexpr std::int16_t PCX_ERR_FORMAT = -7; // not 4 planes of 1 bit, RLE; bad geometry
inline constexpr std::int16_t PCX_ERR_RUN = -8; // a run goes past the end of a row
inline constexpr std::int16_t PCX_ERR_TRUNCATED = -9; // the data ends before the seen rows
inline constexpr std::int16_t PCX_ERR_READ = -10; // read error
inline constexpr std::int16_t PCX_ERR_RECTANGLE = -11; // capture rectangle empty or off screen
inline constexpr std::int16_t PCX_ERR_WRITE = -12; // file cannot be written

// Display types.
inline constexpr std::int16_t PCX_DISPLAY_EGA_640X350 = 5; // EGA 640x350, 16 colours
inline constexpr std::int16_t PCX_DISPLAY_VGA_640X480 = 7; // VGA 640x480, 16 colours

// Modes.
inline constexpr std::int16_t PCX_MODE_GRAPHICS = 1;

// Selects the display description the other calls use.
std::int16_t pcxSetDisplay(std::int16_t display_type);

// Puts the display in a graphics mode. From text mode it switches to the selected type's mode,
// which clears the screen; a screen already in graphics mode is left untouched, and the other
// calls then work within both it and the display type's size.
std::int16_t pcxSetMode(std::int16_t mode);

// Draws the whole picture in the file (name found without regard to case) with its top-left
// corner at screen point (x, y) of the page, clipped to the screen.
std::int16_t pcxFileDisplay(const char* name, int x, int y, int page);

// The picture's size in the file's header, without decoding the picture; status PCX_OK, or the
// error that pcxFileDisplay would give for the header.
struct PcxSize {
    std::int16_t status = PCX_OK;
    int width = 0; // pixels
    int height = 0; // rows
};
PcxSize pcxFileSize(const char* name);

// Writes the screen rectangle (x1, y1)-(x2, y2) of the page, corners included, as a new PCX
// file, replacing any old one only once the new one is complete. The rectangle must lie on the
// screen.
std::int16_t pcxFileCapture(const char* name, int x1, int y1, int x2, int y2, int page);
