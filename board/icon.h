#pragma once

#include <QIcon>
#include <QImage>

namespace quadrelle {

// The board in small: four bevelled squares, red, green, blue and yellow.
QImage paintBoardIcon(int size);

// The window's icon in the sizes shown beside a title, in a task bar, in
// window switchers and in docks.
QIcon boardIcon();

}  // namespace quadrelle
