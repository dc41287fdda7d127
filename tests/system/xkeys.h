#pragma once

#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <cstdlib>
#include <initializer_list>

// The XKB header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

// Real key presses and a second X client that holds key grabs, for the hot-key and recorder tests.

namespace xkeys {

using namespace Qt::StringLiterals;

// X modifier masks.
constexpr quint16 shift = 1, capsLock = 2, ctrl = 4, alt = 8, numLock = 16, super = 64;
constexpr std::initializer_list<quint16> lockVariants {0, numLock, capsLock, numLock | capsLock};

/// Presses and releases `keys` ("ctrl+alt+6") through XTest, as a user would.
[[nodiscard]] inline bool press(const QString &keys)
{
    return QProcess::execute(u"xdotool"_s, {u"key"_s, keys}) == 0;
}

/// Switches the server's keyboard layout ("us", "de", …).
[[nodiscard]] inline bool setLayout(const QString &layout)
{
    return QProcess::execute(u"setxkbmap"_s, {layout}) == 0;
}

/// Makes `group` the active layout of a keymap with several, as a layout switch key does.
[[nodiscard]] inline bool lockGroup(quint8 group)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *x = x11 ? x11->connection() : nullptr;
    if (!x)
        return false;
    xcb_generic_error_t *error
        = xcb_request_check(x, xcb_xkb_latch_lock_state_checked(x, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, group, 0, 0, 0));
    const bool done = !error;
    std::free(error);
    return done;
}

/// Another client that grabs `keyCode` with each of `masks` for as long as it lives.
class OtherClient {
public:
    OtherClient(quint8 keyCode, std::initializer_list<quint16> masks)
    {
        QStringList arguments {QString::number(keyCode)};
        for (quint16 mask : masks)
            arguments << QString::number(mask);
        m_process.start(QStringLiteral(QUILLMINT_GRABKEY), arguments);
        m_process.waitForStarted(5000);
        const bool answered = QTest::qWaitFor(
            [this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; }, 5000);
        m_answer = answered ? m_process.readLine().trimmed() : QByteArray("<no answer>");
    }
    ~OtherClient()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    OtherClient(const OtherClient &) = delete;
    OtherClient &operator=(const OtherClient &) = delete;

    /// Whether the server gave it every grab ("held") or refused one ("taken").
    QByteArray answer() const { return m_answer; }

private:
    QProcess m_process;
    QByteArray m_answer;
};

} // namespace xkeys
