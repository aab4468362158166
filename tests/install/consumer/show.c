/* Writes the size of the embedded bytes on a line, then the bytes: from C,
   ISO C89 as well. */
#include <stdio.h>

#include "blob.h"

int main(void)
{
  printf("%lu\n", (unsigned long) blob_size);
  return fwrite(blob, 1, blob_size, stdout) == blob_size ? 0 : 1;
}
