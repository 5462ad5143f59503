#include "board/controls.h"

#include <algorithm>
#include <cmath>

namespace quadrelle {

namespace {

// Whole pixels for a widget, kept well inside what Qt's geometry can hold.
int pixel(float value) {
    constexpr float limit = 1 << 24;
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::lround(std::clamp(value, -limit, limit)));
}

}  // namespace

QColor toQColor(Colour colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

Colour fromQColor(QColor colour) {
    return static_cast<Colour>(colour.red()) | static_cast<Colour>(colour.green()) << 8 |
           static_cast<Colour>(colour.blue()) << 16;
}

void QtPanel::setColour(Colour colour) {
    colour_ = colour;
    widget_->setColour(toQColor(colour));
}

void QtPanel::setLeft(float value) {
    left_ = value;
    place();
}

void QtPanel::setTop(float value) {
    top_ = value;
    place();
}

void QtPanel::setWidth(float value) {
    width_ = value;
    place();
}

void QtPanel::setHeight(float value) {
    height_ = value;
    place();
}

void QtPanel::place() {
    const int x = pixel(left_);
    const int y = pixel(top_);
    widget_->setGeometry(x, y, pixel(left_ + width_) - x, pixel(top_ + height_) - y);
}

std::string QtLabel::text() const {
    return widget_->text().toStdString();
}

void QtLabel::setText(const std::string& text) {
    widget_->setStatus(QString::fromStdString(text));
}

void QtLabel::setLeft(float value) {
    left_ = value;
    widget_->move(pixel(left_), pixel(top_));
}

void QtLabel::setTop(float value) {
    top_ = value;
    widget_->move(pixel(left_), pixel(top_));
}

}  // namespace quadrelle
