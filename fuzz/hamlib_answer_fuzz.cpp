// Feeds arbitrary bytes to the readers of the hamlib daemons' answers: the rotator's travel of
// \dump_state, the "RPRT N" report and the test for a complete answer. A travel read must be
// in order and within reason; nothing may read outside its buffer or hang.

#include "fuzz_require.h"
#include "station/hamlib_protocol.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    if (const auto range = parse_dump_state(answer)) {
        require(std::isfinite(range->min_azimuth_deg) && std::isfinite(range->max_azimuth_deg));
        require(range->min_azimuth_deg < range->max_azimuth_deg);
        require(range->min_elevation_deg < range->max_elevation_deg);
        require(range->min_azimuth_deg >= -720.0 && range->max_azimuth_deg <= 720.0);
        require(range->min_elevation_deg >= -90.0 && range->max_elevation_deg <= 180.0);
    }
    if (const auto code = report_code(answer))
        require(*code > -1000 && *code < 1000);
    // A complete answer stays complete with more after it.
    if (answer_is_complete(answer))
        require(answer_is_complete(std::string(answer) + "x"));
    return 0;
}
