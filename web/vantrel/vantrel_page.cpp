// The measuring-line simulator as a page: its window's handlers bound to the
// controls, the line figure drawn from its own drawing (a page reads no files).
#include "line_figure_drawing.h"
#include "page.h"
#include "picture_drawing.h"
#include "vantrel_controls.h"
#include "vantrel_logic.h"
#include "vantrel_program.h"

namespace vantrel {
namespace {

class VantrelPage : public web::PageProgram, private VantrelShell {
public:
    VantrelPage()
        : PageProgram(kProgram, kWindow, kControls, kAccessible),
          logic_(model(), surface(id::Slide), surface(id::Meter), *this) {
        logic_.start();
        // The figure itself as the start picture.
        surface(id::Slide).drawPicture(web::lineFigure());
        bindHandlers(logic_, kHandlers);
    }
    void activate() override { logic_.FormActivate(); }
    void End() override { PageProgram::End(); }

private:
    // The page has no file to read again: the figure is the program's own.
    void LoadLineFigure() override { surface(id::Slide).drawPicture(web::lineFigure()); }
    // What Slide shows so far goes to the page now.
    void DoEvents() override { surface(id::Slide).flush(); }

    VantrelLogic logic_;
};

}  // namespace
}  // namespace vantrel

std::unique_ptr<web::PageProgram> web::makeProgram() { return std::make_unique<vantrel::VantrelPage>(); }
