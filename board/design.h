// The board as it was drawn: where everything sits before the first resize.
#pragma once

#include <array>

#include "game/host.h"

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

inline constexpr Rect Label{68, 92, 45, 16};
inline constexpr const char* LabelText = "Round:";
inline constexpr const char* LabelFont = "Arial";
inline constexpr double LabelPointSize = 9.75;

}  // namespace quadrelle::design
