#pragma once

#include "system/typer.h"

#include <QByteArray>

#include <chrono>

using Display = struct _XDisplay;

/// Typing through the X server's XTEST extension on a connection of its own. Each character is
/// typed by the key and shift level that produce its keysym in the current keymap; a character the
/// keymap lacks is briefly given a spare key code. Modifiers still held when typing starts (Alt from
/// Alt+Return) are released first, and locked ones (Caps Lock) are lifted for the typing, so they
/// cannot change the text.
class XTestTyper final : public Typer {
public:
    /// `display` names the X server; empty means $DISPLAY. With a QGuiApplication, only one on the
    /// xcb platform can type.
    explicit XTestTyper(const QByteArray &display = {});
    ~XTestTyper() override;
    XTestTyper(const XTestTyper &) = delete;
    XTestTyper &operator=(const XTestTyper &) = delete;

    bool canType() const override;
    void type(const QString &text) override;

    /// The pause after each character; the receiving client reads its keymap at its own pace.
    static constexpr std::chrono::milliseconds characterPause {8};

private:
    /// The connection, made when first needed: an application that never types never opens it.
    Display *display() const;

    QByteArray m_displayName;
    mutable bool m_connected = false; // tried, whether or not it worked
    mutable Display *m_display = nullptr;
    mutable bool m_hasXTest = false;
};

/// A typer for $DISPLAY. Weak, so that a program linking the backend in uses it; the application
/// loads it from libquillmint-xinput.so the first time it types.
extern "C" __attribute__((weak, visibility("default"))) Typer *quillmint_make_typer();
