/* Prints the size of the logo built into the program. */
#include <stdio.h>

#include "logo.h"

int main(void)
{
  printf("logo.png: %lu bytes\n", (unsigned long) logo_size);
  return 0;
}
