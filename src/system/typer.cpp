#include "system/typer.h"

#include "core/sidemodule.h"
#include "system/linux/xtesttyper.h"

#include <mutex>

namespace {

/// Loads the XTest backend the first time it is asked anything, so that a start does not load
/// libXtst for a feature it may never use. Without its module nothing can be typed.
class DeferredTyper final : public Typer {
public:
    bool canType() const override
    {
        const Typer *real = backend();
        return real && real->canType();
    }
    void type(const QString &text) override
    {
        if (Typer *real = backend())
            real->type(text);
    }

private:
    Typer *backend() const
    {
        std::call_once(m_loaded, [this] {
            if (const auto make
                = SideModule::resolve(quillmint_make_typer, "libquillmint-xinput.so", "quillmint_make_typer"))
                m_backend.reset(make());
        });
        return m_backend.get();
    }

    mutable std::once_flag m_loaded;
    mutable std::unique_ptr<Typer> m_backend;
};

} // namespace

std::unique_ptr<Typer> makeSystemTyper()
{
    return std::make_unique<DeferredTyper>();
}
