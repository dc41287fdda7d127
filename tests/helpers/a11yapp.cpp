// An application on the accessibility bus under the name it is given, for the tests of what that
// bus says about the application in front: one window with a text field, which prints "active" and
// "inactive" as it gains and loses the keyboard focus, and ends when its standard input closes.
//
//   a11yapp NAME            on the bus through Qt's own accessibility bridge
//   a11yapp NAME ADDRESS    on the bus as a web browser is: an application whose active frame holds
//                           a web document showing ADDRESS (Qt's bridge has no document interface)

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Reference {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument &operator<<(QDBusArgument &argument, const Reference &reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, Reference &reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(Reference)

namespace {

const QString treePath = u"/org/a11y/atspi/accessible"_s;
const QString rootPath = treePath + u"/root"_s;
const QString framePath = treePath + u"/frame"_s;
const QString documentPath = treePath + u"/document"_s;

// AT-SPI roles and states
constexpr uint roleApplication = 75;
constexpr uint roleFrame = 23;
constexpr uint roleDocumentWeb = 95;
constexpr uint stateActive = 1;
constexpr uint stateShowing = 25;

/// The accessible tree a browser shows: application → frame → web document.
class BrowserTree : public QDBusVirtualObject {
public:
    BrowserTree(QString name, QString address)
        : m_name(std::move(name))
        , m_address(std::move(address))
    { }

    bool start()
    {
        const QDBusMessage reply = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus"_s, u"GetAddress"_s));
        if (reply.type() != QDBusMessage::ReplyMessage)
            return false;
        m_bus = QDBusConnection::connectToBus(reply.arguments().value(0).toString(), u"a11y"_s);
        if (!m_bus.isConnected() || !m_bus.registerVirtualObject(treePath, this, QDBusConnection::SubPath))
            return false;
        QDBusMessage embed = QDBusMessage::createMethodCall(
            u"org.a11y.atspi.Registry"_s, rootPath, u"org.a11y.atspi.Socket"_s, u"Embed"_s);
        embed << QVariant::fromValue(Reference {m_bus.baseService(), QDBusObjectPath(rootPath)});
        return m_bus.call(embed).type() == QDBusMessage::ReplyMessage;
    }

    void setActive(bool active)
    {
        m_active = active;
        QDBusMessage event = QDBusMessage::createSignal(
            framePath, u"org.a11y.atspi.Event.Window"_s, active ? u"Activate"_s : u"Deactivate"_s);
        event << QString() << 0 << 0 << QVariant::fromValue(QDBusVariant(m_name)) << QVariantMap();
        m_bus.send(event);
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString path = message.path();
        const QString member = message.member();
        QDBusMessage reply;
        if (member == u"GetChildren"_s) {
            QList<Reference> children;
            if (path == rootPath)
                children.append({m_bus.baseService(), QDBusObjectPath(framePath)});
            else if (path == framePath)
                children.append({m_bus.baseService(), QDBusObjectPath(documentPath)});
            reply = message.createReply(QVariant::fromValue(children));
        } else if (member == u"GetRole"_s) {
            const uint role = path == rootPath ? roleApplication : path == framePath ? roleFrame : roleDocumentWeb;
            reply = message.createReply(role);
        } else if (member == u"GetState"_s) {
            quint32 low = 1u << stateShowing;
            if (path == framePath && m_active)
                low |= 1u << stateActive;
            reply = message.createReply(QVariant::fromValue(QList<uint> {low, 0}));
        } else if (member == u"Get"_s && message.arguments().value(1).toString() == u"Name"_s) {
            reply = message.createReply(QVariant::fromValue(QDBusVariant(path == rootPath ? m_name : QString())));
        } else if (member == u"GetAttributeValue"_s && path == documentPath) {
            const QString attribute = message.arguments().value(0).toString();
            reply = message.createReply(attribute == u"DocURL"_s ? m_address : QString());
        } else {
            reply = message.createErrorReply(QDBusError::UnknownMethod, member);
        }
        connection.send(reply);
        return true;
    }

private:
    QString m_name;
    QString m_address;
    QDBusConnection m_bus {u"a11y"_s};
    bool m_active = false;
};

class Window : public QMainWindow {
public:
    BrowserTree *tree = nullptr;

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::ActivationChange) {
            if (tree)
                tree->setActive(isActiveWindow());
            std::printf("%s\n", isActiveWindow() ? "active" : "inactive");
            std::fflush(stdout);
        }
        QMainWindow::changeEvent(event);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    const bool browser = argc > 2;
    // On the bus whether or not the desktop asked for assistive technologies; a browser brings its own.
    if (!browser)
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication app(argc, argv);
    const QString name = QCoreApplication::arguments().value(1);
    QCoreApplication::setApplicationName(name);
    QGuiApplication::setApplicationDisplayName(name);
    qDBusRegisterMetaType<Reference>();
    qDBusRegisterMetaType<QList<Reference>>();
    BrowserTree tree(name, QCoreApplication::arguments().value(2));
    Window window;
    if (browser) {
        if (!tree.start()) {
            std::fprintf(stderr, "the accessibility bus did not take the browser\n");
            return 1;
        }
        window.tree = &tree;
    }
    window.setWindowTitle(name);
    window.setCentralWidget(new QLineEdit);
    window.resize(400, 120);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            QCoreApplication::quit();
    });
    window.show();
    return app.exec();
}
