// The real window: real timers, real mouse events through the window system
// layer, colours read back from what the window draws.
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

#include "board/controls.h"
#include "board/design.h"
#include "board/icon.h"
#include "board/mainwindow.h"
#include "board/panelkeys.h"
#include "game/panels.h"
#include "tests/fakes/speakers.h"

using namespace quadrelle;
using fake::RecordingSpeaker;

namespace {

// Every colour each panel was painted in, as the window drew it: a blink of
// the flash lasts 10 ms, too short to be caught by looking now and then.
class PaintLog final : public QObject {
public:
    bool drawn(int panel, QColor colour) const {
        return std::find(painted[panel].begin(), painted[panel].end(), colour) !=
               painted[panel].end();
    }
    std::array<std::vector<QColor>, PanelCount> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* panel = static_cast<PanelWidget*>(watched);
            for (int i = 0; i < PanelCount; ++i) {
                if (watched->objectName() == QStringLiteral("panel%1").arg(i)) {
                    painted[i].push_back(panel->colour());
                }
            }
        }
        return false;
    }
};

class Window {
public:
    Window() : window(speaker, [this] { ++quits; }) {
        for (int i = 0; i < PanelCount; ++i) window.panelWidget(i)->installEventFilter(&paints);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QColor colourOf(int panel) {
        const QImage image = window.clientArea()->grab().toImage();
        return image.pixelColor(window.panelWidget(panel)->geometry().center());
    }
    bool lit(int panel) { return colourOf(panel) == toQColor(PanelLooks[panel].lit); }
    bool normal(int panel) { return colourOf(panel) == toQColor(PanelLooks[panel].normal); }
    bool playersTurn() {
        return window.playbackTimer().interval() == 0 && window.flashTimer().interval() == 0 &&
               window.restartTimer().interval() == 0;
    }
    QPoint centreOf(int panel) {
        PanelWidget* widget = window.panelWidget(panel);
        return widget->mapTo(&window, widget->rect().center());
    }
    void press(int panel, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(window.windowHandle(), button, {}, centreOf(panel));
    }
    void release(int panel, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(window.windowHandle(), button, {}, centreOf(panel));
    }
    void click(int panel, Qt::MouseButton button = Qt::LeftButton) {
        press(panel, button);
        release(panel, button);
    }
    const std::string& sequence() const { return window.game().state().sequence; }
    int digit(std::size_t position) const { return sequence().at(position - 1) - '0'; }
    QString labelText() const { return window.findChild<QLabel*>("statusLine")->text(); }

    bool drawnLit(int panel) const { return paints.drawn(panel, toQColor(PanelLooks[panel].lit)); }

    PaintLog paints;
    RecordingSpeaker speaker;
    int quits = 0;
    MainWindow window;
};

// A panel's key through the window system, as the keyboard sends it: to the
// window, with no widget in it holding the focus.
void keyDown(Window& w, Qt::Key key, Qt::KeyboardModifiers modifiers = {}, bool repeat = false) {
    QTest::simulateEvent(w.window.windowHandle(), true, key, modifiers, {}, repeat);
}
void keyUp(Window& w, Qt::Key key, Qt::KeyboardModifiers modifiers = {}, bool repeat = false) {
    QTest::simulateEvent(w.window.windowHandle(), false, key, modifiers, {}, repeat);
}
void type(Window& w, Qt::Key key) {
    keyDown(w, key);
    keyUp(w, key);
}
// The main row's key of a panel: 1 for panel 0 up to 4 for panel 3.
Qt::Key keyOf(int panel) {
    return static_cast<Qt::Key>(Qt::Key_1 + panel);
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void opensAsDesigned() {
        Window w;
        QCOMPARE(w.window.objectName(), QString("mainWindow"));
        QCOMPARE(w.window.windowTitle(), QString("Quadrelle"));
        QCOMPARE(w.window.clientArea()->size(), QSize(225, 226));
        for (int i = 0; i < PanelCount; ++i) {
            QVERIFY2(w.normal(i), qPrintable(w.colourOf(i).name()));
            QCOMPARE(w.window.panelWidget(i)->accessibleName(), QString(PanelLooks[i].name));
        }
        QLabel* label = w.window.findChild<QLabel*>("statusLine");
        QCOMPARE(label->text(), QString("Round: 1"));
        QCOMPARE(label->font().pointSizeF(), 9.75);
        QVERIFY(label->font().bold());
        QCOMPARE(QFontInfo(label->font()).family(), QString("Liberation Sans"));
        QVERIFY(qAbs(label->geometry().center().x() + 0.5 - 112.5) <= 1);
        QVERIFY(qAbs(label->geometry().center().y() + 0.5 - 113) <= 1);
        // A grab of the client area between the panels is black.
        const QImage image = w.window.clientArea()->grab().toImage();
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::black));
    }

    // The board in small, drawn for each size a title bar and a task bar
    // show rather than scaled from another.
    void hasTheBoardsIcon() {
        Window w;
        const QIcon icon = w.window.windowIcon();
        for (int size : {16, 32, 48}) {
            const QImage shown = icon.pixmap(size, size)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(shown, paintBoardIcon(size));
        }
    }

    void menuHasTheGamesItemsAndNoShortcuts() {
        Window w;
        const QList<QAction*> menus = w.window.menuBar()->actions();
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus[0]->text(), QString("&File"));
        QStringList items;
        for (QAction* a : menus[0]->menu()->actions()) {
            items << a->text();
            QVERIFY(a->shortcut().isEmpty());
        }
        QCOMPARE(items, QStringList({"&New Game", "&Exit"}));
        w.window.exitAction()->trigger();
        QCOMPARE(w.quits, 1);
    }

    void playsARoundWithRealTimersAndMouse() {
        Window w;
        const int first = w.digit(1);
        QTRY_VERIFY_WITH_TIMEOUT(w.lit(first), 2000);
        QCOMPARE(w.speaker.names, std::vector<std::string>{std::to_string(first) + ".wav"});
        QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 2000);
        QVERIFY(w.normal(first));

        w.press(first);
        QVERIFY(w.lit(first));
        w.release(first);
        QVERIFY(w.normal(first));
        QCOMPARE(w.window.playbackTimer().interval(), 500);
        QTRY_COMPARE_WITH_TIMEOUT(w.labelText(), QString("Round: 2"), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 3000);
        QCOMPARE(w.sequence().size(), 3u);

        // Right first, then wrong: the expected panel blinks and a new game follows.
        w.click(w.digit(1));
        const int expected = w.digit(2);
        const int wrong = (expected + 1) % PanelCount;
        w.paints.painted = {};
        w.click(wrong);
        QCOMPARE(w.labelText(), QString("WRONG"));
        QCOMPARE(w.speaker.names.back(), WrongCue);
        QTRY_VERIFY_WITH_TIMEOUT(w.drawnLit(expected), 1000);
        QTRY_COMPARE_WITH_TIMEOUT(w.labelText(), QString("Round: 1"), 3000);
        QCOMPARE(w.sequence().size(), 1u);
        for (int i = 0; i < PanelCount; ++i) QVERIFY(w.normal(i));
    }

    void rightAndMiddleButtonsDoNothing() {
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 3000);
        const auto heard = w.speaker.names.size();
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            w.press(w.digit(1), button);
            QVERIFY(w.normal(w.digit(1)));
            w.release(w.digit(1), button);
        }
        QCOMPARE(w.speaker.names.size(), heard);
        QVERIFY(w.window.game().state().entered.empty());
        QVERIFY(w.playersTurn());
    }

    void aQuickSecondClickIsAPressToo() {
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 3000);
        PanelWidget* panel = w.window.panelWidget(1);
        QSignalSpy presses(panel, &PanelWidget::pressed);
        int doubleClicks = 0;
        struct Counter : QObject {
            int& count;
            explicit Counter(int& c) : count(c) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::MouseButtonDblClick) ++count;
                return false;
            }
        } counter(doubleClicks);
        panel->installEventFilter(&counter);
        QTest::mouseDClick(w.window.windowHandle(), Qt::LeftButton, {}, w.centreOf(1));
        QCOMPARE(doubleClicks, 1);
        QCOMPARE(presses.count(), 2);
    }

    void aReleaseTakenByTheMenuStillEndsThePress() {
        // The button goes down on a panel, the File menu opens from the
        // keyboard and takes the release: the press must still be checked
        // before the next one.
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(w.sequence().size() == 2, 3000);
        const int first = w.digit(1);
        w.press(first);
        QMenu* file = w.window.menuBar()->actions()[0]->menu();
        QTest::keyClick(&w.window, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(file->isVisible());
        // Let go over the board, away from the menu's items.
        const QPoint overBoard = file->mapFromGlobal(w.window.mapToGlobal(w.centreOf(3)));
        QTest::mouseRelease(file->windowHandle(), Qt::LeftButton, {}, overBoard);
        if (file->isVisible()) QTest::keyClick(file, Qt::Key_Escape);
        QTRY_VERIFY(!file->isVisible());
        QVERIFY(w.normal(first));
        QCOMPARE(w.window.playbackTimer().interval(), 500);
        QCOMPARE(w.labelText(), QString("Round: 1"));
        QCOMPARE(QString::fromStdString(w.window.game().state().entered), QString::number(first));
    }

    void aPressWhoseReleaseWasLostIsReleasedFirst() {
        QWidget parent;
        PanelWidget panel(2, &parent);
        std::vector<std::pair<char, int>> events;  // 'p' or 'r', button
        connect(&panel, &PanelWidget::pressed, [&](int, int b) { events.push_back({'p', b}); });
        connect(&panel, &PanelWidget::released, [&](int, int b) { events.push_back({'r', b}); });
        auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(1, 1), QPointF(1, 1), button, buttons, {});
            QApplication::sendEvent(&panel, &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);  // a stray one
        const std::vector<std::pair<char, int>> want{
            {'p', LeftButton}, {'r', LeftButton}, {'p', LeftButton}, {'r', LeftButton}};
        QVERIFY(events == want);
    }

    void resizeRelaysTheBoard() {
        Window w;
        const QSize frame = w.window.size() - w.window.clientArea()->size();
        w.window.resize(QSize(400, 300) + frame);
        QTRY_COMPARE(w.window.clientArea()->size(), QSize(400, 300));
        const QRect expected[] = {
            {20, 20, 170, 120}, {210, 20, 170, 120}, {20, 160, 170, 120}, {210, 160, 170, 120}};
        for (int i = 0; i < PanelCount; ++i) {
            QCOMPARE(w.window.panelWidget(i)->geometry(), expected[i]);
            QVERIFY(w.normal(i));
        }
        QLabel* label = w.window.findChild<QLabel*>("statusLine");
        QVERIFY(qAbs(label->geometry().center().x() + 0.5 - 200) <= 1);
        QVERIFY(qAbs(label->geometry().center().y() + 0.5 - 150) <= 1);
        // Tiny sizes keep the panels at three pixels or more.
        w.window.resize(QSize(1, 1));
        QTest::qWait(20);
        for (int i = 0; i < PanelCount; ++i) QVERIFY(w.window.panelWidget(i)->width() >= 3);
        // A size past all the screens comes back to them, with the board laid
        // out for it and the game as it was.
        const std::string sequence = w.sequence();
        const QSize screens = w.window.screen()->virtualSize();
        w.window.resize(20000, 20000);
        QTRY_COMPARE(w.window.size(), screens);
        const QSize client = w.window.clientArea()->size();
        // The last panel keeps the first one's margin from the far corner.
        const int margin = design::Panels[0].left + 1;
        const QPoint corner =
            w.window.panelWidget(3)->geometry().bottomRight() + QPoint(margin, margin);
        QVERIFY2((corner - QPoint(client.width(), client.height())).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
        QCOMPARE(w.sequence(), sequence);
        // One dimension past them keeps the other.
        w.window.resize(300, 20000);
        QTRY_COMPARE(w.window.size(), QSize(300, screens.height()));
    }

    void newGameFromTheMenuStartsAfresh() {
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(w.lit(w.digit(1)), 2000);
        w.window.newGameAction()->trigger();
        for (int i = 0; i < PanelCount; ++i) QVERIFY(w.normal(i));
        QCOMPARE(w.sequence().size(), 1u);
        QCOMPARE(w.window.playbackTimer().interval(), 500);
        const int d = w.digit(1);
        QTRY_VERIFY_WITH_TIMEOUT(w.lit(d), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 2000);
        QCOMPARE(w.labelText(), QString("Round: 1"));
    }

    // Keys 1 to 4 on the main row and on the keypad are the panels' in
    // reading order; no other key does anything to the game.
    void keysPressThePanelsInReadingOrder_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<int>("panel");
        for (int i = 0; i < PanelCount; ++i) {
            QTest::addRow("%d", i + 1) << int(keyOf(i)) << false << i;
            QTest::addRow("keypad %d", i + 1) << int(keyOf(i)) << true << i;
        }
        for (Qt::Key other : {Qt::Key_0, Qt::Key_5, Qt::Key_Escape, Qt::Key_Space, Qt::Key_Return,
                              Qt::Key_Tab, Qt::Key_A, Qt::Key_Up}) {
            QTest::addRow("other %x", other) << int(other) << false << -1;
        }
        QTest::addRow("keypad 5") << int(Qt::Key_5) << true << -1;
    }
    void keysPressThePanelsInReadingOrder() {
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(int, panel);
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 3000);
        const auto heard = w.speaker.names.size();
        const Qt::KeyboardModifiers modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
        keyDown(w, Qt::Key(key), modifiers);
        for (int i = 0; i < PanelCount; ++i) QCOMPARE(w.lit(i), i == panel);
        if (panel < 0) {
            QCOMPARE(w.speaker.names.size(), heard);
            QVERIFY(w.window.game().state().entered.empty());
        } else {
            QCOMPARE(w.speaker.names.back(), std::to_string(panel) + ".wav");
            QCOMPARE(w.window.game().state().entered, std::to_string(panel));
            QVERIFY(w.window.panelWidget(panel)->accessibleName().endsWith(
                QStringLiteral(", key %1").arg(panel + 1)));
        }
        keyUp(w, Qt::Key(key), modifiers);
        for (int i = 0; i < PanelCount; ++i) QVERIFY(w.normal(i));
        QCOMPARE(w.labelText(), QString(panel < 0 || panel == w.digit(1) ? "Round: 1" : "WRONG"));
        // Nothing has taken the keyboard's focus, so nothing draws a frame for it.
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    void playsARoundWithKeysAlone() {
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 3000);
        const int first = w.digit(1);
        keyDown(w, keyOf(first));
        QVERIFY(w.lit(first));
        QCOMPARE(w.speaker.names.back(), std::to_string(first) + ".wav");
        keyUp(w, keyOf(first));
        QVERIFY(w.normal(first));
        QCOMPARE(w.window.playbackTimer().interval(), 500);
        QTRY_COMPARE_WITH_TIMEOUT(w.labelText(), QString("Round: 2"), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 3000);

        // Right first, then wrong: the expected panel blinks and a new game follows.
        type(w, keyOf(w.digit(1)));
        const int expected = w.digit(2);
        type(w, keyOf((expected + 1) % PanelCount));
        QCOMPARE(w.labelText(), QString("WRONG"));
        QCOMPARE(w.speaker.names.back(), WrongCue);
        QCOMPARE(w.window.game().state().flashingPanel, expected);
        QVERIFY(w.window.flashTimer().interval() != 0);
        QTRY_COMPARE_WITH_TIMEOUT(w.labelText(), QString("Round: 1"), 3000);
        QCOMPARE(w.sequence().size(), 1u);
        for (int i = 0; i < PanelCount; ++i) QVERIFY(w.normal(i));
    }

    // While any of the three timers runs a key is refused as a click is: no
    // cue, no light, no digit, and its release checks nothing.
    void keysAreRefusedDuringPlaybackFlashAndWait() {
        Window w;
        const auto refused = [&w](const char* when) {
            const auto heard = w.speaker.names.size();
            const std::string entered = w.window.game().state().entered;
            const std::string label = w.labelText().toStdString();
            for (int i = 0; i < PanelCount; ++i) {
                const bool wasLit = w.lit(i);
                type(w, keyOf(i));
                QVERIFY2(w.lit(i) == wasLit, when);
            }
            QVERIFY2(w.speaker.names.size() == heard, when);
            QVERIFY2(w.window.game().state().entered == entered, when);
            QVERIFY2(w.labelText().toStdString() == label, when);
        };
        QTRY_VERIFY_WITH_TIMEOUT(w.lit(w.digit(1)), 2000);
        refused("while the playback shows its light");
        QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 2000);

        type(w, keyOf((w.digit(1) + 1) % PanelCount));
        QCOMPARE(w.labelText(), QString("WRONG"));
        QVERIFY(w.window.flashTimer().interval() != 0);
        refused("during the flash");
        QTRY_VERIFY_WITH_TIMEOUT(w.window.restartTimer().interval() != 0, 1000);
        refused("during the wait before the new game");
        QTRY_COMPARE_WITH_TIMEOUT(w.labelText(), QString("Round: 1"), 2000);
    }

    // A key held down repeats as the keyboard's auto-repeat: one press, one
    // release.
    void autoRepeatAddsNothing() {
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 3000);
        const int first = w.digit(1);
        keyDown(w, keyOf(first));
        const auto heard = w.speaker.names.size();
        for (int i = 0; i < 10; ++i) {
            keyUp(w, keyOf(first), {}, true);
            keyDown(w, keyOf(first), {}, true);
        }
        QVERIFY(w.lit(first));
        QCOMPARE(w.speaker.names.size(), heard);
        QCOMPARE(w.window.game().state().entered, std::to_string(first));
        QVERIFY(w.playersTurn());
        keyUp(w, keyOf(first));
        QVERIFY(w.normal(first));
        QCOMPARE(w.window.playbackTimer().interval(), 500);
    }

    // A screen reader's bridge passes key events on as copies that carry no
    // time, and a held key's repeats reach the game so: a release and, a
    // moment later, a press, neither flagged. They are no new press; the key
    // lifted and pressed again is one.
    void untimedRepeatsAddNothing() {
        using namespace std::chrono_literals;
        std::chrono::steady_clock::time_point now;
        PanelKeys keys(nullptr, [&now] { return now; });
        QSignalSpy pressed(&keys, &PanelKeys::pressed);
        QSignalSpy released(&keys, &PanelKeys::released);
        const auto key = [](QEvent::Type type) {
            return QKeyEvent(type, Qt::Key_1, Qt::NoModifier, 10, 0x31, 0, "1");
        };
        QVERIFY(keys.press(key(QEvent::KeyPress)));
        for (int i = 0; i < 10; ++i) {
            now += 40ms;
            QVERIFY(keys.release(key(QEvent::KeyRelease)));
            now += 5ms;
            QVERIFY(keys.press(key(QEvent::KeyPress)));
        }
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(released.count(), 1);
        now += 20ms;
        keys.release(key(QEvent::KeyRelease));
        now += 40ms;
        keys.press(key(QEvent::KeyPress));
        QCOMPARE(pressed.count(), 2);
    }

    // The File menu opening from the keyboard, or another window taking the
    // keyboard, while a panel's key is down: the press is checked then, and
    // the key's late release does nothing more.
    void aKeyHeldWhenTheKeyboardGoesElsewhereIsReleased_data() {
        QTest::addColumn<bool>("menu");
        QTest::addRow("the File menu opens") << true;
        QTest::addRow("another window is activated") << false;
    }
    void aKeyHeldWhenTheKeyboardGoesElsewhereIsReleased() {
        QFETCH(bool, menu);
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 3000);
        const int first = w.digit(1);
        keyDown(w, keyOf(first));
        QVERIFY(w.lit(first));
        QWidget other;
        QMenu* file = w.window.menuBar()->actions()[0]->menu();
        if (menu) {
            QTest::keyClick(w.window.windowHandle(), Qt::Key_F, Qt::AltModifier);
            QTRY_VERIFY(file->isVisible());
        } else {
            other.setGeometry(400, 400, 50, 50);
            other.show();
            other.activateWindow();
            QTRY_VERIFY(!w.window.isActiveWindow());
        }
        QVERIFY(w.normal(first));
        QCOMPARE(w.window.playbackTimer().interval(), 500);
        if (menu) {
            QTest::keyClick(file, Qt::Key_Escape);
            QTRY_VERIFY(!file->isVisible());
        } else {
            other.hide();
            w.window.activateWindow();
            QTRY_VERIFY(w.window.isActiveWindow());
        }
        // The key comes up only now, and is down again in the next turn: a
        // press like any other.
        keyUp(w, keyOf(first));
        QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 3000);
        QCOMPARE(w.labelText(), QString("Round: 2"));
        keyDown(w, keyOf(first));
        QVERIFY(w.lit(first));
        QCOMPARE(w.window.game().state().entered, std::to_string(first));
        keyUp(w, keyOf(first));
        QVERIFY(w.normal(first));
        QCOMPARE(w.labelText(), QString("Round: 2"));
    }

    // The mouse on one panel and a key on another at the same time: two
    // presses, each lit until its own release.
    void aKeyAndTheMouseAreTwoPresses() {
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 3000);
        QCOMPARE(w.sequence().size(), 2u);
        const int first = w.digit(1), hidden = w.digit(2);
        const auto heard = w.speaker.names.size();
        w.press(first);
        keyDown(w, keyOf(hidden));
        QVERIFY(w.lit(first));
        QVERIFY(w.lit(hidden));
        QCOMPARE(w.window.game().state().entered, w.sequence());
        const std::vector<std::string> cues(w.speaker.names.begin() + long(heard),
                                            w.speaker.names.end());
        QCOMPARE(cues, (std::vector<std::string>{std::to_string(first) + ".wav",
                                                 std::to_string(hidden) + ".wav"}));
        w.release(first);
        QVERIFY(w.normal(first));
        QCOMPARE(w.lit(hidden), hidden != first);
        keyUp(w, keyOf(hidden));
        for (int i = 0; i < PanelCount; ++i) QVERIFY(w.normal(i));
        // Both digits were right, the second one pressed before it was shown.
        QCOMPARE(w.labelText(), QString("Round: 1"));
        QVERIFY(w.playersTurn());
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
