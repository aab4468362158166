/*
 * Provides scratch directories on disk, a process-wide locale switch and compiled message
 * catalogues. A scratch_dir creates its directory when constructed and removes it when destroyed,
 * so paths taken from it are good only during its lifetime. A translated test needs both other
 * parts: the locale selects the language, and the catalogue must lie below the directory where its
 * domain is looked up. Both report failure as false instead of throwing when the locale or msgfmt
 * is missing.
 */
#include "test_support.h"

#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

scratch_dir::scratch_dir()
{
    char name[] = "/tmp/tool-menu-test-XXXXXX";
    // mkdtemp writes the real name into the array. On failure path_ is empty, and the destructor
    // then removes nothing.
    path_ = mkdtemp(name) ? name : "";
}

scratch_dir::~scratch_dir()
{
    std::error_code ignored;
    if (!path_.empty())
        fs::remove_all(path_, ignored);
}

std::string scratch_dir::write(const std::string &name, const std::string &content) const
{
    std::string file = *this / name;
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

std::string scratch_dir::write_program(const std::string &name) const
{
    std::string file = write(name, "#!/bin/sh\nexit 0\n");
    chmod(file.c_str(), 0755);
    return file;
}

bool use_test_locale(const char *name)
{
    const char *locales = std::getenv("QUARVEL_TEST_LOCALES");
    if (locales == nullptr)
        return false;
    // glibc looks for locales in LOCPATH, so it must be set before setlocale. LANGUAGE would take
    // precedence over the locale when gettext chooses a translation, so it is removed.
    setenv("LOCPATH", locales, 1);
    unsetenv("LANGUAGE");
    return std::setlocale(LC_ALL, name) != nullptr;
}

bool build_message_catalogue(const std::string &fixture, const std::string &dir,
                             const std::string &language, const std::string &domain)
{
    std::string messages = dir + "/" + language + "/LC_MESSAGES";
    fs::create_directories(messages);
    // The single quotes keep paths with blanks together in the shell.
    std::string command =
        "msgfmt -o '" + messages + "/" + domain + ".mo' '" + QUARVEL_FIXTURES "/" + fixture + "'";
    // NOLINTNEXTLINE(cert-env33-c): msgfmt runs through the shell
    return std::system(command.c_str()) == 0;
}
