// The command line of the real vembrel, one row per case: argv and environment, and
// the standard output, standard error and exit status they give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "expected_text.h"
#include "run_program.h"
#include "vembrel_run.h"

namespace {

// Every case gets this standard input; a conversion shows it as an array.
const std::string input = "AB\xff";

const std::string usage = usage_text("vembrel");
const std::string hint = usage_hint("vembrel");
const std::string version = version_line("vembrel");

std::string array_of(const std::string &symbol)
{
    return array_text(symbol, input);
}

struct command_line_case {
    const char *name;
    std::vector<std::string> arguments;  // after argv[0]
    std::string expected_output;
    std::string expected_errors;
    int expected_status;
    std::vector<std::string> environment = {};
    std::string argv0 = "vembrel";
};

// One case a row, laid out by hand.
// clang-format off
const command_line_case cases[] = {
    // Help and version, and only the first option acted on.
    {"HelpShort", {"-h"}, usage, "", 0},
    {"HelpLong", {"--help"}, usage, "", 0},
    {"HelpAbbreviatedToOneLetter", {"--h"}, usage, "", 0},
    {"HelpAbbreviatedToTwoLetters", {"--he"}, usage, "", 0},
    {"HelpAsSingleDashWord", {"-help"}, usage, "", 0},
    {"HelpBeforeTwoOperands", {"--help", "a", "b"}, usage, "", 0},
    {"HelpAfterAnOperand", {"blob", "--help"}, usage, "", 0},
    {"HelpIgnoresALaterVersion", {"-h", "-V"}, usage, "", 0},
    {"VersionShort", {"-V"}, version, "", 0},
    {"VersionLong", {"--version"}, version, "", 0},
    {"VersionAbbreviatedToOneLetter", {"--v"}, version, "", 0},
    {"VersionAbbreviated", {"--vers"}, version, "", 0},
    {"VersionAsSingleDashWordIsV", {"-version"}, "", hint, 1},
    {"VersionIgnoresALaterInvalidOption", {"-V", "-x"}, version, "", 0},
    {"VersionIgnoresALaterUnrecognizedOption", {"--version", "--bogus"}, version, "", 0},

    // Clusters: the first letter counts.
    {"ClusterStartingWithV", {"-Vx"}, version, "", 0},
    {"ClusterStartingWithH", {"-hV"}, usage, "", 0},
    {"ClusterStartingWithS", {"-sh"}, "", hint, 1},
    {"ClusterStartingWithAnInvalidLetter", {"-xh"}, "",
     "vembrel: invalid option -- 'x'\n" + hint, 1},

    // The other options of the option string: the hint alone.
    {"OptionS", {"-s"}, "", hint, 1},
    {"OptionN", {"-n"}, "", hint, 1},
    {"OptionV", {"-v"}, "", hint, 1},
    {"OptionMWithAttachedArgument", {"-mvalue", "blob"}, "", hint, 1},
    {"OptionMWithNextElement", {"-m", "value", "blob"}, "", hint, 1},
    {"OptionRTakesHelpAsArgument", {"-r", "--help"}, "", hint, 1},
    {"OptionRWithAttachedArgument", {"-rvalue"}, "", hint, 1},

    // Every diagnostic of the parser, then the hint.
    {"InvalidLetter", {"-x"}, "", "vembrel: invalid option -- 'x'\n" + hint, 1},
    {"InvalidColon", {"-:"}, "", "vembrel: invalid option -- ':'\n" + hint, 1},
    {"InvalidW", {"-W", "foo"}, "", "vembrel: invalid option -- 'W'\n" + hint, 1},
    {"InvalidQuestionMark", {"-?"}, "", "vembrel: invalid option -- '?'\n" + hint, 1},
    {"MWithoutArgument", {"-m"}, "",
     "vembrel: option requires an argument -- 'm'\n" + hint, 1},
    {"RWithoutArgumentAfterAnOperand", {"blob", "-r"}, "",
     "vembrel: option requires an argument -- 'r'\n" + hint, 1},
    {"UnrecognizedLongOption", {"--bogus"}, "",
     "vembrel: unrecognized option '--bogus'\n" + hint, 1},
    {"UnrecognizedLongOptionWithValue", {"--bogus=1"}, "",
     "vembrel: unrecognized option '--bogus=1'\n" + hint, 1},
    {"UnrecognizedLongerThanHelp", {"--helpful"}, "",
     "vembrel: unrecognized option '--helpful'\n" + hint, 1},
    {"LongOptionsMatchCase", {"--HE"}, "",
     "vembrel: unrecognized option '--HE'\n" + hint, 1},
    {"HelpWithEmptyArgument", {"--help="}, "",
     "vembrel: option '--help' doesn't allow an argument\n" + hint, 1},
    {"AbbreviatedVersionWithArgument", {"--ver=1.0"}, "",
     "vembrel: option '--version' doesn't allow an argument\n" + hint, 1},
    // glibc lists the candidates after the ambiguity, which is acceptable.
    {"EmptyLongNameIsAmbiguous", {"--="}, "",
     "vembrel: option '--=' is ambiguous; possibilities: '--help' '--version'\n" + hint, 1},
    {"EmptyLongNameWithValueIsAmbiguous", {"--=x"}, "",
     "vembrel: option '--=x' is ambiguous; possibilities: '--help' '--version'\n" + hint, 1},

    // The operand rule.
    {"NoOperand", {}, "", hint, 1},
    {"TwoOperands", {"a", "b"}, "", hint, 1},
    {"DoubleDashAlone", {"--"}, "", hint, 1},
    {"TwoOperandsAroundDoubleDash", {"a", "--", "b"}, "", hint, 1},
    {"OneOperand", {"blob"}, array_of("blob"), "", 0},
    {"OperandBeforeDoubleDash", {"blob", "--"}, array_of("blob"), "", 0},
    {"DashWordAfterDoubleDash", {"--", "-x"}, array_of("-x"), "", 0},
    {"LoneDashIsAnOperand", {"-"}, array_of("-"), "", 0},
    {"EmptyOperand", {""}, array_of(""), "", 0},
    {"PercentSignsAreLiteral", {"%s%n"}, array_of("%s%n"), "", 0},

    // POSIXLY_CORRECT, set to any value, ends the options at the first operand.
    {"PosixlyCorrectStopsAtOperand", {"blob", "--help"}, "", hint, 1, {"POSIXLY_CORRECT=1"}},
    {"EmptyPosixlyCorrectStopsAtOperand", {"blob", "--help"}, "", hint, 1, {"POSIXLY_CORRECT="}},
    {"PosixlyCorrectHidesInvalidOption", {"blob", "-x"}, "", hint, 1, {"POSIXLY_CORRECT=1"}},
    {"PosixlyCorrectOptionFirst", {"--help", "blob"}, usage, "", 0, {"POSIXLY_CORRECT=1"}},
    {"PosixlyCorrectOneOperand", {"blob"}, array_of("blob"), "", 0, {"POSIXLY_CORRECT=1"}},
    {"InvalidOptionAfterOperand", {"blob", "-x"}, "", "vembrel: invalid option -- 'x'\n" + hint, 1},

    // No locale is selected, whatever the environment says.
    {"LocaleVariablesAreIgnored", {"-x"}, "", "vembrel: invalid option -- 'x'\n" + hint, 1,
     {"LANG=fr_FR.UTF-8", "LC_ALL=fr_FR.UTF-8", "LANGUAGE=fr"}},

    // The recorded program name (its cases are in program_name_test.cpp) in the usage
    // and the hint; the parser's diagnostics name argv[0].
    {"UsageNamesRecordedName", {"--help"}, usage, "", 0, {}, "/tmp/.libs/lt-vembrel"},
    {"DiagnosticNamesArgv0HintNamesRecordedName", {"-x"}, "",
     "/tmp/b/.libs/lt-vembrel: invalid option -- 'x'\n" + hint, 1, {}, "/tmp/b/.libs/lt-vembrel"},
    {"DiagnosticAndHintNameAPath", {"--nope"}, "",
     "/usr/bin/vembrel: unrecognized option '--nope'\n" + usage_hint("/usr/bin/vembrel"), 1, {},
     "/usr/bin/vembrel"},
};
// clang-format on

class CommandLine : public testing::TestWithParam<command_line_case> {};

TEST_P(CommandLine, GivesExpectedStreamsAndStatus)
{
    const command_line_case &c = GetParam();
    program_run run = vembrel_run(c.arguments, input);
    run.argv[0] = c.argv0;
    run.environment = c.environment;

    program_outcome outcome = run_program(run);

    EXPECT_EQ(outcome.output, c.expected_output);
    EXPECT_EQ(outcome.errors, c.expected_errors);
    EXPECT_EQ(outcome.status, c.expected_status);
}

INSTANTIATE_TEST_SUITE_P(Vembrel, CommandLine, testing::ValuesIn(cases), case_name);

}  // namespace
