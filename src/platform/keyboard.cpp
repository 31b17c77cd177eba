/*
 * Passes the console-style key and delay calls on to the platform's key feed; getche adds the echo
 * by writing the byte itself.
 */
#include "platform/keyboard.h"

#include "platform/console.h"
#include "platform/key_feed.h"

#include <string>

int kbhit()
{
    return platform::key_waiting() ? 1 : 0;
}

int getch()
{
    return platform::next_key_byte();
}

int getche()
{
    const int byte = getch();
    platform::console_write(std::string(1, static_cast<char>(byte)));
    return byte;
}

void delay(unsigned milliseconds)
{
    platform::wait_ms(milliseconds);
}
