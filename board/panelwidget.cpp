/*
 * Paints one panel and turns its mouse events into pressed and released signals. held_ records
 * which buttons are down, so that a release is reported only for a press still counted. Single and
 * double clicks share press, which first settles lost releases.
 */
#include "board/panelwidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "game/host.h"

namespace quadrelle {

namespace {

int buttonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return LeftButton;
        case Qt::RightButton:
            return RightButton;
        case Qt::MiddleButton:
            return MiddleButton;
        default:
            return 0;
    }
}

}  // namespace

PanelWidget::PanelWidget(int index, QWidget* parent) : QWidget(parent), index_(index) {
    // Qt no longer clears the background, so paintEvent must fill the whole exposed area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PanelWidget::setColour(QColor colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

void PanelWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), colour_);
}

void PanelWidget::releaseHeldButtons() {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (held_.testFlag(button)) emit released(index_, buttonCode(button));
    }
    // With the count cleared, a release that does arrive later is ignored.
    held_ = {};
}

void PanelWidget::press(QMouseEvent* event) {
    // A button held by our count that is up by the event's, or that goes down
    // again, lost its release on the way.
    const Qt::MouseButtons lost = held_ & (~event->buttons() | event->button());
    // If left is held and a right press reports only right down, left is lost: its release goes
    // out before right's press. Had the event reported both down, nothing would be lost.
    held_ &= ~lost;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (lost.testFlag(button)) emit released(index_, buttonCode(button));
    }
    held_ |= event->button();
    emit pressed(index_, buttonCode(event->button()));
}

void PanelWidget::mousePressEvent(QMouseEvent* event) {
    press(event);
}

void PanelWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    press(event);
}

void PanelWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!held_.testFlag(event->button())) return;
    held_ &= ~event->button();
    emit released(index_, buttonCode(event->button()));
}

}  // namespace quadrelle
