// The start-up warm-up finds, on its own thread, the installed families that
// Qt would come to by itself, so that naming them instead changes no font.
#include <QApplication>
#include <QFontInfo>
#include <QTest>
#include <string>
#include <vector>

#include "board/design.h"
#include "board/startupwarmup.h"

using namespace quadrelle;

namespace {

// Waits for the thread: a family that any machine has an answer for. The
// thread runs only on a core with nothing else to do, which a machine busy
// with other tests may not have for a while.
void waitFor(const StartupWarmup& warmup, const std::string& family) {
    QTRY_VERIFY_WITH_TIMEOUT(!warmup.installedFamily(family).empty(), 60000);
}

}  // namespace

class StartupWarmupTest : public QObject {
    Q_OBJECT

private slots:
    void findsTheFamiliesQtWouldFind_data() {
        QTest::addColumn<QString>("family");
        QTest::newRow("the label's design font") << QString(design::LabelFont);
        QTest::newRow("Qt's default sans-serif") << QString(DefaultSansFamily);
        QTest::newRow("an alias of fontconfig's") << QString("Monospace");
        QTest::newRow("an installed family") << QString("DejaVu Serif");
        QTest::newRow("a family no machine has") << QString("No Such Family Anywhere");
    }

    void findsTheFamiliesQtWouldFind() {
        QFETCH(QString, family);
        const StartupWarmup warmup({family.toStdString()});
        waitFor(warmup, family.toStdString());
        QCOMPARE(QString::fromStdString(warmup.installedFamily(family.toStdString())),
                 QFontInfo(QFont(family)).family());
        QVERIFY(warmup.installedFamily("Serif").empty());
    }

    // The application's font keeps its look and size; a desktop's own font
    // is left as it is.
    void namesTheInstalledFamilyOnlyForQtsDefault() {
        const QFont original = QApplication::font();
        QCOMPARE(original.family(), QString(DefaultSansFamily));
        const QString looks = QFontInfo(original).family();

        const StartupWarmup warmup({DefaultSansFamily});
        waitFor(warmup, DefaultSansFamily);
        nameInstalledDefaultFamily(warmup);
        const QFont named = QApplication::font();
        QCOMPARE(named.families(), QStringList({looks}));
        QCOMPARE(QFontInfo(named).family(), looks);
        QCOMPARE(named.pointSizeF(), original.pointSizeF());

        QFont desktops("DejaVu Serif", 11);
        QApplication::setFont(desktops);
        nameInstalledDefaultFamily(warmup);
        QCOMPARE(QApplication::font().families(), QStringList({"DejaVu Serif"}));

        QApplication::setFont(original);
        const StartupWarmup notAsked({"Monospace"});
        waitFor(notAsked, "Monospace");
        nameInstalledDefaultFamily(notAsked);
        QCOMPARE(QApplication::font().families(), QStringList({DefaultSansFamily}));
    }
};

QTEST_MAIN(StartupWarmupTest)
#include "startupwarmup_test.moc"
