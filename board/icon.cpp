/*
 * Draws the board's picture at a requested pixel size and bundles three sizes into one icon.
 * paintBoardIcon derives the grid from the size, and paintSquare bevels each cell. boardIcon makes
 * pixmaps, so the GUI application must exist first.
 */
#include "board/icon.h"

#include <QPainter>

namespace quadrelle {

namespace {

struct Square {
    QColor face;
    int column, row;
};

const Square squares[] = {{QColor(224, 32, 32), 0, 0},
                          {QColor(32, 192, 48), 1, 0},
                          {QColor(40, 72, 232), 0, 1},
                          {QColor(240, 208, 32), 1, 1}};

void paintSquare(QPainter& painter, const QRectF& r, QColor face, qreal bevel) {
    painter.fillRect(r, face);
    const QColor light = face.lighter(160);
    const QColor dark = face.darker(180);
    const QPointF tl = r.topLeft(), tr = r.topRight(), bl = r.bottomLeft(), br = r.bottomRight();
    const QPointF in(bevel, bevel), inTr(-bevel, bevel), inBl(bevel, -bevel);
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    // Top and left edges form one light L, cut diagonally at its ends to meet the dark L.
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
    // Three margins come off before halving: at 16 pixels the margin is 1 and a cell 6.5, so cells
    // start at 1 and 8.5.
    const qreal cell = (s - 3 * margin) / 2;
    // Below 16 pixels the bevel stays one pixel wide.
    const qreal bevel = std::max<qreal>(1, s / 16);
    for (const Square& sq : squares) {
        const QRectF r(margin + sq.column * (cell + margin), margin + sq.row * (cell + margin),
                       cell, cell);
        paintSquare(painter, r, sq.face, bevel);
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
