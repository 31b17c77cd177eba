// Feeds arbitrary bytes to tarvik --passes --elements's reader as the file of element sets: two-
// line sets with or without name lines, or orbit mean-element messages as CSV or JSON (the seeds
// hold all three). Every set it keeps must be one the search can take, and --satellite's choice
// must name sets of the file: nothing may read or write outside its buffers, hang, or break a
// limit.

#include "commands/element_sets_file.h"
#include "in_temp_directory.h"
#include "orbit/omm_record.h"
#include "orbit/two_line_lines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    InTempDirectory::create("/tmp/tarvik-element-sets-fuzz-XXXXXX");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const InTempDirectory here("sets.txt", data, size);
    const auto sets = read_element_sets_file("sets.txt");
    require(sets.has_value());
    for (const ElementSet& set : *sets)
        require(set.catalogue.size() <= CATALOGUE_NUMBER_CHARS
            && set.name.size() <= OMM_RECORD_LIMIT_BYTES);
    for (const char* text : { "1", "25544", "A0000", "ISS", " " })
        for (const std::size_t k : element_sets_named(*sets, text))
            require(k < sets->size());
    return 0;
}
