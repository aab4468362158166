// Pseudo-random bytes for test inputs, the same on every run.
#pragma once

#include <cstddef>
#include <string>

// count pseudo-random bytes, the same for the same seed.
std::string random_bytes(std::size_t count, unsigned seed);
