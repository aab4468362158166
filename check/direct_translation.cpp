// Looks names up in the .mo files a domain's directory holds, language by
// language, under a staged tree first.
#include "direct_translation.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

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

// Judges and reads the catalogue at path into found; false when there is
// none there.
bool read_catalogue(const std::string &path, bool staged, found_catalogue &found)
{
    open_file file;
    file_judgement judged = judge_description_file(path, !staged, file);
    // Leaves found untouched, ready for the next candidate path.
    if (is_absent(judged))
        return false;
    found.path = path;
    found.in_staged_tree = staged;
    catalogue_judgement &judgement = found.judgement;
    judgement.verdict = judged.verdict;
    judgement.directory = judged.directory;
    judgement.status = judged.status;
    // Staged files have their write bits tested here: mode 0664 becomes writable_by_others and is
    // not read, while 0644 stays readable.
    if (staged && judged.verdict == file_verdict::readable &&
        (judged.status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        judgement.verdict = file_verdict::writable_by_others;
    if (judgement.verdict == file_verdict::readable)
        judgement.problem = found.file.read(file.get());
    if (judgement.verdict != file_verdict::readable || judgement.problem != mo_problem::none)
        judgement.path = path;
    return true;
}

struct directory_closer {
    void operator()(DIR *listing) const { closedir(listing); }
};

}  // namespace

found_catalogue direct_translator::look_up(const std::string &dir, const std::string &domain,
                                           const std::string &language) const
{
    found_catalogue found;
    std::vector<std::pair<std::string, bool>> places;
    // The root is simply put in front, which gives a proper path only for an absolute dir; a
    // relative one is looked up as it stands.
    if (!root_.empty() && !dir.empty() && dir.front() == '/')
        places.emplace_back(root_ + dir, true);
    places.emplace_back(dir, false);
    // Places go before names, so any fallback name found in the staged tree wins over an exact
    // match on the running system.
    for (const auto &[place, staged] : places)
        for (const std::string &name : locale_name_fallbacks(language))
            if (read_catalogue(catalogue_path(place, name, domain), staged, found))
                return found;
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
    std::vector<std::string> places;
    if (!root_.empty() && !dir.empty() && dir.front() == '/')
        places.push_back(root_ + dir);
    places.push_back(dir);
    for (const std::string &place : places) {
        std::unique_ptr<DIR, directory_closer> listing(opendir(place.c_str()));
        if (!listing)
            continue;
        while (const dirent *entry = readdir(listing.get())) {
            std::string name = entry->d_name;
            struct stat status;
            // Skips hidden entries along with "." and "..". stat follows links, so a link to a
            // regular catalogue counts; its content is not judged here.
            if (name.front() == '.' ||
                stat(catalogue_path(place, name, domain).c_str(), &status) != 0 ||
                !S_ISREG(status.st_mode))
                continue;
            // A language present in both places, or already in the caller's list, is kept once.
            if (std::find(languages.begin(), languages.end(), name) == languages.end())
                languages.push_back(name);
        }
    }
    std::sort(languages.begin(), languages.end());
}
