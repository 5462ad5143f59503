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

void PanelWidget::mousePressEvent(QMouseEvent* event) {
    emit pressed(index_, buttonCode(event->button()));
}

void PanelWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    emit pressed(index_, buttonCode(event->button()));
}

void PanelWidget::mouseReleaseEvent(QMouseEvent* event) {
    emit released(index_, buttonCode(event->button()));
}

}  // namespace quadrelle
