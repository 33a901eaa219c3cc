// A drawing surface and a shell for the core's tests. The surface draws
// nothing and keeps every call with the drawing state it was made with, and
// can note each call in a log shared with the other fakes, so that a test
// sees the order of a handler's effects across the drawings, the fields and
// the shell.
#pragma once

#include "drawing/canvas.h"
#include "midend/shell.h"

#include <optional>
#include <string>
#include <vector>

namespace coretest {

// The effects of a handler in order, as short words ("Slide.Line", "Emeas").
using Log = std::vector<std::string>;

class RecordingCanvas : public common::Canvas {
public:
    // One call with its arguments (coordinates, radius, angles) and the state.
    struct Call {
        std::string op;  // "Scale", "Cls", "Line", "Box", "FilledBox", "Circle", "Arc", "PSet", "PSets", "Print"
        std::vector<float> args;
        std::optional<common::Rgb> color;
        std::string text;  // Print's
        size_t dots = 0;   // PSets'
        int drawWidth = 1;
        common::Rgb foreColor = 0, fillColor = 0;
        int fillStyle = 1;
        bool fontBold = false;
        double currentX = 0, currentY = 0;
    };

    explicit RecordingCanvas(std::string name = "Canvas", Log* log = nullptr) : name_(std::move(name)), log_(log) {}

    std::vector<Call> calls;
    int flushes = 0;

    // The calls of one operation, in order.
    std::vector<Call> of(const std::string& op) const {
        std::vector<Call> found;
        for (const Call& c : calls)
            if (c.op == op) found.push_back(c);
        return found;
    }
    // The texts printed, in order.
    std::vector<std::string> printed() const {
        std::vector<std::string> texts;
        for (const Call& c : calls)
            if (c.op == "Print") texts.push_back(c.text);
        return texts;
    }

    void Scale(float x1, float y1, float x2, float y2) override { add("Scale", {x1, y1, x2, y2}); }
    void Cls() override {
        add("Cls", {});
        CurrentX = CurrentY = 0;
    }
    void Line(float x1, float y1, float x2, float y2, std::optional<common::Rgb> color,
              common::LineForm form) override {
        const char* op = form == common::LineForm::Line ? "Line" : form == common::LineForm::Box ? "Box" : "FilledBox";
        add(op, {x1, y1, x2, y2}, color);
    }
    void Circle(float x, float y, float radius, std::optional<common::Rgb> color) override {
        add("Circle", {x, y, radius}, color);
    }
    void Circle(float x, float y, float radius, std::optional<common::Rgb> color, float start, float end) override {
        add("Arc", {x, y, radius, start, end}, color);
    }
    void PSet(float x, float y, std::optional<common::Rgb> color) override { add("PSet", {x, y}, color); }
    void PSets(std::span<const common::Dot> dots, std::optional<common::Rgb> color) override {
        add("PSets", {}, color).dots = dots.size();
    }
    void PSets(std::shared_ptr<const std::vector<common::Dot>> dots, std::optional<common::Rgb> color) override {
        add("PSets", {}, color).dots = dots ? dots->size() : 0;
    }
    void PSets(std::span<const common::Dot> dots, std::span<const common::Rgb>) override {
        add("PSets", {}).dots = dots.size();
    }
    void Print(std::string_view text) override {
        add("Print", {}).text = std::string(text);
        CurrentX = 0;
    }
    using Canvas::Print;
    void flush() override {
        ++flushes;
        if (log_) log_->push_back(name_ + ".flush");
    }

private:
    Call& add(std::string op, std::vector<float> args, std::optional<common::Rgb> color = {}) {
        if (log_) log_->push_back(name_ + "." + op);
        calls.push_back({std::move(op),
                         std::move(args),
                         color,
                         {},
                         0,
                         DrawWidth,
                         ForeColor,
                         FillColor,
                         FillStyle,
                         FontBold,
                         CurrentX,
                         CurrentY});
        return calls.back();
    }

    std::string name_;
    Log* log_;
};

// A shell that counts the program's ends.
class CountingShell : public common::Shell {
public:
    int ends = 0;
    void End() override { ++ends; }
};

}  // namespace coretest
