#include "import/importer.h"

#include <QRandomGenerator>
#include <QUrl>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The message numbers of the published transfer format.
enum TopField : quint64 {
    accountField = 1,
    versionField = 2,
    batchSizeField = 3,
    batchIndexField = 4,
    batchIdField = 5
};
enum AccountField : quint64 {
    secretField = 1,
    nameField = 2,
    issuerField = 3,
    algorithmField = 4,
    digitsField = 5,
    typeField = 6
};
constexpr quint64 typeTotp = 2;

/// Just the two wire kinds the format uses.
class ProtoOut {
public:
    ProtoOut &varint(quint64 field, quint64 value)
    {
        append(field << 3);
        append(value);
        return *this;
    }
    ProtoOut &bytes(quint64 field, QByteArrayView value)
    {
        append((field << 3) | 2);
        append(quint64(value.size()));
        m_bytes.append(value);
        return *this;
    }
    const QByteArray &result() const { return m_bytes; }

private:
    void append(quint64 value)
    {
        do {
            const quint8 group = value & 0x7f;
            value >>= 7;
            m_bytes.append(char(value ? group | 0x80 : group));
        } while (value);
    }
    QByteArray m_bytes;
};

quint64 algorithmNumber(OTPAlgorithm algorithm)
{
    switch (algorithm) {
    case OTPAlgorithm::sha256:
        return 2;
    case OTPAlgorithm::sha512:
        return 3;
    case OTPAlgorithm::sha1:
        break;
    }
    return 1;
}

QByteArray entry(const ParsedAccount &parsed)
{
    ProtoOut out;
    out.bytes(secretField, parsed.secret)
        .bytes(nameField, parsed.account.name.toUtf8())
        .bytes(issuerField, parsed.account.issuer.toUtf8())
        .varint(algorithmField, algorithmNumber(parsed.account.algorithm))
        .varint(digitsField, parsed.account.digits == 8 ? 2 : 1)
        .varint(typeField, typeTotp);
    return out.result();
}

QString pageLink(const QList<QByteArray> &entries, qsizetype size, qsizetype index, qint32 batchId)
{
    ProtoOut out;
    for (const QByteArray &entry : entries)
        out.bytes(accountField, entry);
    out.varint(versionField, 1)
        .varint(batchSizeField, quint64(size))
        .varint(batchIndexField, quint64(index))
        .varint(batchIdField, quint64(batchId));
    // Standard Base64, its "+", "/" and "=" escaped as a query value needs them.
    return u"otpauth-migration://offline?data="_s
        + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(out.result().toBase64())));
}

} // namespace

namespace Importer {

bool migrationCarries(const Account &account)
{
    return account.period == 30 && (account.digits == 6 || account.digits == 8);
}

MigrationTransfer migrationLinks(const QList<ParsedAccount> &accounts, qint32 batchId)
{
    // A positive id keeps the varint short; negative int32 values take ten bytes.
    if (batchId == 0)
        batchId = qint32(QRandomGenerator::system()->bounded(1u, quint32(std::numeric_limits<qint32>::max())));

    // The batch fields name the page count, which is known only once the pages are cut; their
    // varints take at most five bytes each, so the cut reserves room for the largest.
    const auto fits = [batchId](const QList<QByteArray> &page) {
        return pageLink(page, std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::max(), batchId).size()
            <= migrationLinkLimit;
    };
    MigrationTransfer transfer;
    QList<QList<QByteArray>> pages;
    QList<QByteArray> page;
    for (const ParsedAccount &parsed : accounts) {
        if (!migrationCarries(parsed.account) || parsed.secret.isEmpty() || !fits({entry(parsed)})) {
            ++transfer.leftOut;
            continue;
        }
        QList<QByteArray> grown = page;
        grown.append(entry(parsed));
        if (grown.size() > migrationAccountsPerCode || !fits(grown)) {
            pages.append(page);
            grown = {entry(parsed)};
        }
        page = std::move(grown);
        ++transfer.carried;
    }
    if (!page.isEmpty())
        pages.append(page);
    for (qsizetype index = 0; index < pages.size(); ++index)
        transfer.links.append(pageLink(pages[index], pages.size(), index, batchId));
    return transfer;
}

} // namespace Importer
