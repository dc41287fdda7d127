#pragma once

#include "system/pastewatcher.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <set>

using Display = struct _XDisplay;
class QSocketNotifier;

/// The paste shortcut seen through XInput2 raw key events on the root window of a connection of its
/// own: they reach every client that asks, whichever window has the focus. Events are selected only
/// while started; of each one only "is it V, is a Control key down" is looked at, and nothing is kept
/// beyond which Control keys are down.
class Xi2KeyWatch final : public PasteKeyWatch {
public:
    /// `display` names the X server; empty means $DISPLAY. Needs a QCoreApplication. The connection
    /// is made by the first start, so an application that never copies never opens it.
    explicit Xi2KeyWatch(const QByteArray &display = {});
    ~Xi2KeyWatch() override;
    Xi2KeyWatch(const Xi2KeyWatch &) = delete;
    Xi2KeyWatch &operator=(const Xi2KeyWatch &) = delete;

    bool start(std::function<void()> onPaste) override;
    void stop() override;

private:
    bool connect();
    void select(bool watching);
    void readEvents();
    void keyEvent(int type, int code);
    bool isV(int code) const;

    QByteArray m_displayName;
    bool m_connected = false; // tried, whether or not it worked
    Display *m_display = nullptr;
    int m_opcode = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void()> m_onPaste;
    std::set<int> m_controlKeys;
    std::set<int> m_controlDown;
    bool m_watching = false;
};

/// A watch on $DISPLAY. Weak, so that a program linking the backend in uses it; the application
/// loads it from libquillmint-xinput.so the first time it watches for a paste.
extern "C" __attribute__((weak, visibility("default"))) PasteKeyWatch *quillmint_make_paste_key_watch();
