#pragma once

#include <QString>

#include <functional>
#include <memory>

/// Why typing does not work right now, as far as the typer knows; the permission guide words itself
/// after it.
enum class TypingProblem {
    none, ///< it types
    unsupported, ///< this session offers no way to synthesise input (no XTEST, no remote-desktop portal)
    notAsked, ///< the desktop has not been asked yet; it may ask the user on the first typing
    refused, ///< the user said no when the desktop asked
    failed, ///< the desktop's service failed, died or did not answer in time
};

/// Types text into whichever window has the keyboard focus, as if it came from the keyboard.
class Typer {
public:
    virtual ~Typer() = default;

    /// Whether typing is worth trying: false only where it is known to be impossible, so that the
    /// caller copies instead.
    [[nodiscard]] virtual bool canType() const = 0;
    /// Types `text` one character at a time, 8 ms apart, independent of the keyboard layout.
    /// Blocks the calling thread while it types. Does nothing where `canType()` is false.
    virtual void type(const QString &text) = 0;

    /// Why typing would not work now. The default says so from `canType()`.
    [[nodiscard]] virtual TypingProblem problem() const
    {
        return canType() ? TypingProblem::none : TypingProblem::unsupported;
    }

    /// Whether this typer waits by itself for the focus to leave the application, through
    /// `typeWhenFocusLeaves`; otherwise the caller waits a moment and calls `type`.
    [[nodiscard]] virtual bool typesWhenFocusLeaves() const { return false; }
    /// Types `text` without blocking, once none of the application's windows holds the keyboard
    /// focus any more (or a short wait has run out), and then says whether it was typed. False means
    /// nothing or only part of it arrived, and `problem()` says why.
    virtual void typeWhenFocusLeaves(const QString &text, std::function<void(bool typed)> done)
    {
        type(text);
        if (done)
            done(canType());
    }
    /// Asked when typing may come soon (the quick panel opened): finds out, without blocking, whether
    /// typing can work, so that `canType()` knows in time.
    virtual void prepare() { }
    /// Where a typer that can reopen the desktop's permission without asking again (a restore token)
    /// reads and keeps that token.
    virtual void setTokenStore(std::function<QString()> /*load*/, std::function<void(const QString &)> /*save*/) { }
};

/// The typing backend of this system, chosen here and nowhere else. Needs a QGuiApplication.
std::unique_ptr<Typer> makeSystemTyper();
