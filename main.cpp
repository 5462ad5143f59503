#include <QApplication>

#include "board/deferredarrowstyle.h"
#include "board/design.h"
#include "board/mainwindow.h"
#include "board/startupwarmup.h"
#include "game/game.h"
#include "sound/cuespeaker.h"

int main(int argc, char* argv[]) {
    // Before any thread starts, since the environment is not safe to change
    // while another thread may be reading it.
    quadrelle::CueSpeaker::NameTheIcon();
    // Fonts are readied alongside, while the application connects to the
    // display and the window is built.
    const quadrelle::StartupWarmup warmup(
        {quadrelle::design::LabelFont, quadrelle::DefaultSansFamily});
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quadrelle");
    QApplication::setApplicationDisplayName("Quadrelle");
    // The installed desktop entry's name: the desktop matches the window to it.
    QApplication::setDesktopFileName("io.github.quadrelle.Quadrelle");
    quadrelle::nameInstalledDefaultFamily(warmup);
    // The style the player chose or the desktop's, with the menu bar's
    // overflow arrow read when it is first shown. A style sheet, given on the
    // command line, would wrap the style in one of its own: then it stays.
    if (app.styleSheet().isEmpty()) {
        QApplication::setStyle(new quadrelle::DeferredArrowStyle(QApplication::style()));
    }

    // The game's cues are read ahead from beside the program, where the game
    // looks for them. The sound starts once the window is on the screen, long
    // before the first cue, so that loading it does not hold up the window.
    quadrelle::CueSpeaker speaker({quadrelle::CueNames.begin(), quadrelle::CueNames.end()},
                                  QCoreApplication::applicationDirPath().toStdString(),
                                  quadrelle::CueSpeaker::Start::AtBegin);
    quadrelle::MainWindow window(
        speaker, {}, QString::fromStdString(warmup.installedFamily(quadrelle::design::LabelFont)));
    QObject::connect(&window, &quadrelle::MainWindow::firstFrameShown, &window,
                     [&speaker] { speaker.Begin(); });
    window.show();
    return QApplication::exec();
}
