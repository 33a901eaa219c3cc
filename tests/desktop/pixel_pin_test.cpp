// The drawings of the three programs pinned to the pixel: each program's long
// sequences (every termination in Vantrel with probe and gain steps, the chart
// with plots and rotations both ways in Orbisk, whole runs in Travel) at every
// zoom step, each surface's device image hashed after every step into one
// running hash per surface, and the hashes compared with a table made from
// the drawing as it was before its layers were split. A change anywhere in
// the raster, the record or its replay changes a hash.
//
// RFL_PRINT_PINS=1 prints the table rows of this run instead of failing, to
// make the table anew after a deliberate change of the pictures;
// RFL_PIN_DUMP=DIR saves each step's image there (SURFACE-STEP.png), to find
// where two builds part.
#include "orbisk_window.h"
#include "surface.h"
#include "travel_window.h"
#include "vantrel_window.h"
#include "zoom.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <string>

namespace {

using common::Surface;

// FNV-1a, 64 bits, over the size and the visible pixels of a device image
// (row padding left out), continuing from h.
std::uint64_t fnv(std::uint64_t h, const QImage& image) {
    auto add = [&h](const uchar* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    };
    const int size[2] = {image.width(), image.height()};
    add(reinterpret_cast<const uchar*>(size), sizeof size);
    for (int y = 0; y < image.height(); ++y) add(image.constScanLine(y), size_t(image.width()) * 4);
    return h;
}
constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ull;

// One row of the table: a surface's running hash after a program's sequence
// at a zoom and a device pixel ratio (1, or 2 under QT_SCALE_FACTOR=2).
struct Pin {
    const char* program;
    int zoom;  // percent
    int ratio;
    const char* surface;
    std::uint64_t hash;
};

const Pin kPins[] = {
    {"vantrel", 100, 1, "Meter", 0x4181a0c5ed0eac2dull},  {"vantrel", 100, 1, "Slide", 0x1be637f1208a190dull},
    {"vantrel", 125, 1, "Meter", 0xf4fc34c8c070447cull},  {"vantrel", 125, 1, "Slide", 0xcb13200d6ac91682ull},
    {"vantrel", 150, 1, "Meter", 0xaa3b13143572299full},  {"vantrel", 150, 1, "Slide", 0x660c36fa471eee0full},
    {"vantrel", 200, 1, "Meter", 0x65f5f2e38d7148faull},  {"vantrel", 200, 1, "Slide", 0x7e59bf8f35fafa82ull},
    {"vantrel", 250, 1, "Meter", 0xa8f7ba6d7d17e854ull},  {"vantrel", 250, 1, "Slide", 0x0bdb0ecc0fa5d94full},
    {"vantrel", 300, 1, "Meter", 0x70e43ea75041f01bull},  {"vantrel", 300, 1, "Slide", 0xadef8a85c4ade9afull},
    {"orbisk", 100, 1, "SC", 0x783b4a1788897e81ull},      {"orbisk", 125, 1, "SC", 0xb40d24ce0daf802eull},
    {"orbisk", 150, 1, "SC", 0xe32126a4e576ad3bull},      {"orbisk", 200, 1, "SC", 0xdd4ce56e066f8058ull},
    {"orbisk", 250, 1, "SC", 0xc5926d196ebcd16cull},      {"orbisk", 300, 1, "SC", 0xe320ad8e7fb7db73ull},
    {"travel", 100, 1, "Plotbox", 0xd530ef69636274e7ull}, {"travel", 125, 1, "Plotbox", 0x7890b867527947f5ull},
    {"travel", 150, 1, "Plotbox", 0xbd0cc9072d198c20ull}, {"travel", 200, 1, "Plotbox", 0x3965b10e980c1ad0ull},
    {"travel", 250, 1, "Plotbox", 0x26810560cc1164c5ull}, {"travel", 300, 1, "Plotbox", 0xd8b8e967681c0d01ull},
    {"vantrel", 100, 2, "Meter", 0xefaf3c9e51a75a0bull},  {"vantrel", 100, 2, "Slide", 0xa58bd7fed259dd25ull},
    {"vantrel", 125, 2, "Meter", 0xb2c73cc8666d5b87ull},  {"vantrel", 125, 2, "Slide", 0x2f158550a0e96213ull},
    {"vantrel", 150, 2, "Meter", 0xb3e1f1ab62c32008ull},  {"vantrel", 150, 2, "Slide", 0x57bfbe21f3c1a24bull},
    {"orbisk", 100, 2, "SC", 0x5e05dcc45cbd8078ull},      {"orbisk", 125, 2, "SC", 0x113777fa881aeec4ull},
    {"orbisk", 150, 2, "SC", 0xceadae7dccecd0c0ull},      {"travel", 100, 2, "Plotbox", 0xf891e9bebf8fd586ull},
    {"travel", 125, 2, "Plotbox", 0x4385bda3bc532c8bull}, {"travel", 150, 2, "Plotbox", 0x571704864ef41608ull},
};

// The unoptimised build (the sanitizers' Debug build) computes one of the
// chart's "j2" labels one device pixel away at 150 % on a ratio of 2, where the
// optimised build folds the arithmetic of its place at compile time: its own
// rows, taken before the table's there.
#ifndef __OPTIMIZE__
const Pin kUnoptimisedPins[] = {
    {"orbisk", 150, 2, "SC", 0x4e0af0635c326020ull},
};
#else
const std::span<const Pin> kUnoptimisedPins;
#endif

// The running hashes of a sequence, one per surface.
class Hashes {
public:
    void add(const char* surface, const Surface& s) {
        if (const char* dir = std::getenv("RFL_PIN_DUMP"))
            s.deviceImage().save(QString("%1/%2-%3.png").arg(dir).arg(surface).arg(step_++, 3, 10, QChar('0')));
        auto [it, fresh] = hashes_.try_emplace(surface, kFnvStart);
        it->second = fnv(it->second, s.deviceImage());
    }
    // Compares with the table (or prints the rows).
    void check(const char* program, int zoom, int ratio) const {
        const bool print = std::getenv("RFL_PRINT_PINS") != nullptr;
        for (const auto& [surface, hash] : hashes_) {
            if (print) {
                std::printf("    {\"%s\", %d, %d, \"%s\", 0x%016llxull},\n", program, zoom, ratio, surface.c_str(),
                            static_cast<unsigned long long>(hash));
                continue;
            }
            const Pin* pin = nullptr;
            for (std::span<const Pin> table : {std::span<const Pin>(kUnoptimisedPins), std::span<const Pin>(kPins)})
                for (const Pin& p : table)
                    if (!pin && p.program == std::string(program) && p.zoom == zoom && p.ratio == ratio &&
                        p.surface == surface)
                        pin = &p;
            ASSERT_NE(pin, nullptr) << "no pin for " << program << " " << surface << " at " << zoom << " %, ratio "
                                    << ratio;
            EXPECT_EQ(hash, pin->hash) << program << " " << surface << " at " << zoom << " %, ratio " << ratio
                                       << ": pixels changed";
        }
    }

private:
    std::map<std::string, std::uint64_t> hashes_;
    int step_ = 0;
};

int ratioOf(const QWidget& w) { return static_cast<int>(w.devicePixelRatioF() + 0.5); }

// Clicks into a field, types its new text over the old one.
void type(common::Form& form, const char* name, const char* text) {
    QLineEdit* f = form.control<QLineEdit>(name);
    ASSERT_NE(f, nullptr) << name;
    QTest::mouseClick(f, Qt::LeftButton);
    QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f, Qt::Key_Delete);
    QTest::keyClicks(f, QString::fromLatin1(text));
}

void click(common::Form& form, const char* name) {
    QWidget* b = form.control<QWidget>(name);
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Shows the window at the zoom; false when it could not take it.
bool showAt(common::Form& form, int zoom) {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return false;
    QApplication::processEvents();  // Activate
    form.setZoom(zoom);
    QApplication::processEvents();
    return form.zoom() == zoom;
}

// The screen (smaller at a scale factor of 2) holds the window at that zoom.
#define SHOW_AT(form, zoom)                                                           \
    do {                                                                              \
        if ((form).fittingZoom() < (zoom)) GTEST_SKIP() << "does not fit the screen"; \
        ASSERT_TRUE(showAt(form, zoom));                                              \
    } while (0)

class PixelPin : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Zoom, PixelPin, testing::ValuesIn(common::kZoomSteps),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

TEST_P(PixelPin, Vantrel) {
    const int zoom = GetParam();
    vantrel::VantrelWindow w;
    SHOW_AT(w, zoom);
    const Surface& slide = *w.control<Surface>("Slide");
    const Surface& meter = *w.control<Surface>("Meter");
    Hashes hashes;
    auto step = [&] {
        hashes.add("Slide", slide);
        hashes.add("Meter", meter);
    };
    step();
    auto* list = w.control<common::ListBox>("Load");
    // Every termination, with the probe moved both ways by both steps and
    // the gain changed; the reference stored now and then.
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        ASSERT_EQ(list->Text(), item->text());
        step();
        for (const char* button : {"incCM", "incMM", "incMM", "decCM", "decMM", "Mshiftdown", "Mshiftup", "Mshiftup"}) {
            click(w, button);
            step();
        }
        if (i % 7 == 0) {
            click(w, "StoreRef");
            step();
        }
    }
    type(w, "PositionVar", "47.3");
    click(w, "incMM");
    step();
    type(w, "Freq", "1250");
    click(w, "decCM");
    step();
    // What the record draws again at 100 %.
    if (zoom != 100) {
        w.setZoom(100);
        step();
    }
    hashes.check("vantrel", zoom, ratioOf(w));
}

TEST_P(PixelPin, Orbisk) {
    const int zoom = GetParam();
    orbisk::OrbiskWindow w;
    SHOW_AT(w, zoom);
    const Surface& chart = *w.control<Surface>("SC");
    Hashes hashes;
    auto step = [&] { hashes.add("SC", chart); };
    for (const char* grid : {"Real", "Imaginary", "FullSC"}) {
        click(w, grid);
        step();
    }
    // Loads and lengths that send the rotation round every part of the chart,
    // across angle 0, nearly round the whole circle and off its edge.
    struct Rotation {
        const char* R;
        const char* X;
        const char* L;
        const char* button;
    };
    const Rotation rotations[] = {
        {"100", "0", "0.125", "RotatetoGen"},   {"25", "25", "0.3", "RotatetoLoad"},
        {"50", "-80", "0.07", "RotatetoGen"},   {"10", "3", "0.49", "RotatetoGen"},
        {"300", "200", "0.21", "RotatetoLoad"}, {"70", "10", "0.44", "RotatetoLoad"},
        {"1", "0.5", "0.2", "RotatetoGen"},     {"2000", "-10", "0.33", "RotatetoGen"},
        {"45", "45", "0.0125", "RotatetoLoad"}, {"0", "50", "0.25", "RotatetoGen"},
    };
    for (const Rotation& r : rotations) {
        type(w, "Realvalue", r.R);
        type(w, "Imagvalue", r.X);
        click(w, "Plot");
        step();
        type(w, "Length", r.L);
        click(w, r.button);
        step();
    }
    type(w, "Zo", "75");
    type(w, "Realvalue", "30");
    type(w, "Imagvalue", "-20");
    click(w, "Plot");
    step();
    click(w, "Imaginary");
    step();
    type(w, "Length", "0.1");
    click(w, "RotatetoLoad");
    step();
    click(w, "FullSC");
    click(w, "RotatetoGen");
    step();
    if (zoom != 100) {
        w.setZoom(100);
        step();
    }
    hashes.check("orbisk", zoom, ratioOf(w));
}

TEST_P(PixelPin, Travel) {
    const int zoom = GetParam();
    travel::TravelWindow w;
    w.setPaced(false);
    SHOW_AT(w, zoom);
    const Surface& plot = *w.control<Surface>("Plotbox");
    Hashes hashes;
    auto step = [&] { hashes.add("Plotbox", plot); };
    // Whole runs: the defaults, a partial reflection over two periods with
    // attenuation, no total, and no pattern.
    click(w, "cmdPlot");
    step();
    type(w, "magGamma", "0.5");
    type(w, "angGamma", "90");
    type(w, "atten", "0.1");
    type(w, "Reps", "2");
    click(w, "cmdPlot");
    step();
    type(w, "PlotToT", "N");
    type(w, "angGamma", "-45");
    click(w, "cmdPlot");
    step();
    type(w, "PlotToT", "Y");
    type(w, "plotSWR", "N");
    type(w, "magGamma", "1");
    type(w, "Reps", "1");
    click(w, "cmdPlot");
    step();
    if (zoom != 100) {
        w.setZoom(100);
        step();
    }
    hashes.check("travel", zoom, ratioOf(w));
}

}  // namespace
