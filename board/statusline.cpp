#include "board/statusline.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace quadrelle {

namespace {

// The status as a notification: no widget of its own, a child of the status
// bar that is the line's widget, with the line's text and place.
class StatusNotification final : public QAccessibleInterface {
public:
    explicit StatusNotification(StatusLine* line) : line_(line) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent()->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(line_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? line_->text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return parent()->rect(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !line_->isVisible();
        state.readOnly = true;
        return state;
    }

private:
    StatusLine* line_;
};

class StatusBarAccessible final : public QAccessibleWidget {
public:
    explicit StatusBarAccessible(StatusLine* line)
        : QAccessibleWidget(line, QAccessible::StatusBar),
          notification_(QAccessible::uniqueId(new StatusNotification(line))) {}
    ~StatusBarAccessible() override { QAccessible::deleteAccessibleInterface(notification_); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<StatusLine*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? notification() : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child == notification() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        return rect().contains(x, y) ? notification() : nullptr;
    }

    QAccessibleInterface* notification() const {
        return QAccessible::accessibleInterface(notification_);
    }

private:
    const QAccessible::Id notification_;
};

QAccessibleInterface* statusBarFor(const QString&, QObject* object) {
    auto* line = qobject_cast<StatusLine*>(object);
    return line ? new StatusBarAccessible(line) : nullptr;
}

}  // namespace

StatusLine::StatusLine(const QString& text, QWidget* parent) : QLabel(text, parent) {
    static const bool installed = (QAccessible::installFactory(statusBarFor), true);
    (void)installed;
}

void StatusLine::setStatus(const QString& text) {
    const bool changed = text != this->text();
    setText(text);
    adjustSize();
    // The rules set the status again at each light of a playback; a screen
    // reader hears each new one once. While the window does not have the
    // keyboard, as at start-up before the desktop gives it, the reader is
    // presenting something else, and the status can wait to be read.
    if (!changed || !isActiveWindow() || !QAccessible::isActive()) return;
    auto* bar = dynamic_cast<StatusBarAccessible*>(QAccessible::queryAccessibleInterface(this));
    if (!bar) return;
    QAccessibleEvent shown(bar->notification(), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

}  // namespace quadrelle
