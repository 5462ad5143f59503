/*
 * Lays out the four panels from the client size and panel 0's margins, then centres the status
 * label. Panel 0 is sized first, because the other three copy its size and derive their positions
 * from it.
 */
#include "board/arrangeboard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quadrelle {

namespace {

constexpr double MinimumSide = 3;

// Rounds to a whole number and clamps to the 16-bit range, so 40000 becomes 32767.
double toShort(double value) {
    constexpr double lo = std::numeric_limits<std::int16_t>::min();
    constexpr double hi = std::numeric_limits<std::int16_t>::max();
    return std::clamp(std::nearbyint(value), lo, hi);
}

}  // namespace

void arrangeBoard(Board& board) {
    Panel& first = board.panel(0);
    const double top = first.top();
    const double left = toShort(first.left());

    first.setHeight(
        static_cast<float>(std::max(board.clientHeight() / 2.0 - 1.5 * top, MinimumSide)));
    // Two panels and three margins span the width: at 400 wide with a left margin of 8, each panel
    // gets 200 - 12 = 188 and the right column starts at 204.
    first.setWidth(
        static_cast<float>(std::max(board.clientWidth() / 2.0 - 1.5 * left, MinimumSide)));

    const float width = first.width();
    const float height = first.height();
    const auto lowerTop = static_cast<float>(height + 2 * top);
    const auto rightLeft = static_cast<float>(width + 2 * left);
    struct Place {
        float left, top;
    };
    const Place places[] = {{rightLeft, static_cast<float>(top)},
                            {static_cast<float>(left), lowerTop},
                            {rightLeft, lowerTop}};
    for (int i = 1; i < PanelCount; ++i) {
        Panel& panel = board.panel(i);
        panel.setHeight(height);
        panel.setWidth(width);
        panel.setTop(places[i - 1].top);
        panel.setLeft(places[i - 1].left);
    }

    // Uses the label's present size, so a later text change needs another call to centre it again.
    Label& label = board.statusLine();
    label.setLeft((board.clientWidth() - label.width()) / 2);
    label.setTop((board.clientHeight() - label.height()) / 2);
}

}  // namespace quadrelle
