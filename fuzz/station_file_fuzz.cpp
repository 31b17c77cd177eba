// Feeds arbitrary bytes to both readers of the station file "nest.dat" and writes the station
// back: nothing may read or write outside its buffers or end the program.

#include "in_temp_directory.h"
#include "setup/station_file.h"
#include "state/shared_state.h"
#include "state/station_loading.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InTempDirectory::create("/tmp/tarvik-station-fuzz-XXXXXX");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const InTempDirectory directory("nest.dat", data, size);
    load_station_form();
    load_station();
    const GroundStation& station = state().station;
    const StationForm& form = state().station_form;
    constexpr int ELEVATION_M = 12;
    save_station(form.form_name, station.latitude, station.longitude, ELEVATION_M, form.form_hours);
    return 0;
}
