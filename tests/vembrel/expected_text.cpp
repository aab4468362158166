// Writes out vembrel's texts the plainest way, for the tests to compare with.
#include "expected_text.h"

#include <cstdio>

// The bug report address is a macro joined to the neighbouring literals at compile time, so it
// must itself be a string literal.
std::string usage_text(const std::string &name)
{
    return "Usage: " + name +
           " [OPTIONS] SYMBOL-NAME\n"
           "\n"
           "Convert a binary file to a C header.\n"
           "\n"
           "  -h, --help                display this message and exit\n"
           "  -V, --version             print version information and exit\n"
           "\n"
           "Report bugs to <" VEMBREL_BUG_REPORT_ADDRESS ">.\n";
}

std::string usage_hint(const std::string &name)
{
    return "Try ``" + name + " --help'' for more information.\n";
}

std::string version_line(const std::string &name)
{
    return name + " (ZUNTAR) " VEMBREL_VERSION "\n";
}

std::string array_text(const std::string &symbol, const std::string &bytes)
{
    // Empty input gives no text at all, not even an empty array.
    if (bytes.empty())
        return "";
    std::string text = "/* THIS CHUNK OF BYTES IS AUTOMATICALLY GENERATED */\n"
                       "unsigned char " +
                       symbol + "[] =\n{\n";
    // Separators go before each value but the first, so none trails: with 17 values, the last one
    // follows a comma and a newline.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 != 0)
            text += ", ";
        else if (i != 0)
            text += ",\n";
        char value[5];
        // Without the cast, a negative char such as 0x80 would print as 0xffffff80 and be cut to
        // 0xff by the five-byte buffer.
        std::snprintf(value, sizeof value, "0x%02x", static_cast<unsigned char>(bytes[i]));
        text += value;
    }
    return text + "\n};\n";
}
