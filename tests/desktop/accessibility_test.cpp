// What a screen reader finds in the window: the four panels by name, and the
// status line, whose changes it is told of. Run under with-servers.sh
// --display --screen-reader, so that Qt's accessibility bridge is active as it is for a real user.
#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "board/mainwindow.h"
#include "game/panels.h"
#include "tests/fakes/speakers.h"

using namespace quadrelle;
using fake::SilentSpeaker;

namespace {

struct Announcement {
    QAccessible::Event type;
    QObject* object;
    QString name;  // the object's accessible name when the event arrived
};

std::vector<Announcement> announcements;

void record(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    announcements.push_back(
        {event->type(), event->object(), iface ? iface->text(QAccessible::Name) : QString()});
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
        window = std::make_unique<MainWindow>(speaker, [] {});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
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
    }

    // Walking the window's tree as a screen reader does finds each panel by
    // its name and the status line with its text.
    void treeNamesPanelsAndStatus() {
        std::vector<QAccessibleInterface*> all;
        collect(QAccessible::queryAccessibleInterface(window.get()), all);
        for (int i = 0; i < PanelCount; ++i) {
            QAccessibleInterface* panel =
                QAccessible::queryAccessibleInterface(window->panelWidget(i));
            QVERIFY(panel);
            QCOMPARE(panel->text(QAccessible::Name), QString(PanelLooks[i].name));
            QVERIFY(std::find(all.begin(), all.end(), panel) != all.end());
        }
        QAccessibleInterface* status = QAccessible::queryAccessibleInterface(label);
        QVERIFY(std::find(all.begin(), all.end(), status) != all.end());
        QCOMPARE(status->role(), QAccessible::StaticText);
        QCOMPARE(status->text(QAccessible::Name), QString("Round: 1"));
        QCOMPARE(status->text(QAccessible::Description), QString("Game status"));
    }

    // A wrong press and the new game after it: each new status is announced,
    // and the name read at the announcement is the new text.
    void statusChangesAreAnnounced() {
        QTRY_VERIFY_WITH_TIMEOUT(window->playbackTimer().interval() == 0, 3000);
        QAccessible::installUpdateHandler(record);
        const int expected = window->game().state().sequence.at(0) - '0';
        PanelWidget* wrong = window->panelWidget((expected + 1) % PanelCount);
        const QPoint centre = wrong->mapTo(window.get(), wrong->rect().center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centre);
        QCOMPARE(label->text(), QString("WRONG"));
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QString("Round: 1"), 3000);

        QStringList heard;
        for (const Announcement& a : announcements)
            if (a.object == label && a.type == QAccessible::NameChanged) heard << a.name;
        QCOMPARE(heard, QStringList({"WRONG", "Round: 1"}));
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name),
                 QString("Round: 1"));
    }

private:
    SilentSpeaker speaker;
    std::unique_ptr<MainWindow> window;
    QLabel* label = nullptr;
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
