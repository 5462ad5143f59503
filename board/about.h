// What the game says of itself: in its About window, and for --help and
// --version.
#pragma once

#include <QString>

namespace quadrelle {

// The game's version, as the build gives it.
inline constexpr const char* Version = QUADRELLE_VERSION;

// One line on what the game is, in the application's language.
QString gameSummary();
// The About window's text: the game's name, version, what it is, its
// copyright and licence, in the application's language.
QString aboutText();

}  // namespace quadrelle
