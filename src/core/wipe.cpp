#include "core/wipe.h"

#include <cstring>

// explicit_bzero is never optimised away, unlike a plain memset of memory about to be freed.
void wipeSecret(QByteArray &bytes)
{
    if (!bytes.isEmpty() && bytes.isDetached())
        explicit_bzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

void wipeSecret(QString &text)
{
    if (!text.isEmpty() && text.isDetached())
        explicit_bzero(text.data(), size_t(text.size()) * sizeof(QChar));
    text.clear();
}
