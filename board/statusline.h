#pragma once

#include <QLabel>

namespace quadrelle {

// The status line between the rows ("Round: 3", "WRONG"). A screen reader
// meets it as a status bar that holds one notification with the same text,
// and each new status is shown to it as that notification appearing: screen
// readers speak a notification as it appears wherever the keyboard is, where
// they pass over a label's changes unless it has the focus.
class StatusLine final : public QLabel {
    Q_OBJECT

public:
    explicit StatusLine(const QString& text, QWidget* parent);

    // Shows the text, sized to fit, and announces it.
    void setStatus(const QString& text);
};

}  // namespace quadrelle
