/*
 * Runs the program either as a positions table, which returns its own exit code without starting
 * the machine, or as the interactive main loop between start-up and shut-down.
 */
#include "core/app.h"

#include "core/main_loop.h"
#include "core/messages.h"
#include "core/shared_state.h"
#include "orbit/positions_table.h"
#include "platform/machine.h"

int run_tarvik(int argc, char** argv)
{
    const platform::ParsedCommandLine command_line = platform::parse_command_line(argc, argv);
    if (!command_line.program_args.empty())
        state().first_argument = command_line.program_args.front();
    if (command_line.options.positions) {
        redirect_messages_to_stderr(true);
        return run_positions_table(command_line.options);
    }
    platform::start_machine(command_line.options);
    // Set before start_up, so the handler is already in place during start-up.
    platform::set_quit_handler([] { shut_down(); });
    start_up();
    run_main_loop();
    shut_down();
}
