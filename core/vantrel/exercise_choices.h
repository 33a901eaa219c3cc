// The teacher's choices for an exercise with hidden loads (the tools a
// student may use, when the true load may be shown, the tries per load, the
// frequencies, the pass mark), read from the options or the page's address,
// and written back in the same form.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel {

// The tools a student may use: the probe alone, or the sweep too.
enum class ExerciseTools { ProbeAndSweep, ProbeOnly };
// When "Show the true load" is offered: at once, only after the last try, never.
enum class ExerciseReveal { OnRequest, AfterLastTry, Never };

struct ExerciseChoices {
    ExerciseTools tools = ExerciseTools::ProbeAndSweep;
    ExerciseReveal reveal = ExerciseReveal::OnRequest;
    // Answers each load takes; 0: as many as typed, the first two counted
    // and the true load shown after the second.
    int tries = 0;
    std::vector<double> frequencies{600};  // MHz, the first the window starts with
    int passMark = 70;                     // the least score that passes, 0 to 100
    bool operator==(const ExerciseChoices&) const = default;
    // The tries that count for a load: tries, or 2 when it is 0.
    int countedTries() const { return tries > 0 ? tries : 2; }
};

// The choices' names as the options and the address write them.
inline constexpr const char* kChoiceKeys[] = {"tools", "reveal", "tries", "freq", "pass"};
// True for the name of a choice.
bool isChoiceKey(std::string_view key);

// The choices read from name-value pairs (pairs of other names are left for
// others); a value given twice or refused gives no choices and the refusal,
// one line: "--tries: tries is a whole number from 1 to 9, not '0'".
struct ChoicesRead {
    std::optional<ExerciseChoices> choices;
    std::string refusal;
};
ChoicesRead readChoices(const std::vector<std::pair<std::string, std::string>>& pairs);

// The choices as the address writes them after the seed, only those that
// differ from the default, each "&name=value" ("" for the default).
std::string choicesFragment(const ExerciseChoices& choices);
// The choices in words for the teacher's sheet, one line.
std::string choicesText(const ExerciseChoices& choices);

}  // namespace vantrel
