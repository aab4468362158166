// Files for the tests: a temporary directory to write them in, and reading one back.
#pragma once

#include <string>

// A fresh directory, removed with everything in it at the end: under the
// trusted scratch when there is one, else under the system's temporary
// directory. Failures to make or write anything throw.
class temporary_directory {
public:
    temporary_directory();
    ~temporary_directory();
    temporary_directory(const temporary_directory &) = delete;
    temporary_directory &operator=(const temporary_directory &) = delete;

    const std::string &path() const { return path_; }
    // The path of a name inside the directory.
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }
    // Writes a file, and the directories above it; returns its path.
    std::string write_file(const std::string &name, const std::string &content) const;
    // Writes an executable shell script that runs body; returns its path.
    std::string write_script(const std::string &name, const std::string &body = "exit 0\n") const;

private:
    std::string path_;
};

// The whole content of a file.
std::string read_file(const std::string &path);
