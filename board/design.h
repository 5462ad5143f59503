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

// Panels 0 top left, 1 top right, 2 bottom left, 3 bottom right.
inline constexpr std::array<Rect, PanelCount> Panels{Rect{20, 20, 77, 85}, Rect{112, 20, 77, 85},
                                                     Rect{20, 120, 77, 85}, Rect{112, 120, 77, 85}};

// Normal colours (0x00BBGGRR): dark red, dark green, dark blue, dark yellow.
inline constexpr std::array<Colour, PanelCount> PanelColours{0x0000C0, 0x00C000, 0xC00000,
                                                             0x00C0C0};

// Marks a text for the catalogues of the game's words: lupdate reads it as Qt's
// QT_TRANSLATE_NOOP, the compiler as the text alone, so this header needs no Qt.
#define QUADRELLE_TRANSLATABLE(context, text) text

// Each says the panel's key too, so that a screen reader tells how to play.
// In English; the window shows them in the player's language.
inline constexpr std::array<const char*, PanelCount> PanelNames{
    QUADRELLE_TRANSLATABLE("Panels", "Red panel, key 1"),
    QUADRELLE_TRANSLATABLE("Panels", "Green panel, key 2"),
    QUADRELLE_TRANSLATABLE("Panels", "Blue panel, key 3"),
    QUADRELLE_TRANSLATABLE("Panels", "Yellow panel, key 4")};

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
