// What a screen reader hears of a program over AT-SPI: the names in its
// window's tree, and the announcements of a text's changes. Run inside
// tests/support/with-servers.sh --screen-reader, which starts the
// accessibility bus and switches the screen reader on.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <stdexcept>

namespace quadrelle::robot {

class ScreenReader : public QObject {
    Q_OBJECT

public:
    // Joins the accessibility bus and asks for name changes, as a screen
    // reader does at its start; throws when there is no such bus.
    ScreenReader();

    // Waits for the application `name` to join the bus and show an object
    // described as `description`; false if none does within the time.
    bool find(const QString& name, const QString& description, int withinMs);
    // Every accessible name in the application's tree, depth first.
    QStringList names() const { return names_; }
    // The described object's name, read now.
    QString read() const;
    // The next new name announced for the described object, waiting up to
    // withinMs while Qt's events are handled.
    std::optional<QString> nextAnnouncement(int withinMs);

private slots:
    void onPropertyChange(const QDBusMessage& message);

private:
    struct Object {
        QString bus, path;
    };
    QVariant property(const Object& object, const char* name) const;
    std::vector<Object> children(const Object& object) const;
    void walk(const Object& object, const QString& description, int depth);

    QDBusConnection bus_;
    std::optional<Object> application_, described_;
    QStringList names_;
    std::deque<QString> announcements_;
};

}  // namespace quadrelle::robot
