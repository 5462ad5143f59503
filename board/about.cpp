/*
 * Builds the game's one-line summary and the About page's HTML from translated strings, the page
 * taking the summary in as one of its paragraphs.
 */
#include "board/about.h"

#include <QCoreApplication>

namespace quadrelle {

QString gameSummary() {
    return QCoreApplication::translate("About",
                                       "Memory game of four coloured panels and their tones");
}

QString aboutText() {
    // Escapes the text before wrapping it, so a < or & in a translation is shown as typed and not
    // read as markup.
    const auto paragraph = [](const QString& text) {
        return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
    };
    return QStringLiteral("<h3>Quadrelle</h3>") +
           paragraph(QCoreApplication::translate("About", "Version %1").arg(Version)) +
           paragraph(gameSummary()) +
           paragraph(
               QCoreApplication::translate("About", "Copyright © 2026 The Quadrelle developers")) +
           paragraph(QCoreApplication::translate(
               "About",
               "Licensed under the GNU General Public License, version 3 or later "
               "(GPL-3.0-or-later)"));
}

}  // namespace quadrelle
