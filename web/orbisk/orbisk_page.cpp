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
        bindHandlers(logic_, kHandlers);
    }

private:
    OrbiskLogic logic_;
};

}  // namespace
}  // namespace orbisk

std::unique_ptr<web::PageProgram> web::makeProgram() { return std::make_unique<orbisk::OrbiskPage>(); }
