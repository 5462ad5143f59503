// What a screen reader finds in the window: the four panels by name, and the
// status line, whose changes it is told of. Run under with-servers.sh
// --display --screen-reader, so that Qt's accessibility bridge is active as it is for a real user.
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "board/design.h"
#include "board/mainwindow.h"
#include "game/panels.h"
#include "tests/fakes/speakers.h"

using namespace quadrelle;
using fake::SilentSpeaker;

namespace {

struct Announcement {
    QAccessible::Event type;
    QObject* object;
    QAccessible::Role role;
    QString name;  // the object's accessible name when the event arrived
};

std::vector<Announcement> announcements;

void record(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    announcements.push_back({event->type(), event->object(),
                             iface ? iface->role() : QAccessible::NoRole,
                             iface ? iface->text(QAccessible::Name) : QString()});
}

// Every interface below root, depth first.
void collect(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& out) {
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (!child) continue;
        out.push_back(child);
        collect(child, out);
    }
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window = std::make_unique<MainWindow>(speaker, [this] { ++quits; });
        window->show();
        // The status is announced while the window has the keyboard, which
        // the desktop gives it; here the test does.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        label = window->findChild<QLabel*>("statusLine");
        QVERIFY(label);
        // Qt brings its bridge up only when the accessibility bus has told it
        // its address, some milliseconds after the window shows, and longer
        // on a busy machine, so wait for it.
        QTRY_VERIFY2_WITH_TIMEOUT(
            QAccessible::isActive(),
            "no accessibility bridge is active; run under with-servers.sh --screen-reader", 5000);
    }

    void cleanup() {
        QAccessible::installUpdateHandler(nullptr);
        announcements.clear();
        window.reset();
        quits = 0;
    }

    // Walking the window's tree as a screen reader does finds each panel by
    // its name, and the status line as a status bar holding a notification,
    // both with its text. The window's description tells how to play.
    void treeNamesPanelsAndStatus() {
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window.get());
        QCOMPARE(frame->text(QAccessible::Name), QString(design::Title));
        QCOMPARE(frame->text(QAccessible::Description), QString(design::HowToPlay));
        QVERIFY(frame->text(QAccessible::Description).contains("keys 1 to 4"));
        std::vector<QAccessibleInterface*> all;
        collect(frame, all);
        for (int i = 0; i < PanelCount; ++i) {
            QAccessibleInterface* panel =
                QAccessible::queryAccessibleInterface(window->panelWidget(i));
            QVERIFY(panel);
            QCOMPARE(panel->text(QAccessible::Name), QString(PanelLooks[i].name));
            QVERIFY(std::find(all.begin(), all.end(), panel) != all.end());
        }
        QAccessibleInterface* status = QAccessible::queryAccessibleInterface(label);
        QVERIFY(std::find(all.begin(), all.end(), status) != all.end());
        QCOMPARE(status->role(), QAccessible::StatusBar);
        QCOMPARE(status->text(QAccessible::Name), QString("Round: 1"));
        QCOMPARE(status->text(QAccessible::Description), QString("Game status"));
        QCOMPARE(status->childCount(), 1);
        QAccessibleInterface* notification = status->child(0);
        QCOMPARE(notification->role(), QAccessible::Notification);
        QCOMPARE(notification->parent(), status);
        QCOMPARE(status->indexOfChild(notification), 0);
        QCOMPARE(notification->text(QAccessible::Name), QString("Round: 1"));
        QVERIFY(!notification->state().invisible);
        QCOMPARE(notification->rect(), status->rect());
        const QPoint middle = status->rect().center();
        QCOMPARE(status->childAt(middle.x(), middle.y()), notification);
    }

    // A round won, a wrong press and the new game after it: each new status
    // is shown to the reader once, in order, as the notification appearing
    // with the new text, though the rules set it again at each light.
    void eachNewStatusIsAnnouncedOnce() {
        QTRY_VERIFY_WITH_TIMEOUT(window->playbackTimer().interval() == 0, 3000);
        QAccessible::installUpdateHandler(record);
        click(window->game().state().sequence.at(0) - '0');
        QTRY_VERIFY_WITH_TIMEOUT(window->game().state().sequence.size() == 3, 5000);
        const int expected = window->game().state().sequence.at(0) - '0';
        click((expected + 1) % PanelCount);
        QCOMPARE(label->text(), QString("WRONG"));
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QString("Round: 1"), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(window->playbackTimer().interval() == 0, 3000);

        QStringList shown, renamed;
        for (const Announcement& a : announcements) {
            if (a.type == QAccessible::ObjectShow && a.role == QAccessible::Notification)
                shown << a.name;
            if (a.object == label && a.type == QAccessible::NameChanged) renamed << a.name;
        }
        QCOMPARE(shown, QStringList({"Round: 2", "WRONG", "Round: 1"}));
        QCOMPARE(renamed.last(), QString("Round: 1"));
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name),
                 QString("Round: 1"));
    }

    // With a screen reader, Qt hands each key on to the program only once the
    // reader has seen it, while Alt+F opens the menu at once; the Alt comes
    // after, to the window it was pressed in. The menu stays open for E.
    void aLateAltLeavesTheMenuOpen() {
        QMenu* file = window->menuBar()->actions()[0]->menu();
        QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(file->isVisible());
        QCoreApplication::postEvent(window->windowHandle(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier));
        QCoreApplication::postEvent(window->windowHandle(),
                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier));
        QCoreApplication::processEvents();
        QVERIFY(file->isVisible());
        QTest::keyClick(file, Qt::Key_E);
        QCOMPARE(quits, 1);
    }

private:
    void click(int panel) {
        PanelWidget* widget = window->panelWidget(panel);
        const QPoint centre = widget->mapTo(window.get(), widget->rect().center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centre);
    }

    SilentSpeaker speaker;
    std::unique_ptr<MainWindow> window;
    QLabel* label = nullptr;
    int quits = 0;
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
