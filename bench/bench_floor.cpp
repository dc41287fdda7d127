// The floor of the start-up benchmark: the least a program can do to show one account's code the
// way the application must, with the libraries it must use: one window of the main window's size and
// title, the accounts' keys read from the Secret Service through libsecret, one code computed with
// OpenSSL's HMAC, and the code drawn in the row's fonts. What the application costs above this is
// its own; what this costs above the empty window is the price of the libraries.

#include <libsecret/secret.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <QApplication>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <ctime>

namespace {

QByteArray keyringSecrets()
{
    SecretSchema schema {};
    schema.name = "com.ferrowick.quillmint";
    schema.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    schema.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    gchar *secret = secret_password_lookup_sync(
        &schema, nullptr, nullptr, "service", "com.ferrowick.quillmint", "account", "secrets", nullptr);
    QByteArray result(secret ? secret : "");
    secret_password_free(secret);
    return result;
}

QString code(const QByteArray &key)
{
    EVP_MAC *mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX *ctx = EVP_MAC_CTX_new(mac);
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char *>("SHA1"), 0),
        OSSL_PARAM_construct_end()};
    std::array<unsigned char, 8> counter {};
    quint64 step = quint64(std::time(nullptr)) / 30;
    for (int i = 7; i >= 0; --i, step >>= 8)
        counter[std::size_t(i)] = static_cast<unsigned char>(step & 0xff);
    std::array<unsigned char, EVP_MAX_MD_SIZE> out {};
    size_t length = 0;
    EVP_MAC_init(ctx, reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()), params);
    EVP_MAC_update(ctx, counter.data(), counter.size());
    EVP_MAC_final(ctx, out.data(), &length, out.size());
    EVP_MAC_CTX_free(ctx);
    EVP_MAC_free(mac);
    const unsigned offset = out[length - 1] & 0xf;
    const quint32 binary = (quint32(out[offset] & 0x7f) << 24) | (quint32(out[offset + 1]) << 16)
        | (quint32(out[offset + 2]) << 8) | quint32(out[offset + 3]);
    return QStringLiteral("%1").arg(binary % 1000000, 6, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QJsonDocument secrets = QJsonDocument::fromJson(keyringSecrets());
    const QJsonObject first = secrets.isArray() ? secrets.array().first().toObject() : secrets.object();
    const QByteArray key = first.isEmpty() ? QByteArray("12345678901234567890") : first.begin()->toString().toUtf8();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Quillmint"));
    window.resize(440, 560);
    auto *column = new QVBoxLayout(&window);
    auto *name = new QLabel(QStringLiteral("Site 0"), &window);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    auto *value = new QLabel(code(key), &window);
    QFont mono(QStringLiteral("monospace"));
    mono.setBold(true);
    mono.setPointSize(15);
    value->setFont(mono);
    column->addWidget(name);
    column->addWidget(value);
    column->addStretch();
    window.show();
    return QApplication::exec();
}
