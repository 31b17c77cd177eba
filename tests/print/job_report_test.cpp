/*
 * Checks which text and how many beeps job_report gives for the end of a print job. One table
 * takes it through failed jobs, printed pages, a page that could not be written and a job without
 * pages, which must give no report at all.
 */
#include "print/job_report.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

platform::PageFile written(int number)
{
    return { number, "printer/" + platform::page_file_name(number), std::nullopt };
}

TEST(JobReportTest, TheScreenSaysHowTheJobEnded)
{
    struct Case {
        const char* why;
        platform::PrintJobEnd end;
        std::optional<std::string> text;
        int beeps;
    };
    // Page 8 starts out like a good page and then gets an error. Listed after the good page 7, it
    // must turn the whole report into the error message, naming page 8.
    platform::PageFile unwritten = written(8);
    unwritten.error = "No space left on device";
    const std::array<Case, 6> cases { {
        { "a job that failed", { false, {} }, "** Printer not taking data.  Printing stopped. **",
            2 },
        { "a job that failed after pages of it were seen", { false, { written(3) } },
            "** Printer not taking data.  Printing stopped. **", 2 },
        { "one page", { true, { written(3) } }, "Printed printer/page-0003.png", 0 },
        { "several pages: the first and the last", { true, { written(3), written(4), written(5) } },
            "Printed printer/page-0003.png to page-0005.png", 0 },
        { "a page that could not be written", { true, { written(7), unwritten } },
            "** Could not write printer/page-0008.png **", 2 },
        { "a job delivered to a file or a command: no pages, nothing to say", { true, {} },
            std::nullopt, 0 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto report = job_report(c.end);
        // Ends the test on a mismatch, so c.text surely holds a value where it is dereferenced
        // below.
        ASSERT_EQ(report.has_value(), c.text.has_value());
        if (report) {
            EXPECT_EQ(report->text, *c.text);
            EXPECT_EQ(report->beeps, c.beeps);
        }
    }
}

} // namespace
