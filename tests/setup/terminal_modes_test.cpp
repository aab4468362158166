// The text that gives the screen back after a signal: what newtFinished
// writes, from the terminal description, here checked against the
// description as ncurses reads it.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "terminal.h"
#include "terminal_modes.h"

namespace {

// What tput writes for the same capabilities: the cursor shown, moved to
// the start of the last line, attributes and colours reset, the line
// cleared, the alternate screen left. A capability the type lacks gives
// nothing.
std::string tput_reset(const std::string &type, int rows)
{
    std::string command = "TERM=" + type + " sh -c 'tput cnorm; tput cup " +
                          std::to_string(rows - 1) +
                          " 0; tput sgr0; tput op; tput el; tput rmcup' 2>/dev/null";
    // NOLINTNEXTLINE(cert-env33-c): tput is the program to compare with
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "";
    std::string text;
    char piece[256];
    std::size_t length = 0;
    while ((length = std::fread(piece, 1, sizeof piece, pipe)) > 0)
        text.append(piece, length);
    pclose(pipe);
    return text;
}

TEST(ScreenResetText, IsWhatTputWritesForTheSameCapabilities)
{
    const struct {
        const char *type;
        int rows;
    } cases[] = {
        {"xterm", 24}, {"xterm", 60}, {"tmux-256color", 24},
        {"vt100", 24}, {"linux", 25}, {"screen", 100},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(load_terminal_type(c.type), 0) << c.type;
        std::string expected = tput_reset(c.type, c.rows);
        EXPECT_FALSE(expected.empty()) << c.type;
        EXPECT_EQ(screen_reset_text(c.rows), expected) << c.type << " with " << c.rows << " rows";
    }
}

}  // namespace
