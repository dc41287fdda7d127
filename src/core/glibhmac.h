#pragma once

// HMAC by GLib, for short runs of the command line: GLib is in the process already, while loading
// OpenSSL and its configuration costs more than the rest of a code. Without Qt, for the program's
// front door too.

#include <glib.h>

#include <cstddef>

/// The HMAC of `message` under `key` with `type`'s digest into `mac` (room for 64 bytes); its length
/// in `macLength`.
inline bool glibHmac(GChecksumType type, const unsigned char *key, std::size_t keyLength, const unsigned char *message,
    std::size_t messageLength, unsigned char *mac, std::size_t *macLength)
{
    static const unsigned char none = 0;
    GHmac *hmac = g_hmac_new(type, keyLength ? key : &none, keyLength);
    if (!hmac)
        return false;
    gsize length = 64;
    g_hmac_update(hmac, message, gssize(messageLength));
    g_hmac_get_digest(hmac, mac, &length);
    g_hmac_unref(hmac);
    *macLength = length;
    return true;
}
