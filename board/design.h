// The board as it was drawn: where everything sits before the first resize.
#pragma once

#include <array>

#include "game/host.h"
#include "game/panels.h"

namespace quadrelle::design {

struct Rect {
    int left, top, width, height;
};

inline constexpr const char* Title = "Quadrelle";
// The client area below the menu bar, on the screen.
inline constexpr Rect ClientArea{76, 152, 225, 226};

// Where each panel sits; their colours and names are in PanelLooks.
inline constexpr std::array<Rect, PanelCount> Panels{Rect{20, 20, 77, 85}, Rect{112, 20, 77, 85},
                                                     Rect{20, 120, 77, 85}, Rect{112, 120, 77, 85}};

// The window's description, for those who cannot see the board: a screen
// reader says it first, after the window's name.
inline constexpr const char* HowToPlay = QUADRELLE_TRANSLATABLE(
    "Window", "Repeat each sequence of tones with the keys 1 to 4, one key for each panel");

// The smallest side a panel keeps, however small the window is made: large
// enough to press as a button of its own.
inline constexpr int SmallestPanel = 44;

inline constexpr Rect Label{68, 92, 45, 16};
inline constexpr const char* LabelText = "Round:";
inline constexpr const char* LabelFont = "Arial";
inline constexpr double LabelPointSize = 9.75;

}  // namespace quadrelle::design
