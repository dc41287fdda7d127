// Password-encrypted exports of other authenticators: Aegis vaults (scrypt password slots wrapping a
// master key, AES-256-GCM) and 2FAS backups (PBKDF2-HMAC-SHA256, AES-256-GCM). The plain content they
// hold is handed back to the readers of the plain exports.

#include "core/crypto.h"
#include "core/json.h"
#include "core/wipe.h"
#include "import/importer_p.h"

#include <QJsonDocument>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype keyLength = 32;
constexpr unsigned twoFASIterations = 10000;

/// Wipes a secret buffer on every way out of a scope.
class SecretGuard {
public:
    explicit SecretGuard(QByteArray &bytes)
        : m_bytes(bytes)
    { }
    ~SecretGuard() { wipeSecret(m_bytes); }
    SecretGuard(const SecretGuard &) = delete;
    SecretGuard &operator=(const SecretGuard &) = delete;

private:
    QByteArray &m_bytes;
};

/// Strict hexadecimal (either case, even length); nothing for anything else. QByteArray::fromHex
/// skips characters it does not know, so a damaged value would decode to something shorter.
std::optional<QByteArray> fromHex(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.size() % 2 != 0)
        return std::nullopt;
    const auto hexDigit
        = [](char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); };
    for (const QChar c : text) {
        if (!hexDigit(c.unicode()))
            return std::nullopt;
    }
    return QByteArray::fromHex(text.toLatin1());
}

/// Standard Base64, padded or not, with nothing outside its alphabet.
std::optional<QByteArray> fromBase64(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    auto decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

/// AES-256-GCM with a 12-byte nonce and a 16-byte tag given apart from the ciphertext.
std::optional<QByteArray> openBox(const CryptoFunctions &crypto, const QByteArray &key, const QByteArray &nonce,
    QByteArrayView ciphertext, QByteArrayView tag)
{
    if (key.size() != keyLength || nonce.size() != Crypto::nonceLength || tag.size() != Crypto::tagLength)
        return std::nullopt;
    QByteArray box;
    box.reserve(nonce.size() + ciphertext.size() + tag.size());
    box.append(nonce).append(ciphertext).append(tag);
    return crypto.open(reinterpret_cast<const unsigned char *>(key.constData()), box);
}

/// A JSON document from decrypted text; the text is wiped whatever it held.
QJsonDocument parseAndWipe(QByteArray &plaintext)
{
    const SecretGuard guard(plaintext);
    return QJsonDocument::fromJson(plaintext);
}

// ---- Aegis -----------------------------------------------------------------------------------------

struct AeadParams {
    QByteArray nonce;
    QByteArray tag;
};

std::optional<AeadParams> aeadParams(const QJsonValue &value)
{
    const QJsonObject params = value.toObject();
    const std::optional<QByteArray> nonce = fromHex(params.value("nonce"_L1));
    const std::optional<QByteArray> tag = fromHex(params.value("tag"_L1));
    if (!nonce || !tag || nonce->size() != Crypto::nonceLength || tag->size() != Crypto::tagLength)
        return std::nullopt;
    return AeadParams {*nonce, *tag};
}

struct PasswordSlot {
    QByteArray wrappedKey;
    AeadParams keyParams;
    QByteArray salt;
    std::uint64_t n = 0;
    std::uint64_t r = 0;
    std::uint64_t p = 0;

    std::uint64_t work() const { return n * r * p; }
};

/// A password slot whose scrypt parameters stay within `limits`; nothing for a malformed or costlier one.
/// Each factor is bounded before any product is taken, so nothing overflows.
std::optional<PasswordSlot> passwordSlot(const QJsonObject &slot, const Importer::detail::KdfLimits &limits)
{
    const auto positive = [&](QLatin1StringView key) -> std::uint64_t {
        const std::optional<qint64> value = Json::exactInteger(slot.value(key));
        return value && *value > 0 ? std::uint64_t(*value) : 0;
    };
    PasswordSlot result;
    result.n = positive("n"_L1);
    result.r = positive("r"_L1);
    result.p = positive("p"_L1);
    const std::uint64_t blocks = limits.memory / 128; // each unit of r·(N + p + 2) is a 128-byte block
    if (result.n < 2 || (result.n & (result.n - 1)) != 0 || result.r == 0 || result.p == 0 || result.n > blocks
        || result.r > blocks || result.p > blocks)
        return std::nullopt;
    if (result.r * (result.n + result.p + 2) > blocks || result.work() > limits.work)
        return std::nullopt;
    // scrypt's own rule: N < 2^(128·r/8).
    if (16 * result.r < 64 && result.n >= (std::uint64_t(1) << (16 * result.r)))
        return std::nullopt;

    const std::optional<QByteArray> salt = fromHex(slot.value("salt"_L1));
    const std::optional<QByteArray> key = fromHex(slot.value("key"_L1));
    const std::optional<AeadParams> keyParams = aeadParams(slot.value("key_params"_L1));
    if (!salt || !key || key->size() != keyLength || !keyParams)
        return std::nullopt;
    result.salt = *salt;
    result.wrappedKey = *key;
    result.keyParams = *keyParams;
    return result;
}

/// The master key from the first password slot the password opens; empty when none does.
QByteArray unwrapMasterKey(const CryptoFunctions &crypto, const QList<PasswordSlot> &slots, const QString &password)
{
    QByteArray secret = password.toUtf8();
    const SecretGuard secretGuard(secret);
    for (const PasswordSlot &slot : slots) {
        QByteArray derived(keyLength, Qt::Uninitialized);
        const SecretGuard derivedGuard(derived);
        const std::uint64_t memory = 128 * slot.r * (slot.n + slot.p + 2);
        if (!crypto.scrypt(secret, slot.salt, slot.n, slot.r, slot.p, memory, derived))
            continue;
        std::optional<QByteArray> master
            = openBox(crypto, derived, slot.keyParams.nonce, slot.wrappedKey, slot.keyParams.tag);
        if (master && master->size() == keyLength)
            return *master;
        if (master)
            wipeSecret(*master);
    }
    return {};
}

// ---- 2FAS ------------------------------------------------------------------------------------------

/// One encrypted part: "ciphertext+tag:salt:iv", each in Base64.
struct TwoFASPart {
    QByteArray sealed; // ciphertext followed by its 16-byte tag
    QByteArray salt;
    QByteArray iv;
};

std::optional<TwoFASPart> twoFASPart(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    const QList<QStringView> parts = QStringView(text).split(u':');
    if (parts.size() != 3)
        return std::nullopt;
    const std::optional<QByteArray> sealed = fromBase64(parts[0]);
    const std::optional<QByteArray> salt = fromBase64(parts[1]);
    const std::optional<QByteArray> iv = fromBase64(parts[2]);
    if (!sealed || !salt || !iv || sealed->size() < Crypto::tagLength || iv->size() != Crypto::nonceLength
        || salt->isEmpty())
        return std::nullopt;
    return TwoFASPart {*sealed, *salt, *iv};
}

std::optional<QByteArray> openTwoFASPart(const CryptoFunctions &crypto, const QByteArray &key, const TwoFASPart &part)
{
    const QByteArrayView sealed(part.sealed);
    return openBox(
        crypto, key, part.iv, sealed.first(sealed.size() - Crypto::tagLength), sealed.last(Crypto::tagLength));
}

QByteArray pbkdf2Key(const CryptoFunctions &crypto, const QString &password, const QByteArray &salt)
{
    QByteArray secret = password.toUtf8();
    const SecretGuard secretGuard(secret);
    QByteArray key(keyLength, Qt::Uninitialized);
    if (!crypto.pbkdf2(secret, salt, twoFASIterations, key))
        wipeSecret(key);
    return key;
}

} // namespace

namespace Importer::detail {

std::variant<QJsonObject, ImportError> openAegisVault(
    const QJsonObject &vault, const QString &password, const KdfLimits &limits)
{
    // Everything is checked, and the slots' whole cost bounded, before the first derivation.
    const QJsonObject header = vault.value("header"_L1).toObject();
    const QJsonValue slotsValue = header.value("slots"_L1);
    const std::optional<AeadParams> params = aeadParams(header.value("params"_L1));
    const QJsonValue db = vault.value("db"_L1);
    const std::optional<QByteArray> ciphertext = db.isString() ? fromBase64(db.toString()) : std::nullopt;
    if (!slotsValue.isArray() || !params || !ciphertext)
        return ImportError::badFile();

    QList<PasswordSlot> slots;
    std::uint64_t work = 0;
    for (const QJsonValue &value : slotsValue.toArray()) {
        const QJsonObject slot = value.toObject();
        // Raw and biometric slots need a key only the phone holds.
        if (Json::exactInteger(slot.value("type"_L1)) != 1)
            continue;
        std::optional<PasswordSlot> parsed = passwordSlot(slot, limits);
        if (!parsed || parsed->work() > limits.work - work)
            return ImportError::badFile();
        work += parsed->work();
        slots.append(std::move(*parsed));
    }
    if (slots.isEmpty())
        return ImportError::badFile();

    const CryptoFunctions *crypto = Crypto::functions();
    if (!crypto)
        return ImportError::badFile();
    QByteArray master = unwrapMasterKey(*crypto, slots, password);
    const SecretGuard masterGuard(master);
    if (master.isEmpty())
        return ImportError::wrongPassword();
    std::optional<QByteArray> plaintext = openBox(*crypto, master, params->nonce, *ciphertext, params->tag);
    if (!plaintext)
        return ImportError::wrongPassword();
    const QJsonDocument content = parseAndWipe(*plaintext);
    if (!content.isObject())
        return ImportError::badFile();
    return content.object();
}

std::variant<QJsonArray, ImportError> openTwoFASBackup(const QJsonObject &backup, const QString &password)
{
    const std::optional<TwoFASPart> services = twoFASPart(backup.value("servicesEncrypted"_L1));
    // The reference is a fixed text sealed under the same key, there to tell a wrong password early.
    const QJsonValue referenceValue = backup.value("reference"_L1);
    const bool hasReference = referenceValue.isString() && !referenceValue.toString().isEmpty();
    const std::optional<TwoFASPart> reference = hasReference ? twoFASPart(referenceValue) : std::nullopt;
    if (!services || (hasReference && !reference))
        return ImportError::badFile();

    const CryptoFunctions *crypto = Crypto::functions();
    if (!crypto)
        return ImportError::badFile();
    QByteArray key = pbkdf2Key(*crypto, password, services->salt);
    const SecretGuard keyGuard(key);
    if (key.isEmpty())
        return ImportError::badFile();
    if (reference) {
        // 2FAS writes both parts with one salt; another one costs a second derivation.
        QByteArray referenceKey
            = reference->salt == services->salt ? key : pbkdf2Key(*crypto, password, reference->salt);
        std::optional<QByteArray> opened = openTwoFASPart(*crypto, referenceKey, *reference);
        wipeSecret(referenceKey);
        // Its text is not compared: 2FAS itself only asks that it authenticates.
        if (!opened)
            return ImportError::wrongPassword();
        wipeSecret(*opened);
    }
    std::optional<QByteArray> plaintext = openTwoFASPart(*crypto, key, *services);
    if (!plaintext)
        return ImportError::wrongPassword();
    const QJsonDocument content = parseAndWipe(*plaintext);
    if (!content.isArray())
        return ImportError::badFile();
    return content.array();
}

} // namespace Importer::detail
