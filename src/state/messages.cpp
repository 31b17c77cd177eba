#include "state/messages.h"

#include "platform/console.h"
#include "platform/keyboard.h"

#include <cstdio>

namespace {
bool redirected = false;
}

void write_message(std::string_view text)
{
    if (redirected) {
        std::fwrite(text.data(), 1, text.size(), stderr);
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

std::string printable(std::string_view text)
{
    constexpr char FIRST_PRINTABLE = 32;
    constexpr char DELETE = 127;
    std::string out(text);
    for (char& c : out)
        if ((c >= 0 && c < FIRST_PRINTABLE) || c == DELETE)
            c = '?';
    return out;
}
