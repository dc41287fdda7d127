#include "system/linux/portaltyper.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QWindow>

#include <utility>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

using namespace Qt::StringLiterals;

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString remoteDesktop = u"org.freedesktop.portal.RemoteDesktop"_s;
const QString requestInterface = u"org.freedesktop.portal.Request"_s;
const QString sessionInterface = u"org.freedesktop.portal.Session"_s;

// Starting a session slower than this means the desktop asked the user; the keys then wait a
// moment for the focus to return from its dialog.
constexpr std::chrono::milliseconds dialogAnswer {700};
constexpr std::chrono::milliseconds dialogSettle {300};

constexpr uint keyboardDevice = 1;
constexpr uint persistUntilRevoked = 2;

int keysymFor(char32_t c)
{
    if (c == U'\n' || c == U'\r')
        return XKB_KEY_Return;
    if (c == U'\t')
        return XKB_KEY_Tab;
    return int(xkb_utf32_to_keysym(c));
}

/// Errors that mean the portal, or its remote desktop, is not there at all.
bool meansMissing(const QDBusError &error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownObject:
    case QDBusError::InvalidArgs: // Properties.GetAll of an interface the portal does not offer
        return true;
    default:
        return false;
    }
}

QString pathOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace

PortalTyper::PortalTyper()
    : PortalTyper(QDBusConnection(QString()), {})
{
    m_bus.reset();
}

PortalTyper::PortalTyper(QDBusConnection connection, Deadlines deadlines)
    : m_bus(std::move(connection))
    , m_deadlines(deadlines)
{
    // Without these, connecting to a portal signal fails under Qt 6.4 and nothing would ever arrive.
    qRegisterMetaType<QDBusObjectPath>();
    qDBusRegisterMetaType<QVariantMap>();
    m_requestDeadline.setSingleShot(true);
    m_focusDeadline.setSingleShot(true);
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &PortalTyper::sendNext);
    connect(&m_requestDeadline, &QTimer::timeout, this, [this] {
        // Nobody answered: the request is withdrawn so that a late dialog does not stay behind.
        if (!m_requestPath.isEmpty())
            bus().asyncCall(QDBusMessage::createMethodCall(portalService, m_requestPath, requestInterface, u"Close"_s));
        endRequest(Answer::failed, {});
    });
    connect(&m_focusDeadline, &QTimer::timeout, this, [this] {
        for (Job &job : m_jobs)
            job.focusLeft = true;
        pump();
    });
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, &PortalTyper::pump);
}

void PortalTyper::watchPortal()
{
    if (m_portalWatcher)
        return;
    // Made on first use, not at start-up: the bus is asked nothing before the first frame.
    m_portalWatcher = new QDBusServiceWatcher(portalService, bus(), QDBusServiceWatcher::WatchForUnregistration, this);
    connect(m_portalWatcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        // The portal went away: whatever it held is gone with it; a later start may bring it back.
        m_portal = Portal::unknown;
        if (m_session != Session::none || !m_jobs.empty())
            sessionFailed(TypingProblem::failed);
    });
}

PortalTyper::~PortalTyper()
{
    m_jobs.clear();
    dropSession();
}

bool PortalTyper::canType() const
{
    return m_portal != Portal::absent;
}

TypingProblem PortalTyper::problem() const
{
    if (m_portal == Portal::absent)
        return TypingProblem::unsupported;
    if (m_session == Session::ready)
        return TypingProblem::none;
    return m_problem;
}

void PortalTyper::type(const QString &text)
{
    typeWhenFocusLeaves(text, {});
}

void PortalTyper::setTokenStore(std::function<QString()> load, std::function<void(const QString &)> save)
{
    m_loadToken = std::move(load);
    m_saveToken = std::move(save);
}

void PortalTyper::prepare()
{
    if (m_portal == Portal::unknown)
        probe();
    // A session the desktop restores without asking costs nothing to the user; open it now, while
    // the user is still choosing the account, so that the code goes out without that delay.
    if (m_session == Session::none && m_portal != Portal::absent && m_loadToken && !m_loadToken().isEmpty())
        startSession();
}

void PortalTyper::probe()
{
    watchPortal();
    m_portal = Portal::probing;
    QDBusMessage call
        = QDBusMessage::createMethodCall(portalService, portalPath, u"org.freedesktop.DBus.Properties"_s, u"GetAll"_s);
    call << remoteDesktop;
    auto *watcher = new QDBusPendingCallWatcher(bus().asyncCall(call, int(m_deadlines.call.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (m_portal != Portal::probing)
            return;
        const QDBusPendingReply<QVariantMap> reply = *watcher;
        if (reply.isError()) {
            // No answer in time says nothing; the first typing tries the portal itself.
            m_portal = meansMissing(reply.error()) ? Portal::absent : Portal::unknown;
            return;
        }
        const QVariantMap properties = reply.value();
        m_version = properties.value(u"version"_s).toUInt();
        const uint devices = properties.value(u"AvailableDeviceTypes"_s).toUInt();
        m_portal = (devices & keyboardDevice) ? Portal::present : Portal::absent;
    });
}

void PortalTyper::typeWhenFocusLeaves(const QString &text, std::function<void(bool)> done)
{
    if (m_portal == Portal::absent) {
        if (done)
            done(false);
        return;
    }
    m_jobs.push_back({text, std::move(done)});
    watchFocus();
    if (m_session == Session::none)
        startSession();
    pump();
}

void PortalTyper::watchFocus()
{
    // The keys go to whichever window has the focus: not to the quick panel, which is going away.
    const auto left = [] { return QGuiApplication::focusWindow() == nullptr; };
    if (left()) {
        for (Job &job : m_jobs)
            job.focusLeft = true;
        return;
    }
    if (!m_focusWatch) {
        m_focusWatch = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this, left] {
            if (!left())
                return;
            disconnect(m_focusWatch);
            m_focusWatch = {};
            m_focusDeadline.stop();
            for (Job &job : m_jobs)
                job.focusLeft = true;
            pump();
        });
    }
    // A window of ours that keeps the focus (the main window taking it back) does not stop the typing.
    if (!m_focusDeadline.isActive())
        m_focusDeadline.start(m_deadlines.focus);
}

void PortalTyper::startSession()
{
    if (m_session != Session::none)
        return;
    watchPortal();
    m_session = Session::starting;
    const QString token = u"quillmint%1"_s.arg(++m_serial);
    request(u"CreateSession"_s, {}, {{u"session_handle_token"_s, token}}, m_deadlines.answer,
        [this](Answer answer, const QVariantMap &results) {
            if (answer != Answer::ok) {
                sessionFailed(answer == Answer::unsupported ? TypingProblem::unsupported : TypingProblem::failed);
                return;
            }
            m_sessionPath = pathOf(results.value(u"session_handle"_s));
            if (m_sessionPath.isEmpty()
                || !bus().connect(portalService, m_sessionPath, sessionInterface, u"Closed"_s, this,
                    SLOT(onSessionClosed(QVariantMap, QDBusMessage)))) {
                sessionFailed(TypingProblem::failed);
                return;
            }
            const QString restoreToken = m_loadToken ? m_loadToken() : QString();
            QVariantMap options {{u"types"_s, keyboardDevice}};
            // Version 2 of the portal keeps the permission; older ones would refuse the options.
            if (m_version == 0 || m_version >= 2) {
                options.insert(u"persist_mode"_s, persistUntilRevoked);
                if (!restoreToken.isEmpty())
                    options.insert(u"restore_token"_s, restoreToken);
            }
            const QVariant session = QVariant::fromValue(QDBusObjectPath(m_sessionPath));
            request(u"SelectDevices"_s, {session}, options, m_deadlines.answer,
                [this, session, restoreToken](Answer answer, const QVariantMap &) {
                    if (answer != Answer::ok) {
                        sessionFailed(answer == Answer::refused ? TypingProblem::refused : TypingProblem::failed);
                        return;
                    }
                    m_started.start();
                    request(u"Start"_s, {session, QString()}, {}, m_deadlines.userAnswer,
                        [this, restoreToken](Answer answer, const QVariantMap &results) {
                            if (answer == Answer::ok && !(results.value(u"devices"_s).toUInt() & keyboardDevice))
                                answer = Answer::refused;
                            if (answer != Answer::ok) {
                                // A token that did not bring the permission back is worth nothing.
                                if (!restoreToken.isEmpty() && m_saveToken)
                                    m_saveToken(QString());
                                sessionFailed(
                                    answer == Answer::refused ? TypingProblem::refused : TypingProblem::failed);
                                return;
                            }
                            const QString newToken = results.value(u"restore_token"_s).toString();
                            if (!newToken.isEmpty() && newToken != restoreToken && m_saveToken)
                                m_saveToken(newToken);
                            m_session = Session::ready;
                            m_problem = TypingProblem::none;
                            // GNOME drops the first key event of a session.
                            m_harmlessKeyDue = true;
                            // An answer that took a while came from a dialog: the focus goes back to
                            // the window in front only as the dialog closes.
                            if (m_started.elapsed() > dialogAnswer.count())
                                m_settle.start(dialogSettle);
                            else
                                pump();
                        });
                });
        });
}

void PortalTyper::request(const QString &method, QVariantList arguments, QVariantMap options,
    std::chrono::milliseconds answerDeadline, Handler handler)
{
    const QString token = u"quillmint%1"_s.arg(++m_serial);
    options.insert(u"handle_token"_s, token);
    QString sender = bus().baseService().mid(1);
    sender.replace(u'.', u'_');
    const QString path = portalPath + u"/request/"_s + sender + u'/' + token;
    m_handler = std::move(handler);
    // Listening before asking: the answer may come before the reply to the call.
    if (!bus().connect(portalService, path, requestInterface, u"Response"_s, this,
            SLOT(onResponse(uint, QVariantMap, QDBusMessage)))) {
        endRequest(Answer::failed, {});
        return;
    }
    m_requestPath = path;
    m_requestDeadline.start(answerDeadline + m_deadlines.call);
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktop, method);
    arguments.append(options);
    call.setArguments(arguments);
    auto *watcher = new QDBusPendingCallWatcher(bus().asyncCall(call, int(m_deadlines.call.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, path] {
        watcher->deleteLater();
        if (m_requestPath != path)
            return; // answered, withdrawn or given up meanwhile
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            endRequest(meansMissing(reply.error()) ? Answer::unsupported : Answer::failed, {});
            return;
        }
        // A portal older than predictable request paths names its own.
        const QString actual = reply.value().path();
        if (!actual.isEmpty() && actual != path) {
            bus().disconnect(portalService, path, requestInterface, u"Response"_s, this,
                SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
            if (!bus().connect(portalService, actual, requestInterface, u"Response"_s, this,
                    SLOT(onResponse(uint, QVariantMap, QDBusMessage)))) {
                m_requestPath.clear();
                endRequest(Answer::failed, {});
                return;
            }
            m_requestPath = actual;
        }
    });
}

void PortalTyper::onResponse(uint code, const QVariantMap &results, const QDBusMessage &message)
{
    if (m_requestPath.isEmpty() || message.path() != m_requestPath)
        return;
    endRequest(code == 0 ? Answer::ok : code == 1 ? Answer::refused : Answer::failed, results);
}

void PortalTyper::endRequest(Answer answer, const QVariantMap &results)
{
    if (!m_requestPath.isEmpty()) {
        bus().disconnect(portalService, m_requestPath, requestInterface, u"Response"_s, this,
            SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
        m_requestPath.clear();
    }
    m_requestDeadline.stop();
    if (Handler handler = std::exchange(m_handler, {}))
        handler(answer, results);
}

void PortalTyper::onSessionClosed(const QVariantMap &, const QDBusMessage &message)
{
    if (message.path() != m_sessionPath)
        return;
    // The desktop ended it (the user stopped it from its notification): the next typing asks anew.
    bus().disconnect(portalService, m_sessionPath, sessionInterface, u"Closed"_s, this,
        SLOT(onSessionClosed(QVariantMap, QDBusMessage)));
    m_sessionPath.clear();
    m_session = Session::none;
    m_problem = TypingProblem::notAsked;
}

void PortalTyper::sessionFailed(TypingProblem problem)
{
    if (problem == TypingProblem::unsupported)
        m_portal = Portal::absent;
    m_problem = problem;
    dropSession();
    m_pause.stop();
    m_settle.stop();
    m_next = -1;
    m_keys.clear();
    ++m_round;
    std::deque<Job> failed;
    failed.swap(m_jobs);
    for (Job &job : failed) {
        if (job.done)
            job.done(false);
    }
}

void PortalTyper::dropSession()
{
    if (!m_requestPath.isEmpty()) {
        bus().asyncCall(QDBusMessage::createMethodCall(portalService, m_requestPath, requestInterface, u"Close"_s));
        bus().disconnect(portalService, m_requestPath, requestInterface, u"Response"_s, this,
            SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
        m_requestPath.clear();
    }
    m_requestDeadline.stop();
    m_handler = {};
    if (!m_sessionPath.isEmpty()) {
        bus().disconnect(portalService, m_sessionPath, sessionInterface, u"Closed"_s, this,
            SLOT(onSessionClosed(QVariantMap, QDBusMessage)));
        bus().asyncCall(QDBusMessage::createMethodCall(portalService, m_sessionPath, sessionInterface, u"Close"_s));
        m_sessionPath.clear();
    }
    m_session = Session::none;
}

void PortalTyper::pump()
{
    if (m_next >= 0 || m_jobs.empty())
        return;
    if (m_session == Session::none) {
        startSession();
        return;
    }
    const Job &job = m_jobs.front();
    if (m_session != Session::ready || !job.focusLeft || m_settle.isActive())
        return;
    // One key event at a time, each after the portal's answer to the one before: the portal may
    // handle calls that arrive together on several threads, and then in any order.
    m_keys.clear();
    if (std::exchange(m_harmlessKeyDue, false))
        m_keys.append({{XKB_KEY_Shift_L, true}, {XKB_KEY_Shift_L, false}});
    // A Shift the compositor still counts as held would turn the whole code into signs; letting go
    // of it first costs nothing when it is up.
    m_keys.append({XKB_KEY_Shift_L, false});
    for (const char32_t c : job.text.toUcs4()) {
        if (const int sym = keysymFor(c); sym != XKB_KEY_NoSymbol)
            m_keys.append({{sym, true}, {sym, false}});
    }
    m_next = 0;
    sendNext();
}

void PortalTyper::sendNext()
{
    if (m_next < 0)
        return;
    if (m_next >= m_keys.size()) {
        finishJob(true);
        return;
    }
    const auto &key = m_keys.at(m_next);
    const auto keysym = key.first;
    const bool pressed = key.second;
    QDBusMessage call
        = QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktop, u"NotifyKeyboardKeysym"_s);
    call << QVariant::fromValue(QDBusObjectPath(m_sessionPath)) << QVariantMap() << keysym << uint(pressed ? 1 : 0);
    auto *watcher = new QDBusPendingCallWatcher(bus().asyncCall(call, int(m_deadlines.call.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, round = m_round, pressed] {
        watcher->deleteLater();
        if (round != m_round || m_next < 0)
            return; // a job that has ended already
        if (watcher->isError()) {
            finishJob(false);
            return;
        }
        ++m_next;
        // The pause comes between characters, after each release.
        if (pressed)
            sendNext();
        else
            m_pause.start(characterPause);
    });
}

void PortalTyper::finishJob(bool typed)
{
    m_next = -1;
    m_keys.clear();
    m_pause.stop();
    ++m_round;
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    if (!typed) {
        m_problem = TypingProblem::failed;
        dropSession();
    }
    if (job.done)
        job.done(typed);
    pump();
}
