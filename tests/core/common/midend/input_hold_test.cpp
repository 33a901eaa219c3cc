// The input held while a run lasts: what waits and what acts at once, and the
// order in which the held input comes back.
#include "midend/input_hold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace common::midend;

// The rule, for the inputs that matter.
TEST(HeldInput, WhatWaitsAndWhatActsAtOnce) {
    struct Case {
        Input input;
        Arrival at;
        During expected;
    } const cases[] = {
        {Input::Press, Arrival::AtWindow, During::Held},
        {Input::Release, Arrival::AtControl, During::Held},
        {Input::DoubleClick, Arrival::AtControl, During::Held},
        {Input::Move, Arrival::AtWindow, During::Held},
        {Input::Wheel, Arrival::AtControl, During::Held},
        {Input::ContextMenu, Arrival::AtControl, During::Held},
        {Input::Key, Arrival::AtWindow, During::Held},
        {Input::KeyRelease, Arrival::AtControl, During::Held},
        {Input::Text, Arrival::AtControl, During::Held},
        {Input::Shortcut, Arrival::AtWindow, During::Held},
        {Input::Enter, Arrival::AtWindow, During::Held},  // the user's pointer crossing
        {Input::Leave, Arrival::AtWindow, During::Held},
        {Input::Enter, Arrival::AtControl, During::Passes},  // a control shown under the pointer
        {Input::Leave, Arrival::AtControl, During::Passes},
        {Input::Echo, Arrival::AtControl, During::Swallowed},
        {Input::Close, Arrival::AtWindow, During::Passes},  // ends the run at once
        {Input::Other, Arrival::AtWindow, During::Passes},
    };
    for (const Case& c : cases)
        EXPECT_EQ(duringRun(c.input, c.at), c.expected) << static_cast<int>(c.input) << " " << static_cast<int>(c.at);
}

HeldInput only(Input input) {
    HeldInput h;
    h.input = input;
    return h;
}

HeldInput key(std::string name, bool ctrl = false) {
    HeldInput k;
    k.input = Input::Key;
    k.key = std::move(name);
    k.ctrl = ctrl;
    return k;
}

constexpr WindowId kMain = 1, kOther = 2;

// The held window's input waits in order; another window's passes; what
// passes or is swallowed never comes back; nothing comes back while the hold lasts.
TEST(InputHold, HoldsTheHeldWindowsInputInOrder) {
    InputHold<> hold;
    EXPECT_EQ(hold.arrive(kMain, Arrival::AtWindow, key("a")), During::Passes);  // no hold yet
    hold.begin(kMain);
    EXPECT_EQ(hold.arrive(kMain, Arrival::AtWindow, key("a")), During::Held);
    EXPECT_EQ(hold.arrive(kOther, Arrival::AtWindow, key("q")), During::Passes);
    EXPECT_EQ(hold.arrive(kMain, Arrival::AtControl, only(Input::Echo)), During::Swallowed);
    EXPECT_EQ(hold.arrive(kMain, Arrival::AtWindow, only(Input::Close)), During::Passes);
    EXPECT_EQ(hold.arrive(kMain, Arrival::AtWindow, key("S", true)), During::Held);  // Ctrl+S with Caps Lock
    EXPECT_EQ(hold.size(), 2u);
    EXPECT_FALSE(hold.next());

    std::vector<std::string> back;
    const auto open = [](WindowId) { return true; };
    hold.handBack(open, [&](const auto& e) { back.push_back(e.input.key); });
    EXPECT_TRUE(back.empty());  // still held
    hold.end(kMain);
    hold.handBack(open, [&](const auto& e) { back.push_back(e.input.key + (e.input.ctrl ? "+ctrl" : "")); });
    EXPECT_EQ(back, (std::vector<std::string>{"a", "S+ctrl"}));
    EXPECT_EQ(hold.size(), 0u);
}

// A hold inside a hold of the same window: the input waits for the outer one's end.
TEST(InputHold, NestedHoldsOfAWindowEndWithTheLast) {
    InputHold<> hold;
    hold.begin(kMain);
    hold.begin(kMain);
    hold.arrive(kMain, Arrival::AtWindow, key("a"));
    hold.end(kMain);
    EXPECT_TRUE(hold.holds(kMain));
    EXPECT_FALSE(hold.next());
    hold.end(kMain);
    EXPECT_FALSE(hold.holding());
    ASSERT_TRUE(hold.next());
}

// A handed-back input that starts a run again holds the rest: they and what
// arrives during that run come back at its end, in order, from the loop that
// was handing back already.
TEST(InputHold, AHandedBackInputThatStartsARunHoldsTheRest) {
    InputHold<int> hold;
    hold.begin(kMain);
    for (const char* k : {"a", "b", "c"}) hold.arrive(kMain, Arrival::AtWindow, key(k));
    hold.end(kMain);
    std::vector<std::string> back;
    bool ranAgain = false;
    std::function<void(const InputHold<int>::Entry&)> deliver = [&](const InputHold<int>::Entry& e) {
        back.push_back(e.input.key);
        if (e.input.key != "a" || ranAgain) return;
        ranAgain = true;  // "a" starts a run, during which "z" is typed
        hold.begin(kMain);
        hold.arrive(kMain, Arrival::AtWindow, key("z"));
        EXPECT_FALSE(hold.next());  // "b" waits
        hold.end(kMain);
        hold.handBack([](WindowId) { return true; }, deliver);  // the outer loop goes on
        EXPECT_EQ(back.size(), 1u);
    };
    hold.handBack([](WindowId) { return true; }, deliver);
    EXPECT_EQ(back, (std::vector<std::string>{"a", "b", "c", "z"}));
}

// The input of a window closed meanwhile is dropped; a window that went away
// takes its holds and its input with it, and leaves the others'.
TEST(InputHold, AClosedOrGoneWindowsInputIsDropped) {
    InputHold<> hold;
    hold.begin(kMain);
    hold.begin(kOther);
    hold.arrive(kMain, Arrival::AtWindow, key("a"));
    hold.arrive(kOther, Arrival::AtWindow, key("b"));
    hold.arrive(kMain, Arrival::AtWindow, key("c"));
    hold.gone(kOther);
    EXPECT_EQ(hold.size(), 2u);
    EXPECT_EQ(hold.windows(), std::vector<WindowId>{kMain});
    hold.end(kMain);
    std::vector<std::string> back;
    hold.handBack([](WindowId w) { return w != kMain; }, [&](const auto& e) { back.push_back(e.input.key); });
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(hold.size(), 0u);
}

}  // namespace
