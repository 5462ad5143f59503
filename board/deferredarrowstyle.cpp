#include "board/deferredarrowstyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace quadrelle {

namespace {

// An icon that asks the style for itself the first time it is drawn or
// measured, and is that icon from then on.
class DeferredIcon final : public QIconEngine {
public:
    DeferredIcon(QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : style_(style), which_(which), widget_(widget) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Asking whether there is an icon reads nothing: the arrow is always
    // there, and a button that has an icon keeps room for it.
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new DeferredIcon(*this); }

    void virtual_hook(int id, void* data) override {
        if (id != QIconEngine::ScaledPixmapHook) {
            QIconEngine::virtual_hook(id, data);
            return;
        }
        // A pixmap for a screen of more than one device pixel a point: the
        // style's icon picks its own best size for it.
        auto& request = *static_cast<QIconEngine::ScaledPixmapArgument*>(data);
        const QSize points = (QSizeF(request.size) / request.scale).toSize();
        request.pixmap = icon().pixmap(points, request.scale, request.mode, request.state);
    }

private:
    const QIcon& icon() {
        if (!read_) {
            read_ = true;
            if (style_) icon_ = style_->standardIcon(which_, nullptr, widget_);
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<const QWidget> widget_;
    bool read_ = false;
    QIcon icon_;
};

}  // namespace

DeferredArrowStyle::DeferredArrowStyle(QStyle* style) : QProxyStyle(style) {}

QIcon DeferredArrowStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                       const QWidget* widget) const {
    // Whatever comes with an option of its own is asked for when it is drawn.
    const bool arrow =
        which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton;
    if (arrow && option == nullptr) return QIcon(new DeferredIcon(baseStyle(), which, widget));
    return QProxyStyle::standardIcon(which, option, widget);
}

}  // namespace quadrelle
