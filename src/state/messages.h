#pragma once
// How the program reports: a message written to standard output (over the graphics screen while
// graphics is on), usually followed by a wait for one key.

#include <string>
#include <string_view>

// Writes a message where the program's messages go: standard output and the screen, or only
// standard error while messages are redirected (the command-line table mode); either stream gets
// it as platform::terminal_text makes it.
void write_message(std::string_view text);

// write_message, then waits for one key byte (not in redirected mode, where there is no keyboard).
void show_message_and_wait(std::string_view text);

// Sends later messages to standard error only.
void redirect_messages_to_stderr(bool redirect);
bool messages_redirected();

// Sends the messages to standard error for its lifetime, then back where they went before.
class MessagesToStandardError {
public:
    MessagesToStandardError()
        : previous_(messages_redirected())
    {
        redirect_messages_to_stderr(true);
    }
    ~MessagesToStandardError() { redirect_messages_to_stderr(previous_); }
    MessagesToStandardError(const MessagesToStandardError&) = delete;
    MessagesToStandardError& operator=(const MessagesToStandardError&) = delete;

private:
    bool previous_;
};
