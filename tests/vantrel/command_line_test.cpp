// Vantrel's own options from outside, as a teacher runs the program:
// --exercise SEED with --answers prints the sheet and opens no window, and a
// bad seed or a lone --answers ends with one line on standard error and status 2.
#include "lab.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// One finished run. The two streams stay apart, so a message on the wrong one fails a case even if
// its words are right.
struct Outcome {
    int status;
    std::string out, err;
};

// Runs the program to its end in a process of its own. The function can share its name with the
// namespace because a name before :: is looked up among namespaces and types only.
Outcome vantrel(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral(RFL_VANTREL_PATH), arguments);
    // Also false when the program cannot be started. EXPECT rather than ASSERT, which returns
    // without a value and would not compile in a function returning Outcome.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

struct Case {
    const char* name;
    QStringList arguments;
    int status;
    std::string out;  // standard output exactly
    std::string err;  // standard error exactly
};

// The upper bound is 2^63 - 1. A std::string, so that the literals in the cases can be joined to
// it with +.
const std::string kRange = "a seed is a whole number from 0 to 9223372036854775807";

TEST(CommandLine, ExerciseAndAnswers) {
    // Expected sheets come from teacherSheet called in this process, so these cases check that
    // seed and choices reach it, not what a sheet says. The bound is tried on both sides:
    // 9223372036854775807 prints a sheet, one more is refused. Refusals expect empty standard
    // output, so a sheet printed before the error fails too.
    const Case cases[] = {
        {"the sheet", {"--exercise", "42", "--answers"}, 0, vantrel::teacherSheet(42, {}), ""},
        {"the order of the options", {"--answers", "--exercise", "7"}, 0, vantrel::teacherSheet(7, {}), ""},
        {"the largest seed",
         {"--exercise=9223372036854775807", "--answers"},
         0,
         vantrel::teacherSheet(9223372036854775807ULL, {}),
         ""},
        {"2^63",
         {"--exercise", "9223372036854775808", "--answers"},
         2,
         "",
         "vantrel: --exercise: " + kRange + ", not '9223372036854775808'; see --help\n"},
        {"negative",
         {"--exercise", "-1", "--answers"},
         2,
         "",
         "vantrel: --exercise: " + kRange + ", not '-1'; see --help\n"},
        {"not a number", {"--exercise", "abc"}, 2, "", "vantrel: --exercise: " + kRange + ", not 'abc'; see --help\n"},
        {"a fraction", {"--exercise", "4.5"}, 2, "", "vantrel: --exercise: " + kRange + ", not '4.5'; see --help\n"},
        {"empty", {"--exercise", ""}, 2, "", "vantrel: --exercise: " + kRange + ", not ''; see --help\n"},
        {"answers alone", {"--answers"}, 2, "", "vantrel: --answers needs --exercise SEED; see --help\n"},
        {"no seed", {"--exercise"}, 2, "", "vantrel: missing value after '--exercise'; see --help\n"},
        {"the choices",
         {"--exercise", "42", "--tools", "probe", "--reveal", "never", "--tries", "2", "--freq", "600,900", "--pass",
          "80", "--answers"},
         0,
         vantrel::teacherSheet(
             42, *vantrel::readChoices(
                      {{"tools", "probe"}, {"reveal", "never"}, {"tries", "2"}, {"freq", "600,900"}, {"pass", "80"}})
                      .choices),
         ""},
        {"a choice without a seed", {"--tries", "2"}, 2, "", "vantrel: --tries needs --exercise SEED; see --help\n"},
        {"a choice refused",
         {"--exercise", "42", "--tries", "0"},
         2,
         "",
         "vantrel: --tries: tries is a whole number from 1 to 9, not '0'; see --help\n"},
        {"a frequency refused",
         {"--exercise", "42", "--freq", "600,,900"},
         2,
         "",
         "vantrel: --freq: the frequencies are one to four numbers of MHz from 300 to 3000, separated by commas, not "
         "'600,,900'; see --help\n"},
        {"a choice given twice",
         {"--exercise", "42", "--pass", "50", "--pass", "60"},
         2,
         "",
         "vantrel: --pass: given twice; see --help\n"},
    };
    // A failed EXPECT does not stop the loop, so one run reports every case that differs, by name.
    for (const Case& c : cases) {
        const Outcome r = vantrel(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.out, c.out) << c.name;
        // Successful cases expect an empty string here, so even a stray warning from a library
        // fails them.
        EXPECT_EQ(r.err, c.err) << c.name;
    }
    const Outcome help = vantrel({"--help"});
    EXPECT_EQ(help.status, 0);
    // Searched for as a part of the help, so other lines may change freely; this one must keep its
    // option order and stay unbroken up to the newline.
    EXPECT_NE(help.out.find("Usage: vantrel [--zoom PERCENT] [--exercise SEED] [--answers] [--tools TOOLS] [--reveal "
                            "WHEN] [--tries N] [--freq MHZ] [--pass SCORE]\n"),
              std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("  --exercise SEED   Replaces the terminations with five hidden loads drawn from SEED.\n"),
              std::string::npos)
        << help.out;
}

}  // namespace
