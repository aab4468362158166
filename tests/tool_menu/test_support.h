// Scratch directories, locales and message catalogues for the tool menu
// tests.
#pragma once

#include <string>

// A fresh directory under /tmp, removed with everything in it at the end.
class scratch_dir {
public:
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir &) = delete;
    scratch_dir &operator=(const scratch_dir &) = delete;

    const std::string &path() const { return path_; }
    // The path of a name inside the directory.
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }
    // Writes a file (and the directories above it); gives its path.
    std::string write(const std::string &name, const std::string &content) const;
    // Writes an executable shell script; gives its path.
    std::string write_program(const std::string &name) const;

private:
    std::string path_;
};

// Switches the whole process to a UTF-8 locale that the test set-up built
// into the directory named by QUARVEL_TEST_LOCALES; false if it is missing.
bool use_test_locale(const char *name);

// Builds a message catalogue DIR/LANGUAGE/LC_MESSAGES/DOMAIN.mo from a .po
// fixture with msgfmt; false if that fails.
bool build_message_catalogue(const std::string &fixture, const std::string &dir,
                             const std::string &language, const std::string &domain);
