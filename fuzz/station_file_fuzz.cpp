// Feeds arbitrary bytes to both readers of the station file "nest.dat" and writes the station
// back, the dialogue's kept time-zone setting with it: nothing may read or write outside its
// buffers or end the program.

#include "in_temp_directory.h"
#include "setup/station_file.h"
#include "state/shared_state.h"
#include "state/station_loading.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InTempDirectory::create("/tmp/tarvik-station-fuzz-XXXXXX");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The bytes as a TZ value too: the check must stop at their end, whatever they hold.
    is_time_zone_value(std::string_view(reinterpret_cast<const char*>(data), size));
    const InTempDirectory directory("nest.dat", data, size);
    load_station_form();
    load_station();
    const GroundStation& station = state().station;
    const StationForm& form = state().station_form;
    constexpr int ELEVATION_M = 12;
    save_station(form.form_name, station.latitude, station.longitude, ELEVATION_M, form.form_hours);
    save_station(
        form.form_name, station.latitude, station.longitude, ELEVATION_M, form.form_tz_setting);
    return 0;
}
