#include "system/linux/atspibrowser.h"

#include <QAtomicInteger>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QList>
#include <QQueue>

using namespace Qt::StringLiterals;

namespace AtSpiBrowser {

namespace {

// Values of AT-SPI's role and state enumerations.
constexpr uint roleFrame = 23;
constexpr uint roleDocumentFrame = 82;
constexpr uint roleDocumentWeb = 95;
constexpr uint stateActive = 1;
constexpr uint stateShowing = 25;

// A window's tree holds menus and toolbars too; the document sits a few levels down, so a
// breadth-first walk finds it long before this many objects.
constexpr int visitBudget = 400;

const QString accessibleInterface = u"org.a11y.atspi.Accessible"_s;

class Bus {
public:
    Bus(const QString &address, QDeadlineTimer deadline)
        : m_name(u"quillmint-atspi-%1"_s.arg(counter.fetchAndAddRelaxed(1)))
        , m_connection(QDBusConnection::connectToBus(address, m_name))
        , m_deadline(deadline)
    { }
    ~Bus() { QDBusConnection::disconnectFromBus(m_name); }
    Bus(const Bus &) = delete;
    Bus &operator=(const Bus &) = delete;

    bool isConnected() const { return m_connection.isConnected(); }

    /// The reply's arguments; none on an error or when time is up.
    std::optional<QList<QVariant>> call(
        const Reference &target, const QString &interface, const QString &method, const QList<QVariant> &arguments = {})
    {
        const qint64 left = m_deadline.remainingTime();
        if (left <= 0)
            return std::nullopt;
        QDBusMessage message = QDBusMessage::createMethodCall(target.service, target.path, interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = m_connection.call(message, QDBus::Block, int(std::max<qint64>(left, 1)));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        return reply.arguments();
    }

    qint64 pidOf(const QString &service)
    {
        const auto reply = call({u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s}, u"org.freedesktop.DBus"_s,
            u"GetConnectionUnixProcessID"_s, {service});
        return reply ? reply->first().toLongLong() : 0;
    }

    QList<Reference> children(const Reference &object)
    {
        const auto reply = call(object, accessibleInterface, u"GetChildren"_s);
        return reply ? references(reply->first()) : QList<Reference>();
    }

    std::optional<uint> role(const Reference &object)
    {
        const auto reply = call(object, accessibleInterface, u"GetRole"_s);
        return reply ? std::optional<uint>(reply->first().toUInt()) : std::nullopt;
    }

    bool hasState(const Reference &object, uint state)
    {
        const auto reply = call(object, accessibleInterface, u"GetState"_s);
        if (!reply)
            return false;
        QList<uint> words;
        if (reply->first().canConvert<QDBusArgument>())
            reply->first().value<QDBusArgument>() >> words;
        else
            words = reply->first().value<QList<uint>>();
        const qsizetype word = state / 32;
        return word < words.size() && (words.at(word) >> (state % 32)) & 1u;
    }

    /// The document's address: Firefox names it "DocURL", Chromium "URI".
    std::optional<QString> documentAddress(const Reference &document)
    {
        for (const QString &name : {u"DocURL"_s, u"URI"_s}) {
            const auto reply = call(document, u"org.a11y.atspi.Document"_s, u"GetAttributeValue"_s, {name});
            if (reply && !reply->first().toString().isEmpty())
                return reply->first().toString();
        }
        return std::nullopt;
    }

private:
    static inline QAtomicInteger<int> counter;
    QString m_name;
    QDBusConnection m_connection;
    QDeadlineTimer m_deadline;
};

std::optional<QString> accessibilityBusAddress(QDeadlineTimer deadline)
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus"_s, u"GetAddress"_s);
    const QDBusMessage reply
        = QDBusConnection::sessionBus().call(message, QDBus::Block, int(std::max<qint64>(deadline.remainingTime(), 1)));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QString address = reply.arguments().first().toString();
    return address.isEmpty() ? std::nullopt : std::optional(address);
}

} // namespace

std::optional<QString> pageAddress(qint64 pid, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    if (pid <= 0 || !QDBusConnection::sessionBus().isConnected())
        return std::nullopt;
    const std::optional<QString> address = accessibilityBusAddress(deadline);
    if (!address)
        return std::nullopt;
    Bus bus(*address, deadline);
    if (!bus.isConnected())
        return std::nullopt;

    std::optional<Reference> application;
    for (const Reference &candidate :
        bus.children({u"org.a11y.atspi.Registry"_s, u"/org/a11y/atspi/accessible/root"_s})) {
        if (bus.pidOf(candidate.service) == pid) {
            application = candidate;
            break;
        }
    }
    if (!application)
        return std::nullopt;

    // The active window; with none marked active, the first one.
    std::optional<Reference> window;
    for (const Reference &child : bus.children(*application)) {
        if (bus.role(child) != roleFrame)
            continue;
        if (!window)
            window = child;
        if (bus.hasState(child, stateActive)) {
            window = child;
            break;
        }
    }
    if (!window)
        return std::nullopt;

    // Background tabs keep their documents in the tree; only the one on screen is showing.
    QQueue<Reference> queue;
    queue.enqueue(*window);
    for (int visits = 0; !queue.isEmpty() && visits < visitBudget; ++visits) {
        const Reference object = queue.dequeue();
        const std::optional<uint> role = bus.role(object);
        if (!role)
            continue;
        if (*role == roleDocumentWeb || *role == roleDocumentFrame) {
            if (bus.hasState(object, stateShowing))
                return bus.documentAddress(object);
            continue; // a page's content holds no other page worth finding
        }
        for (const Reference &child : bus.children(object))
            queue.enqueue(child);
    }
    return std::nullopt;
}

QList<Reference> references(const QVariant &children)
{
    QList<Reference> result;
    if (!children.canConvert<QDBusArgument>())
        return result;
    const QDBusArgument argument = children.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString service;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> service >> path;
        argument.endStructure();
        result.append({service, path.path()});
    }
    argument.endArray();
    return result;
}

} // namespace AtSpiBrowser
