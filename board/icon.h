#pragma once

#include <QIcon>
#include <QImage>

namespace quadrelle {

// The board in small: four bevelled squares, red, green, blue and yellow.
QImage paintBoardIcon(int size);
QIcon boardIcon();

}  // namespace quadrelle
