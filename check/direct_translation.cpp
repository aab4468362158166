// Looks names up in the .mo files a domain's directory holds, language by
// language, under a staged tree first.
#include "direct_translation.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>

#include "check_paths.h"
#include "drop_in_file.h"

namespace {

// Finds the catalogue for a directory, domain and language, and takes single translations from it.
// find answers from a cache and calls look_up on a miss, which tries candidate paths until
// read_catalogue meets a file that is not simply absent. That file's judgement is kept with it,
// and translate gives nothing for a catalogue judged unusable. add_languages_of works apart from
// the cache, listing languages by the files present.
std::string catalogue_path(const std::string &dir, const std::string &name,
                           const std::string &domain)
{
    return dir + "/" + name + "/LC_MESSAGES/" + domain + ".mo";
}

// Other errors, such as a refused permission, mean something is there, so the search stops and the
// error is kept in the judgement.
bool is_absent(const file_judgement &judgement)
{
    return judgement.verdict == file_verdict::cannot_open &&
           (judgement.error == ENOENT || judgement.error == ENOTDIR);
}

// Whether every user may read the file at path: others may read it and
// search every directory of its real path. It passed root's trust on the
// way, so that no other user can change those directories meanwhile.
bool others_may_read(const std::string &path)
{
    std::string resolved = real_path(path);
    if (resolved.empty())
        return false;
    struct stat status;
    if (stat(resolved.c_str(), &status) != 0 || (status.st_mode & S_IROTH) == 0)
        return false;
    for (std::size_t slash = resolved.rfind('/'); slash != std::string::npos;
         slash = slash == 0 ? std::string::npos : resolved.rfind('/', slash - 1)) {
        std::string directory = slash == 0 ? "/" : resolved.substr(0, slash);
        if (stat(directory.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0)
            return false;
    }
    return true;
}

// Judges and reads the catalogue at path, as resolver reaches it, into
// found; false when there is none there. A catalogue's size is judged by
// mo_file, which reads it.
bool read_catalogue(const path_resolver &resolver, const std::string &path, bool staged,
                    found_catalogue &found)
{
    open_file file;
    file_judgement judged =
        judge_description_file(resolver, path, file, std::numeric_limits<long long>::max());
    if (is_absent(judged))
        return false;
    found.path = resolver.shown(path);
    found.in_staged_tree = staged;
    catalogue_judgement &judgement = found.judgement;
    judgement.verdict = judged.verdict;
    judgement.directory = judged.directory;
    judgement.status = judged.status;
    if (judgement.verdict == file_verdict::readable)
        judgement.problem = found.file.read(file.get());
    if (judgement.verdict != file_verdict::readable || judgement.problem != mo_problem::none)
        judgement.path = found.path;
    return true;
}

// Root checking a staged tree, which another user may have made, for the
// catalogues its lines name on the system: none that only root may read
// is quoted.
void keep_to_what_others_may_read(const std::string &path, found_catalogue &found)
{
    if (geteuid() != 0 || !is_usable(found.judgement) || others_may_read(path))
        return;
    found.only_root_may_read = true;
    found.judgement.path = found.path;
}

struct directory_closer {
    void operator()(DIR *listing) const { closedir(listing); }
};

}  // namespace

// A staged tree's catalogues are judged by their mode, as they will be
// installed; the system's as root trusts them.
std::vector<std::pair<path_resolver, bool>> direct_translator::places(const std::string &dir) const
{
    std::vector<std::pair<path_resolver, bool>> found;
    if (tree_.in_tree() && !dir.empty() && dir.front() == '/')
        found.emplace_back(tree_.with_policy(trust_policy::staged), true);
    found.emplace_back(path_resolver(trust_policy::root_only), false);
    return found;
}

found_catalogue direct_translator::look_up(const std::string &dir, const std::string &domain,
                                           const std::string &language) const
{
    found_catalogue found;
    for (const auto &[resolver, staged] : places(dir))
        for (const std::string &name : locale_name_fallbacks(language)) {
            std::string path = catalogue_path(dir, name, domain);
            if (!read_catalogue(resolver, path, staged, found))
                continue;
            if (tree_.in_tree() && !staged)
                keep_to_what_others_may_read(path, found);
            return found;
        }
    return found;
}

const found_catalogue &direct_translator::find(const std::string &dir, const std::string &domain,
                                               const std::string &language)
{
    auto key = std::make_tuple(dir, domain, language);
    auto known = found_.find(key);
    // A search that found nothing is stored too, with an empty path, so the disk is not searched
    // again for the same three names.
    if (known == found_.end())
        known = found_.emplace(key, look_up(dir, domain, language)).first;
    return known->second;
}

std::optional<std::string> direct_translator::translate(const found_catalogue &catalogue,
                                                        const std::string &msgid)
{
    // The empty msgid is the catalogue's header, no translation.
    if (catalogue.path.empty() || !is_usable(catalogue.judgement) || msgid.empty())
        return std::nullopt;
    auto translation = catalogue.file.find(nullptr, msgid);
    if (!translation)
        return std::nullopt;
    // A plural entry answers a plain lookup with its first form.
    auto first = mo_file::plural_form(*translation, 0);
    // An empty form counts as untranslated.
    if (!first || first->empty())
        return std::nullopt;
    return std::string(*first);
}

void direct_translator::add_languages_of(const std::string &dir, const std::string &domain,
                                         std::vector<std::string> &languages) const
{
    for (const auto &[resolver, staged] : places(dir)) {
        // Only the catalogues' names are looked at, not what they hold.
        path_resolver looker = resolver.with_policy(trust_policy::none);
        opened_directory opened;
        if (!is_trusted(looker.open_directory(dir, opened)))
            continue;
        std::unique_ptr<DIR, directory_closer> listing(fdopendir(opened.listing.get()));
        if (!listing)
            continue;
        opened.listing.release();
        while (const dirent *entry = readdir(listing.get())) {
            std::string name = entry->d_name;
            struct stat status;
            if (name.front() == '.' ||
                !looker.status_of(opened.at, catalogue_path(".", name, domain), status) ||
                !S_ISREG(status.st_mode))
                continue;
            if (std::find(languages.begin(), languages.end(), name) == languages.end())
                languages.push_back(name);
        }
    }
    std::sort(languages.begin(), languages.end());
}
