#pragma once

#include <QColor>
#include <QWidget>

namespace quadrelle {

// One coloured panel of the board. It paints its own fill, so no style can
// change the colour the game set, and reports its mouse buttons.
class PanelWidget : public QWidget {
    Q_OBJECT

public:
    PanelWidget(int index, QWidget* parent);

    void setColour(QColor colour);
    QColor colour() const { return colour_; }

    // Ends the presses whose release will not reach this panel, as when a
    // menu opens while the button is down and takes the release itself.
    void releaseHeldButtons();

signals:
    void pressed(int index, int button);
    void released(int index, int button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A quick second click arrives as a double-click; it is a press all the same.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void press(QMouseEvent* event);

    const int index_;
    Qt::MouseButtons held_;
    QColor colour_;
};

}  // namespace quadrelle
