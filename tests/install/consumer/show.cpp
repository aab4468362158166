// Writes the size of the embedded bytes on a line, then the bytes: from C++.
#include <cstdio>

#include "blob.h"

int main()
{
    std::printf("%zu\n", blob_size);
    return std::fwrite(blob, 1, blob_size, stdout) == blob_size ? 0 : 1;
}
