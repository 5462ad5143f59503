#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <utility>

#include "board/mainwindow.h"
#include "game/game.h"
#include "sound/sdlspeaker.h"

namespace {

// Calls `then` once, after the window has first been exposed and drawn.
class AfterFirstFrame final : public QObject {
public:
    AfterFirstFrame(QWindow* window, std::function<void()> then)
        : window_(window), then_(std::move(then)) {
        window_->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose && window_->isExposed()) {
            window_->removeEventFilter(this);
            // Queued behind the paint that the exposure brings.
            QTimer::singleShot(0, this, then_);
        }
        return false;
    }

private:
    QWindow* window_;
    std::function<void()> then_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quadrelle");
    QApplication::setApplicationDisplayName("Quadrelle");
    // The installed desktop entry's name: the desktop matches the window to it.
    QApplication::setDesktopFileName("io.github.quadrelle.Quadrelle");

    // The game's cues are read ahead from beside the program, where the game
    // looks for them. The sound starts once the window is on the screen, long
    // before the first cue, so that loading it does not hold up the window.
    quadrelle::SdlSpeaker speaker({quadrelle::CueNames.begin(), quadrelle::CueNames.end()},
                                  QCoreApplication::applicationDirPath().toStdString(),
                                  quadrelle::SdlSpeaker::Start::AtBegin);
    quadrelle::MainWindow window(speaker);
    window.show();
    const AfterFirstFrame startSound(window.windowHandle(), [&speaker] { speaker.Begin(); });
    return QApplication::exec();
}
