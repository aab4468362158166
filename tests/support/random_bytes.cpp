// Pseudo-random bytes from a seeded Mersenne Twister.
#include "random_bytes.h"

#include <random>

std::string random_bytes(std::size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(count, '\0');
    for (char &c : bytes)
        c = static_cast<char>(byte(generator));
    return bytes;
}
