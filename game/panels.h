// The four panels as the player meets them: panels 0 top left, 1 top right,
// 2 bottom left, 3 bottom right. The board, its icon and the tests all read
// this table.
#pragma once

#include <array>

#include "game/host.h"

// Marks a text for the catalogues of the game's words: lupdate reads it as Qt's
// QT_TRANSLATE_NOOP, the compiler as the text alone, so this header needs no Qt.
#define QUADRELLE_TRANSLATABLE(context, text) text

namespace quadrelle {

struct PanelLook {
    Colour normal;  // between lights; the rules read it back from the board
    Colour lit;
    // Says the panel's key too, so that a screen reader tells how to play.
    // In English; the window shows it in the player's language.
    const char* name;
};

inline constexpr std::array<PanelLook, PanelCount> PanelLooks{{
    {0x0000C0, 0x0000FF, QUADRELLE_TRANSLATABLE("Panels", "Red panel, key 1")},
    {0x00C000, 0x00FF00, QUADRELLE_TRANSLATABLE("Panels", "Green panel, key 2")},
    {0xC00000, 0xFF0000, QUADRELLE_TRANSLATABLE("Panels", "Blue panel, key 3")},
    {0x00C0C0, 0x00FFFF, QUADRELLE_TRANSLATABLE("Panels", "Yellow panel, key 4")},
}};

}  // namespace quadrelle
