// The catalogue files that gettext would read for a domain.
#include "message_catalogue.h"

#include <libintl.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <clocale>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

// language[_territory][.codeset][@modifier]
struct locale_name_parts {
    std::string language, territory, codeset, modifier;
};

locale_name_parts split_locale_name(const std::string &name)
{
    locale_name_parts parts;
    std::size_t at = name.find('@');
    if (at != std::string::npos)
        parts.modifier = name.substr(at + 1);
    std::string rest = name.substr(0, at);
    std::size_t dot = rest.find('.');
    if (dot != std::string::npos) {
        parts.codeset = rest.substr(dot + 1);
        rest.resize(dot);
    }
    std::size_t underscore = rest.find('_');
    if (underscore != std::string::npos)
        parts.territory = rest.substr(underscore + 1);
    parts.language = rest.substr(0, underscore);
    return parts;
}

// The codeset as gettext normalises it: letters and digits only, in lower
// case, with "iso" in front of one made of digits alone.
std::string normalised_codeset(const std::string &codeset)
{
    std::string normalised;
    bool only_digits = true;
    for (char c : codeset) {
        auto byte = static_cast<unsigned char>(c);
        if (std::isalpha(byte) != 0) {
            normalised += static_cast<char>(std::tolower(byte));
            only_digits = false;
        } else if (std::isdigit(byte) != 0) {
            normalised += c;
        }
    }
    return only_digits ? "iso" + normalised : normalised;
}

std::string messages_locale_name()
{
    const char *name = std::setlocale(LC_MESSAGES, nullptr);
    return name != nullptr ? name : "C";
}

// The languages that messages are looked up in: those listed in LANGUAGE,
// which counts only outside the C locale, or else the locale of messages.
std::vector<std::string> message_languages()
{
    const char *list = std::getenv("LANGUAGE");
    if (list == nullptr || *list == '\0')
        return {messages_locale_name()};
    std::vector<std::string> languages;
    std::string rest = list;
    while (!rest.empty()) {
        std::size_t colon = rest.find(':');
        if (colon != 0)
            languages.push_back(rest.substr(0, colon));
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    if (languages.empty())
        languages.push_back(messages_locale_name());
    return languages;
}

bool is_regular_file(const std::string &path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string catalogue_path(const std::string &dir, const std::string &name,
                           const std::string &domain)
{
    return dir + "/" + name + "/LC_MESSAGES/" + domain + ".mo";
}

}  // namespace

std::vector<std::string> locale_name_fallbacks(const std::string &locale_name)
{
    locale_name_parts parts = split_locale_name(locale_name);
    std::string normalised = normalised_codeset(parts.codeset);
    bool has_normalised = !parts.codeset.empty() && normalised != parts.codeset;

    // gettext counts down a mask of the parts present: modifier, territory,
    // codeset, normalised codeset (never both codesets at once).
    enum { with_normalised = 1, with_codeset = 2, with_territory = 4, with_modifier = 8 };
    std::vector<std::string> names;
    for (int mask = 15; mask >= 0; --mask) {
        if (((mask & with_modifier) != 0 && parts.modifier.empty()) ||
            ((mask & with_territory) != 0 && parts.territory.empty()) ||
            ((mask & with_codeset) != 0 && parts.codeset.empty()) ||
            ((mask & with_normalised) != 0 && !has_normalised) ||
            ((mask & with_codeset) != 0 && (mask & with_normalised) != 0))
            continue;
        std::string name = parts.language;
        if ((mask & with_territory) != 0)
            name += "_" + parts.territory;
        if ((mask & with_codeset) != 0)
            name += "." + parts.codeset;
        if ((mask & with_normalised) != 0)
            name += "." + normalised;
        if ((mask & with_modifier) != 0)
            name += "@" + parts.modifier;
        names.push_back(name);
    }
    return names;
}

bool messages_are_translated()
{
    std::string language = split_locale_name(messages_locale_name()).language;
    return language != "C" && language != "POSIX";
}

bool catalogues_may_be_read()
{
    std::string name = messages_locale_name();
    return name != "C" && name != "POSIX";
}

std::string find_message_catalogue(const std::string &dir, const std::string &domain)
{
    for (const std::string &language : message_languages())
        for (const std::string &name : locale_name_fallbacks(language))
            if (std::string path = catalogue_path(dir, name, domain); is_regular_file(path))
                return path;
    return {};
}

std::string language_catalogue_path(const std::string &dir, const std::string &domain)
{
    return catalogue_path(dir, split_locale_name(message_languages().front()).language, domain);
}

namespace {

// What the system's alias file (the one gettext reads) makes of a locale
// name, such as "bokmal" for "nb_NO.ISO-8859-1"; empty when nothing.
std::string locale_alias(const std::string &name)
{
    std::unique_ptr<FILE, int (*)(FILE *)> aliases(
        std::fopen("/usr/share/locale/locale.alias", "re"), std::fclose);
    if (!aliases)
        return {};
    char line[1024];
    while (std::fgets(line, sizeof line, aliases.get()) != nullptr) {
        char alias[512];
        char value[512];
        if (line[0] != '#' && std::sscanf(line, "%511s %511s", alias, value) == 2 &&
            strcasecmp(alias, name.c_str()) == 0)
            return value;
    }
    return {};
}

}  // namespace

// gettext reads the catalogue of an alias's value in place of the name's;
// both are judged.
std::vector<std::string> message_catalogue_candidates(const std::string &dir,
                                                      const std::string &domain)
{
    std::vector<std::string> paths;
    for (const std::string &language : message_languages()) {
        std::vector<std::string> names = locale_name_fallbacks(language);
        if (std::string alias = locale_alias(language); !alias.empty())
            for (const std::string &name : locale_name_fallbacks(alias))
                names.push_back(name);
        for (const std::string &name : names)
            paths.push_back(catalogue_path(dir, name, domain));
    }
    return paths;
}

namespace {

// A candidate that is not there at all: missing, or below something that
// is no directory, in directories that root trusts.
bool is_absent(const file_judgement &judgement)
{
    return judgement.verdict == file_verdict::cannot_open &&
           (judgement.error == ENOENT || judgement.error == ENOTDIR);
}

}  // namespace

catalogue_judgement judge_message_catalogues(const std::string &dir, const std::string &domain)
{
    catalogue_judgement judgement;
    if (!catalogues_may_be_read())
        return judgement;
    for (const std::string &path : message_catalogue_candidates(dir, domain)) {
        open_file file;
        // A catalogue's size is judged by mo_file, which reads it.
        file_judgement found = judge_description_file(path_resolver(trust_policy::root_only), path,
                                                      file, std::numeric_limits<long long>::max());
        if (is_absent(found))
            continue;
        judgement.verdict = found.verdict;
        judgement.directory = found.directory;
        judgement.status = found.status;
        if (found.verdict == file_verdict::readable) {
            mo_file catalogue;
            judgement.problem = catalogue.read(file.get());
            if (judgement.problem == mo_problem::none)
                continue;
        }
        judgement.path = path;
        return judgement;
    }
    return {};
}

bool bind_trusted_text_domain(const char *domain, const char *dir)
{
    bool usable = is_usable(judge_message_catalogues(dir, domain));
    // /dev/null is no directory: no catalogue can be found below it.
    bindtextdomain(domain, usable ? dir : "/dev/null");
    return usable;
}
