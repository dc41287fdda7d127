#pragma once

/// Parts that need large libraries of their own (QR decoding, HTTP, PAM) are small modules beside
/// the application module, loaded the first time they are used, so that a start does not pay for
/// libraries it may never call. Programs that link such a part in directly (tests, benchmarks)
/// never load its module: the part's entry is declared weak, and the linked-in one wins.
namespace SideModule {

/// The address of `entry` in the module file `name` that lies beside the code calling this; null,
/// with a warning, when that module is missing or broken. Never searches the library path.
void *entry(const char *name, const char *entry);

/// `linked` when the program carries the part itself, else the module's entry of the same name.
template <typename Function> Function *resolve(Function *linked, const char *name, const char *entryName)
{
    return linked ? linked : reinterpret_cast<Function *>(entry(name, entryName));
}

} // namespace SideModule
