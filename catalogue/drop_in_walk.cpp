// Walks directories of description files, judging each directory before
// it is listed and each entry before it is read.
#include "drop_in_walk.h"

#include <dirent.h>

#include <cerrno>
#include <memory>

#include "unique_fd.h"

namespace {

struct directory_closer {
    void operator()(DIR *listing) const { closedir(listing); }
};
using open_directory = std::unique_ptr<DIR, directory_closer>;

std::string name_part(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The marks are tested on the path that setup forms; a file outside the
// drop-in directories will stand in one of them, whose paths hold none.
const char *name_mark(const std::string &path, const std::string &name, trust_policy policy)
{
    return passed_over_mark(policy == trust_policy::root_only ? path : "/" + name);
}

// A listing of its own on the directory held open, which stays for the
// *at calls.
open_directory list_directory(unique_fd &listing_fd)
{
    open_directory listing(fdopendir(listing_fd.get()));
    if (listing)
        listing_fd.release();
    return listing;
}

void read_lines(FILE *stream, const walked_file &file, walk_reader &reader)
{
    int reason = read_description_lines(
        stream, file.name, [&](const description_line &line) { reader.line_read(file, line); },
        most_description_bytes);
    if (reason != 0)
        reader.read_failed(file, reason);
}

// Reports the file with its verdict and reads it if it passes; judge opens
// it into the stream given.
template <typename judge_function>
void walk_entry(const std::string &path, walked_file &file, trust_policy policy,
                walk_reader &reader, judge_function judge)
{
    open_file stream;
    file.mark = name_mark(path, file.name, policy);
    if (file.mark != nullptr)
        file.judgement.verdict = file_verdict::passed_over_by_name;
    else
        file.judgement = judge(stream);
    if (reader.file_judged(file) && file.judgement.verdict == file_verdict::readable)
        read_lines(stream.get(), file, reader);
}

}  // namespace

void walk_directory(const path_resolver &resolver, const std::string &directory,
                    walk_reader &reader)
{
    std::string shown = resolver.shown(directory);
    opened_directory opened;
    directory_judgement way = resolver.open_directory(directory, opened);
    if (way.verdict == directory_verdict::cannot_open) {
        reader.directory_not_read(shown, way.error);
        return;
    }
    if (!is_trusted(way)) {
        reader.directory_untrusted(shown, way);
        return;
    }
    open_directory listing = list_directory(opened.listing);
    if (!listing) {
        reader.directory_not_read(shown, errno);
        return;
    }
    // An error while reading the listing ends it, as its end does.
    while (const dirent *entry = readdir(listing.get())) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        walked_file file;
        file.path = shown;
        file.path += '/';
        file.path += name;
        file.name = name;
        walk_entry(file.path, file, resolver.policy(), reader, [&](open_file &stream) {
            return judge_description_file(resolver, opened.at, name, stream);
        });
    }
}

void walk_file(const path_resolver &resolver, const std::string &path, walk_reader &reader,
               const std::string &shown_as)
{
    walked_file file;
    file.path = shown_as.empty() ? resolver.shown(path) : shown_as;
    file.name = name_part(path);
    walk_entry(path, file, resolver.policy(), reader,
               [&](open_file &stream) { return judge_description_file(resolver, path, stream); });
}
