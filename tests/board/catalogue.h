// A translation catalogue as its translator keeps it, read from its .ts file.
#pragma once

#include <QList>
#include <QString>

namespace quadrelle::testing {

struct Message {
    QString context;
    QString source;
    QString translation;
    // "unfinished", "vanished" or "obsolete"; empty for a finished one.
    QString state;
};

struct Catalogue {
    QString path;
    // As the file states it: "de", "pt_BR".
    QString language;
    QList<Message> messages;
    // Empty where the catalogue has no such message.
    QString translation(const QString& context, const QString& source) const;
};

// Empty, with no messages, when the file cannot be read or is no catalogue.
Catalogue readCatalogue(const QString& path);
// Every catalogue the game is built with, as the sources hold them.
QList<Catalogue> shippedCatalogues();

}  // namespace quadrelle::testing
