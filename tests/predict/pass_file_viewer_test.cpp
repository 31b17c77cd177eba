// The listing viewer on a headless tracking screen: what its window shows after a table of key
// sequences, read back from the screen's console cells, its beeps, and printing with F6.

#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/screenshot.h"
#include "platform/printer/printer_port.h"
#include "predict/pass_file.h"
#include "predict/pass_file_viewer.h"
#include "predict/pass_listing.h"
#include "prediction_fixture.h"
#include "support/screen_cells.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* LISTING = "VIEW.win";
constexpr int LISTING_LINES = 10;
// The window's cells, 0-based: columns 1 to 78, rows 2 to 4.
constexpr int WINDOW_FIRST_COLUMN = 1;
constexpr int WINDOW_LAST_COLUMN = 78;
constexpr int WINDOW_FIRST_ROW = 2;
// What the printout begins with for the test listing: "\nFile: %20s\n\n\n", as the printer
// receives it.
const std::string PRINTOUT_HEADER_BYTES
    = "\r\nFile: " + std::string(12, ' ') + "VIEW.win\r\n\r\n\r\n";

// Line n of the test listing: 77 characters that differ from every other line's.
std::string test_line(int n)
{
    char start[32];
    std::snprintf(start, sizeof start, "line %02d ", n);
    std::string line = start;
    while (line.size() < PASS_LINE_CHARS)
        line += static_cast<char>('a' + (line.size() + static_cast<std::size_t>(n)) % 26);
    return line;
}

std::string listing_of(int lines)
{
    std::string bytes;
    for (int n = 0; n < lines; ++n)
        bytes += (n == 0 ? "" : "\r\n") + test_line(n);
    return bytes;
}

// What the window shows with line top at its top: three lines of 77 characters and the
// window's last column blank.
std::vector<std::string> window_showing(int top, int lines = LISTING_LINES)
{
    std::vector<std::string> rows;
    for (int n = top; n < top + VIEWER_ROWS; ++n)
        rows.push_back(n < lines ? test_line(n) + " " : std::string(78, ' '));
    return rows;
}

std::vector<std::string> window_rows(const PngImage& shot)
{
    std::vector<std::string> rows;
    for (int row = WINDOW_FIRST_ROW; row < WINDOW_FIRST_ROW + VIEWER_ROWS; ++row)
        rows.push_back(cell_row_text(shot, row, WINDOW_FIRST_COLUMN, WINDOW_LAST_COLUMN));
    return rows;
}

class PassFileViewerTest : public PredictionFixture {
protected:
    void SetUp() override
    {
        PredictionFixture::SetUp();
        load_satellites({ low_orbit() });
        pass_file().pass_file_name = LISTING;
        dir.write(LISTING, listing_of(LISTING_LINES));
        use_printer((dir.path() / "printed.prn").string());
    }
    void TearDown() override { platform::set_printer_destination(platform::PrinterDestination {}); }

    void use_printer(const std::string& path)
    {
        platform::PrinterDestination destination;
        destination.kind = platform::PrinterDestinationKind::FILE;
        destination.target = path;
        platform::set_printer_destination(destination);
    }

    // Runs the viewer with the keys, a snap of the window and Esc; the beeps it made. The snap
    // comes a while after the keys, past the short waits of scrolling back and of printing.
    long view_with(const std::string& keys)
    {
        start_keys(keys + " wait:60 snap:view.png Esc wait:100000");
        const long before = platform::beep_count();
        view_pass_file();
        return platform::beep_count() - before;
    }

    PngImage shot(const char* name = "view.png")
    {
        const auto image = load_png((dir.path() / name).string());
        EXPECT_TRUE(image) << name;
        return image ? *image : PngImage {};
    }
};

TEST_F(PassFileViewerTest, KeysScrollTheWindowByWholeLines)
{
    struct Case {
        const char* why;
        const char* keys;
        int top; // the line shown at the top afterwards
        long beeps;
    };
    const std::array cases {
        Case { "entry shows the heading, the underline and the first record", "", 0, 0 },
        Case { "Down moves one line", "Down", 1, 0 },
        Case { "Page Down moves three lines", "PgDn", 3, 0 },
        Case { "Page Down then Page Up returns to the top", "PgDn PgUp", 0, 0 },
        Case { "Up and Page Up at the top do nothing and do not beep", "Up PgUp Up", 0, 0 },
        Case { "Up after two Downs", "Down Down Up", 1, 0 },
        Case { "Down at the end beeps and does not move", "PgDn PgDn Down Down", 7, 1 },
        Case { "Page Down with one line left moves one and beeps once", "PgDn PgDn PgDn", 7, 1 },
        Case { "Page Up from the end moves back three", "PgDn PgDn Down PgUp", 4, 0 },
        Case { "every other key is ignored, the bytes of the scroll keys alone too",
            "\"x\" Enter Space Tab Left Right Home End F1 F5 S-F6 C-F6 \"HIPQ@\" Bksp", 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(view_with(c.keys), c.beeps);
        const PngImage image = shot();
        EXPECT_EQ(window_rows(image), window_showing(c.top));
        EXPECT_EQ(cell_ink_color(image, WINDOW_FIRST_COLUMN, WINDOW_FIRST_ROW), LIGHTCYAN);
    }
}

TEST_F(PassFileViewerTest, AListingWithoutRecordsShowsTheHeadingAndUnderlineAndBeeps)
{
    dir.write(LISTING, listing_of(2));
    EXPECT_EQ(view_with(""), 1) << "the third forward step finds the end";
    EXPECT_EQ(window_rows(shot()), window_showing(0, 2));
    EXPECT_EQ(view_with("Down PgDn"), 1 + 1 + 1);
    EXPECT_EQ(window_rows(shot()), window_showing(0, 2));
}

TEST_F(PassFileViewerTest, TheWindowAndItsFramesSitAtTheTopOfThe640x350Screen)
{
    init_graphics(GraphicsMode::TWO_PAGE);
    compute_map_scale();
    view_with("Down");
    const PngImage image = shot();
    ASSERT_EQ(image.height, 350);
    EXPECT_EQ(window_rows(image), window_showing(1));
    EXPECT_EQ(image.at(1, 1), 9) << "the outer frame";
    EXPECT_EQ(image.at(639, 85), 9);
    EXPECT_EQ(image.at(3, 4), 3) << "the inner frame";
    EXPECT_EQ(image.at(637, 83), 3);
}

TEST_F(PassFileViewerTest, LeavingClearsTheBandAndPutsTheTrackingScreenFurnitureBack)
{
    view_with("Down");
    // The window's text is gone; legend 1 (its F1 in light red) and the title are back.
    EXPECT_EQ(pixels_of_color(8, 32, 230, 79, LIGHTCYAN), 0);
    EXPECT_GT(pixels_of_color(2, 2, 30, 19, LIGHTRED), 0);
    EXPECT_GT(pixels_of_color(150, 20, 350, 50, LIGHTGREEN), 0) << "the title";
    EXPECT_EQ(pass_file_view().file, nullptr) << "closed";
}

TEST_F(PassFileViewerTest, F6PrintsTheHeaderAndTheFileAsStoredAndShowsTheTopAgain)
{
    view_with("PgDn Down F6");
    EXPECT_EQ(dir.read("printed.prn"), PRINTOUT_HEADER_BYTES + listing_of(LISTING_LINES));
    EXPECT_EQ(window_rows(shot()), window_showing(0));
}

TEST_F(PassFileViewerTest, AFileWithBareLineFeedsReachesThePrinterWithCarriageReturns)
{
    dir.write(LISTING, test_line(0) + "\n" + test_line(1) + "\n" + test_line(2));
    view_with("F6");
    EXPECT_EQ(dir.read("printed.prn"),
        PRINTOUT_HEADER_BYTES + test_line(0) + "\r\n" + test_line(1) + "\r\n" + test_line(2));
}

// The three rows of the window as one text: a message wrapped onto the next row reads whole.
std::string window_text(const PngImage& shot)
{
    std::string text;
    for (const std::string& row : window_rows(shot))
        text += row;
    return text;
}

TEST_F(PassFileViewerTest, APrinterThatCannotBeOpenedIsTriedElevenTimesASecondApart)
{
    use_printer((dir.path() / "no-such-folder" / "lp0").string());
    testing::internal::CaptureStderr();
    const long beeps = view_with("F6 wait:9.5 snap:during.png wait:20.5 snap:failed.png Down");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(beeps, 2 * 11);
    std::size_t attempts = 0;
    for (std::size_t at = said.find("cannot print to"); at != std::string::npos;
         at = said.find("cannot print to", at + 1))
        ++attempts;
    EXPECT_EQ(attempts, 11U) << said;

    // Attempt 9 comes at 9 seconds, the last one at 10.
    const std::string during = window_text(shot("during.png"));
    EXPECT_NE(during.find("**   9 Can't access printer.  Please Check **"), std::string::npos)
        << during;
    EXPECT_EQ(during.find(" 10 Can't"), std::string::npos) << during;
    const std::string failed = window_text(shot("failed.png"));
    EXPECT_NE(failed.find("**  10 Can't access printer.  Please Check **"), std::string::npos)
        << failed;
    EXPECT_EQ(
        cell_ink_color(shot("failed.png"), WINDOW_FIRST_COLUMN + 1, WINDOW_FIRST_ROW + 2), RED)
        << "the messages are red";
    // Back at the keys: Down shows the next line, in the messages' red.
    const PngImage after = shot();
    EXPECT_EQ(window_rows(after).back(), test_line(3) + " ");
    EXPECT_EQ(cell_ink_color(after, WINDOW_FIRST_COLUMN, WINDOW_FIRST_ROW + 2), RED);
}

TEST_F(PassFileViewerTest, ListingsOfMoreThan32767LinesScrollToTheirEnd)
{
    // A Shift-F4 run left going for days lists that many steps.
    constexpr int LONG_LISTING_LINES = 32'770;
    dir.write(LISTING, listing_of(LONG_LISTING_LINES));
    PassFileView& view = pass_file_view();
    view.file = std::fopen(LISTING, "rb");
    ASSERT_NE(view.file, nullptr);
    window(2, 3, 79, 5);
    textcolor(LIGHTCYAN);
    clrscr();
    view.next_line = LONG_LISTING_LINES - 5;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(scroll_forward()) << i;
    const long beeps_before = platform::beep_count();
    EXPECT_FALSE(scroll_forward()) << "the end of the file";
    EXPECT_EQ(platform::beep_count() - beeps_before, 1);
    EXPECT_EQ(view.next_line, LONG_LISTING_LINES);
    ASSERT_TRUE(platform::save_png("long.png"));
    EXPECT_EQ(
        window_rows(shot("long.png")), window_showing(LONG_LISTING_LINES - 3, LONG_LISTING_LINES));
    std::fclose(view.file);
    view.file = nullptr;
}

TEST_F(PassFileViewerTest, AListingThatCannotBeReadIsReportedAndTheTrackingScreenComesBack)
{
    pass_file().pass_file_name = "MISSING.win";
    testing::internal::CaptureStdout();
    start_keys("snap:missing.png Enter wait:100000");
    view_pass_file();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "** Could not open MISSING.win **");
    EXPECT_EQ(cell_row_text(shot("missing.png"), WINDOW_FIRST_ROW, 1, 32),
        "** Could not open MISSING.win **");
    EXPECT_EQ(pixels_of_color(8, 32, 230, 47, WHITE), 0) << "the message is cleared on leaving";
    EXPECT_GT(pixels_of_color(2, 2, 30, 19, LIGHTRED), 0) << "legend 1";
}

} // namespace
