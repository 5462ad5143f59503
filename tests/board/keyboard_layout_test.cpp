// The panels' keys as an X server's keyboard sends them, in the layouts that
// setxkbmap sets: on the French one the main row types & é " ' unshifted and
// needs Shift for its digits, and the keypad without Num Lock moves a cursor.
// Run under tests/support/with-servers.sh --display; xdotool presses the keys by their codes,
// as a person presses them by their places.
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <array>

#include "board/mainwindow.h"
#include "game/panels.h"

using namespace quadrelle;

namespace {

class CountingSpeaker final : public Speaker {
public:
    void playCue(const std::string&) override { ++cues; }
    int cues = 0;
};

bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// xdotool's key names: a key code, or a modifier's keysym and a code.
bool xdotool(const char* action, const QString& key) {
    QStringList parts = key.split('+');
    if (QString(action) == "keyup") std::reverse(parts.begin(), parts.end());
    QStringList arguments;
    for (const QString& part : parts) arguments << action << part;
    return run("xdotool", arguments);
}

// The keys the window has been sent, as Qt saw them.
class KeyLog final : public QObject {
public:
    struct Entry {
        QEvent::Type type;
        quint32 code;
        int key;
    };
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            entries.push_back({event->type(), key->nativeScanCode(), key->key()});
        }
        return false;
    }
    // The last time the key with this code went that way, if it has yet.
    const Entry* find(QEvent::Type type, quint32 code) const {
        for (auto e = entries.rbegin(); e != entries.rend(); ++e)
            if (e->type == type && e->code == code) return &*e;
        return nullptr;
    }
    std::vector<Entry> entries;
};

}  // namespace

class KeyboardLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        for (const char* tool : {"setxkbmap", "xdotool"}) {
            QVERIFY2(
                !QStandardPaths::findExecutable(tool).isEmpty(),
                qPrintable(QString("%1 is missing (Debian: x11-xkb-utils, xdotool)").arg(tool)));
        }
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    }

    void keysInTheDigitsPlaces_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("panel");
        for (const char* layout : {"us", "fr"}) {
            for (int i = 0; i < PanelCount; ++i) {
                // The main row's 1 to 4 are codes 10 to 13; the keypad's 87, 88, 89 and 83.
                const int mainRow = 10 + i, keypad = std::array{87, 88, 89, 83}[i];
                QTest::addRow("%s %d", layout, i + 1) << layout << QString::number(mainRow) << i;
                QTest::addRow("%s Shift+%d", layout, i + 1)
                    << layout << QString("Shift_L+%1").arg(mainRow) << i;
                QTest::addRow("%s keypad %d", layout, i + 1)
                    << layout << QString::number(keypad) << i;
            }
            // 5 or (, 0 or à, = or -, a or q.
            for (const char* other : {"14", "19", "21", "38"}) {
                QTest::addRow("%s other %s", layout, other) << layout << other << -1;
            }
        }
    }

    void keysInTheDigitsPlaces() {
        QFETCH(QString, layout);
        QFETCH(QString, key);
        QFETCH(int, panel);
        QVERIFY(run("setxkbmap", {layout}));
        CountingSpeaker speaker;
        MainWindow window(speaker, [] {});
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY_WITH_TIMEOUT(window.playbackTimer().interval() == 0, 3000);
        const int heard = speaker.cues;

        KeyLog log;
        window.installEventFilter(&log);
        const quint32 code = key.section('+', -1).toUInt();

        QVERIFY(xdotool("keydown", key));
        QTRY_VERIFY_WITH_TIMEOUT(log.find(QEvent::KeyPress, code), 2000);
        const int typed = log.find(QEvent::KeyPress, code)->key;
        if (layout == "fr" && !key.contains('+') && code <= 13) {
            QVERIFY2(typed < Qt::Key_1 || typed > Qt::Key_4,
                     "the main row types no digit unshifted");
        }
        const std::string entered = panel < 0 ? "" : std::to_string(panel);
        QCOMPARE(window.game().state().entered, entered);
        for (int i = 0; i < PanelCount; ++i) {
            QCOMPARE(window.panel(i).colour() == PanelLooks[i].lit, i == panel);
        }
        QCOMPARE(speaker.cues, heard + (panel < 0 ? 0 : 1));

        QVERIFY(xdotool("keyup", key));
        QTRY_VERIFY_WITH_TIMEOUT(log.find(QEvent::KeyRelease, code), 2000);
        const bool right = panel == window.game().state().sequence[0] - '0';
        // After a wrong key the due panel's flash may have begun meanwhile.
        for (int i = 0; i < PanelCount; ++i) {
            if (panel >= 0 && !right && i == window.game().state().flashingPanel) continue;
            QCOMPARE(window.panel(i).colour(), PanelLooks[i].normal);
        }
        QCOMPARE(window.game().state().entered, entered);
        QCOMPARE(window.playbackTimer().interval() != 0, panel >= 0 && right);
        QCOMPARE(window.flashTimer().interval() != 0, panel >= 0 && !right);
    }

    // A key that went down while the playback ran, and is held on into the
    // turn, repeats there: the repeats are no press.
    void aKeyHeldIntoTheTurnRepeatsInVain() {
        QVERIFY(run("setxkbmap", {"us"}));
        CountingSpeaker speaker;
        MainWindow window(speaker, [] {});
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        KeyLog log;
        window.installEventFilter(&log);
        QVERIFY(xdotool("keydown", "10"));
        QTRY_VERIFY_WITH_TIMEOUT(window.playbackTimer().interval() == 0, 3000);
        // The server repeats a held key 25 times a second.
        const auto presses = [&log] {
            return std::count_if(log.entries.begin(), log.entries.end(),
                                 [](const KeyLog::Entry& e) { return e.type == QEvent::KeyPress; });
        };
        const auto before = presses();
        QTRY_VERIFY_WITH_TIMEOUT(presses() >= before + 5, 5000);
        QVERIFY(xdotool("keyup", "10"));
        QTRY_VERIFY_WITH_TIMEOUT(log.find(QEvent::KeyRelease, 10), 2000);
        QVERIFY(window.game().state().entered.empty());
        QCOMPARE(window.panel(0).colour(), PanelLooks[0].normal);
        QCOMPARE(window.flashTimer().interval(), 0);
    }
};

QTEST_MAIN(KeyboardLayoutTest)
#include "keyboard_layout_test.moc"
