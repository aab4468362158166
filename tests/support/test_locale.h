// Tests that run in a German UTF-8 locale, built for the tests.
#pragma once

#include <gtest/gtest.h>

// A fixture whose tests run with the whole process in the locale
// de_DE.UTF-8, which the test set-up builds into the directory named by
// QUARVEL_TEST_LOCALES; where it is missing the tests are skipped. The
// process is back in the "C" locale after each test. A fixture that
// derives from it and has a SetUp or TearDown of its own calls these first.
class in_german_locale : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
