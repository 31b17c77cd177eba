/*
 * Sends each message to the console or, while one shared flag is set, to standard error, and skips
 * the key wait in that case.
 */
#include "state/messages.h"

#include "platform/base/terminal_text.h"
#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"

#include <cstdio>
#include <string>

namespace {
bool redirected = false;
}

void write_message(std::string_view text)
{
    if (redirected) {
        const std::string for_terminal = platform::terminal_text(text);
        std::fwrite(for_terminal.data(), 1, for_terminal.size(), stderr);
        // Flushed at once so that the message keeps its place among other output.
        std::fflush(stderr);
        return;
    }
    platform::console_write(text);
}

void show_message_and_wait(std::string_view text)
{
    write_message(text);
    if (!redirected)
        getch();
}

void redirect_messages_to_stderr(bool redirect)
{
    redirected = redirect;
}

bool messages_redirected()
{
    return redirected;
}
