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
#include <memory>

#include "board/controls.h"
#include "board/design.h"
#include "board/mainwindow.h"
#include "tests/fakes/speakers.h"

using namespace quadrelle;
using fake::RecordingSpeaker;

namespace {

class Window {
public:
    Window() : window(speaker, [this] { ++quits; }) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QColor colourOf(int panel) {
        const QImage image = window.clientArea()->grab().toImage();
        return image.pixelColor(window.panelWidget(panel)->geometry().center());
    }
    bool lit(int panel) { return colourOf(panel) == toQColor(LitColours[panel]); }
    bool normal(int panel) { return colourOf(panel) == toQColor(design::PanelColours[panel]); }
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

    RecordingSpeaker speaker;
    int quits = 0;
    MainWindow window;
};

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
            QCOMPARE(w.window.panelWidget(i)->accessibleName(), QString(design::PanelNames[i]));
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

    // The board in small, in the sizes a title bar, a task bar and a dock show.
    void hasTheBoardsIcon() {
        Window w;
        const QList<QSize> sizes = w.window.windowIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(256, 256)));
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
        w.click(wrong);
        QCOMPARE(w.labelText(), QString("WRONG"));
        QCOMPARE(w.speaker.names.back(), std::string("wrong.wav"));
        QTRY_VERIFY_WITH_TIMEOUT(w.lit(expected), 1000);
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
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
