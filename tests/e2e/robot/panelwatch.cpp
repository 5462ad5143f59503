#include "panelwatch.h"

#include <algorithm>
#include <tuple>

namespace quadrelle::robot {

namespace {

// What the player sees of a panel, against the colours the game draws it in.
Shade shadeOf(int panel, std::uint32_t rgb) {
    if (rgb == onScreen(PanelLooks[panel].lit)) return Shade::Lit;
    if (rgb == onScreen(PanelLooks[panel].normal)) return Shade::Normal;
    return Shade::Other;
}

}  // namespace

std::optional<Layout> findPanels(XScreen& screen, Window window) {
    const std::optional<Rect> area = screen.geometry(window);
    if (!area || area->width <= 0 || area->height <= 0) return std::nullopt;
    const Image image = screen.capture(*area);
    Layout layout;
    layout.window = *area;
    for (int i = 0; i < Panels; ++i) {
        int left = image.width, top = image.height, right = -1, bottom = -1;
        long long count = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (shadeOf(i, image.at(x, y)) == Shade::Other) continue;
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (count == 0) return std::nullopt;
        const Rect box{left, top, right - left + 1, bottom - top + 1};
        // A filled rectangle, but for the status line where it may cross a panel.
        if (count < static_cast<long long>(box.width) * box.height * 9 / 10) return std::nullopt;
        layout.panels[i] = Rect{area->x + box.x, area->y + box.y, box.width, box.height};
    }
    return layout;
}

PanelWatch::PanelWatch(const Layout& layout, double periodMs) : layout_(layout) {
    thread_ = std::thread([this, periodMs] { run(periodMs); });
}

PanelWatch::~PanelWatch() {
    stop_ = true;
    thread_.join();
}

void PanelWatch::setLayout(const Layout& layout) {
    std::lock_guard lock(mutex_);
    layout_ = layout;
}

Layout PanelWatch::layout() const {
    std::lock_guard lock(mutex_);
    return layout_;
}

std::optional<PanelEvent> PanelWatch::next(double timeoutMs) {
    std::unique_lock lock(mutex_);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(timeoutMs);
    if (!changed_.wait_until(lock, deadline, [this] { return taken_ < log_.size(); })) {
        return std::nullopt;
    }
    return log_[taken_++];
}

void PanelWatch::skipPending() {
    std::lock_guard lock(mutex_);
    taken_ = log_.size();
}

std::vector<PanelEvent> PanelWatch::history() const {
    std::lock_guard lock(mutex_);
    return log_;
}

std::array<Shade, Panels> PanelWatch::shades() const {
    std::lock_guard lock(mutex_);
    return shades_;
}

SamplingStats PanelWatch::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

void PanelWatch::run(double periodMs) {
    XScreen screen;
    // Per panel: the shade last seen, and when the sample showing it was taken.
    std::array<Shade, Panels> known{Shade::Other, Shade::Other, Shade::Other, Shade::Other};
    std::array<double, Panels> lastSeen{};
    double previousSample = 0;
    double firstSample = 0;
    double due = nowMs();
    while (!stop_) {
        const Layout layout = this->layout();
        int left = layout.centreX(0), top = layout.centreY(0), right = left, bottom = top;
        for (int i = 1; i < Panels; ++i) {
            left = std::min(left, layout.centreX(i));
            right = std::max(right, layout.centreX(i));
            top = std::min(top, layout.centreY(i));
            bottom = std::max(bottom, layout.centreY(i));
        }
        const double before = nowMs();
        const Image image = screen.capture(Rect{left, top, right - left + 1, bottom - top + 1});
        const double after = nowMs();
        const double at = (before + after) / 2;

        std::vector<PanelEvent> events;
        std::array<Shade, Panels> now{};
        for (int i = 0; i < Panels; ++i) {
            now[i] = shadeOf(i, image.at(layout.centreX(i) - left, layout.centreY(i) - top));
            // A menu or a half-drawn frame over a panel hides it; it has not changed.
            if (now[i] == Shade::Other) continue;
            if (known[i] != Shade::Other && now[i] != known[i]) {
                events.push_back(
                    {(lastSeen[i] + at) / 2, (at - lastSeen[i]) / 2, i, now[i] == Shade::Lit});
            } else if (previousSample == 0 && now[i] == Shade::Lit) {
                // Already lit when the watch began: it lit no later than now.
                events.push_back({at, 0, i, true});
            }
            known[i] = now[i];
            lastSeen[i] = at;
        }
        {
            std::lock_guard lock(mutex_);
            shades_ = now;
            if (stats_.samples == 0) firstSample = at;
            if (stats_.samples > 0) {
                stats_.longestGap = std::max(stats_.longestGap, at - previousSample);
                stats_.meanPeriod = (at - firstSample) / static_cast<double>(stats_.samples);
            }
            ++stats_.samples;
            // One sample may show two changes of one frame, as a wrong
            // press's release and the first blink 10 ms after it on a busy
            // machine. Which came first the screen does not tell; as the robot
            // plays, a panel goes dark before another lights, and two are
            // never lit at once.
            std::sort(events.begin(), events.end(), [](const PanelEvent& a, const PanelEvent& b) {
                return std::tie(a.time, a.lit) < std::tie(b.time, b.lit);
            });
            log_.insert(log_.end(), events.begin(), events.end());
        }
        previousSample = at;
        if (!events.empty()) changed_.notify_all();
        due += periodMs;
        // After a stall, carry on from now instead of catching up in a burst.
        if (due < nowMs()) due = nowMs();
        sleepUntil(due);
    }
}

}  // namespace quadrelle::robot
