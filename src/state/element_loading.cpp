#include "state/element_loading.h"

#include "orbit/element_file.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "state/current_satellite.h"
#include "state/messages.h"
#include "state/shared_state.h"

#include <vector>

void load_element_file()
{
    const auto bytes = platform::read_whole_file(ELEMENT_FILE_NAME);
    if (!bytes) {
        show_message_and_wait(ELEMENT_FILE_MISSING_MESSAGE);
        platform::end_program(EXIT_STATUS_NO_ELEMENT_FILE);
    }
    const std::vector<ElementSet> sets = parse_element_file(*bytes);
    SatelliteTable& table = state().satellites;
    for (std::size_t i = 0; i < sets.size(); ++i)
        table.elements[i + 1] = sets[i];
    table.count = static_cast<std::int16_t>(sets.size());
    forget_propagation_reports();
}
