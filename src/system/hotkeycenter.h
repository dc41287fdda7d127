#pragma once

#include "core/shortcut.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

/// One system service that holds key combinations for the whole desktop: an X key grab, or the
/// desktop portal's global shortcuts.
class HotkeyRegistrar {
public:
    struct Binding {
        quint32 id;
        Shortcut shortcut;
    };

    /// Where the desktop rather than this program holds the keys, what became of them.
    enum class Service {
        /// Held (or refused, per binding, by `grab`'s answer).
        held,
        /// Asked for; the desktop has not answered yet.
        waiting,
        /// This session offers no way to hold a key for the whole desktop.
        missing,
        /// The desktop said no, did not answer in time, or went away.
        declined,
    };

    virtual ~HotkeyRegistrar() = default;
    [[nodiscard]] virtual Service service() const { return Service::held; }
    /// The keys the desktop actually assigned to a binding, in its own words ("Ctrl+Alt+6"); empty
    /// where this program chose them itself or the desktop has not said.
    [[nodiscard]] virtual QString assigned(quint32 id) const
    {
        Q_UNUSED(id);
        return {};
    }
    /// Holds every binding; the ids the service refused (another program holds the combination,
    /// the key has no place on this keyboard, or there is no such service).
    [[nodiscard]] virtual QSet<quint32> grab(const QList<Binding> &bindings) = 0;
    /// Lets go of everything held.
    virtual void releaseAll() = 0;

    /// Told the id of a held combination each time it is pressed. May be called from inside an
    /// event filter: it must only queue work.
    std::function<void(quint32 id)> pressed;
    /// Told whenever `service()` or an `assigned()` text changed.
    std::function<void()> changed;
};

/// The service of this session: the X key grab under X11, the desktop portal under Wayland, and
/// one that refuses everything elsewhere.
std::unique_ptr<HotkeyRegistrar> makeSystemHotkeyRegistrar();

/// The application's global shortcuts: which combinations are registered and what each one does.
class HotkeyCenter : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    struct Item {
        Shortcut shortcut;
        Action action;
    };

    /// Made on first use with the session's service and never destroyed.
    static HotkeyCenter &shared();

    /// A null `registrar` refuses every shortcut.
    explicit HotkeyCenter(std::unique_ptr<HotkeyRegistrar> registrar, QObject *parent = nullptr);
    ~HotkeyCenter() override;

    /// Registers all `items`, replacing whatever was registered before; item i gets the id i + 1.
    /// Returns the shortcuts whose registration failed. An action runs from the event loop, never
    /// inside the service's own event handling.
    [[nodiscard]] QSet<Shortcut> registerAll(const QList<Item> &items);
    /// Removes every registered shortcut.
    void unregisterAll();
    /// `shortcut` alone with `action`, or nothing at all when there is none; whether it was refused.
    [[nodiscard]] bool registerOnly(const std::optional<Shortcut> &shortcut, Action action);

    /// What the session's service made of the registration; `missing` without a service.
    [[nodiscard]] HotkeyRegistrar::Service service() const;
    /// The keys the desktop assigned to a registered shortcut, in its words; empty when it has not
    /// said or this program holds the keys itself.
    [[nodiscard]] QString assigned(const Shortcut &shortcut) const;

Q_SIGNALS:
    /// `service()` or an `assigned()` text changed.
    void serviceChanged();

private:
    void fire(quint32 id);

    std::unique_ptr<HotkeyRegistrar> m_registrar;
    QHash<quint32, Action> m_handlers;
    QHash<Shortcut, quint32> m_ids;
};
