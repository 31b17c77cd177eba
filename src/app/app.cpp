/*
 * Runs the program from its command line to its exit status. Parsing comes first, then the choice
 * of working folder, which may already end the run with a status, then at most one screenless
 * command, whose result becomes the status. Without such a command the machine is started, then
 * the station devices, then the tracker and its main loop.
 */
#include "app/app.h"

#include "app/command_line.h"
#include "app/working_folder.h"
#include "commands/element_update_command.h"
#include "commands/pass_table.h"
#include "commands/positions_table.h"
#include "commands/render_print_command.h"
#include "platform/files/files.h"
#include "platform/machine/machine.h"
#include "state/messages.h"
#include "state/shared_state.h"
#include "station/station_control.h"
#include "tracker/main_loop.h"

#include <cstdio>
#include <iostream>
#include <new>

namespace {

constexpr int EXIT_STATUS_OUT_OF_MEMORY = 1;
constexpr const char* OUT_OF_MEMORY_MESSAGE
    = "tarvik: out of memory: the input is too big for this computer\n";

// Everything the program does, from its command line on.
int run_command_line(int argc, char** argv)
{
    platform::prepare_file_writing();
    const CommandLine command_line = parse_command_line(argc, argv);
    state().first_argument = command_line.program.first_argument;
    if (const auto status = settle_working_folder(command_line.program, std::cout, std::cerr))
        return *status;
    state().orbit_model = command_line.program.model;
    if (command_line.program.render_print_stream)
        return run_render_print_command(
            *command_line.program.render_print_stream, command_line.program.render_print_folder);
    if (command_line.program.update_elements)
        return run_element_update_command(std::cout, std::cerr);
    if (command_line.program.positions) {
        // Standard output is left to the table, so messages are sent to standard error before the
        // command starts.
        redirect_messages_to_stderr(true);
        return run_positions_table(command_line);
    }
    if (command_line.program.pass_table.passes) {
        redirect_messages_to_stderr(true);
        return run_pass_table(command_line);
    }
    platform::start_machine(command_line.machine);
    platform::set_quit_handler([] { shut_down(); });
    start_station_control(command_line.program.station);
    start_up();
    run_main_loop();
    shut_down();
}

} // namespace

int run_tarvik(int argc, char** argv)
{
    try {
        return run_command_line(argc, argv);
    } catch (const std::bad_alloc&) {
        // The text is a ready-made constant, so reporting the shortage does not build a string
        // when memory has just run out.
        std::fputs(OUT_OF_MEMORY_MESSAGE, stderr);
        platform::end_program(EXIT_STATUS_OUT_OF_MEMORY);
    }
}
