#include "system/typer.h"

#include "core/sidemodule.h"
#include "system/linux/portaltyper.h"
#include "system/linux/xtesttyper.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

/// Loads the XTest backend the first time it is asked anything, so that a start does not load
/// libXtst for a feature it may never use. Without its module nothing can be typed.
class DeferredTyper final : public Typer {
public:
    bool canType() const override
    {
        const Typer *real = m_backend.get();
        return real && real->canType();
    }
    void type(const QString &text) override
    {
        if (Typer *real = m_backend.get())
            real->type(text);
    }

private:
    SideModule::Lazy<Typer> m_backend {quillmint_make_typer, "libquillmint-xinput.so", "quillmint_make_typer"};
};

} // namespace

std::unique_ptr<Typer> makeSystemTyper()
{
    // A native Wayland client can reach neither X windows nor the compositor's keyboard by itself.
    if (QGuiApplication::platformName().startsWith(u"wayland"_s))
        return std::make_unique<PortalTyper>();
    return std::make_unique<DeferredTyper>();
}
