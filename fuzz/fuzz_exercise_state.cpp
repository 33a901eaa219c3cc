// A saved exercise handed back by a learning platform, from any bytes: it is
// read or refused, never a crash; one read is within its limits, scores 0
// to 100 with one of the three statuses, and is written back into a state
// that reads back as the same exercise.
#include "fuzz_fail.h"
#include "lab.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<vantrel::Exercise> e = vantrel::Exercise::fromState(text);
    if (!e) return 0;
    if (size > vantrel::kLargestState) fail("a state too long read", text);
    const int score = e->score();
    if (score < 0 || score > 100) fail("score out of 0 to 100", text);
    const std::string status = e->status();
    if (status != "passed" && status != "failed" && status != "incomplete") fail("no status", text);
    const std::string written = e->state();
    if (written.size() > vantrel::kLargestState) fail("a state written too long", text);
    const std::optional<vantrel::Exercise> back = vantrel::Exercise::fromState(written);
    if (!back || back->state() != written || back->score() != score) fail("a state not read back as written", text);
    for (int i = 0; i < vantrel::kHiddenLoads; ++i)
        if (back->answers(i) != e->answers(i) || back->revealed(i) != e->revealed(i))
            fail("a load read back otherwise", text);
    return 0;
}
