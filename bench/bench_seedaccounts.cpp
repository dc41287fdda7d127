// Fills the data folder and the keyring of the current session with N made-up accounts, as the
// start-up benchmark needs them: bench_seedaccounts N

#include "core/base32.h"
#include "store/store.h"
#include "system/secretstores.h"

#include <QCoreApplication>
#include <QRandomGenerator>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 200;
    auto keyring = makeSystemSecretStore();
    Store::Options options;
    options.secretStore = keyring.get();
    Store store(options);
    QList<ParsedAccount> accounts;
    for (int i = 0; i < count; ++i) {
        ParsedAccount parsed;
        parsed.account.issuer = QStringLiteral("Site %1").arg(i);
        parsed.account.name = QStringLiteral("user%1@example.com").arg(i);
        parsed.account.added = QDateTime::currentDateTimeUtc();
        parsed.secret = QByteArray(20, Qt::Uninitialized);
        for (char &byte : parsed.secret)
            byte = char(QRandomGenerator::global()->generate());
        accounts.append(parsed);
    }
    return store.add(accounts) == count ? 0 : 1;
}
