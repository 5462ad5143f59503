#pragma once

#include <QProxyStyle>

namespace quadrelle {

// The application's style, as it is, but for the arrow that a menu bar or a
// tool bar shows when its items do not fit: that icon is read from its image
// files only when it is first drawn. Every menu bar asks for it as it is
// made, and reading the first image file of a process loads all of Qt's image
// format plugins, which would cost the first frame more than a millisecond
// for an arrow that the game's menu bar shows only in a very narrow window.
class DeferredArrowStyle final : public QProxyStyle {
public:
    // Takes `style` over, as QProxyStyle does.
    explicit DeferredArrowStyle(QStyle* style);

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace quadrelle
