#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "board/controls.h"
#include "board/intervaltimer.h"
#include "board/panelkeys.h"
#include "board/qtruntime.h"
#include "board/windowwatch.h"
#include "game/game.h"

class QAction;
class QMenu;

namespace quadrelle {

// The game's one window: four panels on black with the status line between
// the rows, three timers and the File menu. It turns Qt's events into calls on
// the rules and carries out what the rules ask of the board.
class MainWindow final : public QMainWindow, public Board {
    Q_OBJECT

public:
    // quit ends the program, on Exit and when another program destroys the
    // window; it is replaceable so that tests can see it.
    explicit MainWindow(Speaker& speaker, std::function<void()> quit = {});
    ~MainWindow() override;

    Panel& panel(int index) override { return panels_.at(index); }
    Label& statusLine() override { return label_; }
    Timer& playbackTimer() override { return playbackTimer_; }
    Timer& flashTimer() override { return flashTimer_; }
    Timer& restartTimer() override { return restartTimer_; }
    float clientWidth() const override;
    float clientHeight() const override;
    void arrangeBoard() override;

    const Game& game() const { return game_; }
    PanelWidget* panelWidget(int index) const { return panels_.at(index).widget(); }
    QWidget* clientArea() const { return client_; }
    QAction* newGameAction() const { return newGame_; }
    QAction* exitAction() const { return exit_; }
    QAction* fullScreenAction() const { return fullScreen_; }
    QAction* aboutAction() const { return about_; }
    // The desktop's keys for New Game, Exit and Full Screen, which the items
    // take: as the platform defines them, or Ctrl+N, Ctrl+Q and F11 where it
    // defines none.
    static QList<QKeySequence> keysFor(QKeySequence::StandardKey key);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The panels' keys work wherever the keyboard is in the window; no panel
    // takes the focus.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Also follows the window into and out of full screen, however it went.
    void changeEvent(QEvent* event) override;

private:
    void buildMenu();
    QMenu* addMenu(const QString& title, const char* name);
    QAction* addItem(QMenu* menu, const QString& text, const char* name,
                     QKeySequence::StandardKey keys);
    void placeOnScreen();
    void showAbout();

    QtRuntime runtime_;
    QWidget* client_;
    std::array<QtPanel, PanelCount> panels_;
    QtLabel label_;
    IntervalTimer playbackTimer_;
    IntervalTimer flashTimer_;
    IntervalTimer restartTimer_;
    PanelKeys keys_;
    std::function<void()> quit_;
    std::unique_ptr<WindowWatch> watch_;
    QAction* newGame_ = nullptr;
    QAction* exit_ = nullptr;
    QAction* fullScreen_ = nullptr;
    QAction* about_ = nullptr;
    Game game_;
    bool loaded_ = false;
};

}  // namespace quadrelle
