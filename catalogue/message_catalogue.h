// Where gettext looks for the catalogue of a message domain, so that
// quarvel-check can name the file that a translation would come from.
#pragma once

#include <string>
#include <vector>

#include "drop_in_file.h"
#include "mo_file.h"
#include "path_resolver.h"

// The names that gettext tries for one locale name, in its order:
// ll_CC.codeset@modifier first, down to ll_CC and ll. A codeset is also
// tried in its normalised form ("UTF-8" as "utf8").
std::vector<std::string> locale_name_fallbacks(const std::string &locale_name);

// True unless the locale of messages is C or POSIX (C.UTF-8 among them),
// whose names quarvel-check expects no translation of.
bool messages_are_translated();

// True unless the locale of messages is exactly C or POSIX: gettext reads
// catalogues in every other, C.UTF-8 included, for it and for LANGUAGE.
bool catalogues_may_be_read();

// The first catalogue DIR/NAME/LC_MESSAGES/DOMAIN.mo that exists, NAME
// taken from the languages that messages are looked up in (LANGUAGE, else
// the locale of messages) with their fallbacks; empty when there is none.
std::string find_message_catalogue(const std::string &dir, const std::string &domain);

// DIR/LL/LC_MESSAGES/DOMAIN.mo for the language LL of the locale of
// messages: where a catalogue for it is usually installed.
std::string language_catalogue_path(const std::string &dir, const std::string &domain);

// Every catalogue DIR/NAME/LC_MESSAGES/DOMAIN.mo that gettext may read for
// the languages that messages are looked up in, in its order, whether it
// exists or not; for a language that the system's locale.alias names, the
// names of its value too.
std::vector<std::string> message_catalogue_candidates(const std::string &dir,
                                                      const std::string &domain);

// Whether the catalogues of a domain may be read, and if not, which one
// fails and why.
struct catalogue_judgement {
    std::string path;  // the catalogue that fails
    // How its file was judged: untrusted_directory with the directory in
    // directory; readable when the file itself passes but not its content.
    file_verdict verdict = file_verdict::readable;
    directory_judgement directory;
    struct stat status {};  // of the file, once looked at
    mo_problem problem = mo_problem::none;
};

// True when no catalogue failed.
inline bool is_usable(const catalogue_judgement &judgement)
{
    return judgement.path.empty();
}

// Judges every catalogue that gettext may read for domain from dir (none
// in the locales C and POSIX). Each one that exists must be a
// regular file on a real file system that root owns, that neither group
// nor others may write, with a single name, reached through directories
// that setup's own trust policy (root_only) trusts, and whose content
// mo_file passes.
// A candidate missing below a trusted directory is no fault.
catalogue_judgement judge_message_catalogues(const std::string &dir, const std::string &domain);

// Binds domain to dir when its catalogues are usable there; otherwise to
// a directory that holds no catalogue, so that nothing of it is read.
// True when bound to dir.
bool bind_trusted_text_domain(const char *domain, const char *dir);
