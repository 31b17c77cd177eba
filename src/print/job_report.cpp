/*
 * Turns the outcome of a print job into at most one message, which job_report chooses and
 * report_job_end shows. The tests go from the gravest outcome down, so an undelivered job is
 * reported as stopped even when some of its pages were written.
 */
#include "print/job_report.h"

#include "platform/base/formatted_text.h"
#include "platform/console/console.h"
#include "print/band_message.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int TWO_BEEPS = 2;

} // namespace

std::optional<JobReport> job_report(const platform::PrintJobEnd& end)
{
    if (!end.delivered)
        return JobReport { std::string(PRINTER_STOPPED_MESSAGE), TWO_BEEPS };
    if (end.pages.empty())
        return std::nullopt;
    // Only the first failure is named: with errors on the second and third pages, the second's
    // path is shown.
    const auto failed = std::find_if(end.pages.begin(), end.pages.end(),
        [](const platform::PageFile& page) { return page.error.has_value(); });
    if (failed != end.pages.end())
        return JobReport { platform::formatted_text(PAGE_NOT_WRITTEN_MESSAGE, failed->path.c_str()),
            TWO_BEEPS };
    const platform::PageFile& first = end.pages.front();
    if (end.pages.size() == 1)
        return JobReport { platform::formatted_text(PAGE_PRINTED_MESSAGE, first.path.c_str()), 0 };
    const std::string last = platform::page_file_name(end.pages.back().page_number);
    return JobReport {
        platform::formatted_text(PAGES_PRINTED_MESSAGE, first.path.c_str(), last.c_str()), 0
    };
}

void report_job_end(const platform::PrintJobEnd& end)
{
    const auto report = job_report(end);
    if (!report)
        return;
    if (!end.delivered) {
        // Written and flushed first, since the band message blocks for two seconds.
        std::fprintf(stderr, "tarvik: %s\n", report->text.c_str());
        std::fflush(stderr);
    }
    show_band_message(report->text, report->beeps);
}
