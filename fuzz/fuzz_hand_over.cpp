// A line of arguments as an open Orbisk window takes it from its socket (any
// bytes another program sends): split and read as the hand-over options. A
// line is either refused with one line of reason, or gives a load that the
// chart can hold: finite parts, a resistance of 0 or more, a distance and a
// length within half a wavelength, a characteristic impedance above 0.
#include "hand_over.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const orbisk::HandOver h = orbisk::parseHandOver(orbisk::splitArguments(line));
    if (!h.ok()) {
        require(h.kind == orbisk::HandOver::Kind::None);
        require(h.error.find('\n') == std::string::npos);
        return 0;
    }
    require(std::isfinite(h.Zo) && h.Zo > 0);
    if (h.kind == orbisk::HandOver::Kind::Measured) {
        const orbisk::MeasuredLoad& m = h.measured;
        require(std::isfinite(m.R) && std::isfinite(m.X) && m.R >= 0);
        require(m.distance >= 0 && m.distance < 0.5);
        require(m.vswr >= 1);
        require(m.gamma.magnitude >= 0 && m.gamma.magnitude <= 1);
    } else if (h.kind == orbisk::HandOver::Kind::Load) {
        require(std::isfinite(h.R) && std::isfinite(h.X) && h.R >= 0);
        require(h.length >= 0 && h.length < 0.5);
    }
    return 0;
}
