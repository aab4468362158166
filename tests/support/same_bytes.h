// Comparing long byte strings in tests so that a failure shows where they differ.
#pragma once

#include <gtest/gtest.h>

#include <string>

// For EXPECT_PRED_FORMAT2: passes when the bytes are the same; otherwise
// tells both lengths and the first place where they differ, with the bytes
// there, instead of printing both strings whole.
testing::AssertionResult same_bytes(const char *actual_expression, const char *expected_expression,
                                    const std::string &actual, const std::string &expected);
