// Walks directories of description files, judging each directory before
// it is listed and each entry before it is read.
#include "drop_in_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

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
const char *name_mark(const std::string &path, const std::string &name, walk_place place)
{
    return passed_over_mark(place == walk_place::drop_in ? path : "/" + name);
}

// A listing of its own on the directory held open, which stays for the
// *at calls.
open_directory list_directory(const unique_fd &directory)
{
    unique_fd listing_fd(fcntl(directory.get(), F_DUPFD_CLOEXEC, 0));
    if (!listing_fd)
        return nullptr;
    open_directory listing(fdopendir(listing_fd.get()));
    if (listing)
        listing_fd.release();
    return listing;
}

void read_lines(FILE *stream, const walked_file &file, walk_reader &reader)
{
    int reason = read_description_lines(
        stream, file.name, [&](const description_line &line) { reader.line_read(file, line); });
    if (reason != 0)
        reader.read_failed(file, reason);
}

// A staged file ships with its mode: one that group or others may write
// is passed over once installed.
void judge_staged_mode(walked_file &file, open_file &stream)
{
    if (file.judgement.verdict == file_verdict::readable &&
        (file.judgement.status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        file.judgement.verdict = file_verdict::writable_by_others;
        stream.reset();
    }
}

// Reports the file with its verdict and reads it if it passes; judge opens
// it into the stream given.
template <typename judge_function>
void walk_entry(const std::string &path, walked_file &file, walk_place place, walk_reader &reader,
                judge_function judge)
{
    open_file stream;
    file.mark = name_mark(path, file.name, place);
    if (file.mark != nullptr)
        file.judgement.verdict = file_verdict::passed_over_by_name;
    else
        file.judgement = judge(stream);
    if (place == walk_place::staged)
        judge_staged_mode(file, stream);
    reader.file_judged(file);
    if (file.judgement.verdict == file_verdict::readable)
        read_lines(stream.get(), file, reader);
}

}  // namespace

void walk_directory(const std::string &directory, walk_place place, walk_reader &reader)
{
    bool judge_owner_and_mode = place == walk_place::drop_in;
    unique_fd opened;
    directory_judgement way = open_directory_resolved(directory, judge_owner_and_mode, opened);
    if (way.verdict == directory_verdict::cannot_open) {
        reader.directory_not_read(directory, way.error);
        return;
    }
    if (!is_trusted(way)) {
        reader.directory_untrusted(directory, way);
        return;
    }
    open_directory listing = list_directory(opened);
    if (!listing) {
        reader.directory_not_read(directory, errno);
        return;
    }
    // An error while reading the listing ends it, as its end does.
    while (const dirent *entry = readdir(listing.get())) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        walked_file file;
        file.path = directory;
        file.path += '/';
        file.path += name;
        file.name = name;
        walk_entry(file.path, file, place, reader, [&](open_file &stream) {
            return judge_description_file(opened.get(), directory, name, judge_owner_and_mode,
                                          stream);
        });
    }
}

void walk_file(const std::string &path, walk_place place, walk_reader &reader,
               const std::string &shown_as)
{
    walked_file file;
    file.path = shown_as.empty() ? path : shown_as;
    file.name = name_part(path);
    walk_entry(path, file, place, reader, [&](open_file &stream) {
        return judge_description_file(path, place == walk_place::drop_in, stream);
    });
}
