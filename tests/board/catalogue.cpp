/*
 * Turns .ts files into lists of messages that are searched by context and source text.
 * QUADRELLE_CATALOGUES names the files, separated by commas. Each file is read in a single forward
 * pass, so a message takes the context named last before it.
 */
#include "tests/board/catalogue.h"

#include <QFile>
#include <QXmlStreamReader>

namespace quadrelle::testing {

// The first match wins, whatever its state, so an unfinished text is returned too.
QString Catalogue::translation(const QString& context, const QString& source) const {
    for (const Message& m : messages) {
        if (m.context == context && m.source == source) return m.translation;
    }
    return {};
}

Catalogue readCatalogue(const QString& path) {
    Catalogue catalogue{path, {}, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return catalogue;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = xml.name();
        if (name == u"TS") {
            catalogue.language = xml.attributes().value("language").toString();
        } else if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            message = {context, {}, {}, {}};
        } else if (name == u"source") {
            message.source = xml.readElementText();
        } else if (name == u"translation") {
            message.state = xml.attributes().value("type").toString();
            message.translation = xml.readElementText();
            // Stored only here, so a message without a translation element is left out.
            catalogue.messages << message;
        }
    }
    // Messages read before a syntax error are dropped as well, so half a file does not pass for a
    // whole one.
    if (xml.hasError()) catalogue.messages.clear();
    return catalogue;
}

QList<Catalogue> shippedCatalogues() {
    QList<Catalogue> all;
    for (const QString& path : QString(QUADRELLE_CATALOGUES).split(',', Qt::SkipEmptyParts)) {
        all << readCatalogue(path);
    }
    return all;
}

}  // namespace quadrelle::testing
