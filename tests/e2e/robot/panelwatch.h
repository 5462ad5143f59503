// Watches the four panels on the screen, as a player's eyes would, and logs
// every change between a panel's normal and lit colour with its time.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "game/panels.h"
#include "monoclock.h"
#include "xscreen.h"

namespace quadrelle::robot {

inline constexpr int Panels = PanelCount;

// The game keeps a colour as 0x00BBGGRR; the screen shows it as 0xRRGGBB.
constexpr std::uint32_t onScreen(Colour colour) {
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

enum class Shade { Normal, Lit, Other };

// Where the board lies on the screen, in root coordinates.
struct Layout {
    Rect window;
    std::array<Rect, Panels> panels;
    int centreX(int i) const { return panels[i].x + panels[i].width / 2; }
    int centreY(int i) const { return panels[i].y + panels[i].height / 2; }
};

// The panels as they are drawn in the window now; nothing if any of the four
// is missing or not a filled rectangle.
std::optional<Layout> findPanels(XScreen& screen, Window window);

struct PanelEvent {
    double time;         // midway between the last sample before the change and the first after
    double uncertainty;  // half the time between those two samples
    int panel;
    bool lit;
};

struct SamplingStats {
    long long samples = 0;
    double meanPeriod = 0;  // ms between samples
    double longestGap = 0;  // ms
};

class PanelWatch {
public:
    // Samples the panels' centres every `periodMs` on a connection of its own.
    explicit PanelWatch(const Layout& layout, double periodMs = 0.5);
    ~PanelWatch();
    PanelWatch(const PanelWatch&) = delete;
    PanelWatch& operator=(const PanelWatch&) = delete;

    // Follows the panels to where they are now drawn.
    void setLayout(const Layout& layout);
    Layout layout() const;

    // The next change not yet taken, waiting up to timeoutMs for one.
    std::optional<PanelEvent> next(double timeoutMs);
    // Forgets the changes not yet taken.
    void skipPending();
    // Every change seen so far.
    std::vector<PanelEvent> history() const;
    std::array<Shade, Panels> shades() const;
    SamplingStats stats() const;

private:
    void run(double periodMs);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Layout layout_;
    std::vector<PanelEvent> log_;
    std::size_t taken_ = 0;
    std::array<Shade, Panels> shades_{Shade::Other, Shade::Other, Shade::Other, Shade::Other};
    SamplingStats stats_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace quadrelle::robot
