/*
 * Drives the printer port in both of its ways, byte by byte with printer_send and as text with
 * prn_open, prn_write and prn_close, and checks what arrives and what is said on standard error.
 * The port keeps the destination and the open job between calls. A dump's job lasts until
 * printer_end_job, a listing's until prn_close, and a failed job refuses further bytes until it is
 * ended. The fixture therefore resets the port around each test and gives it a temporary working
 * directory, since the emulated printer writes to a relative folder. Expected pages are rendered
 * separately from the expected stream.
 */
#include "platform/printer/emulated_printer.h"
#include "platform/printer/escp_interpreter.h"
#include "platform/printer/printed_pages.h"
#include "platform/printer/printer_port.h"
#include "support/paper_sampling.h"
#include "support/screen_dump_stream.h"
#include "support/temp_dir.h"
#include "support/unreplaceable_file.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::PrinterDestination;
using platform::PrinterDestinationKind;

// Relative to the working directory, which the fixture sets to the test's own temporary folder.
const std::string STREAM_FILE = "printer/lpt1.prn";

// The seed shifts the pattern, and seeds that are equal modulo 7 give the same dump: 11 and 12 can
// be told apart, 8 and 15 cannot. Tests that compare two dumps need seeds that differ modulo 7.
std::string dump_of_pattern(int seed)
{
    return screen_dump::stream(screen_dump::VGA_640X480,
        [&](int x, int y) { return (x * 3 + y * 5 + seed) % 7 == 0 ? 15 : 0; });
}

// Sends the bytes through the BIOS service as the dump does, stopping at the first refusal; the
// number of bytes taken.
std::size_t send(const std::string& bytes)
{
    std::size_t taken = 0;
    for (const char c : bytes) {
        // The refused byte is not counted, so a result equal to the size means that the port took
        // all of them. The job stays open either way; the caller ends it with printer_end_job.
        if (!platform::printer_send(static_cast<std::uint8_t>(c)))
            break;
        ++taken;
    }
    return taken;
}

// One listing printout: open "prn", write, close; false when the open failed.
bool print_text(const std::string& text)
{
    if (!platform::prn_open())
        return false;
    platform::prn_write(text);
    // Closing ends the job, so messages about its pages or its command come before print_text
    // returns. The result says only whether the open succeeded, not whether the job was delivered.
    platform::prn_close();
    return true;
}

// The path is the relative one that the port prints, not the full path in the temporary folder.
std::string page_line(int number)
{
    return "tarvik: printed printer/" + platform::page_file_name(number) + "\n";
}

// The page of the stream with the number, as the emulated printer must render it.
platform::PaperPage expected_page(const std::string& stream, int number)
{
    // Pages depend on all that was printed before them, so the stream must be the whole one,
    // earlier jobs included. The number counts from 1 and must not exceed the number of pages in
    // the index.
    const platform::PageIndex index = platform::index_pages(stream);
    platform::PaperPage page;
    platform::print_page(stream, index.starts[static_cast<std::size_t>(number - 1)], &page);
    return page;
}

// Makes a folder read-only for as long as it lives, for root too (through the immutable
// attribute, as root ignores the permission bits).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const fs::path& path)
        : path_(path)
    {
        ::chmod(path_.c_str(), 0555);
        // The permission bits are set before the attribute, because an immutable folder refuses a
        // change of mode.
        if (::geteuid() == 0)
            locked_.emplace(path_);
    }
    ~ReadOnlyFolder()
    {
        // The attribute has to go first for the same reason: with it still set the chmod below
        // would fail and the folder would stay read-only.
        locked_.reset();
        ::chmod(path_.c_str(), 0755);
    }
    // A copy would make the folder writable again when destroyed, while the first object still
    // counts on it.
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Other users are held back by the permission bits alone. For root it depends on whether the
    // file system took the attribute, so a test has to ask before it relies on the folder.
    bool works() const { return !locked_ || locked_->works(); }

private:
    fs::path path_;
    std::optional<UnreplaceableFile> locked_;
};

class PrinterPortTest : public ::testing::Test {
protected:
    void SetUp() override { platform::set_printer_destination({}); }

    void TearDown() override
    {
        // A test that stops at a failed assertion can leave prn or a dump open. Both are ended
        // while their destination is still set and the temporary folder still exists, so that
        // nothing runs on into the next test.
        platform::prn_close();
        platform::printer_end_job();
        platform::set_printer_destination({});
    }

    // Sends the jobs to the destination that the --printer text names.
    static void print_to(const std::string& text, int stall_limit_ms = 5000)
    {
        auto destination = platform::parse_printer_destination(text);
        ASSERT_TRUE(destination);
        // Set after parsing, because the parser fills in the default limit.
        destination->stall_limit_ms = stall_limit_ms;
        platform::set_printer_destination(*destination);
    }

    // The order matters: cwd is initialised from dir, and as members are destroyed in reverse, cwd
    // is gone before the folder is.
    TempDir dir;
    ScopedWorkingDirectory cwd { dir.path() };
};

TEST_F(PrinterPortTest, DestinationsAreNamedAsOnTheCommandLine)
{
    struct Case {
        const char* why;
        const char* text;
        std::optional<PrinterDestinationKind> kind;
        const char* target;
    };
    // A bar counts only as the first character, and something other than blanks must follow it. An
    // empty kind stands for a text that names no destination.
    const std::array<Case, 7> cases = { {
        { "a command after a bar", "|lp -o raw", PrinterDestinationKind::COMMAND, "lp -o raw" },
        { "a device", "/dev/usb/lp0", PrinterDestinationKind::FILE, "/dev/usb/lp0" },
        { "a file in the working directory", "out.prn", PrinterDestinationKind::FILE, "out.prn" },
        { "a bar inside a path is part of it", "a|b", PrinterDestinationKind::FILE, "a|b" },
        { "nothing", "", std::nullopt, "" },
        { "a bar alone", "|", std::nullopt, "" },
        { "a bar and blanks", "| \t", std::nullopt, "" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto destination = platform::parse_printer_destination(c.text);
        // Must stop the test on a mismatch, as *c.kind is read below whenever a destination was
        // parsed.
        ASSERT_EQ(destination.has_value(), c.kind.has_value());
        if (destination) {
            EXPECT_EQ(destination->kind, *c.kind);
            EXPECT_EQ(destination->target, c.target);
            EXPECT_EQ(destination->stall_limit_ms, platform::DEFAULT_PRINTER_STALL_LIMIT_MS);
        }
    }
}

TEST_F(PrinterPortTest, EmulatedPrinterKeepsTheStreamAndRendersEachJobsPages)
{
    const std::string first = dump_of_pattern(1);
    const std::string second = dump_of_pattern(2);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::printer_ready());
    ASSERT_EQ(send(first), first.size());
    platform::printer_end_job();
    // The page is announced when the job ends. An exact comparison also shows that nothing was
    // said while the bytes were being sent.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), page_line(1));
    EXPECT_EQ(dir.read(STREAM_FILE), first);

    testing::internal::CaptureStderr();
    ASSERT_EQ(send(second), second.size());
    platform::printer_end_job();
    // The first dump ended its page with a form feed, so the second job renders page 2 alone and
    // leaves page 1 as it is.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), page_line(2));
    EXPECT_EQ(dir.read(STREAM_FILE), first + second);

    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(load_paper_png((dir.path() / "printer" / platform::page_file_name(page)).string())
                      .pixels,
            expected_page(first + second, page).pixels);
    }
}

TEST_F(PrinterPortTest, AnUnfinishedPageIsRenderedAgainWhenMoreIsPrintedOnIt)
{
    // The jobs build on each other: each continues the stream and the page that the one before
    // left, so their order cannot be changed.
    struct Job {
        const char* why;
        std::string text; // through "prn", or a dump when empty
        std::string said;
    };
    std::string sixteen_lines;
    for (int line = 0; line < 16; ++line)
        sixteen_lines += "line " + std::to_string(line) + "\n";
    // 20 lines of 1/6 inch, then the dump's 10 + 80 of 21/216 inch: past 11 inches.
    const std::array<Job, 4> jobs = { {
        { "a listing leaves its page in the printer", "\nFile: one\n\n\n" + sixteen_lines,
            page_line(1) },
        { "the next listing goes on on that page", "\nFile: two\n", page_line(1) },
        { "a dump goes on there too, past its bottom onto page 2", "",
            page_line(1) + page_line(2) },
        { "after the dump's form feed a listing starts page 3", "three", page_line(3) },
    } };
    std::string stream;
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.why);
        testing::internal::CaptureStderr();
        if (job.text.empty()) {
            const std::string dump = dump_of_pattern(3);
            ASSERT_EQ(send(dump), dump.size());
            platform::printer_end_job();
            stream += dump;
        } else {
            ASSERT_TRUE(print_text(job.text));
            // Builds the expected stream with the same translation that prn makes, a CR before
            // each line feed, while a dump is added byte for byte.
            for (const char c : job.text)
                stream += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), job.said);
        EXPECT_EQ(dir.read(STREAM_FILE), stream);
        // The last page that holds a byte: after a form feed the next one has none yet.
        const auto starts = platform::index_pages(stream).starts;
        // The comparison counts as 1 when the last start lies at the stream's end. After the dump
        // there are three starts, the third with no byte behind it, so page 2 is the last one;
        // after "three" that page holds text and the result is 3.
        const int last = static_cast<int>(starts.size()) - (starts.back().offset == stream.size());
        EXPECT_EQ(load_paper_png((dir.path() / "printer" / platform::page_file_name(last)).string())
                      .pixels,
            expected_page(stream, last).pixels);
    }
}

TEST_F(PrinterPortTest, PagesCountTheStreamsPagesFromEarlierRuns)
{
    struct Case {
        const char* why;
        std::string earlier;
        std::string said;
    };
    // The literals are split after \x0C because a hexadecimal escape takes in the hex digits that
    // follow it: "\x0Cb" would be one character.
    const std::array<Case, 3> cases = { {
        { "two finished pages: the job starts page 3",
            "a\x0C"
            "b\x0C",
            page_line(3) },
        { "page 2 still in the printer: the job goes on there",
            "a\x0C"
            "b",
            page_line(2) },
        { "no stream yet: page 1", "", page_line(1) },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(dir.path() / "printer");
        // With no earlier stream the folder is not made either, so the port has to create both the
        // folder and the file.
        if (!c.earlier.empty()) {
            fs::create_directory(dir.path() / "printer");
            dir.write(STREAM_FILE, c.earlier);
        }
        testing::internal::CaptureStderr();
        ASSERT_TRUE(print_text("c"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(dir.read(STREAM_FILE), c.earlier + "c");
    }
}

TEST_F(PrinterPortTest, PrnIsDosTextModeEveryLineFeedReachesThePrinterAsCrLf)
{
    struct Case {
        const char* why;
        std::vector<std::string> writes;
        std::string sent;
    };
    // Only the line feed is translated, whatever stands before it, which is why "a\r\n" gets a
    // second CR. The heading case shows that the pieces of one job join without anything between
    // them.
    const std::array<Case, 4> cases = { {
        { "a line", { "abc\n" }, "abc\r\n" },
        { "the listing's heading, in pieces", { "\nFile: ", "x.win", "\n\n\n" },
            "\r\nFile: x.win\r\n\r\n\r\n" },
        { "a CR already there is sent as it is", { "a\r\n" }, "a\r\r\n" },
        { "nothing is added at the end", { "end" }, "end" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases share one stream, so each is checked against what stood there before it.
        const std::string before = dir.read(STREAM_FILE);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(platform::prn_open());
        for (const std::string& text : c.writes)
            EXPECT_TRUE(platform::prn_write(text));
        platform::prn_close();
        // Ends the capture even though the text is not needed: Google Test allows only one capture
        // of standard error at a time, and the next round starts another.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(dir.read(STREAM_FILE), before + c.sent);
    }
    EXPECT_FALSE(platform::prn_write("closed")) << "writing to a closed prn";
}

TEST_F(PrinterPortTest, OpeningPrnEndsADumpLeftOpen)
{
    const std::string dump = dump_of_pattern(4);
    testing::internal::CaptureStderr();
    ASSERT_EQ(send(dump), dump.size());
    ASSERT_TRUE(platform::prn_open());
    // Taken between the open and the first write, so the message about page 1 can come only from
    // prn_open ending the dump. No printer_end_job is called here.
    const std::string after_open = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    platform::prn_write("listing\n");
    platform::prn_close();
    EXPECT_EQ(after_open, page_line(1));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), page_line(2));
    EXPECT_EQ(dir.read(STREAM_FILE), dump + "listing\r\n");
}

TEST_F(PrinterPortTest, AFileDestinationGetsTheRawBytesAppendedAndNoPages)
{
    // Contents from before the first job show that the file is appended to, not emptied.
    dir.write("out.prn", "earlier");
    print_to("out.prn");
    const std::string dump = dump_of_pattern(5);
    testing::internal::CaptureStderr();
    ASSERT_EQ(send(dump), dump.size());
    platform::printer_end_job();
    ASSERT_TRUE(print_text("text\n"));
    // A file destination says nothing on success, neither for the dump nor for the listing.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(dir.read("out.prn"), "earlier" + dump + "text\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "printer"));

    print_to("new.prn");
    ASSERT_TRUE(print_text("x"));
    EXPECT_EQ(dir.read("new.prn"), "x") << "a missing file outside /dev is made";
}

TEST_F(PrinterPortTest, ACommandDestinationGetsEachJobThroughAPipe)
{
    // The shell empties each.prn whenever the command starts, so what is in it afterwards tells
    // how the jobs were divided among the runs.
    print_to("|cat > each.prn");
    const std::string dump = dump_of_pattern(6);
    testing::internal::CaptureStderr();
    ASSERT_EQ(send(dump), dump.size());
    platform::printer_end_job();
    // Can be read at once, because ending the job waits for the command to finish, up to the stall
    // limit.
    EXPECT_EQ(dir.read("each.prn"), dump);
    ASSERT_TRUE(print_text("second\n"));
    EXPECT_EQ(dir.read("each.prn"), "second\r\n") << "one run of the command a job";

    // Appending keeps the output of both runs, which shows that the second job had a run of its
    // own and arrived after the first.
    print_to("|cat >> all.prn");
    ASSERT_TRUE(print_text("one\n"));
    ASSERT_TRUE(print_text("two\n"));
    EXPECT_EQ(dir.read("all.prn"), "one\r\ntwo\r\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(fs::exists(dir.path() / "printer"));
}

TEST_F(PrinterPortTest, ACommandThatFailsIsNamed)
{
    struct Case {
        const char* why;
        const char* command;
        const char* said;
    };
    // A shell reports 127 for a command it cannot find. In the last case $$ is the shell's own
    // process number, so the command dies by the signal and has no exit status.
    const std::array<Case, 3> cases = { {
        { "a non-zero exit", "cat > /dev/null; exit 3",
            "tarvik: the printer command \"cat > /dev/null; exit 3\" ended with status 3\n" },
        { "a command the shell cannot find", "tarvik-no-such-command 2>/dev/null",
            "tarvik: the printer command \"tarvik-no-such-command 2>/dev/null\" ended with "
            "status 127\n" },
        { "ended by a signal", "cat > /dev/null; kill -9 $$",
            "tarvik: the printer command \"cat > /dev/null; kill -9 $$\" was ended by signal 9\n" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        print_to(std::string("|") + c.command);
        testing::internal::CaptureStderr();
        // Succeeds even for these commands: the shell itself starts, and the failure is known only
        // when the job is closed.
        ASSERT_TRUE(print_text("a short job\n"));
        const std::string said = testing::internal::GetCapturedStderr();
        // A command gone before it read the job is named for that too.
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_TRUE(platform::printer_ready()) << "the next job starts afresh";
    }
}

TEST_F(PrinterPortTest, ACommandThatStopsReadingEndsTheDumpAtOnce)
{
    // head ends after 100 bytes and closes the reading end, so later writes to the pipe fail
    // instead of waiting.
    print_to("|head -c 100 > /dev/null");
    // More than a pipe holds, so the refusal cannot wait for the job's end.
    const std::string dumps = dump_of_pattern(7) + dump_of_pattern(8);
    testing::internal::CaptureStderr();
    const std::size_t taken = send(dumps);
    EXPECT_LT(taken, dumps.size());
    EXPECT_FALSE(platform::printer_ready());
    EXPECT_FALSE(platform::printer_send('x')) << "the rest of the job is refused";
    platform::printer_end_job();
    // One message for the whole job, although several bytes were refused. The exit status is not
    // mentioned, as head itself ended with 0.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "tarvik: printing to the command \"head -c 100 > /dev/null\" stopped: it stopped "
        "reading\n");
    EXPECT_TRUE(platform::printer_ready());
}

TEST_F(PrinterPortTest, ACommandThatStopsReadingButRunsOnIsGivenUpAfterTheStallLimit)
{
    // After head has ended, the shell and sleep still hold the reading end of the pipe. Writes
    // therefore do not fail; the pipe fills up and only the limit ends the wait. It runs out
    // twice, once for a byte and once for the command's end, and 2 * 300 ms is still less than the
    // second of sleep.
    print_to("|head -c 100 > /dev/null; sleep 1", 300);
    const std::string dumps = dump_of_pattern(7) + dump_of_pattern(8);
    testing::internal::CaptureStderr();
    EXPECT_LT(send(dumps), dumps.size());
    platform::printer_end_job();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "tarvik: printing to the command \"head -c 100 > /dev/null; sleep 1\" stopped: it took "
        "no byte for 300 ms\n"
        "tarvik: the printer command \"head -c 100 > /dev/null; sleep 1\" was still running "
        "300 ms after its job; left to finish\n");
}

TEST_F(PrinterPortTest, AMissingDeviceFailsTheOpenAndTheDump)
{
    struct Case {
        const char* why;
        const char* path;
    };
    const std::array<Case, 2> cases = { {
        { "no such device: nothing is made among the devices", "/dev/tarvik-no-such-printer" },
        { "a folder that is not there", "no-such-folder/lp0" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        print_to(c.path);
        const std::string said
            = std::string("tarvik: cannot print to ") + c.path + ": No such file or directory\n";
        // Two of these calls speak: prn_open and the first byte of "dump", which tries to open a
        // job of its own. Writing to the unopened prn is refused silently, and so is "more",
        // because the failed job is still the current one until printer_end_job.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(platform::prn_open());
        EXPECT_FALSE(platform::prn_write("x"));
        EXPECT_EQ(send("dump"), 0U);
        EXPECT_FALSE(platform::printer_ready());
        EXPECT_EQ(send("more"), 0U);
        platform::printer_end_job();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), said + said);
        EXPECT_TRUE(platform::printer_ready());
        // A failed open must not leave a newly made file or folder behind.
        EXPECT_FALSE(fs::exists(c.path));
    }
}

TEST_F(PrinterPortTest, ADeviceThatStopsTakingBytesEndsTheDumpAtOnce)
{
    // This Linux device can be opened for writing, but each write fails as on a full disk, so the
    // error comes during the job and not at its start.
    print_to("/dev/full");
    const std::string dump = dump_of_pattern(9);
    testing::internal::CaptureStderr();
    // The refusal has to reach the sender while it is still sending, not only at the end of the
    // job.
    EXPECT_LT(send(dump), dump.size());
    EXPECT_FALSE(platform::printer_ready());
    platform::printer_end_job();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "tarvik: printing to /dev/full stopped: No space left on device\n");
    EXPECT_TRUE(platform::printer_ready());
}

TEST_F(PrinterPortTest, AReadOnlyPrinterFolderFailsWithoutLosingWhatWasPrinted)
{
    // An earlier run printed a dump; lpt1.prn and its page are there.
    const std::string dump = dump_of_pattern(10);
    testing::internal::CaptureStderr();
    ASSERT_EQ(send(dump), dump.size());
    platform::printer_end_job();
    testing::internal::GetCapturedStderr();
    const std::string page_before = dir.read("printer/page-0001.png");
    {
        // Lives in a block of its own, so that the folder is writable again before the next block
        // removes it.
        const ReadOnlyFolder read_only(dir.path() / "printer");
        if (!read_only.works())
            GTEST_SKIP() << "this file system cannot make a folder read-only for root";
        // The stream file can still take the job; its page cannot be written.
        testing::internal::CaptureStderr();
        // A read-only folder stops files from being made or replaced in it, but an existing file
        // can still be written. The listing therefore reaches lpt1.prn, while its page, which is a
        // new file, does not reach the folder.
        ASSERT_TRUE(print_text("more\n"));
        const std::string said = testing::internal::GetCapturedStderr();
        // Page 2, because the dump before it ended with a form feed. Only the beginning is
        // compared; the reason that follows is left open.
        EXPECT_EQ(said.rfind("tarvik: could not write printer/page-0002.png: ", 0), 0U) << said;
        EXPECT_EQ(dir.read(STREAM_FILE), dump + "more\r\n");
        EXPECT_EQ(dir.read("printer/page-0001.png"), page_before);
        EXPECT_FALSE(fs::exists(dir.path() / "printer" / "page-0002.png"));
    }
    {
        // Without the stream file nothing can be printed there.
        fs::remove_all(dir.path() / "printer");
        // Made anew and empty, so that lpt1.prn itself would have to be created, which the
        // read-only folder prevents.
        fs::create_directory(dir.path() / "printer");
        const ReadOnlyFolder read_only(dir.path() / "printer");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(platform::prn_open());
        EXPECT_EQ(send(dump), 0U);
        platform::printer_end_job();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind("tarvik: cannot print to printer/lpt1.prn: ", 0), 0U) << said;
        EXPECT_FALSE(fs::exists(dir.path() / STREAM_FILE));
    }
}

TEST_F(PrinterPortTest, AFullDiskTakesTheFailedJobBackOutOfTheStream)
{
    const std::string earlier = dump_of_pattern(11);
    testing::internal::CaptureStderr();
    ASSERT_EQ(send(earlier), earlier.size());
    platform::printer_end_job();
    testing::internal::GetCapturedStderr();

    // A file-size limit stands in for the full disk: writes past it fail.
    rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    // Leaves room for the first 1000 bytes of the job, so it fails after part of it can have
    // reached the file. Only the soft limit is lowered, which lets the process raise it again
    // without privileges.
    limited.rlim_cur = earlier.size() + 1000;
    // Past this limit the kernel also sends SIGXFSZ, which ends a process that leaves the signal
    // at its default. The error "File too large" comes back from the write only where the signal
    // is ignored or caught.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    testing::internal::CaptureStderr();
    const std::string job = dump_of_pattern(12);
    const std::size_t taken = send(job);
    // Asked before the job is ended, as ending it makes the printer ready again. The answers are
    // kept and checked once the limit is lifted.
    const bool ready = platform::printer_ready();
    platform::printer_end_job();
    ::setrlimit(RLIMIT_FSIZE, &before);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_LT(taken, job.size());
    EXPECT_FALSE(ready);
    // The first line comes from the failed write, the second from taking the stream back to where
    // the job began.
    EXPECT_EQ(said,
        "tarvik: printing to printer/lpt1.prn stopped: File too large\n"
        "tarvik: the unfinished job was taken back out of printer/lpt1.prn\n");
    EXPECT_EQ(dir.read(STREAM_FILE), earlier);
    EXPECT_FALSE(fs::exists(dir.path() / "printer" / "page-0002.png"));

    // The next job prints as if the failed one had never been.
    testing::internal::CaptureStderr();
    // The same bytes that failed before now go through, on page 2 and right behind the earlier
    // dump, so the failed attempt left neither bytes nor a page number used.
    ASSERT_EQ(send(job), job.size());
    platform::printer_end_job();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), page_line(2));
    EXPECT_EQ(dir.read(STREAM_FILE), earlier + job);
}

TEST_F(PrinterPortTest, AJobKilledMidWayIsCutOffTheStreamByTheNextJob)
{
    const std::string earlier = dump_of_pattern(13);
    testing::internal::CaptureStderr();
    ASSERT_EQ(send(earlier), earlier.size());
    // The job is ended before the fork, or the child would inherit it open together with any bytes
    // still held in memory.
    platform::printer_end_job();
    testing::internal::GetCapturedStderr();

    // Another process prints half a dump, enough for some of it to reach the stream, and is
    // killed there.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child ends by SIGKILL, which cannot be caught, so the port gets no chance to end the job
    // and the rest of the test does not run a second time.
    if (child == 0) {
        const std::string killed_job = dump_of_pattern(14);
        send(killed_job.substr(0, killed_job.size() / 2));
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // How many bytes reached the file depends on how the port writes them out, so the number is
    // measured and then used in the expected message.
    const std::size_t left = dir.read(STREAM_FILE).size() - earlier.size();
    ASSERT_GT(left, 0U) << "the killed job left bytes in the stream";

    testing::internal::CaptureStderr();
    const std::string job = dump_of_pattern(15);
    ASSERT_EQ(send(job), job.size());
    platform::printer_end_job();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "tarvik: printer/lpt1.prn ended inside a job cut short; its " + std::to_string(left)
            + " bytes were taken off\n" + page_line(2));
    EXPECT_EQ(dir.read(STREAM_FILE), earlier + job);
    // The killed dump had begun on page 2 as well; the page must show the new job alone.
    EXPECT_EQ(
        load_paper_png((dir.path() / "printer" / platform::page_file_name(2)).string()).pixels,
        expected_page(earlier + job, 2).pixels);
    EXPECT_FALSE(fs::exists(dir.path() / "printer" / platform::PRINTER_JOB_MARK_FILE));
}

TEST_F(PrinterPortTest, OnlyAWholeJobMarkCutsTheStreamBack)
{
    // Ten bytes with the form feed, so a valid mark here reads "10" and a line end, and the whole
    // file before the next job is 20 bytes long.
    const std::string whole = "whole job\x0C";
    const std::string left = "half a job";
    struct Case {
        const char* why;
        std::string mark;
        bool cut;
    };
    // Without its line end a number may itself be cut short: "10" could be the start of "1000".
    // Such a mark, like one that is no position within the stream, leaves the stream as it is.
    const std::array<Case, 6> cases { {
        { "a mark where the stream's whole jobs end", std::to_string(whole.size()) + "\r\n", true },
        { "a mark written only in part, without its line end", std::to_string(whole.size()),
            false },
        { "a mark that is no number", "ten\r\n", false },
        { "a mark below the start of the stream", "-3\r\n", false },
        { "a mark past the stream's end", "999999\r\n", false },
        { "an empty mark", "", false },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(dir.path() / "printer");
        fs::create_directory(dir.path() / "printer");
        dir.write(STREAM_FILE, whole + left);
        // The name is written out here, while the check below uses the port's constant, so the two
        // have to agree.
        dir.write("printer/lpt1.job", c.mark);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(print_text("next"));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(dir.read(STREAM_FILE), (c.cut ? whole : whole + left) + "next");
        // The mark is gone after the next job whether or not it was used, so it cannot act on a
        // later one.
        EXPECT_FALSE(fs::exists(dir.path() / "printer" / platform::PRINTER_JOB_MARK_FILE));
    }
}

TEST_F(PrinterPortTest, AJobWaitsForTheLockOfAnotherJobUpToTheStallLimit)
{
    // Another instance's job holds the printer.
    fs::create_directory(dir.path() / "printer");
    // flock belongs to the open file, not to the process. This separate open therefore holds off
    // the port just as another running instance would, although both are in one process.
    const int other = ::open((dir.path() / STREAM_FILE).c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    PrinterDestination emulated;
    // Short, because the test waits for the full limit once.
    emulated.stall_limit_ms = 100;
    platform::set_printer_destination(emulated);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::printer_send('x'));
    // The result tells the caller that nothing was printed, in addition to the message.
    EXPECT_FALSE(platform::printer_end_job().delivered);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "tarvik: cannot print to printer/lpt1.prn: another job held the printer for 100 ms\n");
    // Nothing may be written before the lock is held, or the bytes would land inside the other
    // job.
    EXPECT_EQ(dir.read(STREAM_FILE), "");

    // Once that job is over the printer takes the next one.
    ::flock(other, LOCK_UN);
    ::close(other);
    const std::string job = dump_of_pattern(16);
    testing::internal::CaptureStderr();
    ASSERT_EQ(send(job), job.size());
    const platform::PrintJobEnd end = platform::printer_end_job();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), page_line(1));
    EXPECT_TRUE(end.delivered);
    // Stops the test before pages[0] is read from an empty list.
    ASSERT_EQ(end.pages.size(), 1U);
    EXPECT_EQ(end.pages[0].path, "printer/page-0001.png");
    EXPECT_EQ(dir.read(STREAM_FILE), job);
}

TEST_F(PrinterPortTest, PlantedLinksAreNeverFollowed)
{
    dir.write("victim", "keep me");
    fs::create_directory(dir.path() / "elsewhere");
    struct Case {
        const char* why;
        const char* link;
        fs::path target;
    };
    const std::array<Case, 2> cases = { {
        { "lpt1.prn a link to another file", "printer/lpt1.prn", dir.path() / "victim" },
        { "the printer folder a link to another folder", "printer", dir.path() / "elsewhere" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Clears what the case before left. remove_all removes a link itself and does not go into
        // the folder it points to.
        fs::remove_all(dir.path() / "printer");
        // The first link lies inside the printer folder, which must exist for it; the second takes
        // the place of that folder.
        if (fs::path(c.link).has_parent_path())
            fs::create_directory(dir.path() / "printer");
        fs::create_symlink(c.target, dir.path() / c.link);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(platform::prn_open());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind("tarvik: cannot print to printer/lpt1.prn: ", 0), 0U) << said;
        // An unchanged file and an empty folder show that nothing was written through the link
        // before the open was refused.
        EXPECT_EQ(dir.read("victim"), "keep me");
        EXPECT_TRUE(fs::is_empty(dir.path() / "elsewhere"));
        // Removes the link and not its target, so both targets are there for the other case.
        fs::remove(dir.path() / c.link);
    }
}

} // namespace
