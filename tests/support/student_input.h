// A student's input on a window's controls, as the window tests make it:
// real clicks and keys on the widgets found by their names.
#pragma once

#include "form.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace testing_input {

// Clicks the field and replaces its text by typing (Ctrl+A, Delete, the
// text); the focus stays in it.
inline void typeOver(common::Form& form, const char* name, const QString& text) {
    common::TextField* f = form.control<common::TextField>(name);
    QTest::mouseClick(f, Qt::LeftButton);
    QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f, Qt::Key_Delete);
    QTest::keyClicks(f, text);
}

// Clicks the field, replaces its text by typing, then leaves it with Tab.
inline void typeAndLeave(common::Form& form, const char* name, const char* text) {
    typeOver(form, name, QString::fromUtf8(text));
    QTest::keyClick(form.control<common::TextField>(name), Qt::Key_Tab);
}

// Clicks the list's entry of exactly that text, scrolled into view first.
inline void clickEntry(common::Form& form, const char* list, const char* entry) {
    auto* box = form.control<common::ListBox>(list);
    const auto found = box->findItems(QString::fromUtf8(entry), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << entry;
    box->scrollToItem(found.first());
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(found.first()).center());
    ASSERT_EQ(box->Text(), QString::fromUtf8(entry));
}

}  // namespace testing_input
