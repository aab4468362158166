/* The bytes of logo.png, built into the program, and their number. */
#include <stddef.h>

extern unsigned char logo[];
extern const size_t logo_size;
