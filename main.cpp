#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <utility>

#include "board/mainwindow.h"
#include "board/startupwarmup.h"
#include "game/game.h"
#include "sound/cuespeaker.h"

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
    // Fonts and image plugins are readied alongside, while the application
    // connects to the display and the window is built.
    quadrelle::StartupWarmup warmup;
    QApplication app(argc, argv);
    warmup.applicationStarted();
    QApplication::setApplicationName("Quadrelle");
    QApplication::setApplicationDisplayName("Quadrelle");
    // The installed desktop entry's name: the desktop matches the window to it.
    QApplication::setDesktopFileName("io.github.quadrelle.Quadrelle");

    // The game's cues are read ahead from beside the program, where the game
    // looks for them. The sound starts once the window is on the screen, long
    // before the first cue, so that loading it does not hold up the window.
    quadrelle::CueSpeaker speaker({quadrelle::CueNames.begin(), quadrelle::CueNames.end()},
                                  QCoreApplication::applicationDirPath().toStdString(),
                                  quadrelle::CueSpeaker::Start::AtBegin);
    quadrelle::MainWindow window(speaker);
    // Building the window has used all that the warm-up readies.
    warmup.finish();
    window.show();
    const AfterFirstFrame afterFirstFrame(window.windowHandle(), [&speaker, &window] {
        speaker.Begin();
        window.completeWindowIcon();
    });
    return QApplication::exec();
}
