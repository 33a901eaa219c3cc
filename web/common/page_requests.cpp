// The writer of the page's requests: what the module hands the page's script (the controls' changes, the
// pixels, the windows shown, the boxes, the kept values, downloads, prints, descriptions, another page).
#include "page.h"

#include <algorithm>

namespace web {

// Sends a control's change to the page under its page-wide number, the window's base plus the
// control's index: base 40 and index 3 give 43. Changes the page itself reported are dropped
// first, so they are not echoed back to it.
void PageProgram::changed(int window, common::ControlId id, common::FormModel::Change change) {
    Window& at = windows_[static_cast<size_t>(window)];
    if (at.events->reporting()) return;  // what the page itself reported
    if (change == common::FormModel::Change::Text && !showsAnew(at, id)) return;
    js::changed(at.base + id.index, static_cast<int>(change));
}

void PageProgram::showWindow(int window) {
    Window& w = windows_[static_cast<size_t>(window)];
    w.shown = true;
    // A negative index means no control has the focus; it goes out as -1, without the base added.
    const int focus = w.model->focus().index < 0 ? -1 : w.base + w.model->focus().index;
    request({{"window", jsonText(w.name)}, {"shown", "true"}, {"focus", std::to_string(focus)}});
}

// Clearing the flag also silences the window's announcements in speakChanges, though its new
// descriptions still go out.
void PageProgram::hideWindow(int window) {
    Window& w = windows_[static_cast<size_t>(window)];
    w.shown = false;
    request({{"window", jsonText(w.name)}, {"shown", "false"}});
}

bool PageProgram::showsAnew(Window& w, common::ControlId id) {
    // A text written as the page shows it already is not sent again (the
    // readouts a drawing clears are mostly empty), but for the field the
    // focus is in: its caret goes back to the start.
    Shown& shown = w.texts[static_cast<size_t>(id.index)];
    const std::string& text = w.model->text(id);
    // Without the known flag, a first write of an empty text would match the empty record and
    // never be sent.
    if (shown.known && shown.text == text && w.model->focus().index != id.index) return false;
    shown.known = true;
    shown.text = text;
    return true;
}

// The speech adds its announcements and descriptions to the requests, so this has to run before
// takeRequests for them to go out in the same batch.
void PageProgram::pushAll() {
    for (auto& s : surfaces_) s->pushPending();
    speakChanges();
}

// Appends one JSON object to the waiting list. Names are quoted here but values are copied as they
// are, so a caller passes text through jsonText and numbers as digits.
void PageProgram::request(std::initializer_list<std::pair<std::string_view, std::string>> fields) {
    if (!requests_.empty()) requests_ += ',';
    // The first field brings the opening brace and later ones a comma, so the list must hold at
    // least one field.
    char comma = '{';
    for (const auto& [name, value] : fields) {
        requests_ += comma;
        requests_ += jsonText(name);
        requests_ += ':';
        requests_ += value;
        comma = ',';
    }
    requests_ += '}';
}

void PageProgram::tell(const midend::Dialog& message) {
    request({{"tell", jsonText(message.title)}, {"text", jsonText(message.text)}});
}

// The callback waits in asks_ under a fresh number, which the page gives back to answer.
void PageProgram::ask(const midend::Dialog& question, std::function<void(const std::string&)> answered) {
    const int id = nextAsk_++;
    asks_.emplace_back(id, std::move(answered));
    request({{"ask", std::to_string(id)}, {"title", jsonText(question.title)}, {"label", jsonText(question.text)}});
}

void PageProgram::store(std::string key, std::string value) {
    request({{"store", jsonText(key)}, {"value", jsonText(value)}});
}

void PageProgram::offerFile(std::string name, std::string type, std::string content) {
    request({{"file", jsonText(name)}, {"type", jsonText(type)}, {"content", jsonText(content)}});
}

void PageProgram::describeControl(int window, common::ControlId id, const std::string& text) {
    const int control = windows_[static_cast<size_t>(window)].base + id.index;
    request({{"describe", std::to_string(control)}, {"text", jsonText(text)}});
}

void PageProgram::savePicture(int window, common::ControlId id) {
    const Window& w = windows_[static_cast<size_t>(window)];
    // The picture is named by its surface's number, not by the control's page-wide number.
    request({{"picture", std::to_string(w.surfaceOf[static_cast<size_t>(id.index)])}});
}

void PageProgram::printDrawing(std::string svg, std::string label) {
    request({{"print", jsonText(svg)}, {"label", jsonText(label)}});
}

void PageProgram::navigate(std::string address) { request({{"navigate", jsonText(address)}}); }

// The value must already be JSON: it goes in unquoted, as an object rather than a string.
void PageProgram::graded(std::string json) { request({{"graded", std::move(json)}}); }

void PageProgram::openBeside(std::string address, const midend::Dialog& missing, const midend::Dialog& refused) {
    request({{"beside", jsonText(address)},
             {"missingTitle", jsonText(missing.title)},
             {"missing", jsonText(missing.text)},
             {"refusedTitle", jsonText(refused.title)},
             {"refused", jsonText(refused.text)}});
}

void PageProgram::showMode(std::string title, std::string caption, std::string fragment) {
    request({{"mode", jsonText(caption)}, {"heading", jsonText(title)}, {"fragment", jsonText(fragment)}});
}

// Hands the waiting objects over once, as a JSON array; with none waiting it gives "[]".
std::string PageProgram::takeRequests() {
    std::string out = "[" + requests_ + "]";
    requests_.clear();
    return out;
}

void PageProgram::answer(int request, const std::string& text) {
    const auto at = std::find_if(asks_.begin(), asks_.end(), [request](const auto& a) { return a.first == request; });
    if (at == asks_.end() || ended_) return;
    // Taken out and erased before the call, since the callback may ask again and so change asks_
    // while it runs. A second answer to the same number then finds nothing.
    const auto answered = std::move(at->second);
    asks_.erase(at);
    answered(text);
}

}  // namespace web
