/*
 * Checks the PCX calls against a known screen pattern: pictures are captured from the framebuffer,
 * displayed again at various points and compared pixel by pixel. The written header is checked
 * field by field, and outside converters, where installed, must read the same colours. Hand-built
 * and damaged files check the status codes and that a failed display leaves the screen alone. The
 * display type, the mode and the framebuffer last from call to call, so the fixture sets all three
 * before each test, and the order of calls within a test matters.
 */
#include "platform/graphics/colors.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/palette.h"
#include "platform/pcx/pcx.h"
#include "support/temp_dir.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// The map area the program stores at 640x480.
constexpr int MAP_LEFT = 1, MAP_TOP = 55, MAP_RIGHT = 519, MAP_BOTTOM = 429;

// A pattern with no symmetry, so a flip, a shift, a plane swap or a lost padding bit shows.
std::uint8_t pattern_color(int x, int y)
{
    // For (7, 7) this is 49 + 21 + 49 / 5 = 79, and 79 % 16 gives colour 15. The product term
    // keeps neighbouring rows from being mere shifted copies of each other.
    return static_cast<std::uint8_t>((x * 7 + y * 3 + (x * y) / 5) % 16);
}

// Both corners are included, as in the rectangles given to pcxFileCapture.
void paint_pattern(int left, int top, int right, int bottom)
{
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            platform::set_raw_pixel(0, x, y, pattern_color(x, y));
}

// Every pixel of the screen, to compare whole screens.
std::vector<std::uint8_t> screen_pixels()
{
    // Returned by value, so the copy keeps its pixels while the test draws on.
    return framebuffer().pages[0];
}

void fill_screen(std::uint8_t color)
{
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            platform::set_raw_pixel(0, x, y, color);
}

// Low byte first, as PCX stores its words: 519 is 0x0207 and becomes 07 02.
std::string u16(int value)
{
    return { static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF) };
}

// A 128-byte header as written by any PCX program.
std::string header(int planes, int bits, int xmax, int ymax, int bytes_per_line,
    int manufacturer = 10, int encoding = 1)
{
    // xmin and ymin stay 0, so the picture is xmax + 1 by ymax + 1 pixels. Replacing two bytes by
    // two keeps the length at 128; cases below use replace on the result in the same way to set
    // xmin or ymin.
    std::string h(128, '\0');
    h[0] = static_cast<char>(manufacturer);
    h[1] = 5;
    h[2] = static_cast<char>(encoding);
    h[3] = static_cast<char>(bits);
    h.replace(8, 2, u16(xmax));
    h.replace(10, 2, u16(ymax));
    h[65] = static_cast<char>(planes);
    h.replace(66, 2, u16(bytes_per_line));
    return h;
}

class PcxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Some tests change the screen size or the display type, so each one starts again from a
        // 640x480 screen with one page.
        platform::reset_framebuffer(SCREEN_WIDTH, SCREEN_HEIGHT, 1);
        ASSERT_EQ(pcxSetDisplay(PCX_DISPLAY_VGA_640X480), PCX_OK);
        ASSERT_EQ(pcxSetMode(PCX_MODE_GRAPHICS), PCX_OK);
    }

    std::string file(const std::string& name) const { return (dir.path() / name).string(); }

    TempDir dir;
};

TEST_F(PcxTest, CaptureThenDisplayRestoresExactPixels)
{
    struct Case {
        const char* why;
        int left, top, right, bottom;
    };
    // Columns 3 to 23 are 21 pixels, so a plane line needs 3 bytes and leaves 3 bits over.
    const std::array<Case, 4> cases = { {
        { "the stored map area at 640x480", MAP_LEFT, MAP_TOP, MAP_RIGHT, MAP_BOTTOM },
        { "odd width: the last byte of a row is part padding", 3, 2, 23, 10 },
        { "one pixel", 5, 5, 5, 5 },
        { "the whole screen, edges included", 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fill_screen(0);
        paint_pattern(c.left, c.top, c.right, c.bottom);
        const std::vector<std::uint8_t> painted = screen_pixels();
        ASSERT_EQ(
            pcxFileCapture(file("map1.bd").c_str(), c.left, c.top, c.right, c.bottom, 0), PCX_OK);
        // With the screen cleared after the capture, the pattern can come back from nowhere but
        // the file.
        fill_screen(0);
        ASSERT_EQ(pcxFileDisplay(file("map1.bd").c_str(), c.left, c.top, 0), PCX_OK);
        // The whole screen is compared, so a pixel drawn outside the rectangle fails the test as
        // well.
        EXPECT_TRUE(screen_pixels() == painted);
    }
}

TEST_F(PcxTest, DisplayPutsTheTopLeftCornerAtThePointAndClipsToTheScreen)
{
    paint_pattern(10, 20, 49, 39);
    ASSERT_EQ(pcxFileCapture(file("a.pcx").c_str(), 10, 20, 49, 39, 0), PCX_OK);
    struct Case {
        const char* why;
        int x, y;
    };
    // The picture is 40 by 20 pixels. At the right and bottom edges its first 15 columns and 7
    // rows stay visible; at (-25, -12) its last 15 columns and 8 rows do. A place wholly off the
    // screen still gives PCX_OK and draws nothing.
    const std::array<Case, 4> cases = { {
        { "inside the screen, away from where it was taken", 100, 200 },
        { "past the right and bottom edges", SCREEN_WIDTH - 15, SCREEN_HEIGHT - 7 },
        { "past the left and top edges", -25, -12 },
        { "wholly off the screen", SCREEN_WIDTH + 5, 0 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fill_screen(0);
        ASSERT_EQ(pcxFileDisplay(file("a.pcx").c_str(), c.x, c.y, 0), PCX_OK);
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                const bool inside = x >= c.x && x < c.x + 40 && y >= c.y && y < c.y + 20;
                // Traces a screen pixel back to where it was captured: with the picture at (100,
                // 200), pixel (103, 205) must have the colour of (13, 25).
                const int expected = inside ? pattern_color(x - c.x + 10, y - c.y + 20) : 0;
                ASSERT_EQ(platform::raw_pixel(0, x, y), expected) << x << "," << y;
            }
    }
}

TEST_F(PcxTest, HeaderIsAStandardSixteenColourPicture)
{
    paint_pattern(MAP_LEFT, MAP_TOP, MAP_RIGHT, MAP_BOTTOM);
    ASSERT_EQ(pcxFileCapture(file("map2.bd").c_str(), MAP_LEFT, MAP_TOP, MAP_RIGHT, MAP_BOTTOM, 0),
        PCX_OK);
    const std::string bytes = dir.read("map2.bd");
    ASSERT_GT(bytes.size(), 128U);
    // The cast keeps byte values from 128 up from turning negative; word joins two of them, low
    // byte first.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const auto word = [&](std::size_t i) { return byte(i) | (byte(i + 1) << 8); };
    EXPECT_EQ(byte(0), 10U) << "manufacturer";
    EXPECT_EQ(byte(1), 5U) << "version";
    EXPECT_EQ(byte(2), 1U) << "encoding";
    EXPECT_EQ(byte(3), 1U) << "bits per pixel";
    EXPECT_EQ(word(4), MAP_LEFT);
    EXPECT_EQ(word(6), MAP_TOP);
    EXPECT_EQ(word(8), MAP_RIGHT);
    EXPECT_EQ(word(10), MAP_BOTTOM);
    EXPECT_EQ(word(12), 640);
    EXPECT_EQ(word(14), 480);
    // The palette starts at byte 16 with three bytes for a colour, so colour 15 is at bytes 61 to
    // 63.
    for (std::size_t i = 0; i < EGA_PALETTE.size(); ++i) {
        EXPECT_EQ(byte(16 + 3 * i), EGA_PALETTE[i].r) << i;
        EXPECT_EQ(byte(17 + 3 * i), EGA_PALETTE[i].g) << i;
        EXPECT_EQ(byte(18 + 3 * i), EGA_PALETTE[i].b) << i;
    }
    EXPECT_EQ(byte(65), 4U) << "planes";
    EXPECT_EQ(word(66), 66) << "519 pixels need 65 bytes, padded to even";
}

// Runs a command that writes a binary PPM of the file on standard output.
std::string run_to_ppm(const std::string& command)
{
    // A command that cannot run leaves this text empty or cut short. Its exit status is not passed
    // on, so the caller relies on parse_ppm to refuse such output.
    std::string out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 65536> chunk {};
    // fread returns 0 at the end of the output. The chunk is appended by length because pixel data
    // can hold zero bytes.
    for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;)
        out.append(chunk.data(), n);
    ::pclose(pipe);
    return out;
}

// The RGB pixels of a binary P6 file with maxval 255, or nothing.
bool parse_ppm(const std::string& ppm, int& width, int& height, std::string& rgb)
{
    std::istringstream in(ppm);
    std::string magic;
    int maxval = 0;
    in >> magic >> width >> height >> maxval;
    // Empty input ends here, since the reads above fail and magic stays empty.
    if (magic != "P6" || maxval != 255)
        return false;
    // One whitespace byte separates maxval from the pixels. Skipping more could swallow pixel
    // bytes that happen to have the value of a space or a newline.
    in.get();
    rgb = ppm.substr(static_cast<std::size_t>(in.tellg()));
    // The size must match exactly, so both cut and overlong output are refused.
    return rgb.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
}

TEST_F(PcxTest, OtherProgramsReadTheSamePixels)
{
    paint_pattern(MAP_LEFT, MAP_TOP, MAP_RIGHT, MAP_BOTTOM);
    const std::string path = file("map1.bd");
    ASSERT_EQ(pcxFileCapture(path.c_str(), MAP_LEFT, MAP_TOP, MAP_RIGHT, MAP_BOTTOM, 0), PCX_OK);
    struct Reader {
        const char* why;
        const char* probe;
        std::string command;
    };
    const std::array<Reader, 2> readers = { {
        { "netpbm", "command -v pcxtoppm >/dev/null", "pcxtoppm '" + path + "' 2>/dev/null" },
        { "ImageMagick", "command -v convert >/dev/null",
            "convert 'pcx:" + path + "' -depth 8 ppm:- 2>/dev/null" },
    } };
    int readers_run = 0;
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.why);
        // The probe's status is not 0 when the program is not installed, and that reader is passed
        // over.
        if (std::system(reader.probe) != 0)
            continue;
        ++readers_run;
        int width = 0, height = 0;
        std::string rgb;
        ASSERT_TRUE(parse_ppm(run_to_ppm(reader.command), width, height, rgb));
        ASSERT_EQ(width, MAP_RIGHT - MAP_LEFT + 1);
        ASSERT_EQ(height, MAP_BOTTOM - MAP_TOP + 1);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Pixel (0, 0) of the picture was taken from (MAP_LEFT, MAP_TOP) on the screen,
                // where the pattern was computed.
                const Rgb expected = EGA_PALETTE[pattern_color(x + MAP_LEFT, y + MAP_TOP)];
                // Three bytes a pixel, row after row: at width 519, pixel (2, 1) starts at 3 *
                // (519 + 2) = 1563.
                const auto at = 3
                    * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
                        + static_cast<std::size_t>(x));
                ASSERT_EQ(static_cast<unsigned char>(rgb[at]), expected.r) << x << "," << y;
                ASSERT_EQ(static_cast<unsigned char>(rgb[at + 1]), expected.g) << x << "," << y;
                ASSERT_EQ(static_cast<unsigned char>(rgb[at + 2]), expected.b) << x << "," << y;
            }
    }
    // Without this, a machine with neither converter would report a pass although nothing was
    // compared.
    if (readers_run == 0)
        GTEST_SKIP() << "neither pcxtoppm nor convert is installed";
}

TEST_F(PcxTest, DamagedPicturesGiveAStatusAndLeaveTheScreenAsItWas)
{
    // A good 16x4 picture to cut down: 2 bytes per plane line.
    paint_pattern(0, 0, 15, 3);
    ASSERT_EQ(pcxFileCapture(file("good.pcx").c_str(), 0, 0, 15, 3, 0), PCX_OK);
    const std::string good = dir.read("good.pcx");
    // A fixed seed gives the same bytes on each run, so the status expected for them stays the
    // same too.
    std::mt19937 random(1234);
    std::string noise(4096, '\0');
    for (char& c : noise)
        c = static_cast<char>(random() & 0xFF);
    std::string noise_with_mark = noise;
    // With the mark in place the noise gets past the manufacturer check and has to be refused by a
    // later one.
    noise_with_mark[0] = 10;

    struct Case {
        const char* why;
        std::string bytes;
        std::int16_t status;
    };
    // In PCX data a byte with its two top bits set starts a run: the low six bits are the count,
    // the next byte the value. C9 55 is therefore 9 bytes for a row of 8, and C4 55 C5 55 is 4 + 5
    // = 9 bytes for an image of 8. The huge header is consistent in itself, as 65536 pixels need
    // 8192 bytes per plane line, so it fails for lack of data.
    const std::vector<Case> cases = {
        { "empty file", "", PCX_ERR_HEADER },
        { "shorter than a header", good.substr(0, 100), PCX_ERR_HEADER },
        { "header only", good.substr(0, 128), PCX_ERR_TRUNCATED },
        { "data cut in the middle", good.substr(0, good.size() - 3), PCX_ERR_TRUNCATED },
        { "not a PCX file", header(4, 1, 15, 3, 2, 0) + std::string(64, '\0'), PCX_ERR_HEADER },
        { "three planes", header(3, 1, 15, 3, 2) + std::string(64, '\0'), PCX_ERR_FORMAT },
        { "one plane of 8 bits", header(1, 8, 15, 3, 16) + std::string(64, '\0'), PCX_ERR_FORMAT },
        { "not run-length encoded", header(4, 1, 15, 3, 2, 10, 0) + std::string(64, '\0'),
            PCX_ERR_FORMAT },
        { "bytes per line too few for the width", header(4, 1, 15, 3, 1) + std::string(64, '\0'),
            PCX_ERR_FORMAT },
        { "xmax left of xmin", header(4, 1, 15, 3, 2).replace(4, 2, u16(20)), PCX_ERR_FORMAT },
        { "a run past the end of the row (8 bytes)", header(4, 1, 15, 3, 2) + "\xC9\x55",
            PCX_ERR_RUN },
        { "a run past the end of the image (one row of 8 bytes)",
            header(4, 1, 15, 0, 2) + "\xC4\x55\xC5\x55", PCX_ERR_RUN },
        { "huge declared size, little data",
            header(4, 1, 65535, 65535, 8192) + std::string(4096, '\0'), PCX_ERR_TRUNCATED },
        { "random bytes", noise, PCX_ERR_HEADER },
        { "random bytes after the manufacturer mark", noise_with_mark, PCX_ERR_FORMAT },
    };
    // On a ground of colour 9 even a few rows drawn in colour 0 would show. A picture cut in the
    // middle has good rows before the cut, and these must not appear either.
    fill_screen(9);
    const std::vector<std::uint8_t> before = screen_pixels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        dir.write("bad.pcx", c.bytes);
        EXPECT_EQ(pcxFileDisplay(file("bad.pcx").c_str(), 0, 0, 0), c.status);
        EXPECT_TRUE(screen_pixels() == before);
    }
}

TEST_F(PcxTest, TheSizeComesFromTheHeaderAlone)
{
    ASSERT_EQ(pcxFileCapture(file("map.pcx").c_str(), MAP_LEFT, MAP_TOP, MAP_RIGHT, MAP_BOTTOM, 0),
        PCX_OK);
    struct Case {
        const char* why;
        std::string bytes; // nothing: no file
        PcxSize size;
    };
    // The map area is 519 - 1 + 1 = 519 pixels wide and 429 - 55 + 1 = 375 high. 127 bytes are one
    // short of a header.
    const std::vector<Case> cases = {
        { "the stored map area", dir.read("map.pcx"), { PCX_OK, 519, 375 } },
        { "one pixel", header(4, 1, 0, 0, 2), { PCX_OK, 1, 1 } },
        { "a header without its picture", header(4, 1, 15, 3, 2), { PCX_OK, 16, 4 } },
        { "no file", "", { PCX_ERR_OPEN, 0, 0 } },
        { "shorter than a header", dir.read("map.pcx").substr(0, 127), { PCX_ERR_HEADER, 0, 0 } },
        { "three planes", header(3, 1, 15, 3, 2), { PCX_ERR_FORMAT, 0, 0 } },
        { "ymax above ymin", header(4, 1, 15, 3, 2).replace(6, 2, u16(9)),
            { PCX_ERR_FORMAT, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The previous case's file has to go, or the case without a file would find it. On the
        // first round there is nothing to remove, and the failed call does no harm.
        std::remove(file("sized.pcx").c_str());
        if (!c.bytes.empty())
            dir.write("sized.pcx", c.bytes);
        const PcxSize size = pcxFileSize(file("sized.pcx").c_str());
        EXPECT_EQ(size.status, c.size.status);
        EXPECT_EQ(size.width, c.size.width);
        EXPECT_EQ(size.height, c.size.height);
    }
    EXPECT_EQ(pcxFileSize(nullptr).status, PCX_ERR_OPEN);
}

TEST_F(PcxTest, ARunMayCrossPlaneBoundariesWithinARow)
{
    // 16x1 picture, all four planes of the row (8 bytes) in one run: every pixel colour 15.
    dir.write("run.pcx", header(4, 1, 15, 0, 2) + "\xC8\xFF");
    ASSERT_EQ(pcxFileDisplay(file("run.pcx").c_str(), 0, 0, 0), PCX_OK);
    // FF sets a pixel's bit in each of the four planes, and 1 + 2 + 4 + 8 = 15.
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(platform::raw_pixel(0, x, 0), WHITE) << x;
    // The first pixel right of the picture keeps the black it had before.
    EXPECT_EQ(platform::raw_pixel(0, 16, 0), BLACK);
}

TEST_F(PcxTest, FileNamesAreFoundWithoutRegardToCase)
{
    paint_pattern(0, 0, 7, 7);
    // Declared in the test body, so it is destroyed before the fixture's temporary directory.
    ScopedWorkingDirectory in_dir(dir.path());
    ASSERT_EQ(pcxFileCapture("map1.bd", 0, 0, 7, 7, 0), PCX_OK);
    fill_screen(0);
    EXPECT_EQ(pcxFileDisplay("MAP1.BD", 0, 0, 0), PCX_OK);
    // The pattern has colour 15 here, so a screen that stayed cleared cannot pass for the picture.
    EXPECT_EQ(platform::raw_pixel(0, 7, 7), pattern_color(7, 7));
    EXPECT_EQ(pcxFileDisplay("map3.bd", 0, 0, 0), PCX_ERR_OPEN);
}

TEST_F(PcxTest, BadArgumentsGiveAStatus)
{
    struct Case {
        const char* why;
        std::int16_t status;
        std::int16_t expected;
    };
    const std::string name = file("x.pcx");
    // The calls run while the table is built, in the order written, and the loop below just
    // compares the stored statuses. Order matters: the captures need the 640x480 display type
    // chosen by the second row, and the last row needs x.pcx not to exist, which holds because the
    // captures to that name are refused.
    const std::array<Case, 9> cases = { {
        { "display type 5 is known", pcxSetDisplay(PCX_DISPLAY_EGA_640X350), PCX_OK },
        { "display type 7 is known", pcxSetDisplay(PCX_DISPLAY_VGA_640X480), PCX_OK },
        { "display type 6 is not", pcxSetDisplay(6), PCX_ERR_UNKNOWN_DISPLAY },
        { "mode 0 is not the graphics mode", pcxSetMode(0), PCX_ERR_UNKNOWN_MODE },
        { "capture on a page the display lacks", pcxFileCapture(name.c_str(), 0, 0, 5, 5, 1),
            PCX_ERR_PAGE },
        { "capture rectangle past the screen",
            pcxFileCapture(name.c_str(), 600, 0, SCREEN_WIDTH, 5, 0), PCX_ERR_RECTANGLE },
        { "capture rectangle turned over", pcxFileCapture(name.c_str(), 5, 5, 4, 5, 0),
            PCX_ERR_RECTANGLE },
        { "capture into a missing directory",
            pcxFileCapture(file("no/such/dir.pcx").c_str(), 0, 0, 5, 5, 0), PCX_ERR_WRITE },
        { "display from a missing file", pcxFileDisplay(name.c_str(), 0, 0, 0), PCX_ERR_OPEN },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.status, c.expected);
    }
}

TEST_F(PcxTest, SetModeSwitchesOnlyFromTextMode)
{
    paint_pattern(0, 0, 9, 9);
    const std::vector<std::uint8_t> painted = screen_pixels();
    struct Case {
        const char* why;
        std::int16_t display;
    };
    const std::array<Case, 2> cases = { {
        { "graphics on in the display type's own mode", PCX_DISPLAY_VGA_640X480 },
        { "graphics on in a mode of another size", PCX_DISPLAY_EGA_640X350 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Graphics is already on from SetUp, so setting the mode must keep the 480 rows and the
        // pixels, even when the display type is the 350-row one.
        ASSERT_EQ(pcxSetDisplay(c.display), PCX_OK);
        ASSERT_EQ(pcxSetMode(PCX_MODE_GRAPHICS), PCX_OK);
        EXPECT_EQ(framebuffer().height, SCREEN_HEIGHT);
        EXPECT_TRUE(screen_pixels() == painted);
    }

    // With the flag cleared by hand the screen counts as being in text mode, and the next
    // pcxSetMode does switch.
    framebuffer().graphics_on = false;
    ASSERT_EQ(pcxSetDisplay(PCX_DISPLAY_EGA_640X350), PCX_OK);
    ASSERT_EQ(pcxSetMode(PCX_MODE_GRAPHICS), PCX_OK);
    EXPECT_TRUE(framebuffer().graphics_on);
    EXPECT_EQ(framebuffer().height, 350);
    EXPECT_EQ(framebuffer().page_count, 2);
    // The pattern had put colour 10 at (9, 9), so black here shows that the old pixels are gone.
    EXPECT_EQ(platform::raw_pixel(0, 9, 9), BLACK) << "the mode switch clears the screen";
}

TEST_F(PcxTest, CallsWorkWithinTheSmallerOfDisplayAndScreen)
{
    paint_pattern(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    // Taken while the display type still has 480 rows; after the change to 350 rows the same
    // rectangle is refused, although the framebuffer keeps its size.
    ASSERT_EQ(pcxFileCapture(file("tall.pcx").c_str(), 0, 300, 9, 379, 0), PCX_OK);
    ASSERT_EQ(pcxSetDisplay(PCX_DISPLAY_EGA_640X350), PCX_OK);
    EXPECT_EQ(pcxFileCapture(file("x.pcx").c_str(), 0, 300, 9, 379, 0), PCX_ERR_RECTANGLE)
        << "rows past 349 are off a 640x350 display";
    fill_screen(0);
    ASSERT_EQ(pcxFileDisplay(file("tall.pcx").c_str(), 0, 300, 0), PCX_OK);
    EXPECT_EQ(platform::raw_pixel(0, 9, 349), pattern_color(9, 349));
    // The picture is put back where it came from and would reach row 379. Unclipped, this pixel
    // would have colour 15.
    EXPECT_EQ(platform::raw_pixel(0, 9, 350), BLACK) << "clipped at the display's last row";
}

} // namespace
