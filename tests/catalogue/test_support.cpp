// Builds message catalogues from the .po fixtures with msgfmt.
#include "test_support.h"

#include <cstdlib>
#include <filesystem>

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
