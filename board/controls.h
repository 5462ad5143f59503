// The game's view of the panels and the status line, over their widgets.
// Geometry is kept as the game set it, in fractional pixels; the widgets get
// the nearest whole pixels, edges rounded so that neighbours never overlap.
#pragma once

#include <string>
#include <string_view>

#include "board/panelwidget.h"
#include "board/statusline.h"
#include "game/host.h"

namespace quadrelle {

class QtPanel final : public Panel {
public:
    explicit QtPanel(PanelWidget* widget) : widget_(widget) {}

    Colour colour() const override { return colour_; }
    void setColour(Colour colour) override;
    float left() const override { return left_; }
    float top() const override { return top_; }
    float width() const override { return width_; }
    float height() const override { return height_; }
    void setLeft(float value) override;
    void setTop(float value) override;
    void setWidth(float value) override;
    void setHeight(float value) override;

    PanelWidget* widget() const { return widget_; }

private:
    void place();

    PanelWidget* widget_;
    Colour colour_ = 0;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

// The rules' texts are English; the label shows them in the player's language
// and gives them back as the rules set them.
class QtLabel final : public Label {
public:
    explicit QtLabel(StatusLine* widget) : widget_(widget), text_(widget->text().toStdString()) {}

    std::string text() const override;
    void setText(const std::string& text) override;
    float left() const override { return left_; }
    float top() const override { return top_; }
    float width() const override { return static_cast<float>(widget_->width()); }
    float height() const override { return static_cast<float>(widget_->height()); }
    void setLeft(float value) override;
    void setTop(float value) override;

    StatusLine* widget() const { return widget_; }

private:
    StatusLine* widget_;
    std::string text_;
    float left_ = 0, top_ = 0;
};

// The status line's text as the label shows it, in the player's language.
QString shownStatus(std::string_view text);

// 0x00BBGGRR to Qt and back.
QColor toQColor(Colour colour);
Colour fromQColor(QColor colour);

}  // namespace quadrelle
