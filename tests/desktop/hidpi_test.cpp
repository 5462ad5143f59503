// The board on a high-density screen. Run with QT_SCALE_FACTOR set (1.5 or 2):
// the layout in logical pixels is the one of an ordinary screen, every pixel
// of the device-pixel image outside the status line is black or a panel's
// colour, with nothing blended along the edges, each panel is one solid
// rectangle where its geometry says, and the status line stays centred. At
// any factor, the window opens within the screen.
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <cmath>
#include <memory>

#include "board/controls.h"
#include "board/design.h"
#include "board/mainwindow.h"
#include "game/panels.h"
#include "tests/fakes/speakers.h"

using namespace quadrelle;
using fake::SilentSpeaker;

namespace {

// The panel whose normal or lit colour this is, -1 for black, -2 for any
// other colour.
int ownerOf(QRgb pixel) {
    const QColor colour = QColor::fromRgb(pixel);
    if (colour == QColor(Qt::black)) return -1;
    for (int i = 0; i < PanelCount; ++i)
        if (colour == toQColor(PanelLooks[i].normal) || colour == toQColor(PanelLooks[i].lit))
            return i;
    return -2;
}

QRect scaled(const QRect& logical, qreal ratio) {
    return QRectF(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio,
                  logical.height() * ratio)
        .toAlignedRect();
}

}  // namespace

class HiDpiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        bool ok = false;
        factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
        QVERIFY2(ok && factor > 1, "run with QT_SCALE_FACTOR set above 1");
    }

    void board_data() {
        QTest::addColumn<QSize>("client");
        QTest::newRow("as designed") << QSize(225, 226);
        QTest::newRow("wide") << QSize(333, 211);
        QTest::newRow("odd sizes") << QSize(157, 151);
        QTest::newRow("tall") << QSize(201, 277);
    }

    void board() {
        QFETCH(QSize, client);
        SilentSpeaker speaker;
        MainWindow window(speaker, [] {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(client.width(), client.height() + window.menuBar()->height());
        QTRY_COMPARE(window.clientArea()->size(), client);
        QCOMPARE(window.devicePixelRatioF(), factor);

        // The layout in logical pixels: margins of 20 all round and between
        // the panels, as on any screen.
        const QSizeF panel(client.width() / 2.0 - 30, client.height() / 2.0 - 30);
        const QPointF places[] = {{20, 20},
                                  {panel.width() + 40, 20},
                                  {20, panel.height() + 40},
                                  {panel.width() + 40, panel.height() + 40}};
        for (int i = 0; i < PanelCount; ++i) {
            const QRect g = window.panelWidget(i)->geometry();
            const QRectF want(places[i], panel);
            QVERIFY2(std::abs(g.left() - want.left()) <= 0.5 &&
                         std::abs(g.top() - want.top()) <= 0.5 &&
                         std::abs(g.left() + g.width() - want.right()) <= 0.5 &&
                         std::abs(g.top() + g.height() - want.bottom()) <= 0.5,
                     qPrintable(QStringLiteral("panel %1 at %2,%3 %4x%5")
                                    .arg(i)
                                    .arg(g.x())
                                    .arg(g.y())
                                    .arg(g.width())
                                    .arg(g.height())));
        }

        const QImage image = window.clientArea()->grab().toImage();
        QCOMPARE(image.size(), (QSizeF(client) * factor).toSize());
        QLabel* label = window.findChild<QLabel*>("statusLine");
        const QRect text = scaled(label->geometry(), factor).adjusted(-1, -1, 1, 1);

        // Outside the text, black and the panels' own colours only; each
        // panel's colour fills one rectangle, its geometry in device pixels.
        QRect found[PanelCount];
        int counts[PanelCount] = {};
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (text.contains(x, y)) continue;
                const int owner = ownerOf(image.pixel(x, y));
                QVERIFY2(owner != -2, qPrintable(QStringLiteral("blended colour %1 at %2,%3")
                                                     .arg(image.pixelColor(x, y).name())
                                                     .arg(x)
                                                     .arg(y)));
                if (owner < 0) continue;
                found[owner] |= QRect(x, y, 1, 1);
                ++counts[owner];
            }
        }
        for (int i = 0; i < PanelCount; ++i) {
            const QRect want = scaled(window.panelWidget(i)->geometry(), factor);
            QVERIFY2(std::abs(found[i].left() - want.left()) <= 1 &&
                         std::abs(found[i].top() - want.top()) <= 1 &&
                         std::abs(found[i].right() - want.right()) <= 1 &&
                         std::abs(found[i].bottom() - want.bottom()) <= 1,
                     qPrintable(QStringLiteral("panel %1 fills %2,%3 %4x%5 of the image")
                                    .arg(i)
                                    .arg(found[i].x())
                                    .arg(found[i].y())
                                    .arg(found[i].width())
                                    .arg(found[i].height())));
            // Solid: no pixel of another colour inside, but for those under the text.
            const QRect hidden = found[i] & text;
            QCOMPARE(counts[i] + hidden.width() * hidden.height(),
                     found[i].width() * found[i].height());
        }

        // The status line: centred on the client area, and so is its ink.
        const QPointF centre(client.width() / 2.0, client.height() / 2.0);
        const QRectF box = label->geometry();
        QVERIFY(std::abs(box.center().x() - centre.x()) <= 1);
        QVERIFY(std::abs(box.center().y() - centre.y()) <= 1);
        const QRect inside = text & image.rect();
        int inkLeft = image.width(), inkRight = -1;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (ownerOf(image.pixel(x, y)) == -2) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
        QVERIFY(inkRight >= inkLeft);
        const double inkCentre = (inkLeft + inkRight + 1) / 2.0 / factor;
        QVERIFY2(
            std::abs(inkCentre - centre.x()) <= 1.5,
            qPrintable(QStringLiteral("text centred at %1 of %2").arg(inkCentre).arg(centre.x())));
    }

    // Where the window opens: as designed where that fits in the screen's
    // free area; otherwise moved in, and shrunk only where it is larger than
    // that area. QUADRELLE_PLACEMENT names which of these the screen and
    // scale factor of the run call for: holds, moves or shrinks.
    void placement() {
        SilentSpeaker speaker;
        MainWindow window(speaker, [] {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int menu = window.menuBar()->height();
        const QRect designed(design::ClientArea.left, design::ClientArea.top - menu,
                             design::ClientArea.width, design::ClientArea.height + menu);
        const QRect free = window.screen()->availableGeometry();
        const QRect placed = window.geometry();
        const auto shown = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height());
        };
        qInfo() << "free area" << shown(free) << "designed" << shown(designed) << "placed"
                << shown(placed);

        const QString wanted = qEnvironmentVariable("QUADRELLE_PLACEMENT");
        if (free.contains(designed)) {
            QCOMPARE(wanted, QStringLiteral("holds"));
            QCOMPARE(placed, designed);
            return;
        }
        QVERIFY(free.contains(placed));
        QCOMPARE(placed.size(), designed.size().boundedTo(free.size()));
        QCOMPARE(wanted, placed.size() == designed.size() ? QStringLiteral("moves")
                                                          : QStringLiteral("shrinks"));
        // Along a side where the design fits, it holds.
        if (designed.left() >= free.left() && designed.right() <= free.right())
            QCOMPARE(placed.left(), designed.left());
        if (designed.top() >= free.top() && designed.bottom() <= free.bottom())
            QCOMPARE(placed.top(), designed.top());
    }

private:
    double factor = 1;
};

QTEST_MAIN(HiDpiTest)
#include "hidpi_test.moc"
