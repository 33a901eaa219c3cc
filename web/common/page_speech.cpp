// What a screen reader hears of the page: after each call the core's speech
// of every window gives the readouts that changed, which go to the page's
// polite live region, and the drawings' new descriptions, which the page sets
// on their canvases. The words are the core's.
#include "page.h"

namespace web {

void PageProgram::speak(int window, std::span<const common::SpokenReadout> readouts, common::Describer describe) {
    Window& w = windows_[static_cast<size_t>(window)];
    w.speech = std::make_unique<common::Speech>(w.controls, *w.model, readouts, std::move(describe));
}

void PageProgram::speakChanges() {
    if (ended_) return;
    for (size_t k = 0; k < windows_.size(); ++k) {
        Window& w = windows_[k];
        if (!w.speech) continue;
        // A hidden window says nothing, but what it shows is taken as said.
        const std::string said = w.speech->announcement();
        if (w.shown && !said.empty()) {
            std::string text;
            text.reserve(said.size() + 2);
            text += '"';
            for (char c : said) {
                if (c == '"' || c == '\\') text += '\\';
                // A line break of a status is a pause in speech, as a blank.
                text += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
            }
            text += '"';
            request({{"announce", text}});
        }
        for (const auto& [id, description] : w.speech->descriptions())
            describeControl(static_cast<int>(k), id, description);
    }
}

}  // namespace web
