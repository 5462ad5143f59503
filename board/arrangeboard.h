#pragma once

#include "game/host.h"

namespace quadrelle {

// Fills the client area with a two-by-two grid of panels. The margin is read
// from panel 0, which never moves, so it lies along every edge and between the
// panels both ways; the label is centred. No panel gets below 3 pixels.
void arrangeBoard(Board& board);

}  // namespace quadrelle
