// Builds message catalogues from the .po fixtures with msgfmt, and reads
// description files as gathering does.
#include "test_support.h"

#include <cstdlib>
#include <filesystem>

#include "description_file.h"

bool build_message_catalogue(const std::string &fixture, const std::string &dir,
                             const std::string &language, const std::string &domain)
{
    std::string messages = dir + "/" + language + "/LC_MESSAGES";
    std::filesystem::create_directories(messages);
    std::string command =
        "msgfmt -o '" + messages + "/" + domain + ".mo' '" + QUARVEL_FIXTURES "/" + fixture + "'";
    // NOLINTNEXTLINE(cert-env33-c): msgfmt runs through the shell
    return std::system(command.c_str()) == 0;
}

void read_description_file(FILE *file, const std::string &file_name, tool_catalogue &catalogue)
{
    read_description_lines(file, file_name, [&catalogue](const description_line &line) {
        if (line.verdict == line_verdict::accepted)
            catalogue.push_back(line.entry);
    });
}
