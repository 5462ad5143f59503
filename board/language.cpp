#include "board/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace quadrelle {

Language::Language(const QLocale& locale) {
    // The game's catalogues are built into the program; Qt's come with Qt.
    if (!game_.load(locale, "quadrelle", "_", ":/i18n")) return;
    // Qt's words (its dialogs' buttons, the command line's help) follow the
    // game's language, so that one window never mixes two.
    (void)qt_.load(QLocale(game_.language()), "qtbase", "_",
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void Language::install() {
    if (!qt_.isEmpty()) QCoreApplication::installTranslator(&qt_);
    if (!game_.isEmpty()) QCoreApplication::installTranslator(&game_);
}

QString Language::translate(const char* context, const char* source) const {
    const QString text = game_.translate(context, source);
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

}  // namespace quadrelle
