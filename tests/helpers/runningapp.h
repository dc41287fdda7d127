#pragma once

// The real program running in the test session, started and stopped as the suites that reach it over
// the session bus need it.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <signal.h>

namespace RunningApp {

inline const QString service = QStringLiteral("com.ferrowick.quillmint");

inline bool runs()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(service);
}

/// A start of its own: data and settings under `dir`, in Turkish, the language the texts are checked in.
inline QProcessEnvironment environment(const QTemporaryDir &dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("LANG"), QStringLiteral("tr_TR.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("tr_TR.UTF-8"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.remove(QStringLiteral("QUILLMINT_SNAPSHOT"));
    return env;
}

/// Ends `app` and any application a command or the bus started on its own (the bus says which
/// process owns the name); true once none runs.
inline bool stop(std::unique_ptr<QProcess> &app)
{
    if (runs()) {
        const uint pid = QDBusConnection::sessionBus().interface()->servicePid(service);
        if (pid > 0)
            ::kill(pid_t(pid), SIGTERM);
    }
    if (app) {
        app->terminate();
        if (!app->waitForFinished(5000))
            app->kill();
        app.reset();
    }
    for (int waited = 0; runs() && waited < 5000; waited += 50)
        QTest::qWait(50);
    return !runs();
}

/// Starts the program and waits until it owns its bus name; null (and the test failed) if it did not.
inline std::unique_ptr<QProcess> start(const QProcessEnvironment &env, const QStringList &arguments = {})
{
    auto app = std::make_unique<QProcess>();
    app->setProcessEnvironment(env);
    app->start(QStringLiteral(QUILLMINT_BINARY), arguments);
    if (!app->waitForStarted()) {
        QTest::qFail("quillmint did not start", __FILE__, __LINE__);
        return nullptr;
    }
    for (int waited = 0; !runs() && waited < 10000; waited += 50)
        QTest::qWait(50);
    if (!runs()) {
        QTest::qFail("quillmint did not take its bus name", __FILE__, __LINE__);
        stop(app);
        return nullptr;
    }
    return app;
}

} // namespace RunningApp
