#include <QApplication>

#include "board/mainwindow.h"
#include "game/game.h"
#include "sound/cuespeaker.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quadrelle");
    QApplication::setApplicationDisplayName("Quadrelle");
    // The installed desktop entry's name: the desktop matches the window to it.
    QApplication::setDesktopFileName("io.github.quadrelle.Quadrelle");

    // The cues lie beside the program, where the game looks for them.
    quadrelle::CueSpeaker speaker({quadrelle::CueNames.begin(), quadrelle::CueNames.end()},
                                  QCoreApplication::applicationDirPath().toStdString());
    quadrelle::MainWindow window(speaker);
    window.show();
    return QApplication::exec();
}
