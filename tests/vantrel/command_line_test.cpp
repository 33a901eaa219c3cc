// Vantrel's own options from outside, as a teacher runs the program:
// --exercise SEED with --answers prints the sheet and opens no window, and a
// bad seed or a lone --answers ends with one line on standard error and status 2.
#include "lab.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Runs the built program as a child process and compares its exit status and both output streams
// with a table of expected results. Each row's arguments go through one helper, which waits for
// the process to end and hands back what it left. The expected sheets come from calling the answer
// sheet function in this process, so the sheet cases check that the program prints the same text
// as the library.
struct Outcome {
    int status;
    std::string out, err;
};

// Shares its name with the namespace: a name before :: is looked up without regard to functions,
// so both uses work here.
Outcome vantrel(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral(RFL_VANTREL_PATH), arguments);
    // Waits at most 60 seconds; the output is read only afterwards, when it is complete.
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

const std::string kRange = "a seed is a whole number from 0 to 9223372036854775807";

TEST(CommandLine, ExerciseAndAnswers) {
    // The seeds 9223372036854775807 and 9223372036854775808 lie on either side of the limit: the
    // first prints a sheet, the second, though it fits 64 unsigned bits, is refused with status 2.
    const Case cases[] = {
        {"the sheet", {"--exercise", "42", "--answers"}, 0, vantrel::answerSheet(42), ""},
        {"the order of the options", {"--answers", "--exercise", "7"}, 0, vantrel::answerSheet(7), ""},
        {"the largest seed", {"--exercise=9223372036854775807", "--answers"}, 0,
         vantrel::answerSheet(9223372036854775807ULL), ""},
        {"2^63", {"--exercise", "9223372036854775808", "--answers"}, 2, "",
         "vantrel: --exercise: " + kRange + ", not '9223372036854775808'; see --help\n"},
        {"negative", {"--exercise", "-1", "--answers"}, 2, "", "vantrel: --exercise: " + kRange + ", not '-1'; see --help\n"},
        {"not a number", {"--exercise", "abc"}, 2, "", "vantrel: --exercise: " + kRange + ", not 'abc'; see --help\n"},
        {"a fraction", {"--exercise", "4.5"}, 2, "", "vantrel: --exercise: " + kRange + ", not '4.5'; see --help\n"},
        {"empty", {"--exercise", ""}, 2, "", "vantrel: --exercise: " + kRange + ", not ''; see --help\n"},
        {"answers alone", {"--answers"}, 2, "", "vantrel: --answers needs --exercise SEED; see --help\n"},
        {"no seed", {"--exercise"}, 2, "", "vantrel: missing value after '--exercise'; see --help\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = vantrel(c.arguments);
        // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
    }
    const Outcome help = vantrel({"--help"});
    EXPECT_EQ(help.status, 0);
    // Searched for rather than compared whole, so other help text may change freely.
    EXPECT_NE(help.out.find("Usage: vantrel [--zoom PERCENT] [--exercise SEED] [--answers]\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("  --exercise SEED   Replaces the terminations with five hidden loads drawn from SEED.\n"),
              std::string::npos) << help.out;
}

}  // namespace
