// The form model: a table's initial state, the field number rules on reads
// and writes, lists, lamps, and the order in which a shell hears of changes.
#include "midend/form_model.h"

#include "midend/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using common::ControlId;
using common::FormModel;
using common::Kind;

constexpr common::ControlRow kTable[] = {
    {"Caption", Kind::Label, "A caption", 0, 0, 1000, 255, -1},
    {"Field", Kind::TextField, "20.0", 0, 300, 600, 285, 1},
    {"Secret", Kind::TextField, "1", 0, 600, 600, 285, 2, common::kDefaultColor, common::Hidden},
    {"Choice", Kind::List, "", 0, 900, 1500, 1500, 3},
    {"Light", Kind::Lamp, "", 2000, 0, 255, 165, -1, common::rgb(0, 255, 0)},
    {"Dark", Kind::Lamp, "", 2400, 0, 255, 165, -1},
    {"Go", Kind::Button, "Go", 2000, 600, 600, 255, 0},
};
constexpr ControlId kCaption = common::controlId(kTable, "Caption");
constexpr ControlId kField = common::controlId(kTable, "Field");
constexpr ControlId kSecret = common::controlId(kTable, "Secret");
constexpr ControlId kChoice = common::controlId(kTable, "Choice");
constexpr ControlId kLight = common::controlId(kTable, "Light");
constexpr ControlId kDark = common::controlId(kTable, "Dark");
constexpr ControlId kGo = common::controlId(kTable, "Go");
// The lookup happens while compiling (a misspelt name does not build).
static_assert(kGo.index == 6 && kCaption.index == 0);

TEST(FormModel, StartsFromTheTable) {
    const FormModel m(kTable);
    EXPECT_EQ(m.size(), 7);
    EXPECT_EQ(m.text(kCaption), "A caption");
    EXPECT_EQ(m.text(kField), "20.0");
    EXPECT_EQ(m.number(kField), 20);
    EXPECT_TRUE(m.visible(kField));
    EXPECT_FALSE(m.visible(kSecret));
    EXPECT_TRUE(m.enabled(kSecret));
    EXPECT_EQ(m.text(kChoice), "");
    EXPECT_TRUE(m.entries(kChoice).empty());
    EXPECT_EQ(m.selected(kChoice), -1);
    EXPECT_EQ(m.selectedText(kChoice), "");
    EXPECT_EQ(m.fill(kLight), common::rgb(0, 255, 0));
    EXPECT_EQ(m.fill(kDark), colors::White);  // a lamp without a color starts white
    EXPECT_EQ(m.focus().index, -1);
}

TEST(FormModel, WritesGoThroughTheFieldNumberRules) {
    FormModel m(kTable);
    // What a write gives back is what every later read sees: 15 significant digits.
    EXPECT_EQ(m.writeNumber(kField, 550.0 / 9), 61.1111111111111);
    EXPECT_EQ(m.text(kField), " 61.1111111111111");
    EXPECT_EQ(m.number(kField), 61.1111111111111);
    EXPECT_EQ(m.writeNumber(kField, -0.25), -0.25);
    EXPECT_EQ(m.text(kField), "-.25");
    EXPECT_EQ(m.writeText(kField, "12abc"), 12);
    EXPECT_EQ(m.text(kField), "12abc");
    m.setText(kField, " ");
    EXPECT_EQ(m.number(kField), 0);
}

TEST(FormModel, ListsAndLamps) {
    FormModel m(kTable);
    m.setEntries(kChoice, {"WO3", "WN3", "L10L"});
    m.select(kChoice, 1);
    EXPECT_EQ(m.selectedText(kChoice), "WN3");
    m.select(kChoice, 3);  // no such entry: none
    EXPECT_EQ(m.selected(kChoice), -1);
    EXPECT_EQ(m.selectedText(kChoice), "");
    m.select(kChoice, 2);
    m.setEntries(kChoice, {"Unterminated"});  // new entries: nothing chosen
    EXPECT_EQ(m.selectedText(kChoice), "");
    m.setFill(kDark, common::rgb(255, 0, 0) & 0xffffff);  // the alpha byte does not count
    EXPECT_EQ(m.fill(kDark), colors::Red);
}

TEST(FormModel, TheShellHearsEveryChangeInOrder) {
    FormModel m(kTable);
    std::vector<std::pair<int, FormModel::Change>> heard;
    m.setListener([&](ControlId id, FormModel::Change c) { heard.emplace_back(id.index, c); });
    using C = FormModel::Change;
    m.setText(kField, "20.0");  // the same text: still a rewrite, announced
    m.writeNumber(kSecret, 2);
    m.setFill(kLight, colors::Red);
    m.setFill(kLight, colors::Red);  // no change: not announced
    m.setVisible(kSecret, true);
    m.setEnabled(kGo, false);
    m.setFocus(kGo);
    m.setFocus(kGo);
    m.setEntries(kChoice, {"a", "b"});
    m.select(kChoice, 0);
    m.select(kChoice, 0);
    const std::vector<std::pair<int, C>> expected = {
        {kField.index, C::Text}, {kSecret.index, C::Text}, {kLight.index, C::Fill},     {kSecret.index, C::Visible},
        {kGo.index, C::Enabled}, {kGo.index, C::Focus},    {kChoice.index, C::Entries}, {kChoice.index, C::Selection},
    };
    EXPECT_EQ(heard, expected);
}

}  // namespace
