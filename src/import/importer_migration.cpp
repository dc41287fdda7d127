#include "import/importer.h"
#include "import/importer_p.h"
#include "import/proto.h"

#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

/// One entry of a transfer payload, with the defaults of the published format.
struct MigrationEntry {
    QByteArray secret;
    QString name;
    QString issuer;
    quint64 algorithm = 1;
    quint64 digits = 1;
    quint64 type = 2;

    void apply(const Proto::Field &field)
    {
        // A listed field of the wrong wire kind is ignored; a repeated field keeps its last value.
        if (const auto *bytes = std::get_if<QByteArray>(&field.value)) {
            switch (field.number) {
            case 1:
                secret = *bytes;
                break;
            case 2:
                name = QString::fromUtf8(*bytes); // invalid sequences become U+FFFD
                break;
            case 3:
                issuer = QString::fromUtf8(*bytes);
                break;
            }
        } else if (const auto *varint = std::get_if<Proto::Varint>(&field.value)) {
            switch (field.number) {
            case 4:
                algorithm = varint->value;
                break;
            case 5:
                digits = varint->value;
                break;
            case 6:
                type = varint->value;
                break;
            }
        }
    }

    OTPAlgorithm otpAlgorithm() const
    {
        switch (algorithm) {
        case 2:
            return OTPAlgorithm::sha256;
        case 3:
            return OTPAlgorithm::sha512;
        default:
            return OTPAlgorithm::sha1;
        }
    }
};

/// Standard Base64 only; a "+" that an earlier decoding turned into a space is restored and
/// stripped padding is put back.
std::optional<QByteArray> payloadBytes(QString data)
{
    data.replace(u' ', u'+');
    while (data.size() % 4 != 0)
        data.append(u'=');
    auto decoded = QByteArray::fromBase64Encoding(data.toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

} // namespace

namespace Importer {

QList<ParsedAccount> migration(const QString &text, ImportSkips *skips)
{
    ImportSkips ignored;
    ImportSkips &left = skips ? *skips : ignored;
    const auto unreadable = [&left] {
        ++left.damaged;
        return QList<ParsedAccount>();
    };
    const std::optional<QUrl> url = detail::strictUrl(text);
    if (!url)
        return unreadable();

    std::optional<QString> data;
    for (const auto &[name, value] : QUrlQuery(*url).queryItems(QUrl::FullyDecoded)) {
        if (name == u"data"_s) {
            data = value;
            break;
        }
    }
    if (!data || data->isEmpty())
        return unreadable();
    const std::optional<QByteArray> payload = payloadBytes(*data);
    if (!payload)
        return unreadable();

    QList<ParsedAccount> accounts;
    for (const Proto::Field &top : Proto::fields(*payload)) {
        const auto *message = std::get_if<QByteArray>(&top.value);
        if (top.number != 1 || !message)
            continue;
        const QList<Proto::Field> fields = Proto::fields(*message);
        if (fields.isEmpty()) {
            ++left.damaged;
            continue;
        }
        MigrationEntry entry;
        for (const Proto::Field &field : fields)
            entry.apply(field);
        if (entry.type != 2) {
            ++(entry.type == 1 ? left.counter : left.unsupported);
            continue;
        }
        if (entry.secret.isEmpty()) {
            ++left.damaged;
            continue;
        }

        Account account;
        account.issuer = entry.issuer;
        account.name = entry.name;
        if (const qsizetype colon = entry.name.indexOf(u':'); entry.issuer.isEmpty() && colon >= 0) {
            account.issuer = entry.name.first(colon);
            account.name = detail::trimSpacesAndTabs(QStringView(entry.name).sliced(colon + 1));
        }
        account.algorithm = entry.otpAlgorithm();
        account.digits = entry.digits == 2 ? 8 : 6;
        account.period = 30;
        accounts.append(ParsedAccount {account, entry.secret, {}});
    }
    return accounts;
}

} // namespace Importer
