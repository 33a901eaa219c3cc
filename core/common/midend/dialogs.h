// The boxes a program window shows, as data: a message told (with OK), a
// question of one line to type (OK answers it), a yes-or-no question and a
// warning, with their texts. The desktop shows each in a QMessageBox or
// QInputDialog named for tests, the page in its dialog box.
#pragma once

#include <string>
#include <string_view>

namespace midend {

struct Dialog {
    enum class Kind { Tell, Ask, YesNo, Warn };
    Kind kind = Kind::Tell;
    std::string name;   // the box's name for tests (the desktop's objectName), may be empty
    std::string title;  // UTF-8
    std::string text;   // the message, or the label above the line to type
};

// The question before a file that is there is replaced; No is its default.
Dialog replaceQuestion(std::string_view fileName);
// What a save or print that failed says: "Could not save "file"." (or print
// to it), the reason, and that an old file of that name was kept.
enum class Failed { Picture, Sweep, Print };
Dialog notSaved(Failed what, std::string_view file, std::string_view reason, bool existed);
// The printer could not be started.
Dialog notPrinted();
// The reasons a picture could not be made.
inline constexpr const char* kPictureNotMade = "The picture could not be made.";
inline constexpr const char* kDocumentNotMade = "The document could not be made.";

// The page's notices when a browser keeps a picture from the clipboard.
inline constexpr const char* kNoClipboardNotice =
    "This browser does not let a page copy pictures; use Save picture as PNG.";
inline constexpr const char* kNotCopiedNotice = "The picture could not be copied here; use Save picture as PNG.";

// Said in a page that a frame of another site keeps from saving files or
// from printing (a learning platform's sandbox); the page adds the way to
// open it in a tab of its own.
enum class FrameBlocks { Saving, Printing };
Dialog blockedByFrame(FrameBlocks what);

// The titles of the help window and of the About box of a program ("Vantrel").
std::string helpTitle(std::string_view program);
std::string aboutTitle(std::string_view program);

// A caption of a menu entry without its trailing ellipsis: the title of the box the entry opens.
std::string titleOf(std::string_view caption);

}  // namespace midend
