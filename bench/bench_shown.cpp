// Whole-process timings that end when a window appears on screen, under X11 or a KWin Wayland
// session (whichever the environment names):
//
//   bench_shown start ROUNDS NAME PROGRAM [NAME PROGRAM…]
//       Starts each program in turn, round after round (the order rotates), and kills it once its
//       window titled "Quillmint" is on screen. Prints each program's median time and its paired ratio
//       to the first program's time in the same round.
//   bench_shown shortcut ROUNDS PROGRAM [ARGUMENTS…]
//       Starts the application, waits until its main window shows and its shortcut is held, then
//       presses Ctrl+Alt+6 as the keyboard would, ROUNDS times: the time from the key press to the
//       search panel on screen; the same keys close it again.
//
// "On screen": under X11 the window's MapNotify; under KWin the compositor adding the window, which
// it does once the client has committed its first picture (a KWin script tells this program over
// the session bus). Keys: XTEST under X11, the remote-desktop portal under Wayland.

#include "../tests/wayland/remotedesktop.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

using namespace Qt::StringLiterals;

namespace {

/// Reports windows appearing and going away, by title.
class WindowWatch : public QObject {
    Q_OBJECT
public:
    std::function<void(const QString &title, qint64 pid)> shown;
    std::function<void(const QString &title)> gone;

    ~WindowWatch() override
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    bool start()
    {
        if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
            return startKWin();
        return startX11();
    }

    Display *display() const { return m_display; }

public Q_SLOTS:
    // Called by the KWin script.
    Q_SCRIPTABLE void windowShown(const QString &title, int pid)
    {
        if (shown)
            shown(title, pid);
    }
    Q_SCRIPTABLE void windowGone(const QString &title)
    {
        if (gone)
            gone(title);
    }

private:
    bool startKWin()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerService(u"org.quillmint.BenchShown"_s)
            || !bus.registerObject(u"/"_s, u"org.quillmint.BenchShown"_s, this, QDBusConnection::ExportScriptableSlots))
            return false;
        QFile script(m_dir.filePath(u"watch.js"_s));
        if (!script.open(QIODevice::WriteOnly))
            return false;
        script.write(R"(
workspace.clientAdded.connect(function (window) {
    callDBus("org.quillmint.BenchShown", "/", "org.quillmint.BenchShown", "windowShown", window.caption, window.pid);
});
workspace.clientRemoved.connect(function (window) {
    callDBus("org.quillmint.BenchShown", "/", "org.quillmint.BenchShown", "windowGone", window.caption);
});
)");
        script.close();
        QDBusMessage load = QDBusMessage::createMethodCall(
            u"org.kde.KWin"_s, u"/Scripting"_s, u"org.kde.kwin.Scripting"_s, u"loadScript"_s);
        load << script.fileName() << u"quillmint-bench-shown"_s;
        QDBusMessage run = QDBusMessage::createMethodCall(
            u"org.kde.KWin"_s, u"/Scripting"_s, u"org.kde.kwin.Scripting"_s, u"start"_s);
        return bus.call(load).type() == QDBusMessage::ReplyMessage
            && bus.call(run).type() == QDBusMessage::ReplyMessage;
    }

    bool startX11()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return false;
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        m_netName = XInternAtom(m_display, "_NET_WM_NAME", False);
        m_utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        m_netPid = XInternAtom(m_display, "_NET_WM_PID", False);
        XFlush(m_display);
        auto *notifier = new QSocketNotifier(ConnectionNumber(m_display), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] { readX11(); });
        return true;
    }

    void readX11()
    {
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == MapNotify) {
                m_titles.insert(event.xmap.window, title(event.xmap.window));
                if (shown)
                    shown(m_titles.value(event.xmap.window), pid(event.xmap.window));
            } else if (event.type == UnmapNotify && gone) {
                gone(m_titles.value(event.xunmap.window));
            }
        }
    }

    QString title(Window window) const
    {
        unsigned char *data = nullptr;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        QString result;
        if (XGetWindowProperty(
                m_display, window, m_netName, 0, 1024, False, m_utf8, &type, &format, &count, &after, &data)
                == Success
            && data) {
            result = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(count));
            XFree(data);
        }
        return result;
    }

    qint64 pid(Window window) const
    {
        unsigned char *data = nullptr;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        qint64 result = 0;
        if (XGetWindowProperty(
                m_display, window, m_netPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
                == Success
            && data) {
            if (count == 1)
                result = qint64(*reinterpret_cast<unsigned long *>(data));
            XFree(data);
        }
        return result;
    }

    QTemporaryDir m_dir;
    Display *m_display = nullptr;
    Atom m_netName = 0, m_utf8 = 0, m_netPid = 0;
    QHash<Window, QString> m_titles;
};

/// Ctrl+Alt+6 as the keyboard sends it.
class Keys {
public:
    bool start(Display *display)
    {
        m_display = display;
        return m_display ? true : m_portal.start().isEmpty();
    }
    /// Presses the shortcut; returns the moment its last key went down.
    void shortcut(QElapsedTimer &clock)
    {
        if (m_display) {
            const KeyCode ctrl = XKeysymToKeycode(m_display, XK_Control_L);
            const KeyCode alt = XKeysymToKeycode(m_display, XK_Alt_L);
            const KeyCode six = XKeysymToKeycode(m_display, XK_6);
            XTestFakeKeyEvent(m_display, ctrl, True, CurrentTime);
            XTestFakeKeyEvent(m_display, alt, True, CurrentTime);
            XSync(m_display, False);
            clock.start();
            XTestFakeKeyEvent(m_display, six, True, CurrentTime);
            XTestFakeKeyEvent(m_display, six, False, CurrentTime);
            XTestFakeKeyEvent(m_display, alt, False, CurrentTime);
            XTestFakeKeyEvent(m_display, ctrl, False, CurrentTime);
            XFlush(m_display);
            return;
        }
        // evdev codes: Ctrl, Alt, 6.
        m_portal.send(29, true);
        m_portal.send(56, true);
        clock.start();
        m_portal.send(7, true);
        m_portal.send(7, false);
        m_portal.send(56, false);
        m_portal.send(29, false);
    }

private:
    Display *m_display = nullptr;
    RemoteDesktopKeyboard m_portal;
};

pid_t spawn(const QStringList &command)
{
    QList<QByteArray> storage;
    std::vector<char *> argv;
    for (const QString &word : command)
        storage.append(word.toLocal8Bit());
    for (QByteArray &word : storage)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    return posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? child : 0;
}

void end(pid_t child)
{
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

/// Waits, with the event loop running, until `done` or 20 s.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

QString spread(QList<double> values)
{
    std::sort(values.begin(), values.end());
    if (values.isEmpty())
        return {};
    return u"%1 (quartiles %2–%3)"_s.arg(values[values.size() / 2], 0, 'f', 2)
        .arg(values[values.size() / 4], 0, 'f', 2)
        .arg(values[(3 * values.size()) / 4], 0, 'f', 2);
}

int startTimes(WindowWatch &watch, int rounds, const QList<std::pair<QString, QString>> &programs)
{
    QHash<int, QList<double>> times;
    QList<QList<double>> perRound(rounds);
    qint64 shownPid = 0;
    watch.shown = [&shownPid](const QString &title, qint64 pid) {
        if (title == u"Quillmint"_s)
            shownPid = pid > 0 ? pid : -1;
    };
    for (int round = 0; round < rounds; ++round) {
        perRound[round].resize(programs.size());
        for (int turn = 0; turn < programs.size(); ++turn) {
            const int i = (round + turn) % int(programs.size());
            shownPid = 0;
            QElapsedTimer clock;
            clock.start();
            const pid_t child = spawn({programs[i].second});
            if (!child || !waitFor([&shownPid] { return shownPid != 0; })) {
                std::fprintf(stderr, "bench_shown: %s showed no window\n", qPrintable(programs[i].second));
                return 1;
            }
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            end(child);
            times[i].append(ms);
            perRound[round][i] = ms;
        }
    }
    std::printf("%d rounds, interleaved; time from start to the window on screen:\n", rounds);
    for (int i = 0; i < programs.size(); ++i) {
        QList<double> ratios;
        for (const QList<double> &round : std::as_const(perRound))
            ratios.append(round[i] / round[0]);
        std::printf("  %s: median %.1f ms; paired ratio to %s %s\n", qPrintable(programs[i].first), median(times[i]),
            qPrintable(programs[0].first), qPrintable(spread(ratios) + u"×"_s));
    }

    // Peak memory, a second after the window showed (drawn, data read), then asked to end.
    std::printf("peak memory (mean of 5):\n");
    double baseline = 0;
    for (int i = 0; i < programs.size(); ++i) {
        double total = 0;
        for (int run = 0; run < 5; ++run) {
            shownPid = 0;
            const pid_t child = spawn({programs[i].second});
            if (!child || !waitFor([&shownPid] { return shownPid != 0; })) {
                std::fprintf(stderr, "bench_shown: %s showed no window\n", qPrintable(programs[i].second));
                return 1;
            }
            QElapsedTimer settle;
            settle.start();
            waitFor([&settle] { return settle.elapsed() >= 1000; });
            kill(child, SIGTERM);
            int status = 0;
            rusage usage {};
            wait4(child, &status, 0, &usage);
            total += double(usage.ru_maxrss);
        }
        const double kib = total / 5;
        if (i == 0)
            baseline = kib;
        std::printf("  %s: %.0f KiB (%.2f×)\n", qPrintable(programs[i].first), kib, kib / baseline);
    }
    return 0;
}

int shortcutTimes(WindowWatch &watch, Keys &keys, int rounds, const QStringList &command)
{
    bool mainShown = false;
    bool panelShown = false;
    bool panelGone = false;
    // The panel's title in the session's language.
    const QStringList panel {u"Hesap ara"_s, u"Search accounts"_s, u"Buscar cuentas"_s};
    watch.shown = [&](const QString &title, qint64) {
        if (qEnvironmentVariableIsSet("QUILLMINT_BENCH_VERBOSE"))
            std::fprintf(stderr, "shown: %s\n", qPrintable(title));
        mainShown = mainShown || title == u"Quillmint"_s;
        panelShown = panelShown || panel.contains(title);
    };
    watch.gone = [&](const QString &title) { panelGone = panelGone || panel.contains(title); };
    const pid_t child = spawn(command);
    if (!child || !waitFor([&] { return mainShown; })) {
        std::fprintf(stderr, "bench_shown: the application showed no window\n");
        return 1;
    }
    // The shortcut is registered after the first frame; on Wayland the desktop takes a moment more.
    QList<double> times;
    for (int round = -1; round < rounds; ++round) {
        panelShown = false;
        panelGone = false;
        QElapsedTimer clock;
        if (round < 0) {
            // Until the desktop holds the keys a press goes nowhere: press until the panel comes.
            if (!waitFor([&] {
                    if (!panelShown)
                        keys.shortcut(clock);
                    return waitFor([&] { return panelShown || clock.elapsed() > 500; }) && panelShown;
                })) {
                std::fprintf(stderr, "bench_shown: the shortcut never opened the panel\n");
                end(child);
                return 1;
            }
        } else {
            keys.shortcut(clock);
            if (!waitFor([&] { return panelShown; })) {
                std::fprintf(stderr, "bench_shown: the panel did not show\n");
                end(child);
                return 1;
            }
            times.append(double(clock.nsecsElapsed()) / 1e6);
        }
        // The shortcut toggles the panel.
        QElapsedTimer unused;
        keys.shortcut(unused);
        if (!waitFor([&] { return panelGone; })) {
            std::fprintf(stderr, "bench_shown: the panel did not close\n");
            end(child);
            return 1;
        }
        QElapsedTimer pause;
        pause.start();
        waitFor([&] { return pause.elapsed() > 200; });
    }
    end(child);
    std::printf(
        "%d presses; Ctrl+Alt+6 to the search panel on screen: median %s ms\n", rounds, qPrintable(spread(times)));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3 || (args[0] != u"start"_s && args[0] != u"shortcut"_s)) {
        std::fprintf(stderr,
            "usage: bench_shown start ROUNDS NAME PROGRAM [NAME PROGRAM…]\n"
            "       bench_shown shortcut ROUNDS PROGRAM [ARGUMENTS…]\n");
        return 2;
    }
    WindowWatch watch;
    if (!watch.start()) {
        std::fprintf(stderr, "bench_shown: cannot watch windows (no X server, or no KWin scripting)\n");
        return 1;
    }
    std::printf("platform: %s\n", qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ? "KWin Wayland" : "X11");
    const int rounds = args[1].toInt();
    if (args[0] == u"start"_s) {
        QList<std::pair<QString, QString>> programs;
        for (qsizetype i = 2; i + 1 < args.size(); i += 2)
            programs.append({args[i], args[i + 1]});
        return startTimes(watch, rounds, programs);
    }
    Keys keys;
    if (!keys.start(watch.display())) {
        std::fprintf(stderr, "bench_shown: no way to press keys\n");
        return 1;
    }
    return shortcutTimes(watch, keys, rounds, args.mid(2));
}

#include "bench_shown.moc"
