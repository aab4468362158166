// What setup learns of its terminal before it takes it over.
#pragma once

// True when standard input and output are terminals of a type the screen
// library can drive.
bool terminal_can_show_screen();

struct screen_size {
    int rows;
    int columns;
};

// The size the screen library will find on the terminal.
screen_size terminal_size();
