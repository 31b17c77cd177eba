/*
 * Dumps tracking screens to a file in place of a printer and checks the bytes, either literally or
 * decoded into a picture that is compared with the live screen pixel by pixel. The fixture starts
 * the screen, then the scripted keys, then sets the printer destination; a test then draws and
 * calls dump_screen or strip_line. A full dump is a 13-byte start, 80 strips of eight columns each
 * and a 3-byte end, with black and blue left as paper.
 */
#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "platform/input/key_script.h"
#include "platform/keyboard/headless_keys.h"
#include "platform/keyboard/keyboard.h"
#include "platform/machine/machine.h"
#include "platform/printer/printer_port.h"
#include "print/screen_dump.h"
#include "screen/screen_layout.h"
#include "support/printed_dump.h"
#include "support/temp_dir.h"
#include "support/tracking_screen_fixture.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <variant>

namespace {

// 13 start bytes, 80 strips of 565 bytes plus CR LF, and 3 end bytes: 13 + 80 * 567 + 3 = 45,376.
constexpr std::size_t FULL_DUMP_640X480_BYTES = 45'376;
// 130 rows fewer make each strip 130 bytes shorter: 45,376 - 80 * 130 = 34,976.
constexpr std::size_t FULL_DUMP_640X350_BYTES = 34'976;
constexpr int STRIPS = 80;

// The dump's bytes go to a file of the test's directory.
class ScreenDumpTest : public ::testing::Test {
protected:
    void start(GraphicsMode mode, const std::string& keys = "wait:1000")
    {
        start_tracking_screen(mode);
        auto script = platform::parse_key_script(keys);
        ASSERT_TRUE(std::holds_alternative<platform::KeyScript>(script));
        platform::start_headless_keys(std::get<platform::KeyScript>(std::move(script)));
        platform::PrinterDestination destination;
        destination.kind = platform::PrinterDestinationKind::FILE;
        destination.target = (dir.path() / "lpt1.prn").string();
        platform::set_printer_destination(destination);
    }
    // The destination outlives the test object, so it is put back to the default here. Members are
    // destroyed after TearDown, so the directory still exists at this point.
    void TearDown() override { platform::set_printer_destination(platform::PrinterDestination {}); }
    std::string printed() const { return dir.read("lpt1.prn"); }

    // Must be declared before cwd, which is built from its path and is destroyed first.
    TempDir dir;
    ScopedWorkingDirectory cwd { dir.path() };
};

// Screens made so that a flip, a shift by a strip or a lost edge column shows.
void paper_only()
{
    // A checkerboard of colours 0 and 1. Half the pixels are not black, yet none may print.
    for (int y = 0; y <= getmaxy(); ++y)
        for (int x = 0; x <= getmaxx(); ++x)
            putpixel(x, y, (x + y) % 2);
}

void asymmetric_marks()
{
    setcolor(YELLOW);
    line(0, 0, 30, 0);
    line(0, 0, 0, 50);
    putpixel(getmaxx(), getmaxy(), RED);
    putpixel(getmaxx() - 7, 3, GREEN);
    // Columns 7 and 8 lie on either side of a strip boundary. Colour 9 must print and colour 1
    // must not, so a shift by one column shows.
    putpixel(7, getmaxy() - 1, 9);
    putpixel(8, getmaxy() - 1, 1);
    rectangle(100, 200, 400, 250);
}

void every_colour()
{
    // 7 has no factor in common with 16, so 16 neighbouring pixels of a row take all 16 colours:
    // 0, 7, 14, 5 and so on from the top left.
    for (int y = 0; y <= getmaxy(); ++y)
        for (int x = 0; x <= getmaxx(); ++x)
            putpixel(x, y, (x * 7 + y * 3) % 16);
}

TEST_F(ScreenDumpTest, PrintsExactlyTheScreensNonPaperPixels)
{
    struct Case {
        const char* why;
        GraphicsMode mode;
        std::function<void()> draw;
        std::size_t bytes;
    };
    const std::array<Case, 4> cases { {
        { "asymmetric marks, 640x480", GraphicsMode::FULL, asymmetric_marks,
            FULL_DUMP_640X480_BYTES },
        { "asymmetric marks, 640x350", GraphicsMode::TWO_PAGE, asymmetric_marks,
            FULL_DUMP_640X350_BYTES },
        { "every colour, 640x480", GraphicsMode::FULL, every_colour, FULL_DUMP_640X480_BYTES },
        { "black and blue only, 640x350", GraphicsMode::TWO_PAGE, paper_only,
            FULL_DUMP_640X350_BYTES },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start(c.mode);
        c.draw();
        dump_screen();
        const std::string bytes = printed();
        EXPECT_EQ(bytes.size(), c.bytes);
        const auto dump = read_printed_dump(bytes, getmaxx() + 1);
        ASSERT_TRUE(dump);
        EXPECT_EQ(dump->strips, STRIPS);
        ASSERT_EQ(dump->height, getmaxy() + 1);
        EXPECT_EQ(dump->bytes, bytes.size());
        // Disagreements are counted and checked once, since a check per pixel could report 307,200
        // failures at 640x480.
        int wrong = 0;
        for (int y = 0; y <= getmaxy(); ++y)
            for (int x = 0; x <= getmaxx(); ++x) {
                const int color = getpixel(x, y);
                wrong += dump->at(x, y) != (color != BLACK && color != BLUE) ? 1 : 0;
            }
        EXPECT_EQ(wrong, 0);
        // The cases share one file name; without this, bytes of an earlier case could be read as
        // part of the next.
        std::filesystem::remove(dir.path() / "lpt1.prn");
    }
}

TEST_F(ScreenDumpTest, APaperOnlyScreenSendsBlankStrips)
{
    start(GraphicsMode::FULL);
    paper_only();
    dump_screen();
    const std::string bytes = printed();
    // The literal is split after \x1b because a hex escape takes in every hex digit that follows,
    // and the 3 would become part of it.
    const std::string expected_start = std::string("\x1b"
                                                   "3\x15")
        + std::string(10, '\n');
    ASSERT_EQ(bytes.substr(0, expected_start.size()), expected_start);
    // The count after the mode byte is low byte first: 0x30 + 2 * 256 = 560, the 565 bytes of the
    // line less the 5 of the command. The zeros are added by length, as a plain literal would end
    // at the first one.
    const std::string strip
        = std::string("\x1b*\x04\x30\x02") + std::string(565 - 5, '\0') + "\r\n";
    for (int s = 0; s < STRIPS; ++s)
        ASSERT_EQ(bytes.substr(expected_start.size() + static_cast<std::size_t>(s) * strip.size(),
                      strip.size()),
            strip)
            << "strip " << s;
    EXPECT_EQ(bytes.substr(bytes.size() - 3),
        "\x1b"
        "2\f");
}

TEST_F(ScreenDumpTest, TheStripLineHoldsTheCommandMarginColumnsAndOneBytePerRow)
{
    start(GraphicsMode::TWO_PAGE);
    putpixel(getmaxx(), 0, 14); // bit 7 of row 0
    putpixel(getmaxx() - 7, 2, 3); // bit 0 of row 2
    putpixel(getmaxx() - 3, 349, 1); // blue is paper
    const std::vector<std::uint8_t> line = strip_line(getmaxx());
    // 5 command bytes, 79 zeros of margin, 350 rows and a closing zero. The command's last two
    // bytes count what follows it: 174 + 1 * 256 = 430.
    ASSERT_EQ(line.size(), 435U);
    EXPECT_EQ(std::vector<std::uint8_t>(line.begin(), line.begin() + 5),
        (std::vector<std::uint8_t> { 27, 42, 0, 174, 1 }));
    for (int i = 5; i < 5 + STRIP_MARGIN; ++i)
        ASSERT_EQ(line[static_cast<std::size_t>(i)], 0) << i;
    // Row y has its byte at 84 + y, and the strip's rightmost column is the top bit.
    EXPECT_EQ(line[84], 0x80);
    EXPECT_EQ(line[86], 0x01);
    EXPECT_EQ(line[84 + 349], 0);
    EXPECT_EQ(line.back(), 0);
}

TEST_F(ScreenDumpTest, AKeyBeforeTheFirstStripStopsTheDumpAndOneByteIsRead)
{
    start(GraphicsMode::FULL, "F6 wait:1000");
    asymmetric_marks();
    dump_screen();
    EXPECT_EQ(printed(),
        std::string("\x1b"
                    "3\x15")
            + std::string(10, '\n')
            + "\x1b"
              "2\f");
    EXPECT_EQ(printed().size(), 16U);
    // A function key is read as two bytes, a zero and then the scan code. The dump took the zero,
    // so one byte must still be waiting.
    EXPECT_EQ(kbhit(), 1);
    EXPECT_EQ(getch(), platform::SCAN_F1 + 5) << "F6's scan code is left for the caller";
}

TEST_F(ScreenDumpTest, TheDumpReadsTheActivePageWhateverTheViewport)
{
    start(GraphicsMode::TWO_PAGE);
    setactivepage(1);
    cleardevice();
    setviewport(1, 1, getmaxx(), getmaxy(), 1);
    putpixel(5, 5, LIGHTRED);
    dump_screen();
    const auto dump = read_printed_dump(printed(), getmaxx() + 1);
    ASSERT_TRUE(dump);
    EXPECT_TRUE(dump->at(6, 6)) << "the pixel at (5, 5) of the viewport is screen pixel (6, 6)";
    EXPECT_FALSE(dump->at(5, 5));
    // The viewport and the active page are global graphics state, so both are put back.
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    setactivepage(0);
}

TEST_F(ScreenDumpTest, APrinterThatStopsTakingBytesEndsTheDumpAndLeavesTheScreen)
{
    start(GraphicsMode::FULL);
    platform::PrinterDestination full;
    full.kind = platform::PrinterDestinationKind::FILE;
    // On Linux this device opens normally but fails every write as if the disk were full.
    full.target = "/dev/full";
    platform::set_printer_destination(full);
    asymmetric_marks();
    // Taken after the marks are drawn, so only the dump itself can make a difference. The message
    // is expected on stderr, not on the screen.
    const std::vector<std::uint8_t> before = screen_pixels();
    const long beeps = platform::beep_count();
    testing::internal::CaptureStderr();
    dump_screen();
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find(std::string(PRINTER_STOPPED_MESSAGE)), std::string::npos) << messages;
    EXPECT_EQ(platform::beep_count(), beeps + 2);
    EXPECT_EQ(screen_pixels(), before);
}

} // namespace
