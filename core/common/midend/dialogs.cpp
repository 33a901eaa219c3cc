/*
 * Puts together message boxes and window titles as plain values, from the arguments alone; nothing
 * is kept between calls, and showing a box and acting on its answer are left to the shell.
 */
#include "midend/dialogs.h"

namespace midend {

Dialog replaceQuestion(std::string_view fileName) {
    return {Dialog::Kind::YesNo, "replaceQuestion", "File exists",
            std::string("\"").append(fileName).append("\" already exists.\nDo you want to replace it?")};
}

Dialog notSaved(Failed what, std::string_view file, std::string_view reason, bool existed) {
    const char* title = what == Failed::Print   ? "Not printed"
                        : what == Failed::Sweep ? "Sweep not saved"
                                                : "Picture not saved";
    const char* verb = what == Failed::Print ? "Could not print to \"" : "Could not save \"";
    // The file name is made a std::string because + does not join a const char* and a string_view.
    // For a picture "a.png" the first line reads: Could not save "a.png".
    std::string text = verb + std::string(file) + "\".\n" + std::string(reason);
    // The sweep's table is written whole or not at all too, but its box never said so.
    if (existed && what != Failed::Sweep) text += "\nThe file that was there is kept as it was.";
    return {Dialog::Kind::Warn, {}, title, text};
}

Dialog notPrinted() { return {Dialog::Kind::Warn, {}, "Not printed", "The printer could not be started."}; }

Dialog blockedByFrame(FrameBlocks what) {
    const bool saving = what == FrameBlocks::Saving;
    return {Dialog::Kind::Tell, "blockedByFrame", saving ? "Not saved" : "Not printed",
            std::string("This page runs inside a frame of another site that does not let it ") +
                (saving ? "save files" : "print") + ". Open the page in its own tab to " + (saving ? "save" : "print") +
                " (your work here is not kept there):"};
}

std::string helpTitle(std::string_view program) { return std::string(program) + " Help"; }

std::string aboutTitle(std::string_view program) { return "About " + std::string(program); }

std::string titleOf(std::string_view caption) {
    constexpr std::string_view kEllipsis = "\u2026";
    // The size is tested first: for a caption shorter than the ellipsis the subtraction would wrap
    // round and substr would throw. Only the single ellipsis character is cut, so "Open…" becomes
    // "Open" while three typed dots stay.
    if (caption.size() >= kEllipsis.size() && caption.substr(caption.size() - kEllipsis.size()) == kEllipsis)
        caption.remove_suffix(kEllipsis.size());
    return std::string(caption);
}

}  // namespace midend
