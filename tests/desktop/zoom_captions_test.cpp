// Every caption of the three windows shows all of its text inside its box at
// every zoom step, as at 100 %: one table of program x zoom step, each case
// checking every label and button of the window. The caption is drawn
// unclipped, in the control's font, alignment and wrapping, and no ink may
// fall outside the box where the control would cut it off.
#include "orbisk_window.h"
#include "travel_window.h"
#include "vantrel_window.h"

#include "zoom.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

struct Program {
    const char* name;
    std::function<std::unique_ptr<common::Form>()> make;
};

const Program kPrograms[] = {
    {"Vantrel", [] { return std::make_unique<vantrel::VantrelWindow>(); }},
    {"Orbisk", [] { return std::make_unique<orbisk::OrbiskWindow>(); }},
    {"Travel", [] { return std::make_unique<travel::TravelWindow>(); }},
};

// A caption as its control draws it: the text, the box it is drawn in and how.
struct Caption {
    QString text;
    QRect box;  // in the control
    int flags;
};

Caption captionOf(QWidget* w) {
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        return {b->text(), b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b),
                Qt::AlignCenter | Qt::TextShowMnemonic};
    }
    auto* l = static_cast<QLabel*>(w);
    return {l->text(), l->contentsRect(), int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0)};
}

// The darkest ink of the caption outside its box, 0 (none) to 255 (black):
// the text drawn black on white without clipping, with room all round.
int inkOutside(const QFont& font, const Caption& c) {
    const int pad = 80;
    QImage image(c.box.size() + QSize(2 * pad, 2 * pad), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(QPoint(pad, pad), c.box.size()), c.flags | Qt::TextDontClip, c.text);
    }
    const QRect inside(QPoint(pad, pad), c.box.size());
    int darkest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!inside.contains(x, y)) darkest = std::max(darkest, 255 - qGray(image.pixel(x, y)));
    return darkest;
}

struct Case {
    int program;
    int zoom;
};

void PrintTo(const Case& c, std::ostream* os) { *os << kPrograms[c.program].name << " at " << c.zoom << " %"; }

class ZoomedCaptions : public testing::TestWithParam<Case> {};

TEST_P(ZoomedCaptions, EveryCaptionShowsAllOfItsTextInsideItsBox) {
    const Program& program = kPrograms[GetParam().program];
    const int zoom = GetParam().zoom;
    std::unique_ptr<common::Form> window = program.make();
    const std::unique_ptr<common::Form> at100 = program.make();
    window->setZoom(zoom);
    ASSERT_EQ(window->zoom(), zoom) << "the test screen holds every zoom";
    int captions = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->parentWidget() != window.get() || !(qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w))) continue;
        const Caption c = captionOf(w);
        if (c.text.isEmpty()) continue;
        ++captions;
        const std::string what = w->objectName().toStdString() + " \"" + c.text.toStdString() + "\" at " +
                                 std::to_string(zoom) + " %, " + std::to_string(w->font().pixelSize()) + " px in " +
                                 std::to_string(c.box.width()) + "x" + std::to_string(c.box.height());
        // At 100 % a caption may touch its edge with a pale anti-aliasing fringe
        // ("Speed (1-3)"); a letter's body never crosses it.
        EXPECT_LT(inkOutside(w->font(), c), 128) << what;
        // Fitted, not shrunk away: at least nine tenths of the zoomed size.
        const int base = at100->findChild<QWidget*>(w->objectName())->font().pixelSize();
        EXPECT_GE(w->font().pixelSize(), 0.9 * common::zoomedFontPixels(base, zoom)) << what;
    }
    EXPECT_GT(captions, 5);
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (int p = 0; p < 3; ++p)
        for (int zoom : common::kZoomSteps) cases.push_back({p, zoom});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ProgramsAndSteps, ZoomedCaptions, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(kPrograms[info.param.program].name) + "At" +
                                    std::to_string(info.param.zoom);
                         });

}  // namespace
