// Finds and shows the first difference between two byte strings.
#include "same_bytes.h"

testing::AssertionResult same_bytes(const char *actual_expression, const char *expected_expression,
                                    const std::string &actual, const std::string &expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    std::size_t at = 0;
    // Where one string is the start of the other, this stops at the shorter length: "abc" and
    // "abcd" differ from byte 3 on.
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    // at is never beyond the end of either string, so substr cannot throw; a string that ends
    // there shows as empty. At most 16 bytes are shown.
    auto around = [at](const std::string &bytes) {
        return testing::PrintToString(bytes.substr(at, 16));
    };
    return testing::AssertionFailure()
           << actual_expression << " (" << actual.size() << " bytes) and " << expected_expression
           << " (" << expected.size() << " bytes) differ from byte " << at
           << " on: " << around(actual) << " against " << around(expected);
}
