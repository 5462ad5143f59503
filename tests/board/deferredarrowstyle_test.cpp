// The application's style with the overflow arrow read only when it is drawn.
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

#include "board/deferredarrowstyle.h"

using quadrelle::DeferredArrowStyle;

namespace {

// The style beneath, counting what it is asked for.
class CountingStyle final : public QProxyStyle {
public:
    explicit CountingStyle(int& asked)
        : QProxyStyle(QStyleFactory::create("Fusion")), asked_(asked) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        ++asked_;
        return QProxyStyle::standardIcon(which, option, widget);
    }

private:
    int& asked_;
};

// One pixel that is not fully transparent is enough. A null pixmap has no rows to look at and
// gives false.
bool hasInk(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) return true;
        }
    }
    return false;
}

}  // namespace

class DeferredArrowStyleTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test, so each starts from a count of 0 and a new style that has read no
    // arrow yet. The application owns the style and deletes the one it replaces.
    void init() {
        asked = 0;
        QApplication::setStyle(new DeferredArrowStyle(new CountingStyle(asked)));
    }

    void aMenuBarReadsItsArrowOnlyWhenItIsDrawn() {
        QMenuBar bar;
        bar.addMenu("&File");
        // The name is the one Qt itself gives the menu bar's overflow button, which exists even
        // while all menus fit.
        auto* arrow = bar.findChild<QToolButton*>("qt_menubar_ext_button");
        QVERIFY(arrow);
        QVERIFY(!arrow->icon().isNull());
        (void)arrow->sizeHint();
        // Neither the null check nor the size hint may cost a read.
        QCOMPARE(asked, 0);

        const QPixmap drawn = arrow->icon().pixmap(QSize(16, 16));
        QCOMPARE(asked, 1);
        QVERIFY(hasInk(drawn));
        // Read once, for every size and every copy of the icon.
        const QIcon copy = arrow->icon();
        // Asks for 64 by 64 pixels, so the 16 by 16 pixmap drawn before cannot simply be handed
        // out again.
        QVERIFY(hasInk(copy.pixmap(QSize(32, 32), 2.0)));
        QCOMPARE(asked, 1);
    }

    void aNarrowMenuBarShowsItsArrow() {
        QWidget window;
        QMenuBar bar(&window);
        for (const char* name : {"&File", "&Edit", "&View", "&Help"}) bar.addMenu(name);
        // At 40 pixels the four menus cannot all fit, which makes the bar bring out its overflow
        // button.
        bar.setGeometry(0, 0, 40, bar.sizeHint().height());
        window.resize(40, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* arrow = bar.findChild<QToolButton*>("qt_menubar_ext_button");
        QTRY_VERIFY(arrow->isVisible());
        QVERIFY(hasInk(arrow->grab()));
        // Painting on screen and the grab together still cost one read.
        QCOMPARE(asked, 1);
    }

    void otherIconsComeStraightFromTheStyle() {
        const QIcon warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        QCOMPARE(asked, 1);
        QVERIFY(!warning.isNull());
        // With an option of its own, the arrow is no different.
        QStyleOption option;
        QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
        // The option makes the request pass straight through, so the count goes from 1 to 2.
        QCOMPARE(asked, 2);
    }

private:
    int asked = 0;
};

QTEST_MAIN(DeferredArrowStyleTest)
#include "deferredarrowstyle_test.moc"
