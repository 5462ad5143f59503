#pragma once

#include <QIcon>
#include <QImage>

namespace quadrelle {

// The board in small: four bevelled squares, red, green, blue and yellow.
QImage paintBoardIcon(int size);

// The window's icon in the sizes shown beside a title and in a task bar.
QIcon smallBoardIcon();
// The same with the large sizes of window switchers and docks as well.
QIcon boardIcon();

}  // namespace quadrelle
