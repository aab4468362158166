/* The array that vembrel wrote into logo.inc, and its size. */
#include "logo.h"

#include "logo.inc"

const size_t logo_size = sizeof logo;
