// Feeds arbitrary bytes to the reader of orbit mean-element messages: the first byte chooses the
// form (even: CSV, odd: JSON) and how many bytes each read gives (1 to 128), the rest is the
// text. Every record is converted and, where it can be, made into element lines, which must be
// whole: 69 characters ending in their checksum. Nothing may read or write outside its buffers,
// hang, or keep a field longer than the record limit.

#include "orbit/omm_record.h"
#include "orbit/two_line_lines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr std::size_t LARGEST_PIECE_BYTES = 128;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const ElementTextFormat format
        = data[0] % 2 == 0 ? ElementTextFormat::OMM_CSV : ElementTextFormat::OMM_JSON;
    const std::size_t piece_bytes = 1 + data[0] / 2 % LARGEST_PIECE_BYTES;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const ReadBytes in_pieces = [&](char* buffer, std::size_t room) {
        const std::size_t given = rest.copy(buffer, std::min(room, piece_bytes));
        rest.remove_prefix(given);
        return given;
    };
    std::size_t seen = 0;
    const OmmScan scan = read_omm(format, in_pieces, [&](const OmmText& record) {
        ++seen;
        for (const auto& field : record.fields)
            require(!field || field->size() <= OMM_RECORD_LIMIT_BYTES);
        const OmmConversion conversion = omm_elements(record);
        require(conversion.elements.has_value() == (conversion.problem == OmmProblem::NONE));
        if (!conversion.elements)
            return true;
        const TwoLineBuild built = two_line_lines(*conversion.elements);
        require(built.lines.has_value() == (built.problem == TwoLineProblem::NONE));
        if (built.lines)
            for (const std::string_view line : { built.lines->line_1, built.lines->line_2 }) {
                require(line.size() == TWO_LINE_CHARS);
                require(line.back() - '0' == two_line_checksum(line));
            }
        return true;
    });
    require(scan.records == seen);
    return 0;
}
