// Hundreds of resizes of the real window while a playback runs and while the
// flash and the wait after a wrong press run: each resize moves and sizes the
// panels and the label and changes nothing else, and the colours the player
// sees follow one another exactly as in a game left alone.
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "board/controls.h"
#include "board/design.h"
#include "board/mainwindow.h"
#include "game/panels.h"
#include "tests/fakes/speakers.h"

using namespace quadrelle;
using fake::RecordingSpeaker;

namespace {

// Each phase takes five turns of the event loop's worth of resizes or more,
// twenty to a turn, however busy the machine; a quiet one does hundreds.
constexpr int MinimumResizes = 100;

// A panel taking a colour, as the player sees it.
struct Change {
    int panel;
    Colour colour;
    bool operator==(const Change&) const = default;
};

// Everything of the game but where things are.
struct Snapshot {
    std::string sequence, entered;
    std::int32_t playPosition;
    int flashingPanel, flashCount;
    bool lit;
    std::array<int, 3> intervals;
    std::array<Colour, PanelCount> colours;
    std::array<QColor, PanelCount> painted;
    QString label;
    std::size_t cues;
    bool operator==(const Snapshot&) const = default;

    QString describe() const {
        QString colourText;
        for (int i = 0; i < PanelCount; ++i) {
            colourText +=
                QStringLiteral(" %1/%2").arg(colours[i], 6, 16, QChar('0')).arg(painted[i].name());
        }
        return QStringLiteral(
                   "sequence %1 entered %2 playPosition %3 lit %4 flashCount %5 "
                   "flashingPanel %6 timers %7 %8 %9 label \"%10\" cues %11 colours%12")
            .arg(QString::fromStdString(sequence), QString::fromStdString(entered))
            .arg(playPosition)
            .arg(lit)
            .arg(flashCount)
            .arg(flashingPanel)
            .arg(intervals[0])
            .arg(intervals[1])
            .arg(intervals[2])
            .arg(label)
            .arg(cues)
            .arg(colourText);
    }
};

QString describe(const std::vector<Change>& changes) {
    QStringList parts;
    for (const Change& c : changes) {
        parts << QStringLiteral("%1:%2").arg(c.panel).arg(c.colour, 6, 16, QChar('0'));
    }
    return parts.join(' ');
}

class StormedWindow {
public:
    StormedWindow() : window(speaker) {
        window.show();
        frame = window.size() - window.clientArea()->size();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        last = colours();
    }

    bool playersTurn() {
        return window.playbackTimer().interval() == 0 && window.flashTimer().interval() == 0 &&
               window.restartTimer().interval() == 0;
    }
    const GameState& state() const { return window.game().state(); }

    std::array<Colour, PanelCount> colours() {
        std::array<Colour, PanelCount> c{};
        for (int i = 0; i < PanelCount; ++i) c[i] = window.panel(i).colour();
        return c;
    }

    Snapshot snapshot() {
        const GameState& s = state();
        Snapshot snap{s.sequence,
                      s.entered,
                      s.playPosition,
                      s.flashingPanel,
                      s.flashCount,
                      s.lit,
                      {window.playbackTimer().interval(), window.flashTimer().interval(),
                       window.restartTimer().interval()},
                      colours(),
                      {},
                      window.findChild<QLabel*>("statusLine")->text(),
                      speaker.names.size()};
        for (int i = 0; i < PanelCount; ++i) snap.painted[i] = window.panelWidget(i)->colour();
        return snap;
    }

    // One turn of the event loop, noting every colour the panels took.
    void turn(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents) {
        QCoreApplication::processEvents(flags);
        const auto now = colours();
        for (int i = 0; i < PanelCount; ++i) {
            if (now[i] != last[i]) seen.push_back({i, now[i]});
        }
        last = now;
    }

    void waitForTurn() {
        QDeadlineTimer deadline(20000);
        while (!playersTurn() && !deadline.hasExpired()) turn(QEventLoop::WaitForMoreEvents);
        QVERIFY(playersTurn());
    }

    void press(int panel) {
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, centreOf(panel));
        turn();
    }
    void release(int panel) {
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, centreOf(panel));
        turn();
    }
    void click(int panel) {
        press(panel);
        release(panel);
    }
    QPoint centreOf(int panel) {
        PanelWidget* widget = window.panelWidget(panel);
        return widget->mapTo(&window, widget->rect().center());
    }

    // A size for the client area: mostly ordinary, now and then the tiny and
    // the wide, and some that fall on the layout's three-pixel floor.
    QSize nextSize() {
        static constexpr QSize edges[] = {{1, 1}, {66, 66}, {67, 65}, {1600, 40}, {30, 1200}};
        if (random() % 8 == 0) return edges[random() % std::size(edges)];
        return {static_cast<int>(1 + random() % 1200), static_cast<int>(1 + random() % 900)};
    }

    // Resizes the window, and fails unless that changed only where things are.
    void resizeOnce() {
        const Snapshot before = snapshot();
        window.resize(nextSize() + frame);
        ++resizes;
        const Snapshot after = snapshot();
        QVERIFY2(after == before, qPrintable("a resize changed the game from " + before.describe() +
                                             " to " + after.describe()));
        checkLayout();
        if (resizes % 50 == 0) checkPixels();
    }

    // The panels on the grid for the client area as it is, each whole-pixel
    // widget within half a pixel of its place.
    void checkLayout() {
        const double w = window.clientWidth();
        const double h = window.clientHeight();
        QCOMPARE(w, double(window.clientArea()->width()));
        const double m = design::Panels[0].left;
        const double side = std::max(w / 2 - 1.5 * m, 3.0);
        const double high = std::max(h / 2 - 1.5 * m, 3.0);
        for (int i = 0; i < PanelCount; ++i) {
            const double left = m + (i % 2) * (side + m);
            const double top = m + (i / 2) * (high + m);
            Panel& p = window.panel(i);
            QCOMPARE(p.width(), float(side));
            QCOMPARE(p.height(), float(high));
            QCOMPARE(p.left(), float(left));
            QCOMPARE(p.top(), float(top));
            const QRect r = window.panelWidget(i)->geometry();
            QVERIFY(std::abs(r.left() - left) <= 0.5 && std::abs(r.top() - top) <= 0.5);
            QVERIFY(std::abs(r.left() + r.width() - (left + side)) <= 0.5);
            QVERIFY(std::abs(r.top() + r.height() - (top + high)) <= 0.5);
        }
        const QLabel* label = window.findChild<QLabel*>("statusLine");
        QVERIFY(std::abs(label->x() - (w - label->width()) / 2) <= 0.5);
        QVERIFY(std::abs(label->y() - (h - label->height()) / 2) <= 0.5);
    }

    // What is drawn: each panel in the colour the game gave it, on black.
    // Where the label's text lies over a point, the point is passed over.
    void checkPixels() {
        const QImage image = window.clientArea()->grab().toImage();
        if (image.isNull()) return;
        const QRect label = window.findChild<QLabel*>("statusLine")->geometry();
        for (int i = 0; i < PanelCount; ++i) {
            const QPoint centre = window.panelWidget(i)->geometry().center();
            if (!image.rect().contains(centre) || label.contains(centre)) continue;
            QCOMPARE(image.pixelColor(centre), toQColor(window.panel(i).colour()));
        }
        if (!label.contains(0, 0)) QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
    }

    // Resizes, twenty at a time between turns of the event loop, as a window
    // manager sends them, for as long as `going` holds; every panel shows its
    // normal or its lit colour all along. A turn delivers at most one tick of
    // a timer, so even the 15 ticks of the flash see some 300 resizes however
    // slow the machine.
    // `stormed` tells how many resizes it made.
    template <typename Going>
    void stormWhile(Going going) {
        const int start = resizes;
        QDeadlineTimer deadline(20000);
        while (going() && !deadline.hasExpired()) {
            for (int k = 0; k < 20 && !QTest::currentTestFailed(); ++k) resizeOnce();
            if (QTest::currentTestFailed()) break;
            turn();
            for (int i = 0; i < PanelCount; ++i) {
                const Colour c = window.panel(i).colour();
                QVERIFY(c == PanelLooks[i].normal || c == PanelLooks[i].lit);
            }
        }
        if (QTest::currentTestFailed()) return;
        QVERIFY(!going());
        stormed = resizes - start;
    }

    RecordingSpeaker speaker;
    MainWindow window;
    QSize frame;
    std::minstd_rand random{20260101};
    std::array<Colour, PanelCount> last{};
    std::vector<Change> seen;
    int resizes = 0;
    int stormed = 0;
};

// What a game left alone shows for the playback of `shown` elements.
std::vector<Change> playback(const std::string& sequence, std::size_t shown) {
    std::vector<Change> changes;
    for (std::size_t j = 0; j < shown; ++j) {
        const int d = sequence[j] - '0';
        changes.push_back({d, PanelLooks[d].lit});
        changes.push_back({d, PanelLooks[d].normal});
    }
    return changes;
}

}  // namespace

class ResizeStormTest : public QObject {
    Q_OBJECT

private slots:
    void duringPlayback() {
        StormedWindow b;
        b.waitForTurn();
        for (int round = 1; round < 3; ++round) {
            const std::string shown = b.state().sequence;
            for (std::size_t j = 0; j + 1 < shown.size(); ++j) b.click(shown[j] - '0');
            b.waitForTurn();
        }
        // The fourth playback: four elements, 2.9 seconds of it, resized throughout.
        const std::string sequence = b.state().sequence;
        QCOMPARE(sequence.size(), 4u);
        for (std::size_t j = 0; j < 3; ++j) b.click(sequence[j] - '0');
        QVERIFY(!b.playersTurn());
        b.seen.clear();
        b.stormWhile([&] { return !b.playersTurn(); });
        if (QTest::currentTestFailed()) return;
        const int resizes = b.stormed;
        QVERIFY2(resizes >= MinimumResizes, qPrintable(QString::number(resizes)));
        QCOMPARE(describe(b.seen), describe(playback(sequence, 4)));
        QCOMPARE(b.state().sequence.substr(0, 4), sequence);
        QCOMPARE(b.state().sequence.size(), 5u);
        QCOMPARE(b.window.findChild<QLabel*>("statusLine")->text(), QString("Round: 4"));
        qInfo("%d resizes during a playback of four", resizes);
    }

    void duringTheFlashAndTheWait() {
        StormedWindow b;
        b.waitForTurn();
        const std::string shown = b.state().sequence;
        const int expected = shown[0] - '0';
        const int wrong = (expected + 1) % PanelCount;
        b.press(wrong);
        // From the release on, which starts the flash: its first tick may come
        // in the same turn of the event loop on a busy machine.
        b.seen.clear();
        b.release(wrong);
        QCOMPARE(b.window.findChild<QLabel*>("statusLine")->text(), QString("WRONG"));

        b.stormWhile([&] { return b.window.flashTimer().interval() != 0; });
        if (QTest::currentTestFailed()) return;
        const int flashResizes = b.stormed;
        // The pressed panel dark; the due one lit after every odd tick, normal
        // after every even one; the last lights and darkens it in the same
        // tick. One turn may hold the release and the first tick, whose
        // order the colours do not tell, so each panel is followed apart.
        std::vector<Change> flash;
        for (int blink = 0; blink < FlashTicks / 2; ++blink) {
            flash.push_back({expected, PanelLooks[expected].lit});
            flash.push_back({expected, PanelLooks[expected].normal});
        }
        const auto of = [&b](int panel) {
            std::vector<Change> changes;
            std::copy_if(b.seen.begin(), b.seen.end(), std::back_inserter(changes),
                         [panel](const Change& c) { return c.panel == panel; });
            return changes;
        };
        QCOMPARE(describe(of(expected)), describe(flash));
        QCOMPARE(describe(of(wrong)),
                 describe(std::vector<Change>{{wrong, PanelLooks[wrong].normal}}));
        QCOMPARE(b.seen.size(), flash.size() + 1);
        QCOMPARE(b.window.restartTimer().interval(), RestartDelay);
        QVERIFY2(flashResizes >= MinimumResizes, qPrintable(QString::number(flashResizes)));

        b.seen.clear();
        b.stormWhile([&] { return b.window.restartTimer().interval() != 0; });
        if (QTest::currentTestFailed()) return;
        const int waitResizes = b.stormed;
        QCOMPARE(describe(b.seen), QString());
        QCOMPARE(b.window.findChild<QLabel*>("statusLine")->text(), QString("Round: 1"));
        const std::string fresh = b.state().sequence;
        QCOMPARE(fresh.size(), 1u);

        b.stormWhile([&] { return !b.playersTurn(); });
        if (QTest::currentTestFailed()) return;
        const int playResizes = b.stormed;
        QCOMPARE(describe(b.seen), describe(playback(fresh, 1)));
        QVERIFY2(waitResizes + playResizes >= MinimumResizes,
                 qPrintable(QString::number(waitResizes + playResizes)));
        qInfo("%d resizes during the flash, %d in the wait and the new game's playback",
              flashResizes, waitResizes + playResizes);
    }
};

QTEST_MAIN(ResizeStormTest)
#include "resize_storm_test.moc"
