#pragma once

#include "system/hotkeycenter.h"

#include <QAbstractNativeEventFilter>
#include <QList>

#include <memory>

struct xcb_connection_t;

/// Global shortcuts under X11: a passive key grab on the root window for the combination and for
/// its variants with NumLock, CapsLock or both on. The X server refuses a grab another client
/// already holds; that combination is then reported as refused.
class X11Hotkeys final : public HotkeyRegistrar, public QAbstractNativeEventFilter {
public:
    /// Null when the application does not run on an X server.
    static std::unique_ptr<X11Hotkeys> create();
    ~X11Hotkeys() override;

    [[nodiscard]] QSet<quint32> grab(const QList<Binding> &bindings) override;
    void releaseAll() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Grab {
        quint32 id;
        quint8 keyCode;
        quint16 modifiers;
    };

    X11Hotkeys(xcb_connection_t *connection, quint32 root);
    bool grabOne(const Grab &grab);
    void ungrab(const Grab &grab, quint16 lockModifiers);

    xcb_connection_t *m_connection;
    quint32 m_root;
    QList<Grab> m_grabs;
};
