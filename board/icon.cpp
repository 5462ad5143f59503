/*
 * Paints the board as four bevelled panels on black and gathers that picture at three sizes into
 * one icon. Each size is painted afresh, not scaled, so the bevel stays at least a pixel wide.
 */
#include "board/icon.h"

#include <QPainter>

#include "board/controls.h"
#include "game/panels.h"

namespace quadrelle {

namespace {

void paintSquare(QPainter& painter, const QRectF& r, QColor face, qreal bevel) {
    painter.fillRect(r, face);
    const QColor light = face.lighter(160);
    const QColor dark = face.darker(180);
    const QPointF tl = r.topLeft(), tr = r.topRight(), bl = r.bottomLeft(), br = r.bottomRight();
    const QPointF in(bevel, bevel), inTr(-bevel, bevel), inBl(bevel, -bevel);
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    // The light strip runs along the top and left edges, the dark one along the bottom and right;
    // they meet on slanted corners.
    painter.drawPolygon(QPolygonF{tl, tr, tr + inTr, tl + in, bl + inBl, bl});
    painter.setBrush(dark);
    painter.drawPolygon(QPolygonF{br, bl, bl + inBl, br - in, tr + inTr, tr});
}

}  // namespace

QImage paintBoardIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const qreal s = size;
    painter.fillRect(QRectF(0, 0, s, s), Qt::black);
    const qreal margin = s / 16;
    // Three margins and two cells fill the side: at 16 pixels the margin is 1 and the cell 6.5, so
    // the second column starts at 8.5.
    const qreal cell = (s - 3 * margin) / 2;
    const qreal bevel = std::max<qreal>(1, s / 16);
    for (int i = 0; i < PanelCount; ++i) {
        const int column = i % 2, row = i / 2;
        const QRectF r(margin + column * (cell + margin), margin + row * (cell + margin), cell,
                       cell);
        // The lit colours: the brightest, they stand apart best on black at 16 pixels.
        paintSquare(painter, r, toQColor(PanelLooks[i].lit), bevel);
    }
    return image;
}

QIcon boardIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        icon.addPixmap(QPixmap::fromImage(paintBoardIcon(size)));
    }
    return icon;
}

}  // namespace quadrelle
