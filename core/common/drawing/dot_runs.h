// Dots that lie next to each other on the screen, joined into runs: a vector
// picture (SVG, PDF, print) draws each run as one path through the dots' exact
// places instead of one small square per dot, so a chart of a hundred
// thousand dots stays a small file and smooth at any size.
//
// Places are logical pixels of the drawing at 100 %; two dots lie next to each
// other when the pixels the screen gives them there touch (or are one). A new
// dot continues the run whose nearer end lies next to it (either end, so the
// upper and lower halves of a circle walked together grow as two runs that
// meet at its ends); a dot next to none begins a run of its own.
//
// The screen paints dots one over the other in the order drawn. A run ends
// when a dot of another color is drawn on one of its pixels: it is drawn
// then, before the run of that dot, so that what the screen shows on top is on
// top in the picture too (a lone dot that the new one hides wholly is left
// out). Two open runs of different colors therefore never share a pixel, and
// the order in which runs ended together are drawn does not matter.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

namespace common {

// A place in logical pixels at 100 %.
struct RunPoint {
    double x = 0;
    double y = 0;
};

// A run of dots of one color and pen width, in order along the run.
struct DotRun {
    std::uint32_t color = 0;  // 0xAARRGGBB
    int width = 1;            // pen width, pixels at 100 %
    std::vector<RunPoint> points;
};

class DotRuns {
public:
    // done receives every run once it is ended; of runs ended together, those
    // begun earlier first.
    explicit DotRuns(std::function<void(DotRun&)> done) : done_(std::move(done)) {}
    // A dot at (x, y), logical pixels at 100 %, of that color and pen width;
    // true when it ended runs of other colors that it is drawn over.
    bool add(double x, double y, std::uint32_t color, int width);
    // Ends the runs with a dot whose pixels lie inside the inclusive pixel
    // box: what is drawn next would cover them, so they are drawn before it.
    void endUnder(int left, int top, int right, int bottom);
    // Ends every open run.
    void endAll();

private:
    struct Run {
        DotRun run;
        std::vector<RunPoint> front;                   // points put before the first, latest last
        int left = 0, top = 0, right = 0, bottom = 0;  // pixels its dots take
        bool open = true;
    };
    struct End {
        size_t run;
        bool front;
    };
    static std::uint64_t key(int x, int y) { return std::uint64_t(std::uint32_t(x)) << 32 | std::uint32_t(y); }
    RunPoint& endPoint(Run& r, bool front) {
        return front && !r.front.empty() ? r.front.back() : front ? r.run.points.front() : r.run.points.back();
    }
    void unlink(size_t run, bool front, const RunPoint& at);
    void finish(size_t run);
    void discard(size_t run);
    void take(size_t run, int left, int top, int right, int bottom);
    bool endOthersAt(int left, int top, int right, int bottom, std::uint32_t color);

    std::function<void(DotRun&)> done_;
    std::vector<Run> runs_;
    std::vector<size_t> openRuns_;  // indices into runs_, in the order begun (some ended since)
    std::unordered_map<std::uint64_t, std::vector<End>> ends_;      // the open ends lying in each pixel
    std::unordered_map<std::uint64_t, std::vector<size_t>> taken_;  // the runs with a dot on each pixel
};

// The points of a run with those left out that lie within tolerance (pixels)
// of the path through the others; the first and the last stay.
std::vector<RunPoint> simplifiedRun(std::span<const RunPoint> points, double tolerance);

}  // namespace common
