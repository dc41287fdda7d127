#pragma once

#include <QByteArray>
#include <QString>

/// Overwrites a buffer that held secret data (a key, a password, a decrypted backup) and empties it.
/// A buffer still shared with another copy is only released: writing would detach and wipe a fresh
/// copy, while the other owner wipes the shared one.
void wipeSecret(QByteArray &bytes);
/// The same for text such as a Base32 key or a password.
void wipeSecret(QString &text);
