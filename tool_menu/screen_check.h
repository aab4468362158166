// What setup can learn about its terminal before it takes it over.
#pragma once

// True when standard input and output are terminals of a type the screen
// library can drive.
bool terminal_can_show_screen();

// The number of rows the screen library will find on the terminal.
int terminal_rows();

// The number of columns it will find.
int terminal_columns();
