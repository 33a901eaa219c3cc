/*
 * Puts a window's state into words and reports only what changed, by comparing each value with a
 * remembered one. The constructor sizes the remembered texts to match the readouts and drawings
 * index by index. announcement() and descriptions() keep separate memories, and their first calls
 * differ: the former only records a silent baseline, the latter returns every description that is
 * not empty.
 */
#include "midend/speech.h"

namespace common {

std::string spokenText(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

Speech::Speech(std::span<const ControlRow> rows, const FormModel& model, std::span<const SpokenReadout> readouts,
               Describer describe)
    : rows_(rows), model_(model), describe_(std::move(describe)) {
    for (const SpokenReadout& r : readouts) {
        // An id of another window's table is none of this one's.
        if (r.control.index < 0 || static_cast<size_t>(r.control.index) >= rows.size()) continue;
        // Both lists grow together after the range check, so names_[i] stays the name of
        // readouts_[i].
        readouts_.push_back(r.control);
        names_.push_back(r.name);
    }
    said_.resize(readouts_.size());
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].kind == Kind::Surface) drawings_.push_back(ControlId{static_cast<int>(i)});
    described_.resize(drawings_.size());
}

std::string Speech::valueOf(ControlId id) const {
    const ControlRow& row = rows_[static_cast<size_t>(id.index)];
    switch (row.kind) {
        case Kind::Lamp:
            // The mask compares the low 24 bits only; any fill but white counts as lit.
            return (model_.fill(id) & 0xffffffu) == (colors::White & 0xffffffu) ? "not lit" : "lit";
        case Kind::Surface:
            return description(id);
        default:
            return spokenText(model_.text(id));
    }
}

std::string Speech::announcement() {
    std::string out;
    for (size_t i = 0; i < readouts_.size(); ++i) {
        const ControlId id = readouts_[i];
        // A hidden readout is remembered as empty, so it goes silently and is announced on its
        // return even with its old value.
        std::string now = model_.visible(id) ? valueOf(id) : std::string();
        const bool typing = rows_[static_cast<size_t>(id.index)].kind == Kind::TextField && model_.focus() == id;
        if (started_ && !typing && now != said_[i] && !now.empty()) {
            if (!out.empty()) out += "; ";
            out += names_[i];
            out += ' ';
            out += now;
        }
        // Stored even when nothing is said, so text typed into a focused field is not announced
        // once the focus leaves.
        said_[i] = std::move(now);
    }
    started_ = true;
    return out;
}

std::vector<std::pair<ControlId, std::string>> Speech::descriptions() {
    std::vector<std::pair<ControlId, std::string>> out;
    if (!describe_) return out;
    for (size_t i = 0; i < drawings_.size(); ++i) {
        std::string now = describe_(drawings_[i]);
        // An empty text leaves described_ alone, so a drawing going from one text to empty and
        // back is not reported again.
        if (now.empty() || (describedOnce_ && now == described_[i])) continue;
        described_[i] = now;
        out.emplace_back(drawings_[i], std::move(now));
    }
    describedOnce_ = true;
    return out;
}

std::string Speech::description(ControlId id) const { return describe_ ? describe_(id) : std::string(); }

}  // namespace common
