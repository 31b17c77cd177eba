// Feeds arbitrary bytes to the emulated printer as a printer stream: every page must end within
// the stream, never draw outside the paper, and begin where the page index (found without
// drawing) says it does.

#include "platform/printer/escp_interpreter.h"
#include "platform/printer/paper_page.h"
#include "platform/printer/printed_pages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Enough pages to cross page ends of every kind; more only repeat them.
constexpr std::size_t MOST_PAGES = 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static platform::PaperPage paper;
    const std::string_view stream(reinterpret_cast<const char*>(data), size);
    const platform::PageIndex index = platform::index_pages(stream);
    platform::PageStart start;
    for (std::size_t page = 0; page < MOST_PAGES; ++page) {
        platform::clear_paper(paper);
        const platform::PageRun run = platform::print_page(stream, start, &paper);
        if (run.end_offset > size || run.end_offset < start.offset)
            std::abort();
        if (!run.next_page) {
            if (page + 1 != index.starts.size())
                std::abort();
            break;
        }
        if (page + 1 >= index.starts.size() || !(index.starts[page + 1] == *run.next_page))
            std::abort();
        start = *run.next_page;
    }
    return 0;
}
