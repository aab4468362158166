// Temporary directories for the tests, and the files written into them.
#include "temporary_directory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "trusted_scratch.h"

namespace fs = std::filesystem;

temporary_directory::temporary_directory()
{
    // Where root runs the tests, the directories above the fixtures must be
    // as setup trusts them.
    const std::string &trusted = trusted_scratch();
    fs::path base = trusted.empty() ? fs::temp_directory_path() : fs::path(trusted);
    // mkdtemp replaces the six X in place, so pattern holds the real name after the call. The
    // directory is created with mode 0700.
    std::string pattern = (base / "quarvel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
}

temporary_directory::~temporary_directory()
{
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string temporary_directory::write_file(const std::string &name,
                                            const std::string &content) const
{
    std::string file = *this / name;
    // A name such as "bin/tool" needs its directory first; one that exists already is no error.
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream stream(file, std::ios::binary);
    stream << content;
    // The content may still be in the buffer of the stream, so it is flushed before the check; a
    // full disk then shows here and not unnoticed in the destructor.
    if (!stream.flush())
        throw std::runtime_error("cannot write " + file);
    return file;
}

std::string temporary_directory::write_script(const std::string &name,
                                              const std::string &body) const
{
    std::string file = write_file(name, "#!/bin/sh\n" + body);
    // chmod sets the exact mode whatever the umask is, and a script without the execute bits could
    // not be started by its path.
    if (chmod(file.c_str(), 0755) != 0)
        throw std::system_error(errno, std::generic_category(), "chmod " + file);
    return file;
}

std::string read_file(const std::string &path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    // For an empty file this sets the fail bit of content, because nothing was inserted; str()
    // still returns the empty string, so the state is not checked.
    content << stream.rdbuf();
    return content.str();
}
