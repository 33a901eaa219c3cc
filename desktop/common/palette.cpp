/*
 * Builds a fixed QPalette from a constant table with one row per color role, whose length is
 * checked at compile time; a single loop copies each row into the three color groups, so a color
 * is changed in the table alone.
 */
#include "palette.h"

#include <QColor>

#include <iterator>

namespace common {

namespace {

// Colors are 0xAARRGGBB: 0xff308cc6 is opaque (48, 140, 198).
struct RoleColors {
    QPalette::ColorRole role;
    QRgb normal;  // active and inactive windows
    QRgb disabled;
};

// The colors the windows have always been drawn in: the classic light desktop
// look of gray faces (239, 239, 239), white fields and black text.
constexpr RoleColors kRoles[] = {
    {QPalette::WindowText, 0xff000000, 0xffbebebe},
    {QPalette::Button, 0xffefefef, 0xffefefef},
    {QPalette::Light, 0xffffffff, 0xffffffff},
    {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
    {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},
    {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
    {QPalette::Text, 0xff000000, 0xffbebebe},
    {QPalette::BrightText, 0xffffffff, 0xffffffff},
    {QPalette::ButtonText, 0xff000000, 0xffbebebe},
    {QPalette::Base, 0xffffffff, 0xffefefef},
    {QPalette::Window, 0xffefefef, 0xffefefef},
    {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
    {QPalette::Highlight, 0xff308cc6, 0xff919191},
    {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
    {QPalette::Link, 0xff0000ff, 0xff0000ff},
    {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
    {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},
    {QPalette::NoRole, 0xff000000, 0xff000000},
    {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
    {QPalette::ToolTipText, 0xff000000, 0xff000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000},  // half-transparent black
};
// Only the count is compared, so a Qt with more roles stops the build until rows are added; the
// rows must also name distinct roles.
static_assert(std::size(kRoles) == QPalette::NColorRoles, "every color role has its colors");

}  // namespace

QPalette lightPalette() {
    QPalette pal;
    for (const RoleColors& r : kRoles) {
        // fromRgba keeps the alpha byte, which fromRgb would drop: 0x80000000 stays at alpha 128
        // instead of turning solid black.
        const QColor normal = QColor::fromRgba(r.normal);
        pal.setColor(QPalette::Active, r.role, normal);
        pal.setColor(QPalette::Inactive, r.role, normal);
        // Disabled text turns gray, and Base goes from white to 0xffefefef, the same gray as
        // Window.
        pal.setColor(QPalette::Disabled, r.role, QColor::fromRgba(r.disabled));
    }
    return pal;
}

}  // namespace common
