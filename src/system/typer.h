#pragma once

#include <QString>

#include <memory>

/// Types text into whichever window has the keyboard focus, as if it came from the keyboard.
class Typer {
public:
    virtual ~Typer() = default;

    /// Whether this session lets the application synthesise input at all.
    [[nodiscard]] virtual bool canType() const = 0;
    /// Types `text` one character at a time, 8 ms apart, independent of the keyboard layout.
    /// Blocks the calling thread while it types. Does nothing where `canType()` is false.
    virtual void type(const QString &text) = 0;
};

/// The typing backend of this system, chosen here and nowhere else. Needs a QGuiApplication.
std::unique_ptr<Typer> makeSystemTyper();
