// Feeds arbitrary bytes to the element file loader as "tarv.dat" and propagates every set it
// loads, with either orbit model: nothing may read or write outside its buffers, hang or end the
// program.

#include "in_temp_directory.h"
#include "state/current_satellite.h"
#include "state/element_loading.h"
#include "state/shared_state.h"
#include "state/time_base.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// A damaged set is reported on standard error, at every input; libFuzzer is told to close the
// target's output (its own output and the sanitizers' reports still reach standard error).
char QUIET_TARGET_FLAG[] = "-close_fd_mask=2";
std::vector<char*> arguments;

// 1970, the last second of 2017, a day after the sample's epochs, 2100.
constexpr std::int64_t INSTANTS_S[] = { 0, 1514764799, 1516492800, 4102444800 };

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    arguments.assign(*argv, *argv + *argc);
    arguments.push_back(QUIET_TARGET_FLAG);
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
    InTempDirectory::create("/tmp/tarvik-element-fuzz-XXXXXX");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const InTempDirectory directory("tarv.dat", data, size);
    load_element_file();
    SatelliteTable& table = state().satellites;
    // Both orbit models: SGP4 reads B* and every other field the default model leaves alone.
    for (const OrbitModel model : { OrbitModel::KEPLER, OrbitModel::SGP4 }) {
        state().orbit_model = model;
        for (const std::int64_t instant : INSTANTS_S) {
            set_clock(instant);
            for (int n = 1; n <= table.count; ++n) {
                table.current = static_cast<std::int16_t>(n);
                table.selected = static_cast<std::int16_t>(n);
                load_current_elements(n);
                propagate_current();
            }
        }
    }
    state().orbit_model = OrbitModel::KEPLER;
    return 0;
}
