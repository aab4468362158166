// Switches the tests to the locale that the test set-up built, and back.
#include "test_locale.h"

#include <clocale>
#include <cstdlib>

namespace {

constexpr char test_locale[] = "de_DE.UTF-8";

// Switches the whole process to the test locale; false if it is missing.
bool use_test_locale()
{
    const char *locales = std::getenv("QUARVEL_TEST_LOCALES");
    if (locales == nullptr)
        return false;
    setenv("LOCPATH", locales, 1);
    unsetenv("LANGUAGE");
    return std::setlocale(LC_ALL, test_locale) != nullptr;
}

}  // namespace

void in_german_locale::SetUp()
{
    if (!use_test_locale())
        GTEST_SKIP() << "the test locale " << test_locale << " is not available";
}

void in_german_locale::TearDown()
{
    std::setlocale(LC_ALL, "C");
}
