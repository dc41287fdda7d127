#include "core/sidemodule.h"

#include <QtGlobal>

#include <dlfcn.h>
#include <string>

void *SideModule::entry(const char *name, const char *entry)
{
    // The folder of the file holding this code: the application module's, wherever it is installed.
    Dl_info self {};
    const bool found = dladdr(reinterpret_cast<void *>(&SideModule::entry), &self) && self.dli_fname;
    std::string path(found ? self.dli_fname : "");
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        qWarning("quillmint: cannot tell where %s should be", name);
        return nullptr;
    }
    path.erase(slash + 1);
    path += name;
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        qWarning("quillmint: the module %s is missing or broken (%s)", name, dlerror());
        return nullptr;
    }
    void *address = dlsym(module, entry);
    if (!address)
        qWarning("quillmint: %s", dlerror());
    return address;
}
