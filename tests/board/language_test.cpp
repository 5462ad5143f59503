// The catalogues of the game's words, and which of them the game speaks.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "board/language.h"
#include "tests/board/catalogue.h"

using namespace quadrelle;
using testing::Catalogue;
using testing::Message;

namespace {

// A set, so order and repetition do not count: "%1 of %2" and "%2: %1, %1" hold the same
// placeholders.
QSet<QString> placeholders(const QString& text) {
    QSet<QString> found;
    static const QRegularExpression pattern("%[1-9]");
    for (const auto& match : pattern.globalMatch(text)) found << match.captured();
    return found;
}

// How many letters the text marks as its access key: '&&' is a plain '&'.
int accessKeyMarks(const QString& text) {
    // "Save && &Quit" has three '&' and one "&&", so 3 - 2 gives one mark.
    return int(text.count('&')) - 2 * int(text.count("&&"));
}

QString where(const Catalogue& c, const Message& m) {
    return QStringLiteral("%1: %2 \"%3\"").arg(QFileInfo(c.path).fileName(), m.context, m.source);
}

// One row for each catalogue, named after its file, so that a fault in one does not hide those in
// another.
void addCatalogueRows() {
    QTest::addColumn<Catalogue>("catalogue");
    for (const Catalogue& c : testing::shippedCatalogues()) {
        QTest::newRow(qPrintable(QFileInfo(c.path).fileName())) << c;
    }
}

// What keeps a catalogue from being complete: a message unfinished or out of
// use, empty, with other placeholders than its source, or a menu's text with
// not exactly one access key.
QStringList faultsOf(const Catalogue& c) {
    // A message is put through every check and can add several faults, so one run lists all there
    // is to mend.
    QStringList faults;
    // An empty list would otherwise pass, since the loop finds nothing to object to; a file that
    // could not be read ends up here.
    if (c.messages.isEmpty()) faults << c.path + " holds no messages";
    for (const Message& m : c.messages) {
        const QString at = where(c, m) + " -> \"" + m.translation + "\"";
        if (!m.state.isEmpty()) faults << at + " is " + m.state;
        if (m.translation.trimmed().isEmpty()) faults << at + " has no translation";
        if (placeholders(m.translation) != placeholders(m.source)) {
            faults << at + " changes the placeholders";
        }
        // The counts must agree, so a text without a key may not gain one. Where there is one, Qt
        // must also find a letter behind it: "Datei&" has one mark but no mnemonic.
        if (accessKeyMarks(m.translation) != accessKeyMarks(m.source) ||
            (accessKeyMarks(m.source) == 1 && QKeySequence::mnemonic(m.translation).isEmpty())) {
            faults << at + " has not one access key";
        }
    }
    return faults;
}

}  // namespace

Q_DECLARE_METATYPE(Catalogue)

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    // Nothing a player meets is left in English in any language the game
    // is built with.
    void everyCatalogueIsComplete_data() { addCatalogueRows(); }
    void everyCatalogueIsComplete() {
        QFETCH(Catalogue, catalogue);
        const QString file = QFileInfo(catalogue.path).completeBaseName();
        // The part after the first underscore: quadrelle_pt_BR.ts gives pt_BR, which the file
        // itself must state as its language.
        QCOMPARE(catalogue.language, file.mid(file.indexOf('_') + 1));
        const QStringList faults = faultsOf(catalogue);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // The catalogues hold every text the sources have, and no other: lupdate
    // run over the sources again finds nothing new and nothing gone.
    void everyCatalogueFollowsTheSources() {
        const QList<Catalogue> shipped = testing::shippedCatalogues();
        // With no catalogues the loops below would check nothing.
        QVERIFY(!shipped.isEmpty());
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        QStringList copies;
        for (const Catalogue& c : shipped) {
            copies << scratch.filePath(QFileInfo(c.path).fileName());
            // lupdate rewrites the files it is given, so it works on copies and the sources stay
            // as they are.
            QVERIFY(QFile::copy(c.path, copies.back()));
        }
        QProcess lupdate;
        // As the build's update_translations runs it.
        const QStringList options = QString(QUADRELLE_LUPDATE_OPTIONS).split(',');
        // The names after -ts are the files to update, so the copies come last.
        lupdate.start(
            QUADRELLE_LUPDATE,
            options +
                QStringList{"-silent", "-I", QUADRELLE_SOURCE_DIR, QUADRELLE_SOURCE_DIR "/board",
                            QUADRELLE_SOURCE_DIR "/game/panels.h", "-ts"} +
                copies);
        QVERIFY(lupdate.waitForFinished(60000));
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAllStandardError().constData());
        for (const QString& copy : copies) {
            const Catalogue updated = testing::readCatalogue(copy);
            for (const Message& m : updated.messages) {
                // lupdate marks a text new to the catalogue as unfinished and one no longer in the
                // sources as vanished, so any state found here is a difference.
                QVERIFY2(m.state.isEmpty(), qPrintable(where(updated, m) + " is " + m.state +
                                                       " once the sources are read again"));
            }
            // Catches a message removed outright, which leaves no state to find. Copies and
            // shipped files are in the same order, so the index of one serves for the other.
            QCOMPARE(updated.messages.size(),
                     testing::readCatalogue(shipped[copies.indexOf(copy)].path).messages.size());
        }
    }

    // A check that let these pass would pass every catalogue.
    void aFaultyCatalogueIsFound_data() {
        // Each row is wrong in one way only, since the test expects a single fault.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fault");
        QTest::newRow("unfinished") << R"(<source>&amp;File</source>
            <translation type="unfinished">&amp;Datei</translation>)"
                                    << "is unfinished";
        QTest::newRow("out of use") << R"(<source>&amp;File</source>
            <translation type="vanished">&amp;Datei</translation>)"
                                    << "is vanished";
        QTest::newRow("no access key") << R"(<source>&amp;File</source>
            <translation>Datei</translation>)"
                                       << "has not one access key";
        QTest::newRow("two access keys") << R"(<source>&amp;File</source>
            <translation>&amp;Da&amp;tei</translation>)"
                                         << "has not one access key";
        // The source holds %1 and the translation nothing; neither has an '&', so the access key
        // check stays quiet.
        QTest::newRow("placeholder lost") << R"(<source>Round: %1</source>
            <translation>Runde</translation>)"
                                          << "changes the placeholders";
        // The blank is read as it stands, and only the trimming in faultsOf shows it to be empty.
        QTest::newRow("empty") << R"(<source>WRONG</source><translation> </translation>)"
                               << "has no translation";
    }
    void aFaultyCatalogueIsFound() {
        QFETCH(QString, message);
        QFETCH(QString, fault);
        QTemporaryDir scratch;
        QFile file(scratch.filePath("quadrelle_de.ts"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS><TS version=\"2.1\" "
                    "language=\"de\"><context><name>c</name><message>" +
                    message + "</message></context></TS>")
                       .toUtf8());
        // Closing writes out what is still buffered, before the file is read back by name.
        file.close();
        const Catalogue broken = testing::readCatalogue(file.fileName());
        // Makes sure the row parsed: broken XML would leave no messages, and faultsOf would report
        // that instead.
        QCOMPARE(broken.messages.size(), 1);
        const QStringList faults = faultsOf(broken);
        QCOMPARE(faults.size(), 1);
        // Only the end is compared, as the fault begins with the file, the message and its
        // translation.
        QVERIFY2(faults.front().endsWith(fault), qPrintable(faults.front()));
    }

    // The desktop's language picks the catalogue, by language where the
    // country has none of its own; a language the game does not speak leaves
    // English, and Qt's own words follow the game's.
    void picksTheDesktopsLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("German in Germany") << "de_DE"
                                           << "de";
        QTest::newRow("German in Austria") << "de_AT"
                                           << "de";
        QTest::newRow("French in Canada") << "fr_CA"
                                          << "fr";
        QTest::newRow("Brazilian Portuguese") << "pt_BR"
                                              << "pt_BR";
        // The Brazilian catalogue does not stand in for Portugal's, though the language is shared:
        // the player gets English.
        QTest::newRow("Portuguese in Portugal") << "pt_PT"
                                                << "";
        QTest::newRow("Simplified Chinese") << "zh_CN"
                                            << "zh_CN";
        // Likewise, the Simplified Chinese catalogue is not used for Traditional Chinese.
        QTest::newRow("Traditional Chinese") << "zh_TW"
                                             << "";
        QTest::newRow("Japanese") << "ja_JP"
                                  << "ja";
        // The source texts are English already, so no catalogue is needed.
        QTest::newRow("American English") << "en_US"
                                          << "";
        QTest::newRow("Swedish") << "sv_SE"
                                 << "";
        QTest::newRow("C") << "C"
                           << "";
    }
    void picksTheDesktopsLanguage() {
        QFETCH(QString, locale);
        QFETCH(QString, catalogue);
        Language language{QLocale(locale)};
        QCOMPARE(language.name(), catalogue);
        language.install();
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        const QString wrong = QCoreApplication::translate("Status", "WRONG");
        if (catalogue.isEmpty()) {
            // Without a translation the source text comes back, which also shows that no language
            // of an earlier row is still installed.
            QCOMPARE(cancel, QString("Cancel"));
            QCOMPARE(wrong, QString("WRONG"));
        } else {
            QVERIFY2(cancel != "Cancel", "Qt's own words are not in the game's language");
            QVERIFY(wrong != "WRONG");
            // The object's own lookup must agree with the one the whole application uses.
            QCOMPARE(language.translate("Status", "WRONG"), wrong);
        }
    }
};

// Needs no display: only a QCoreApplication is made.
QTEST_GUILESS_MAIN(LanguageTest)
#include "language_test.moc"
