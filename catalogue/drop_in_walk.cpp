// Walks directories of description files, judging each entry before it
// is read.
#include "drop_in_walk.h"

#include <dirent.h>
#include <fcntl.h>

#include <cerrno>
#include <memory>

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
const char *name_mark(const walked_file &file, walk_place place)
{
    return passed_over_mark(place == walk_place::drop_in ? file.path : "/" + file.name);
}

// Looks at what the entry leads to before anything is opened: only a
// regular file is opened, so no device, FIFO or socket ever is.
file_verdict look_at(int directory_fd, const char *name, walked_file &file)
{
    if (fstatat(directory_fd, name, &file.status, 0) != 0) {
        file.reason = errno;
        return file_verdict::cannot_open;
    }
    file.status_known = true;
    return S_ISREG(file.status.st_mode) ? file_verdict::readable : file_verdict::not_regular_file;
}

void read_lines(FILE *stream, const walked_file &file, walk_reader &reader)
{
    int reason = read_description_lines(stream, file.name, [&](const description_line &line) {
        reader.line_read(file, line);
    });
    if (reason != 0)
        reader.read_failed(file, reason);
}

// Judges the entry name of directory_fd, reports it and reads it if it
// passes.
void walk_entry(int directory_fd, const char *name, walked_file &file, walk_place place,
                walk_reader &reader)
{
    open_file stream;
    file.mark = name_mark(file, place);
    if (file.mark != nullptr)
        file.verdict = file_verdict::passed_over_by_name;
    else
        file.verdict = look_at(directory_fd, name, file);
    if (file.verdict == file_verdict::readable) {
        file.verdict = open_description_file(file.path, place == walk_place::drop_in, stream);
        if (file.verdict == file_verdict::cannot_open)
            file.reason = errno;
    }
    reader.file_judged(file);
    if (file.verdict == file_verdict::readable)
        read_lines(stream.get(), file, reader);
}

}  // namespace

void walk_directory(const std::string &directory, walk_place place, walk_reader &reader)
{
    open_directory listing(opendir(directory.c_str()));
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
        file.path = directory + "/" + name;
        file.name = name;
        walk_entry(dirfd(listing.get()), entry->d_name, file, place, reader);
    }
}

void walk_file(const std::string &path, walk_place place, walk_reader &reader)
{
    walked_file file;
    file.path = path;
    file.name = name_part(path);
    walk_entry(AT_FDCWD, path.c_str(), file, place, reader);
}
