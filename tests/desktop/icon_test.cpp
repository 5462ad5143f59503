// The scalable icon is written by hand; the bitmap icons and the window's icon
// are painted by paintBoardIcon. Both must show the same board, in the colours
// of the game's table of the panels.
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <algorithm>

#include "board/controls.h"
#include "board/icon.h"
#include "game/panels.h"

namespace {

QImage renderSvg(int size) {
    QSvgRenderer renderer(QStringLiteral(QUADRELLE_SVG_ICON));
    if (!renderer.isValid()) return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The squares' top left corners on a grid of 32, in the panels' order.
const struct {
    const char* name;
    QPointF origin;
} squares[] = {{"red", {2, 2}}, {"green", {17, 2}}, {"blue", {2, 17}}, {"yellow", {17, 17}}};

int distance(QColor a, QColor b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
}

}  // namespace

class IconTest : public QObject {
    Q_OBJECT

private slots:
    void scalableIconIsSquare() {
        QSvgRenderer renderer(QStringLiteral(QUADRELLE_SVG_ICON));
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.viewBoxF().width(), renderer.viewBoxF().height());
    }

    // The faces show the panels' lit colours, on both icons.
    void facesShowTheLitColours() {
        constexpr int size = 32;
        const QImage svg = renderSvg(size);
        QVERIFY(!svg.isNull());
        const QImage painted = quadrelle::paintBoardIcon(size);
        for (int i = 0; i < quadrelle::PanelCount; ++i) {
            const QPoint face = (squares[i].origin + QPointF(6.5, 6.5)).toPoint();
            const QColor lit = quadrelle::toQColor(quadrelle::PanelLooks[i].lit);
            QCOMPARE(svg.pixelColor(face), lit);
            QCOMPARE(painted.pixelColor(face), lit);
        }
    }

    // Points on a grid of 32 across the icon, inside each part of the design:
    // margins, faces and bevels. At 16 pixels the design's edges fall inside
    // pixels, which the SVG smooths; the theme shows the painted PNG there.
    void partsHaveTheSameColours_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QPointF>("point");
        const struct {
            const char* name;
            QPointF point;
        } parts[] = {{"face", {6.5, 6.5}},
                     {"light top", {6.5, 1}},
                     {"light left", {1, 6.5}},
                     {"dark bottom", {6.5, 12}},
                     {"dark right", {12, 6.5}}};
        for (int size : {32, 48, 256}) {
            for (const auto& square : squares)
                for (const auto& part : parts)
                    QTest::addRow("%d %s %s", size, square.name, part.name)
                        << size << square.origin + part.point;
            for (QPointF margin :
                 {QPointF(0.5, 0.5), QPointF(16, 16), QPointF(16, 8), QPointF(31.5, 31.5)})
                QTest::addRow("%d margin %g,%g", size, margin.x(), margin.y()) << size << margin;
        }
    }

    void partsHaveTheSameColours() {
        QFETCH(int, size);
        QFETCH(QPointF, point);
        const QImage svg = renderSvg(size);
        QVERIFY(!svg.isNull());
        const QImage painted = quadrelle::paintBoardIcon(size);
        const QPoint pixel(static_cast<int>(point.x() * size / 32),
                           static_cast<int>(point.y() * size / 32));
        const QColor drawn = svg.pixelColor(pixel);
        const QColor expected = painted.pixelColor(pixel);
        QVERIFY2(distance(drawn, expected) <= 4,
                 qPrintable(QStringLiteral("the SVG has %1, the painted icon %2")
                                .arg(drawn.name(QColor::HexArgb), expected.name(QColor::HexArgb))));
    }

    // At 256 pixels every edge of the design falls on whole pixels, so only
    // the bevels' diagonals may differ, by their smoothing.
    void shapesMatchAtLargeSize() {
        constexpr int size = 256;
        const QImage svg = renderSvg(size);
        QVERIFY(!svg.isNull());
        const QImage painted = quadrelle::paintBoardIcon(size);
        int differing = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (distance(svg.pixelColor(x, y), painted.pixelColor(x, y)) > 48) ++differing;
        QVERIFY2(differing <= size * size / 200, qPrintable(QString::number(differing)));
    }
};

QTEST_GUILESS_MAIN(IconTest)
#include "icon_test.moc"
