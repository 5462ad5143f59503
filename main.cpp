#include <QApplication>

#include "board/mainwindow.h"
#include "sound/sdlspeaker.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quadrelle");
    QApplication::setApplicationDisplayName("Quadrelle");
    // The installed desktop entry's name: the desktop matches the window to it.
    QApplication::setDesktopFileName("io.github.quadrelle.Quadrelle");

    quadrelle::SdlSpeaker speaker;
    quadrelle::MainWindow window(speaker);
    window.show();
    return QApplication::exec();
}
