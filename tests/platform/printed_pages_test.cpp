/*
 * Splits print streams into pages and renders them to PNG files, from a saved file at once or from
 * a growing stream piece by piece. One sample stream serves most of the tests; its pages end by a
 * form feed, by running full, and not at all. The expected pictures are made by taking a page's
 * start from index_pages and printing that page alone, then comparing pixels with the file loaded
 * back. In the piecewise test the PageIndex is carried from call to call, and each call needs the
 * stream from the last start in it onwards.
 */
#include "platform/files/file_descriptor.h"
#include "platform/printer/escp_interpreter.h"
#include "platform/printer/printed_pages.h"
#include "support/paper_sampling.h"
#include "support/screen_dump_stream.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using platform::PageStart;
using platform::PaperPage;

// Three pages: a dump, a page of text ended by its 66th line feed, and text still in the
// printer.
std::string three_page_stream()
{
    std::string stream = screen_dump::stream(
        screen_dump::EGA_640X350, [](int x, int y) { return (x * 7 + y * 3) % 5 == 0 ? 14 : 0; });
    // At 1/6 inch a line, 66 lines fill the 11 inches of the paper, so the last line feed turns
    // the page without a form feed.
    for (int line = 0; line < 66; ++line)
        stream += "line " + std::to_string(line) + "\r\n";
    return stream + "still in the printer";
}

// The page of the stream that begins at start, printed alone.
PaperPage page_from(const std::string& stream, const PageStart& start)
{
    // The start holds the head state as well as the offset, which is why a page can be printed
    // without running through the ones before it.
    PaperPage page;
    platform::print_page(stream, start, &page);
    return page;
}

std::vector<std::string> file_names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no particular order, so they are sorted before a
    // comparison.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PrintedPagesTest, PageFilesAreNumberedFromOne)
{
    EXPECT_EQ(platform::page_file_name(1), "page-0001.png");
    EXPECT_EQ(platform::page_file_name(37), "page-0037.png");
    // Four digits are the least, not the most: a longer number is written in full.
    EXPECT_EQ(platform::page_file_name(12345), "page-12345.png");
}

TEST(PrintedPagesTest, IndexHoldsWhereEveryPageBegins)
{
    const std::string stream = three_page_stream();
    const platform::PageIndex index = platform::index_pages(stream);
    ASSERT_EQ(index.starts.size(), 3U);
    EXPECT_EQ(index.starts[0], PageStart {});
    // The length of a dump does not depend on its colours, so a blank one tells where the first
    // page ends.
    const std::size_t dump_bytes
        = screen_dump::stream(screen_dump::EGA_640X350, [](int, int) { return 0; }).size();
    EXPECT_EQ(index.starts[1], (PageStart { dump_bytes, {} }));
    // The third page begins with the first byte after the 66th line feed, so the text loses
    // nothing at the page break.
    EXPECT_EQ(index.starts[2].offset, stream.find("still"));
    EXPECT_EQ(index.starts[2].head, platform::HeadState {});
}

TEST(PrintedPagesTest, RenderPrintFileWritesEveryPageOfAStream)
{
    TempDir dir;
    const std::string stream = three_page_stream();
    dir.write("saved.prn", stream);
    // Neither of the two folders exists yet; the rendering has to make both.
    const auto output = dir.path() / "pages" / "of saved";

    testing::internal::CaptureStderr();
    const auto rendering = platform::render_print_file(dir.path() / "saved.prn", output);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(rendering.error);
    ASSERT_EQ(rendering.pages.size(), 3U);
    // Comparing the whole folder also shows that no temporary file stays behind.
    EXPECT_EQ(file_names(output),
        (std::vector<std::string> { "page-0001.png", "page-0002.png", "page-0003.png" }));
    std::string expected_said;
    for (const auto& page : rendering.pages) {
        EXPECT_FALSE(page.error);
        // One line for each page, in page order, with the path under the output folder as the
        // caller gave it.
        expected_said += "tarvik: printed " + page.path + "\n";
    }
    EXPECT_EQ(said, expected_said);
    EXPECT_EQ(rendering.pages[1].path, (output / "page-0002.png").string());

    const platform::PageIndex index = platform::index_pages(stream);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(load_paper_png(rendering.pages[i].path).pixels,
            page_from(stream, index.starts[i]).pixels);
    }
}

TEST(PrintedPagesTest, RenderPrintFileNamesWhatCannotBeUsed)
{
    TempDir dir;
    // A stream that can be printed, so that the third case fails on its output folder alone.
    dir.write("saved.prn", "x\x0C");
    dir.write("a file", "");
    struct Case {
        const char* why;
        std::filesystem::path stream;
        std::filesystem::path output;
        const char* said;
    };
    const std::array<Case, 3> cases = { {
        { "a missing stream", dir.path() / "missing.prn", dir.path() / "out", "cannot read " },
        { "a folder given as the stream", dir.path(), dir.path() / "out", "cannot read " },
        { "a file where the folder should be", dir.path() / "saved.prn", dir.path() / "a file",
            "cannot write pages into " },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        testing::internal::CaptureStderr();
        const auto rendering = platform::render_print_file(c.stream, c.output);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(rendering.error);
        EXPECT_TRUE(rendering.pages.empty());
        EXPECT_EQ(said, "tarvik: " + *rendering.error + "\n");
        // rfind from position 0 tests for a prefix; the rest of the message is left open.
        EXPECT_EQ(rendering.error->rfind(c.said, 0), 0U) << *rendering.error;
    }
}

TEST(PrintedPagesTest, RenderingPieceByPieceGivesThePagesOfTheWholeStream)
{
    TempDir dir;
    const platform::FileDescriptor folder(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));
    const std::string stream = three_page_stream();
    const platform::PageIndex whole = platform::index_pages(stream);
    // Cuts inside a strip, just after the dump's form feed, inside a line, at the end.
    const std::vector<std::size_t> cuts
        = { 1000, whole.starts[1].offset, whole.starts[1].offset + 300, stream.size() };
    platform::PageIndex index;
    std::size_t done = 0;
    for (const std::size_t cut : cuts) {
        SCOPED_TRACE(cut);
        // The last page known may be unfinished, so it is given again from its beginning; pages
        // before it are complete and are left out.
        const std::size_t from = index.starts.back().offset;
        // Pages are written into the opened folder itself, where the end of the test loads them;
        // the "out" given with it makes no subfolder.
        const auto pages = platform::render_open_pages(
            std::string_view(stream).substr(from, cut - from), index, { folder.get(), "out" });
        // The pages that hold a byte of stream[done, cut) are rendered again, no others.
        std::vector<int> numbers;
        for (const auto& page : pages) {
            EXPECT_FALSE(page.error);
            numbers.push_back(page.page_number);
        }
        std::vector<int> touched;
        for (std::size_t p = 0; p < whole.starts.size(); ++p) {
            const std::size_t begins = whole.starts[p].offset;
            const std::size_t ends
                = p + 1 < whole.starts.size() ? whole.starts[p + 1].offset : stream.size();
            // Two half-open ranges overlap when each begins before the other ends. The four cuts
            // touch pages {1}, {1}, {2} and {2, 3}: at the second cut page 2 begins exactly there
            // and holds no byte yet, and at the third page 1 ends where the new bytes begin.
            if (begins < cut && ends > done)
                touched.push_back(static_cast<int>(p) + 1);
        }
        EXPECT_EQ(numbers, touched);
        done = cut;
    }
    // An index grown over the cuts must equal the one made from the whole stream, head states
    // included.
    EXPECT_EQ(index.starts, whole.starts);
    for (std::size_t p = 0; p < whole.starts.size(); ++p)
        EXPECT_EQ(load_paper_png(
                      (dir.path() / platform::page_file_name(static_cast<int>(p) + 1)).string())
                      .pixels,
            page_from(stream, whole.starts[p]).pixels);
}

TEST(PrintedPagesTest, APageFileReplacesALinkPlantedUnderItsName)
{
    TempDir dir;
    dir.write("victim", "keep me");
    std::filesystem::create_directory(dir.path() / "out");
    // One link has the final name of page 1, the other the name of page 2 with .partial added, so
    // both names are covered.
    std::filesystem::create_symlink(dir.path() / "victim", dir.path() / "out" / "page-0001.png");
    std::filesystem::create_symlink(
        dir.path() / "victim", dir.path() / "out" / "page-0002.png.partial");
    dir.write("saved.prn", "one\x0Ctwo");

    testing::internal::CaptureStderr();
    const auto rendering
        = platform::render_print_file(dir.path() / "saved.prn", dir.path() / "out");
    testing::internal::GetCapturedStderr();

    ASSERT_EQ(rendering.pages.size(), 2U);
    // Writing through either link would have changed this file.
    EXPECT_EQ(dir.read("victim"), "keep me");
    for (const char* name : { "page-0001.png", "page-0002.png" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "out" / name));
        // A loaded picture shows that a page took the link's place, not merely that the link is
        // gone.
        EXPECT_FALSE(load_paper_png((dir.path() / "out" / name).string()).pixels.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out" / "page-0002.png.partial"));
}

} // namespace
