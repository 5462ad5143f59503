/*
 * Plays the part of a screen reader on the accessibility bus. The constructor joins the bus and
 * asks for name changes; find then walks a program's tree and remembers the object with the wanted
 * description. From then on, changes of that object's name are queued by onPropertyChange and
 * handed out in order by nextAnnouncement. Signals arrive only while Qt's events are handled, so
 * the waits run the event loop instead of sleeping. Changes that arrive before an object is found
 * are dropped.
 */
#include "screenreader.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>

namespace quadrelle::robot {

namespace {

const char* const Accessible = "org.a11y.atspi.Accessible";

// The accessibility bus is separate from the session bus, which only tells its address. Qt keeps
// the connection under the name given here, so a second reader in the same process would share it.
QDBusConnection accessibilityBus() {
    const QDBusMessage call = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                             "org.a11y.Bus", "GetAddress");
    const QDBusReply<QString> address = QDBusConnection::sessionBus().call(call);
    if (!address.isValid() || address.value().isEmpty()) {
        throw std::runtime_error("no accessibility bus on the session bus");
    }
    QDBusConnection bus = QDBusConnection::connectToBus(address.value(), "quadrelle-reader");
    if (!bus.isConnected()) throw std::runtime_error("cannot join the accessibility bus");
    return bus;
}

// The text inside a value that may come wrapped in variants.
QString text(QVariant value) {
    // Each round takes off one layer of variant, whether Qt has already unpacked it or left it as
    // a raw argument, until a plain value is left.
    for (;;) {
        if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
            value = value.value<QDBusVariant>().variant();
        } else if (value.userType() == qMetaTypeId<QDBusArgument>()) {
            const QDBusArgument argument = value.value<QDBusArgument>();
            // An object reference ends up here; the empty text makes onPropertyChange read the
            // name itself.
            if (argument.currentType() != QDBusArgument::VariantType) return {};  // not a text
            QDBusVariant inner;
            argument >> inner;
            value = inner.variant();
        } else {
            return value.toString();
        }
    }
}

// Keeps going for the whole time even when no event is pending, since processEvents returns early
// then.
void handleEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

ScreenReader::ScreenReader() : bus_(accessibilityBus()) {
    // Empty service and path match every sender, so onPropertyChange has to sort out the wanted
    // object. Connecting before registering means no event is missed in between.
    bus_.connect({}, {}, "org.a11y.atspi.Event.Object", "PropertyChange", this,
                 SLOT(onPropertyChange(QDBusMessage)));
    // Programs send only the events that some reader has asked for.
    QDBusMessage call =
        QDBusMessage::createMethodCall("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                       "org.a11y.atspi.Registry", "RegisterEvent");
    call << QString("object:property-change:accessible-name") << QStringList() << QString();
    const QDBusMessage reply = bus_.call(call);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        throw std::runtime_error("the registry refused the event: " +
                                 reply.errorMessage().toStdString());
    }
}

// A failed call gives an invalid QVariant, which turns into an empty string, so an object that has
// gone looks like one without a name.
QVariant ScreenReader::property(const Object& object, const char* name) const {
    QDBusMessage call = QDBusMessage::createMethodCall(object.bus, object.path,
                                                       "org.freedesktop.DBus.Properties", "Get");
    call << QString(Accessible) << QString(name);
    const QDBusReply<QDBusVariant> reply = bus_.call(call);
    return reply.isValid() ? reply.value().variant() : QVariant();
}

std::vector<ScreenReader::Object> ScreenReader::children(const Object& object) const {
    const QDBusMessage call =
        QDBusMessage::createMethodCall(object.bus, object.path, Accessible, "GetChildren");
    const QDBusMessage reply = bus_.call(call);
    std::vector<Object> found;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return found;
    // The reply is an array of structures, each a bus name and an object path, taken apart by hand
    // in exactly that order. An error reply has already returned an empty list, so the walk treats
    // the object as a leaf.
    const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString bus;
        QDBusObjectPath path;
        list.beginStructure();
        list >> bus >> path;
        list.endStructure();
        found.push_back({bus, path.path()});
    }
    list.endArray();
    return found;
}

// Names are gathered parent before child, and the first object with the description is kept while
// the walk goes on to complete the names. The application's own name is not among them. The depth
// limit stops at nine levels below the application, which also ends a tree that loops.
void ScreenReader::walk(const Object& object, const QString& description, int depth) {
    for (const Object& child : children(object)) {
        const QString name = property(child, "Name").toString();
        if (!name.isEmpty()) names_ << name;
        if (!described_ && property(child, "Description").toString() == description) {
            described_ = child;
        }
        if (depth < 8) walk(child, description, depth + 1);
    }
}

bool ScreenReader::find(const QString& name, const QString& description, int withinMs) {
    QElapsedTimer clock;
    clock.start();
    const Object desktop{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"};
    // The tree is searched at least once, even with no time given. The clock is checked only
    // between passes, so a slow walk can run past withinMs.
    do {
        for (const Object& application : children(desktop)) {
            if (property(application, "Name").toString().compare(name, Qt::CaseInsensitive) != 0) {
                continue;
            }
            application_ = application;
            // Each try starts afresh, so names from an earlier, half-built tree are not mixed in.
            names_.clear();
            described_.reset();
            walk(application, description, 0);
            if (described_) return true;
        }
        handleEventsFor(100);
    } while (clock.elapsed() < withinMs);
    return false;
}

QString ScreenReader::read() const {
    return described_ ? property(*described_, "Name").toString() : QString();
}

// An announcement already queued is returned at once, so changes that came between two calls are
// not lost.
std::optional<QString> ScreenReader::nextAnnouncement(int withinMs) {
    QElapsedTimer clock;
    clock.start();
    while (announcements_.empty() && clock.elapsed() < withinMs) handleEventsFor(5);
    if (announcements_.empty()) return std::nullopt;
    const QString next = announcements_.front();
    announcements_.pop_front();
    return next;
}

void ScreenReader::onPropertyChange(const QDBusMessage& message) {
    if (!described_ || message.service() != described_->bus || message.path() != described_->path) {
        return;
    }
    const QList<QVariant> arguments = message.arguments();
    // The property's name comes first and its value fourth, so shorter messages are dropped before
    // they are indexed.
    if (arguments.size() < 4 || arguments.at(0).toString() != "accessible-name") return;
    // The new name, where the event carries it; Qt's bridge sends a
    // reference to the object instead, whose name is read at once.
    const QString said = text(arguments.at(3));
    // The fallback asks for the name as it is now, so two quick changes may both be queued with
    // the later name.
    announcements_.push_back(said.isEmpty() ? read() : said);
}

}  // namespace quadrelle::robot
