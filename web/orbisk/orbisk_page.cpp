// The Smith-chart calculator as a page: its window's handlers bound to the controls.
#include "orbisk_controls.h"
#include "orbisk_logic.h"
#include "orbisk_program.h"
#include "page.h"

namespace orbisk {
namespace {

class OrbiskPage : public web::PageProgram {
public:
    OrbiskPage() : PageProgram(kProgram, kWindow, kControls, kAccessible), logic_(model(), surface(id::SC), *this) {
        logic_.FormLoad();
        onClick(id::Exit, [this] { logic_.ExitClick(); });
        onLostFocus(id::Realvalue, [this] { logic_.RealvalueLostFocus(); });
        onLostFocus(id::Length, [this] { logic_.LengthLostFocus(); });
        onClick(id::Real, [this] { logic_.RealClick(); });
        onClick(id::Imaginary, [this] { logic_.ImaginaryClick(); });
        onClick(id::FullSC, [this] { logic_.FullSCClick(); });
        onClick(id::Plot, [this] { logic_.PlotClick(); });
        onClick(id::RotatetoLoad, [this] { logic_.RotatetoLoadClick(); });
        onClick(id::RotatetoGen, [this] { logic_.RotatetoGenClick(); });
    }

private:
    OrbiskLogic logic_;
};

}  // namespace
}  // namespace orbisk

std::unique_ptr<web::PageProgram> web::makeProgram() { return std::make_unique<orbisk::OrbiskPage>(); }
