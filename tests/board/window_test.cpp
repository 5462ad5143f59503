// The real window: real timers, real mouse events through the window system
// layer, colours read back from what the window draws.
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "board/controls.h"
#include "board/design.h"
#include "board/icon.h"
#include "board/language.h"
#include "board/mainwindow.h"
#include "board/panelkeys.h"
#include "game/panels.h"
#include "tests/board/catalogue.h"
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
// The menus as designed, in English: each menu's title and its items.
struct MenuTexts {
    const char* title;
    std::vector<const char*> items;
};
const std::vector<MenuTexts> Menus{{"&File", {"&New Game", "&Exit"}},
                                   {"&View", {"&Full Screen"}},
                                   {"&Help", {"&About Quadrelle"}}};

// The About window, once Help, About has opened it.
QMessageBox* openAbout(MainWindow& window) {
    window.aboutAction()->trigger();
    auto* box = window.findChild<QMessageBox*>("aboutBox");
    if (box != nullptr && !QTest::qWaitForWindowExposed(box)) return nullptr;
    return box;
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

    // The menus as designed, and the desktop's keys beside New Game, Exit
    // and Full Screen.
    void menusHaveTheGamesItemsWithTheDesktopsKeys() {
        Window w;
        const QList<QAction*> menus = w.window.menuBar()->actions();
        QCOMPARE(menus.size(), qsizetype(Menus.size()));
        for (std::size_t m = 0; m < Menus.size(); ++m) {
            QCOMPARE(menus[qsizetype(m)]->text(), QString(Menus[m].title));
            QStringList items;
            for (QAction* a : menus[qsizetype(m)]->menu()->actions()) items << a->text();
            QCOMPARE(items, QStringList(Menus[m].items.begin(), Menus[m].items.end()));
        }
        QCOMPARE(w.window.newGameAction()->shortcuts(), MainWindow::keysFor(QKeySequence::New));
        QCOMPARE(w.window.exitAction()->shortcuts(), MainWindow::keysFor(QKeySequence::Quit));
        QCOMPARE(w.window.fullScreenAction()->shortcuts(),
                 MainWindow::keysFor(QKeySequence::FullScreen));
        w.window.exitAction()->trigger();
        QCOMPARE(w.quits, 1);
    }

    // Help, About: the game's name, its version from the build, what it is,
    // its copyright and its licence, in a window of its own while the game
    // goes on behind it.
    void aboutTellsWhatTheGameIs() {
        Window w;
        QMessageBox* box = openAbout(w.window);
        QVERIFY(box != nullptr);
        QCOMPARE(box->windowTitle(), QString("About Quadrelle"));
        for (const QString& part :
             {QString("<h3>Quadrelle</h3>"), "Version " + QString(QUADRELLE_VERSION),
              QString("Memory game of four coloured panels"),
              QString("Copyright © 2026 The Quadrelle developers"), QString("GPL-3.0-or-later")}) {
            QVERIFY2(box->text().contains(part), qPrintable(part + " is not in " + box->text()));
        }
        QTRY_VERIFY_WITH_TIMEOUT(w.lit(w.digit(1)), 2000);
        box->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(w.window.findChild<QMessageBox*>("aboutBox") == nullptr);
        QCOMPARE(w.quits, 0);
    }

    // The window in each language the game is built with: its menus, the
    // status at the first round and after a wrong press, and what a screen
    // reader says of the panels and the status line come from that
    // language's catalogue, and no two items of one menu share an access key.
    void speaksEachLanguageFromItsCatalogue_data() {
        QTest::addColumn<QString>("path");
        for (const testing::Catalogue& c : testing::shippedCatalogues()) {
            QTest::newRow(qPrintable(c.language)) << c.path;
        }
    }
    void speaksEachLanguageFromItsCatalogue() {
        QFETCH(QString, path);
        const testing::Catalogue catalogue = testing::readCatalogue(path);
        Language language{QLocale(catalogue.language)};
        QCOMPARE(language.name(), catalogue.language);
        language.install();
        const auto words = [&catalogue](const char* context, const char* english) {
            const QString text = catalogue.translation(context, english);
            if (text.isEmpty()) qWarning("no translation of \"%s\"", english);
            return text;
        };
        Window w;

        const QList<QAction*> titles = w.window.menuBar()->actions();
        QCOMPARE(titles.size(), qsizetype(Menus.size()));
        QSet<QKeySequence> titleKeys;
        for (std::size_t m = 0; m < Menus.size(); ++m) {
            QCOMPARE(titles[m]->text(), words("quadrelle::MainWindow", Menus[m].title));
            titleKeys << QKeySequence::mnemonic(titles[m]->text());
            const QList<QAction*> items = titles[m]->menu()->actions();
            QCOMPARE(items.size(), qsizetype(Menus[m].items.size()));
            QSet<QKeySequence> itemKeys;
            for (qsizetype i = 0; i < items.size(); ++i) {
                QCOMPARE(items[i]->text(),
                         words("quadrelle::MainWindow", Menus[m].items[std::size_t(i)]));
                itemKeys << QKeySequence::mnemonic(items[i]->text());
            }
            QCOMPARE(itemKeys.size(), items.size());
            QVERIFY(!itemKeys.contains(QKeySequence()));
        }
        QCOMPARE(titleKeys.size(), titles.size());
        QVERIFY(!titleKeys.contains(QKeySequence()));

        for (int i = 0; i < PanelCount; ++i) {
            QCOMPARE(w.window.panelWidget(i)->accessibleName(),
                     words("Panels", PanelLooks[i].name));
        }
        QLabel* label = w.window.findChild<QLabel*>("statusLine");
        QCOMPARE(label->accessibleDescription(), words("Status", "Game status"));
        QCOMPARE(w.labelText(), words("Status", "Round: %1").arg(1));
        QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 3000);
        w.click((w.digit(1) + 1) % PanelCount);
        QCOMPARE(w.labelText(), words("Status", "WRONG"));
        // The rules read back their own words, not the player's.
        QCOMPARE(w.window.statusLine().text(), std::string(WrongStatus));

        QMessageBox* about = openAbout(w.window);
        QVERIFY(about != nullptr);
        QCOMPARE(about->windowTitle(), words("About", "About Quadrelle"));
        for (const QString& part :
             {words("About", "Version %1").arg(QUADRELLE_VERSION),
              words("About", "Memory game of four coloured panels and their tones")}) {
            QVERIFY2(about->text().contains(part), qPrintable(part));
        }

        // At the smallest size the panels are squares a player can press,
        // and the status at its widest lies whole between the rows, clear
        // of the panels.
        const QSize frame = w.window.size() - w.window.clientArea()->size();
        w.window.resize(QSize(1, 1) + frame);
        QTRY_COMPARE(w.window.clientArea()->size(), w.window.clientArea()->minimumSize());
        const QSize client = w.window.clientArea()->size();
        for (int i = 0; i < PanelCount; ++i) {
            const QRect panel = w.window.panelWidget(i)->geometry();
            QCOMPARE(panel.width(), panel.height());
            QVERIFY2(panel.width() >= design::SmallestPanel,
                     qPrintable(QString::number(panel.width())));
        }
        const QRect upper = w.window.panelWidget(0)->geometry();
        const QRect lower = w.window.panelWidget(2)->geometry();
        const int margin = design::Panels[0].left;
        for (const std::string& status :
             {std::string(WrongStatus), std::string(RoundPrefix) + "999"}) {
            w.window.statusLine().setText(status);
            w.window.arrangeBoard();
            const QRect shown = label->geometry();
            QVERIFY2(shown.left() >= margin && shown.right() < client.width() - margin &&
                         shown.top() > upper.bottom() && shown.bottom() < lower.top(),
                     qPrintable(QStringLiteral("\"%1\" at %2,%3 %4x%5 in %6x%7")
                                    .arg(label->text())
                                    .arg(shown.x())
                                    .arg(shown.y())
                                    .arg(shown.width())
                                    .arg(shown.height())
                                    .arg(client.width())
                                    .arg(client.height())));
        }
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
        const bool wrong = panel >= 0 && panel != w.digit(1);
        QCOMPARE(w.labelText(), QString(wrong ? "WRONG" : "Round: 1"));
        // The flash of the panel that was due may have begun meanwhile.
        for (int i = 0; i < PanelCount; ++i) {
            if (!wrong || i != w.window.game().state().flashingPanel) QVERIFY(w.normal(i));
        }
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
    // cue, no light, no digit, and its release checks nothing. A key typed
    // as a timer ticks cannot be judged, since the tick changes the game; it
    // is typed again.
    void keysAreRefusedDuringPlaybackFlashAndWait() {
        Window w;
        struct Look {
            GameState state;
            std::array<int, 3> intervals;
            std::array<QColor, PanelCount> colours;
            QString label;
            std::size_t cues;
            bool ticked(const Look& o) const {
                return state.sequence != o.state.sequence ||
                       state.playPosition != o.state.playPosition || state.lit != o.state.lit ||
                       state.flashCount != o.state.flashCount || intervals != o.intervals;
            }
            bool operator==(const Look& o) const {
                return !ticked(o) && state.entered == o.state.entered && colours == o.colours &&
                       label == o.label && cues == o.cues;
            }
        };
        const auto look = [&w] {
            Look l{w.window.game().state(),
                   {w.window.playbackTimer().interval(), w.window.flashTimer().interval(),
                    w.window.restartTimer().interval()},
                   {},
                   w.labelText(),
                   w.speaker.names.size()};
            for (int i = 0; i < PanelCount; ++i) l.colours[i] = w.window.panelWidget(i)->colour();
            return l;
        };
        const auto refused = [&](const char* when, const std::function<bool()>& phase) {
            int judged = 0;
            for (int i = 0; i < PanelCount && phase(); ++i) {
                const Look before = look();
                type(w, keyOf(i));
                const Look after = look();
                if (after.ticked(before)) {
                    --i;
                    continue;
                }
                QVERIFY2(after == before, when);
                ++judged;
            }
            QVERIFY2(judged > 0, when);
        };
        const auto playback = [&w] { return w.window.playbackTimer().interval() != 0; };
        const auto flash = [&w] { return w.window.flashTimer().interval() != 0; };
        const auto wait = [&w] { return w.window.restartTimer().interval() != 0; };
        QTRY_VERIFY_WITH_TIMEOUT(w.lit(w.digit(1)), 2000);
        refused("while the playback shows its light", playback);
        QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 2000);

        type(w, keyOf((w.digit(1) + 1) % PanelCount));
        QCOMPARE(w.labelText(), QString("WRONG"));
        refused("during the flash", flash);
        QTRY_VERIFY_WITH_TIMEOUT(wait(), 1000);
        refused("during the wait before the new game", wait);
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

    // A held key's repeats come as presses alone where the X server is asked
    // for it, flagged or not, timed or not (a screen reader's bridge passes
    // copies on without a time): a key that goes down again before it comes
    // up adds nothing. Lifted and pressed again, it is a new press.
    void aHeldKeyGoingDownAgainIsARepeat() {
        PanelKeys keys;
        QSignalSpy pressed(&keys, &PanelKeys::pressed);
        QSignalSpy released(&keys, &PanelKeys::released);
        const auto send = [&keys](QEvent::Type type, quint64 time, bool repeat = false) {
            QKeyEvent event(type, Qt::Key_1, Qt::NoModifier, 10, 0x31, 0, "1", repeat);
            event.setTimestamp(time);
            return type == QEvent::KeyPress ? keys.press(event) : keys.release(event);
        };
        QVERIFY(send(QEvent::KeyPress, 1000));
        for (quint64 i = 1; i <= 10; ++i) {
            QVERIFY(send(QEvent::KeyPress, 1000 + 40 * i));
            QVERIFY(send(QEvent::KeyPress, 0));
            QVERIFY(send(QEvent::KeyRelease, 1010 + 40 * i, true));
            QVERIFY(send(QEvent::KeyPress, 1010 + 40 * i, true));
        }
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(released.count(), 0);
        QVERIFY(send(QEvent::KeyRelease, 1500));
        QCOMPARE(released.count(), 1);
        QVERIFY(send(QEvent::KeyPress, 1501));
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

    // Keys held together, a key with the mouse and a fast player's
    // roll-over, through the window: each press is lit until its own key or
    // button comes up and is checked then, and the turn always ends. "k" is
    // a panel's key, "m" the mouse; a and b are the panels due first and
    // second, x and y two others than a; "+" a press, "-" its release, "*" a
    // press in the playback before the turn.
    void pressesAtOnce_data() {
        QTest::addColumn<int>("round");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("outcome");  // "next", or the panel that flashes
        QTest::addRow("three keys") << 1 << "ka+ kx+ ky+ kx- ky- ka-"
                                    << "next";
        QTest::addRow("two keys, the wrong one first") << 1 << "kx+ ka+ ka- kx-"
                                                       << "a";
        QTest::addRow("the mouse and a key") << 1 << "ma+ kx+ ma- kx-"
                                             << "next";
        QTest::addRow("a key from the playback") << 1 << "kx* kx- ka+ ka-"
                                                 << "next";
        QTest::addRow("roll-over") << 2 << "ma+ kb+ ma- kb-"
                                   << "next";
        QTest::addRow("roll-over, the first up last") << 2 << "ka+ mb+ mb- ka-"
                                                      << "next";
        QTest::addRow("wrong first, held") << 2 << "kx+ mb+ mb- kx-"
                                           << "a";
    }
    void pressesAtOnce() {
        QFETCH(int, round);
        QFETCH(QString, moves);
        QFETCH(QString, outcome);
        Window w;
        const auto early = [&] {
            for (qsizetype i = 0; i + 2 < moves.size(); i += 4) {
                if (moves[i + 2] == '*') keyDown(w, keyOf((w.digit(1) + 1) % PanelCount));
            }
        };
        if (round == 1) early();
        QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 3000);
        if (round == 2) {
            type(w, keyOf(w.digit(1)));
            early();
            QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 4000);
        }
        QCOMPARE(w.labelText(), QString("Round: %1").arg(round));
        const int a = w.digit(1);
        const auto panelOf = [&](QChar letter) {
            if (letter == 'a') return a;
            if (letter == 'b') return w.digit(2);
            return (a + (letter == 'x' ? 1 : 2)) % PanelCount;
        };
        std::array<int, PanelCount> down{};
        for (qsizetype i = 0; i + 2 < moves.size(); i += 4) {
            const int panel = panelOf(moves[i + 1]);
            const bool mouse = moves[i] == 'm';
            const QChar move = moves[i + 2];
            if (move == '+') {
                mouse ? w.press(panel) : keyDown(w, keyOf(panel));
                ++down[panel];
            } else if (move == '-') {
                mouse ? w.release(panel) : keyUp(w, keyOf(panel));
                --down[panel];
            }
            for (int p = 0; p < PanelCount; ++p) {
                if (down[p] == 0) QVERIFY2(w.normal(p), qPrintable(moves.left(i + 3)));
            }
        }
        if (outcome == "next") {
            QCOMPARE(w.labelText(), QString("Round: %1").arg(round));
            QCOMPARE(w.window.playbackTimer().interval(), 500);
            QTRY_VERIFY_WITH_TIMEOUT(w.playersTurn(), 6000);
            QCOMPARE(w.labelText(), QString("Round: %1").arg(round + 1));
        } else {
            QCOMPARE(w.labelText(), QString("WRONG"));
            QCOMPARE(w.window.game().state().flashingPanel, panelOf(outcome[0]));
            QCOMPARE(w.speaker.names.back(), std::string("wrong.wav"));
            QTRY_COMPARE_WITH_TIMEOUT(w.labelText(), QString("Round: 1"), 3000);
        }
        for (int i = 0; i < PanelCount; ++i) QVERIFY(w.normal(i));
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
