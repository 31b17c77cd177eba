#pragma once
// The 80x25 text screen as snap:NAME.txt saves it, for comparing with what a dialogue must show.

#include <string>
#include <vector>

inline constexpr int TEXT_SCREEN_ROWS = 25;

// The screen holding the rows from the top and blank below them: 25 lines, each ending in "\n"
// without its trailing blanks.
inline std::string text_screen_of(const std::vector<std::string>& rows)
{
    std::string screen;
    for (int row = 0; row < TEXT_SCREEN_ROWS; ++row) {
        std::string line = static_cast<std::size_t>(row) < rows.size()
            ? rows[static_cast<std::size_t>(row)]
            : std::string();
        line.erase(line.find_last_not_of(' ') + 1);
        screen += line + "\n";
    }
    return screen;
}
