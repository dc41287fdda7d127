#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

/// A Secret Service of the test's own: a private session bus with a gnome-keyring daemon whose login
/// collection lives in a temporary home. Tests that lock the login collection need it, because the
/// suites running side by side share the session's keyring.
///
/// The bus starts only the unlock prompter on demand, never a keyring daemon: a daemon that is
/// stopped or dies stays gone until `restartUnlocked`.
class PrivateKeyring {
public:
    /// Where the unlock prompt would open. `none`: there is no display, so no prompt can be shown.
    /// `hangs`: a display that accepts the prompter's connection and never answers, so the prompt
    /// neither shows nor closes.
    enum class Prompt { none, hangs };

    explicit PrivateKeyring(Prompt prompt = Prompt::none) { m_error = start(prompt); }

    ~PrivateKeyring()
    {
        stop(m_daemon);
        stop(m_bus);
        if (m_display >= 0) {
            ::close(m_display);
            ::unlink(m_displayPath.constData());
        }
    }

    PrivateKeyring(const PrivateKeyring &) = delete;
    PrivateKeyring &operator=(const PrivateKeyring &) = delete;

    /// Why the keyring does not run; empty when it does.
    QString error() const { return m_error; }
    /// The environment of a child process that uses this keyring (and has no display).
    QProcessEnvironment environment() const { return m_environment; }

    struct Result {
        int status = -1; // -1: did not start or did not finish
        QByteArray out;
    };
    /// Runs `program` against this keyring.
    Result run(const QString &program, const QStringList &arguments, const QByteArray &input = {}) const
    {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.start(program, arguments);
        if (!process.waitForStarted())
            return {};
        process.write(input);
        process.closeWriteChannel();
        // Only a guard against a hang.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {
            process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput()};
    }

    /// Stores an item as another Secret Service client would.
    bool store(const QString &service, const QString &account, const QByteArray &data) const
    {
        const QStringList arguments {QStringLiteral("store"), QStringLiteral("--label=Quillmint"),
            QStringLiteral("service"), service, QStringLiteral("account"), account};
        return run(QStringLiteral("secret-tool"), arguments, data).status == 0;
    }

    /// The data of the item, read with secret-tool; empty when there is none.
    QByteArray lookup(const QString &service, const QString &account) const
    {
        const QStringList arguments {
            QStringLiteral("lookup"), QStringLiteral("service"), service, QStringLiteral("account"), account};
        return run(QStringLiteral("secret-tool"), arguments).out;
    }

    /// How many items carry these attributes.
    int count(const QString &service, const QString &account) const
    {
        const QStringList arguments {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("service"),
            service, QStringLiteral("account"), account};
        return int(run(QStringLiteral("secret-tool"), arguments).out.count("label = "));
    }

    /// Locks the login collection over D-Bus, as a screen locker does.
    bool lock() const
    {
        return call({QStringLiteral("--dest=org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                        QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                        QStringLiteral("array:objpath:/org/freedesktop/secrets/collection/login")})
                   .status
            == 0
            && locked() == 1;
    }

    /// 1 when the login collection is locked, 0 when it is open, -1 when no keyring answers.
    int locked() const
    {
        const Result reply = call({QStringLiteral("--dest=org.freedesktop.secrets"),
            QStringLiteral("/org/freedesktop/secrets/collection/login"),
            QStringLiteral("org.freedesktop.DBus.Properties.Get"),
            QStringLiteral("string:org.freedesktop.Secret.Collection"), QStringLiteral("string:Locked")});
        if (reply.status != 0)
            return -1;
        return reply.out.contains("boolean true") ? 1 : reply.out.contains("boolean false") ? 0 : -1;
    }

    /// Stops the daemon (if it still runs) and starts it again with the login password: the
    /// collection opens with what its file holds.
    bool restartUnlocked()
    {
        stop(m_daemon);
        m_error = startDaemon();
        return m_error.isEmpty();
    }

private:
    QString start(Prompt prompt)
    {
        if (!m_home.isValid())
            return QStringLiteral("no temporary folder");
        const QString runtime = m_home.filePath(QStringLiteral("run"));
        const QString services = m_home.filePath(QStringLiteral("services"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(services);
        QFile::copy(QStringLiteral("/usr/share/dbus-1/services/org.gnome.keyring.SystemPrompter.service"),
            services + QStringLiteral("/org.gnome.keyring.SystemPrompter.service"));

        m_environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS"})
            m_environment.remove(QString::fromLatin1(name));
        m_environment.insert(QStringLiteral("HOME"), m_home.path());
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        if (prompt == Prompt::hangs && !openSilentDisplay())
            return QStringLiteral("no free X display number for the silent display");

        QFile config(m_home.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write the bus configuration");
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                     "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig><type>session</type>"
                     "<listen>unix:dir="
            + runtime.toUtf8() + "</listen><servicedir>" + services.toUtf8()
            + "</servicedir><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        config.close();

        // The bus starts the prompter with the bus's own environment: the silent display or none.
        m_bus.setProcessEnvironment(m_environment);
        m_bus.start(QStringLiteral("dbus-daemon"),
            {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                QStringLiteral("--config-file=") + config.fileName()});
        if (!m_bus.waitForStarted() || !m_bus.waitForReadyRead(10000))
            return QStringLiteral("dbus-daemon did not start");
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(m_bus.readLine().trimmed()));
        m_environment.remove(QStringLiteral("DISPLAY"));
        return startDaemon();
    }

    QString startDaemon()
    {
        m_daemon.setProcessEnvironment(m_environment);
        m_daemon.start(QStringLiteral("gnome-keyring-daemon"),
            {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!m_daemon.waitForStarted())
            return QStringLiteral("gnome-keyring-daemon did not start");
        // The login password, read from standard input until it closes.
        m_daemon.write("test");
        m_daemon.waitForBytesWritten();
        m_daemon.closeWriteChannel();
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (locked() == 0)
                return {};
            QThread::msleep(100);
        }
        return QStringLiteral("gnome-keyring-daemon did not open its login collection");
    }

    Result call(const QStringList &arguments) const
    {
        return run(QStringLiteral("dbus-send"),
            QStringList {QStringLiteral("--session"), QStringLiteral("--print-reply")} + arguments);
    }

    static void stop(QProcess &process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
        }
    }

    // A listening X socket that never answers: a client connects, then waits for the server's
    // greeting forever.
    bool openSilentDisplay()
    {
        QDir().mkpath(QStringLiteral("/tmp/.X11-unix"));
        for (int number = 150; number < 250; ++number) {
            const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(number);
            if (QFile::exists(QString::fromLatin1(path)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, path.constData(), sizeof(address.sun_path));
            if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || ::listen(fd, 16) != 0) {
                ::close(fd);
                continue;
            }
            m_display = fd;
            m_displayPath = path;
            m_environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(number));
            return true;
        }
        return false;
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QProcess m_bus;
    QProcess m_daemon;
    int m_display = -1;
    QByteArray m_displayPath;
    QString m_error;
};
