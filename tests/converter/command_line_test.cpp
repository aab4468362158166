// The command line of the real vembrel: one row per case, with
// argv, environment, and the expected standard output, standard error and
// exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_text.h"
#include "run_program.h"

namespace {

// Every case gets this standard input; a conversion shows it as an array.
const std::string input = "AB\xff";

// These strings are initialised in the order they stand, and the rows of cases copy them while
// that table is built, so they have to stay above it. They are made for the plain name; rows that
// run under another recorded name call the helper again with that name.
const std::string usage = usage_text("vembrel");
const std::string hint = usage_hint("vembrel");
const std::string version = version_line("vembrel");

// Only the symbol varies, because every case feeds the program the same bytes. It reads input
// while cases is being initialised, so input must be defined earlier in this file.
std::string array_of(const std::string &symbol)
{
    return array_text(symbol, input);
}

// An aggregate filled by position, so the order of the fields is the order of the values in each
// row. The last two fields have defaults and can be left out, but a row that sets argv0 has to
// write the environment too, as {} when it wants none.
struct command_line_case {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, or GoogleTest rejects it.
    const char *name;
    // Each element reaches the program as one argument, with no shell between: {""} is one empty
    // operand and converts, while {} is no operand and gets the hint.
    std::vector<std::string> arguments;  // after argv[0]
    // The whole of standard output. It is empty in every row with status 1, so a failing command
    // line must not leave part of a text or an array behind.
    std::string expected_output;
    // The whole of standard error: the parser's diagnostic where there is one, then the hint. For
    // -x that is "vembrel: invalid option -- 'x'", a newline and the hint; for -s, which the
    // parser accepts, the hint alone.
    std::string expected_errors;
    // 0 where help, version or an array is written, 1 where the hint is.
    int expected_status;
    // NAME=value strings. A variable set to nothing still counts as set: with "POSIXLY_CORRECT="
    // the row blob --help has two operands and gets the hint, where without it the same arguments
    // give the usage text.
    std::vector<std::string> environment = {};
    // Set apart from the program that is started, since the two kinds of message use it
    // differently. With /tmp/b/.libs/lt-vembrel the diagnostic begins with that whole path, while
    // the hint after it names just vembrel.
    std::string argv0 = "vembrel";
};

// One case a row, laid out by hand.
// clang-format off
const command_line_case cases[] = {
    // Help and version, and only the first option acted on.
    {"help_short", {"-h"}, usage, "", 0},
    {"help_long", {"--help"}, usage, "", 0},
    {"help_abbreviated_to_one_letter", {"--h"}, usage, "", 0},
    {"help_abbreviated_to_two_letters", {"--he"}, usage, "", 0},
    {"help_as_single_dash_word", {"-help"}, usage, "", 0},
    {"help_before_two_operands", {"--help", "a", "b"}, usage, "", 0},
    {"help_after_an_operand", {"blob", "--help"}, usage, "", 0},
    {"help_ignores_a_later_version", {"-h", "-V"}, usage, "", 0},
    {"version_short", {"-V"}, version, "", 0},
    {"version_long", {"--version"}, version, "", 0},
    {"version_abbreviated_to_one_letter", {"--v"}, version, "", 0},
    {"version_abbreviated", {"--vers"}, version, "", 0},
    {"version_as_single_dash_word_is_v", {"-version"}, "", hint, 1},
    {"version_ignores_a_later_invalid_option", {"-V", "-x"}, version, "", 0},
    {"version_ignores_a_later_unrecognized_option", {"--version", "--bogus"}, version, "", 0},

    // Clusters: the first letter counts.
    {"cluster_starting_with_V", {"-Vx"}, version, "", 0},
    {"cluster_starting_with_h", {"-hV"}, usage, "", 0},
    {"cluster_starting_with_s", {"-sh"}, "", hint, 1},
    {"cluster_starting_with_an_invalid_letter", {"-xh"}, "",
     "vembrel: invalid option -- 'x'\n" + hint, 1},

    // The other options of the option string: the hint alone.
    {"option_s", {"-s"}, "", hint, 1},
    {"option_n", {"-n"}, "", hint, 1},
    {"option_v", {"-v"}, "", hint, 1},
    {"option_m_with_attached_argument", {"-mvalue", "blob"}, "", hint, 1},
    {"option_m_with_next_element", {"-m", "value", "blob"}, "", hint, 1},
    {"option_r_takes_help_as_argument", {"-r", "--help"}, "", hint, 1},
    {"option_r_with_attached_argument", {"-rvalue"}, "", hint, 1},

    // Every diagnostic of the parser, then the hint.
    {"invalid_letter", {"-x"}, "", "vembrel: invalid option -- 'x'\n" + hint, 1},
    {"invalid_colon", {"-:"}, "", "vembrel: invalid option -- ':'\n" + hint, 1},
    {"invalid_W", {"-W", "foo"}, "", "vembrel: invalid option -- 'W'\n" + hint, 1},
    {"invalid_question_mark", {"-?"}, "", "vembrel: invalid option -- '?'\n" + hint, 1},
    {"m_without_argument", {"-m"}, "",
     "vembrel: option requires an argument -- 'm'\n" + hint, 1},
    {"r_without_argument_after_an_operand", {"blob", "-r"}, "",
     "vembrel: option requires an argument -- 'r'\n" + hint, 1},
    {"unrecognized_long_option", {"--bogus"}, "",
     "vembrel: unrecognized option '--bogus'\n" + hint, 1},
    {"unrecognized_long_option_with_value", {"--bogus=1"}, "",
     "vembrel: unrecognized option '--bogus=1'\n" + hint, 1},
    {"unrecognized_longer_than_help", {"--helpful"}, "",
     "vembrel: unrecognized option '--helpful'\n" + hint, 1},
    {"long_options_match_case", {"--HE"}, "",
     "vembrel: unrecognized option '--HE'\n" + hint, 1},
    {"help_with_empty_argument", {"--help="}, "",
     "vembrel: option '--help' doesn't allow an argument\n" + hint, 1},
    {"abbreviated_version_with_argument", {"--ver=1.0"}, "",
     "vembrel: option '--version' doesn't allow an argument\n" + hint, 1},
    // glibc lists the candidates after the ambiguity, which is acceptable.
    {"empty_long_name_is_ambiguous", {"--="}, "",
     "vembrel: option '--=' is ambiguous; possibilities: '--help' '--version'\n" + hint, 1},
    {"empty_long_name_with_value_is_ambiguous", {"--=x"}, "",
     "vembrel: option '--=x' is ambiguous; possibilities: '--help' '--version'\n" + hint, 1},

    // The operand rule.
    {"no_operand", {}, "", hint, 1},
    {"two_operands", {"a", "b"}, "", hint, 1},
    {"double_dash_alone", {"--"}, "", hint, 1},
    {"two_operands_around_double_dash", {"a", "--", "b"}, "", hint, 1},
    {"one_operand", {"blob"}, array_of("blob"), "", 0},
    {"operand_before_double_dash", {"blob", "--"}, array_of("blob"), "", 0},
    {"dash_word_after_double_dash", {"--", "-x"}, array_of("-x"), "", 0},
    {"lone_dash_is_an_operand", {"-"}, array_of("-"), "", 0},
    {"empty_operand", {""}, array_of(""), "", 0},
    {"percent_signs_are_literal", {"%s%n"}, array_of("%s%n"), "", 0},

    // POSIXLY_CORRECT, set to any value, ends the options at the first operand.
    {"posixly_correct_stops_at_operand", {"blob", "--help"}, "", hint, 1, {"POSIXLY_CORRECT=1"}},
    {"empty_posixly_correct_stops_at_operand", {"blob", "--help"}, "", hint, 1, {"POSIXLY_CORRECT="}},
    {"posixly_correct_hides_invalid_option", {"blob", "-x"}, "", hint, 1, {"POSIXLY_CORRECT=1"}},
    {"posixly_correct_option_first", {"--help", "blob"}, usage, "", 0, {"POSIXLY_CORRECT=1"}},
    {"posixly_correct_one_operand", {"blob"}, array_of("blob"), "", 0, {"POSIXLY_CORRECT=1"}},
    {"invalid_option_after_operand", {"blob", "-x"}, "", "vembrel: invalid option -- 'x'\n" + hint, 1},

    // No locale is selected, whatever the environment says.
    {"locale_variables_are_ignored", {"-x"}, "", "vembrel: invalid option -- 'x'\n" + hint, 1,
     {"LANG=fr_FR.UTF-8", "LC_ALL=fr_FR.UTF-8", "LANGUAGE=fr"}},

    // The recorded program name; the parser's diagnostics name argv[0].
    {"name_path_is_kept_whole", {"-V"}, version_line("/usr/local/bin/vembrel"), "", 0, {},
     "/usr/local/bin/vembrel"},
    {"name_in_libs_loses_directories_and_lt", {"--version"}, version, "", 0, {},
     "build/converter/.libs/lt-vembrel"},
    {"name_a_libs_lt_x", {"-V"}, version_line("x"), "", 0, {}, "a/.libs/lt-x"},
    {"name_root_libs_lt_x", {"-V"}, version_line("x"), "", 0, {}, "/.libs/lt-x"},
    {"name_in_libs_without_lt", {"-V"}, version, "", 0, {}, "a/.libs/vembrel"},
    {"name_relative_libs_is_too_short", {"-V"}, version_line(".libs/lt-x"), "", 0, {}, ".libs/lt-x"},
    {"name_lt_outside_libs_is_kept", {"-V"}, version_line("dir/lt-vembrel"), "", 0, {},
     "dir/lt-vembrel"},
    {"name_libs_match_case", {"-V"}, version_line("a/.LIBS/lt-x"), "", 0, {}, "a/.LIBS/lt-x"},
    {"name_ending_in_libs_is_empty", {"-V"}, version_line(""), "", 0, {}, "a/.libs/"},
    {"name_empty", {"-V"}, version_line(""), "", 0, {}, ""},
    {"usage_names_recorded_name", {"--help"}, usage, "", 0, {}, "/tmp/.libs/lt-vembrel"},
    {"diagnostic_names_argv0_hint_names_recorded_name", {"-x"}, "",
     "/tmp/b/.libs/lt-vembrel: invalid option -- 'x'\n" + hint, 1, {}, "/tmp/b/.libs/lt-vembrel"},
    {"diagnostic_and_hint_name_a_path", {"--nope"}, "",
     "/usr/bin/vembrel: unrecognized option '--nope'\n" + usage_hint("/usr/bin/vembrel"), 1, {},
     "/usr/bin/vembrel"},
};
// clang-format on

class command_line : public testing::TestWithParam<command_line_case> {};

// Runs once for each row, in a process of its own. The checks don't stop at the first failure, so
// a wrong row shows its output, errors and status together.
TEST_P(command_line, gives_expected_streams_and_status)
{
    const command_line_case &c = GetParam();
    program_run run = vembrel_run(c.arguments, input);
    // Replaces only the name the program sees. The file to run is a separate member of
    // program_run, so names such as "a/.libs/lt-x" or an empty one need not exist on disk.
    run.argv[0] = c.argv0;
    // Assigned even when the row gives none, so it replaces whatever vembrel_run put there and
    // doesn't add to it.
    run.environment = c.environment;

    program_outcome outcome = run_program(run);

    // Compared as whole strings, not searched for a part, so an extra line or a missing final
    // newline fails the case.
    EXPECT_EQ(outcome.output, c.expected_output);
    EXPECT_EQ(outcome.errors, c.expected_errors);
    EXPECT_EQ(outcome.status, c.expected_status);
}

// Must come after cases, whose rows ValuesIn copies. A row then runs as, for example,
// vembrel/command_line.gives_expected_streams_and_status/help_short, which a test filter can pick.
INSTANTIATE_TEST_SUITE_P(vembrel, command_line, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<command_line_case> &info) {
                             // Without this function GoogleTest would number the rows, and adding
                             // one in the middle would rename those after it.
                             return std::string(info.param.name);
                         });

}  // namespace
