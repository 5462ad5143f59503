// The player's language: the game's own words and Qt's, as the desktop asks.
#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace quadrelle {

// The catalogues of the first of the locale's languages that the game speaks;
// where it speaks none of them, the game's own English and nothing of Qt's.
// Loaded before the application exists, so that even what is said while it
// is being made can be said in the player's language.
class Language {
public:
    explicit Language(const QLocale& locale = QLocale::system());

    // Makes the catalogues the application's, until this object goes; the
    // application must exist.
    void install();
    // The game's text `source` of `context` in this language, with no
    // application needed.
    QString translate(const char* context, const char* source) const;
    // The catalogue's language, such as "de" or "pt_BR"; empty for English.
    QString name() const { return game_.language(); }

private:
    QTranslator game_;
    QTranslator qt_;
};

}  // namespace quadrelle
