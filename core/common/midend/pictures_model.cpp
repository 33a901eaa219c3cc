/*
 * Names the files that pictures are saved to and picks a window's main drawing. pictureName and
 * windowPictureName give a short name for a control or a window, and pictureFileName joins such a
 * name to the program's and replaces characters it does not keep. mainDrawing turns the control
 * rows into a list of areas and leaves the choice to largestDrawing.
 */
#include "midend/pictures_model.h"

#include <vector>

namespace midend {
namespace {

struct NamedDrawing {
    std::string_view control;
    std::string_view picture;
};
// The drawings whose pictures are named for what they show.
constexpr NamedDrawing kPictureNames[] = {
    {"Slide", "line"},              // vantrel-line.png
    {"SweepPlot", "sweep"},         // vantrel-sweep.png
    {"SC", "chart"},                // orbisk-chart.png
    {"BlankChart", "blank-chart"},  // orbisk-blank-chart.pdf
    {"Plotbox", "waves"},           // travel-waves.png
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// The table is matched exactly, case included; a control not listed there gets its own name with
// only A to Z lowered.
std::string pictureName(std::string_view controlName) {
    for (const NamedDrawing& d : kPictureNames)
        if (d.control == controlName) return std::string(d.picture);
    return lower(controlName);
}

std::string windowPictureName(std::string_view windowName) {
    return windowName == "Form1" ? std::string("window") : lower(windowName);
}

// Program " My  App" with "a/b" and ".png" gives "My App-a_b.png". The extension is added
// unchanged, so it must bring its own dot.
std::string pictureFileName(std::string_view program, std::string_view what, std::string_view extension) {
    std::string title(program);
    if (!title.empty() && !what.empty()) title += '-';
    title += what;
    // Blanks at the ends go and a run of them inside becomes one blank.
    std::string name;
    bool gap = false;
    for (char c : title) {
        if (blank(c)) {
            // A blank is only noted here and written before the next kept character, so blanks at
            // the start or the end leave nothing behind.
            gap = !name.empty();
            continue;
        }
        if (gap) name += ' ';
        gap = false;
        // Bytes from 0x80 up are parts of UTF-8 characters and stay; the unsigned copy is needed
        // because char may be signed.
        const auto u = static_cast<unsigned char>(c);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || u >= 0x80 ||
                          c == ' ' || c == '-' || c == '.' || c == '(' || c == ')' || c == ',';
        name += keep ? c : '_';
    }
    // Never a hidden file, nor "." or "..".
    name.erase(0, name.find_first_not_of('.') == std::string::npos ? name.size() : name.find_first_not_of('.'));
    if (name.empty()) name = "picture";
    return name + std::string(extension);
}

int largestDrawing(std::span<const long long> areas) {
    int best = -1;
    // A negative area marks an entry that cannot be chosen, and the first of equal areas wins:
    // {-1, 200, 200} gives 1.
    for (size_t i = 0; i < areas.size(); ++i)
        if (areas[i] >= 0 && (best < 0 || areas[i] > areas[static_cast<size_t>(best)])) best = static_cast<int>(i);
    return best;
}

int mainDrawing(std::span<const common::ControlRow> rows, const std::function<bool(int)>& visible) {
    // One area for each row, -1 unless it is a visible Surface, so the index found is also the
    // row's index.
    std::vector<long long> areas(rows.size(), -1);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].kind == common::Kind::Surface && visible(static_cast<int>(i)))
            areas[i] = static_cast<long long>(rows[i].width) * rows[i].height;
    return largestDrawing(areas);
}

}  // namespace midend
