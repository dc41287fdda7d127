#pragma once

#include <atomic>
#include <memory>
#include <mutex>

/// Parts that need libraries of their own (QR decoding, HTTP, PAM, OpenSSL, the keyring, XTest and
/// XInput2) are small modules beside the application module, loaded the first time they are used, so
/// that a start does not pay for libraries it may not call yet. Programs that link such a part in
/// directly (tests, benchmarks) never load its module: the part's entry is declared weak, and the
/// linked-in one wins.
namespace SideModule {

/// The address of `entry` in the module file `name` that lies beside the code calling this; null,
/// with a warning, when that module is missing or broken. Never searches the library path.
void *entry(const char *name, const char *entry);

/// `linked` when the program carries the part itself, else the module's entry of the same name.
template <typename Function> Function *resolve(Function *linked, const char *name, const char *entryName)
{
    return linked ? linked : reinterpret_cast<Function *>(entry(name, entryName));
}

/// The object a part's factory makes, made the first time it is asked for, on whichever thread asks
/// first; null when the module is missing.
template <typename T> class Lazy {
public:
    using Factory = T *();
    Lazy(Factory *linked, const char *name, const char *entryName)
        : m_linked(linked)
        , m_name(name)
        , m_entry(entryName)
    { }

    T *get() const
    {
        std::call_once(m_once, [this] {
            if (Factory *make = resolve(m_linked, m_name, m_entry))
                m_object.reset(make());
            m_made = true;
        });
        return m_object.get();
    }
    /// The object when it was made already; never loads the module.
    T *ifMade() const { return m_made ? m_object.get() : nullptr; }

private:
    Factory *m_linked;
    const char *m_name;
    const char *m_entry;
    mutable std::once_flag m_once;
    mutable std::unique_ptr<T> m_object;
    mutable std::atomic<bool> m_made = false;
};

} // namespace SideModule
