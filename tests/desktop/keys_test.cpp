// The desktop's own keys for New Game, Exit and Full Screen, as the platform
// the test runs on defines them (X11 or Wayland): the menu shows them beside
// the items, each of them does what its item does, in a window and in full
// screen, where the board fills the screen; Escape leaves full screen.
#include <QAction>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "board/design.h"
#include "board/mainwindow.h"
#include "tests/fakes/speakers.h"

using namespace quadrelle;
using fake::SilentSpeaker;

namespace {

struct Window {
    Window() : window(speaker, [this] { ++quits; }) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The keys go to the window that has the keyboard; a Wayland
        // compositor gives it a moment after the window shows, and settles
        // the window's state over a few more. Every key is typed in the
        // player's turn, as a player would, when the game itself changes
        // nothing.
        window.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(window.game().state().sequence.size() == 2, 5000);
        QTRY_COMPARE(window.playbackTimer().interval(), 0);
        QVERIFY(window.isActiveWindow());
    }
    void type(const QKeySequence& keys) { QTest::keySequence(window.windowHandle(), keys); }
    // Into full screen by the item, once the window system has made it so
    // and given the window the keyboard again.
    void setFullScreen(bool on) {
        if (on == window.isFullScreen()) return;
        window.fullScreenAction()->trigger();
        QTRY_COMPARE(window.isFullScreen(), on);
        QTRY_VERIFY(fillsTheScreen());
        QTRY_VERIFY(window.isActiveWindow());
    }
    // The panels laid out for the client area as it is: the last one at the
    // designed margin from its far corner.
    bool boardFillsTheClientArea() const {
        const QSize client = window.clientArea()->size();
        const QRect last = window.panelWidget(PanelCount - 1)->geometry();
        const int margin = design::Panels[0].left;
        return qAbs(last.right() + 1 + margin - client.width()) <= 1 &&
               qAbs(last.bottom() + 1 + margin - client.height()) <= 1;
    }
    // The board fills the screen, with no menu bar. With no window manager
    // to make the window as large as the screen, it is enough that the
    // window asked for it.
    bool fillsTheScreen() const {
        if (qEnvironmentVariableIsSet("QUADRELLE_NO_WINDOW_MANAGER")) {
            return window.windowHandle()->windowStates().testFlag(Qt::WindowFullScreen) &&
                   !window.menuBar()->isVisible();
        }
        const QSize screen = window.screen()->geometry().size();
        return window.clientArea()->size() == screen && !window.menuBar()->isVisible() &&
               boardFillsTheClientArea();
    }
    // A window again, with its menu bar, smaller than the screen and the
    // board laid out for it. Its size is the window system's to give back:
    // a Wayland compositor chooses it.
    bool isAWindowAgain() const {
        const QSize screen = window.screen()->geometry().size();
        const QSize client = window.clientArea()->size();
        return !window.isFullScreen() && window.menuBar()->isVisible() &&
               client.width() < screen.width() && client.height() < screen.height() &&
               boardFillsTheClientArea();
    }

    SilentSpeaker speaker;
    int quits = 0;
    MainWindow window;
};

void addKeyRows(QKeySequence::StandardKey key) {
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("fullScreen");
    for (const QKeySequence& keys : MainWindow::keysFor(key)) {
        for (const bool full : {false, true}) {
            QTest::addRow("%s%s", qPrintable(keys.toString()), full ? " in full screen" : "")
                << keys << full;
        }
    }
}

}  // namespace

class KeysTest : public QObject {
    Q_OBJECT

private slots:
    void theItemsShowTheDesktopsKeys() {
        Window w;
        const std::pair<QAction*, QKeySequence::StandardKey> items[] = {
            {w.window.newGameAction(), QKeySequence::New},
            {w.window.exitAction(), QKeySequence::Quit},
            {w.window.fullScreenAction(), QKeySequence::FullScreen}};
        for (const auto& [item, key] : items) {
            const QList<QKeySequence> desktops = QKeySequence::keyBindings(key);
            QCOMPARE(item->shortcuts(), desktops.isEmpty() ? MainWindow::keysFor(key) : desktops);
            QVERIFY2(!item->shortcuts().isEmpty(), qPrintable(item->text()));
        }
    }

    void newGameKeysStartAfresh_data() { addKeyRows(QKeySequence::New); }
    void newGameKeysStartAfresh() {
        QFETCH(QKeySequence, keys);
        QFETCH(bool, fullScreen);
        Window w;
        w.setFullScreen(fullScreen);
        QCOMPARE(w.window.game().state().sequence.size(), 2u);
        w.type(keys);
        QCOMPARE(w.window.game().state().sequence.size(), 1u);
        QCOMPARE(w.window.playbackTimer().interval(), 500);
        QCOMPARE(w.window.statusLine().text(), std::string(RoundPrefix) + "1");
        QCOMPARE(w.quits, 0);
        QCOMPARE(w.window.isFullScreen(), fullScreen);
    }

    void exitKeysEndTheGame_data() { addKeyRows(QKeySequence::Quit); }
    void exitKeysEndTheGame() {
        QFETCH(QKeySequence, keys);
        QFETCH(bool, fullScreen);
        Window w;
        w.setFullScreen(fullScreen);
        w.type(keys);
        QCOMPARE(w.quits, 1);
    }

    // Each of the keys goes into full screen and out again, and Escape
    // leaves it too.
    void fullScreenKeysToggleFullScreen_data() {
        QTest::addColumn<QKeySequence>("keys");
        for (const QKeySequence& keys : MainWindow::keysFor(QKeySequence::FullScreen)) {
            QTest::addRow("%s", qPrintable(keys.toString())) << keys;
        }
    }
    void fullScreenKeysToggleFullScreen() {
        QFETCH(QKeySequence, keys);
        Window w;
        const std::string sequence = w.window.game().state().sequence;
        for (const char* out : {"the same keys", "Escape"}) {
            w.type(keys);
            QTRY_VERIFY2(w.window.isFullScreen(), out);
            QTRY_VERIFY2(w.fillsTheScreen(), out);
            QVERIFY(w.window.fullScreenAction()->isChecked());
            QTRY_VERIFY(w.window.isActiveWindow());
            if (out == std::string("Escape")) {
                QTest::keyClick(w.window.windowHandle(), Qt::Key_Escape);
            } else {
                w.type(keys);
            }
            QTRY_VERIFY2(w.isAWindowAgain(), out);
            QVERIFY(!w.window.fullScreenAction()->isChecked());
            QTRY_VERIFY(w.window.isActiveWindow());
        }
        // Nothing of the game changed on the way.
        QCOMPARE(w.window.game().state().sequence, sequence);
        QCOMPARE(w.quits, 0);
    }
};

QTEST_MAIN(KeysTest)
#include "keys_test.moc"
