// What quarvel-check says of one file, one line or one catalogue.
#pragma once

#include "report_sink.h"
#include <string>

#include "description_file.h"
#include "drop_in_walk.h"
#include "message_catalogue.h"
#include "path_resolver.h"

// Where a line stands: FILE:LINE, and the column of a later piece of a
// long line, which starts a line of its own for setup.
std::string line_place(const std::string &path, int number, int piece_index);

// A file passed over for a mark in its name.
void report_name_mark(report_sink &out, const walked_file &file);
// A file that setup does not read for what it is.
void report_unread_file(report_sink &out, const walked_file &file);
// Names the directory that failed, as reached with links resolved.
void report_untrusted_directory(report_sink &out, const std::string &place,
                                const directory_judgement &way);

// A line whose command names no executable program.
void report_not_executable(report_sink &out, const std::string &command, const char *place);
// The accepted line and what about it will surprise.
void report_accepted(report_sink &out, const description_line &line, const char *place);

// Why a domain's names stay untranslated when root may not trust its
// catalogue.
void report_untrusted_catalogue(report_sink &out, const std::string &domain,
                                const catalogue_judgement &judgement, const char *at);
