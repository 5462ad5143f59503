#pragma once

#include <QIcon>
#include <QImage>

namespace quadrelle {

// The board in small: four bevelled squares, red, green, blue and yellow.
QImage paintBoardIcon(int size);

// The window's icon in the sizes a title bar and a task bar show, those of
// the installed bitmap icons. Each size goes to the display server as the
// window is shown, so it carries no more; a desktop that shows the game larger
// (a launcher, a dock) finds the installed scalable icon by the window's
// desktop entry.
QIcon boardIcon();

}  // namespace quadrelle
