/*
 * Stores the values set on panels and label, and passes each change on at once to a Qt widget as
 * whole pixels, a QColor or translated text. Rounding and translation touch only what is shown.
 * Moving or resizing starts again from the stored floats, so rounding errors don't add up.
 */
#include "board/controls.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/game.h"

namespace quadrelle {

namespace {

// Whole pixels for a widget, kept well inside what Qt's geometry can hold.
int pixel(float value) {
    constexpr float limit = 1 << 24;
    // NaN would pass through the clamp, and lround has no defined result for it; infinities also
    // become 0, not the limit.
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::lround(std::clamp(value, -limit, limit)));
}

}  // namespace

QString shownStatus(std::string_view text) {
    if (text == WrongStatus) return QCoreApplication::translate("Status", "WRONG");
    if (text.starts_with(RoundPrefix)) {
        const std::string_view round = text.substr(RoundPrefix.size());
        return QCoreApplication::translate("Status", "Round: %1")
            .arg(QString::fromUtf8(round.data(), static_cast<qsizetype>(round.size())));
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor toQColor(Colour colour) {
    // Red is the lowest byte: 0x0000FF is pure red, 0xFF0000 blue.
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
    // Rounds both edges, not the width, so panels sharing an edge meet: left 10.4 and width 10.4
    // span 10 to 21, 11 pixels.
    widget_->setGeometry(x, y, pixel(left_ + width_) - x, pixel(top_ + height_) - y);
}

std::string QtLabel::text() const {
    return text_;
}

void QtLabel::setText(const std::string& text) {
    text_ = text;
    // Only the widget gets the translation; text() still returns the string as set.
    widget_->setStatus(shownStatus(text_));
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
