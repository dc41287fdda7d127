#include "core/health.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

QString HealthIssue::id() const
{
    switch (kind) {
    case Kind::duplicate:
        return u"duplicate"_s;
    case Kind::shortSecret:
        return u"shortSecret"_s;
    case Kind::noCodes:
        return u"noCodes"_s;
    case Kind::noBackup:
        return u"noBackup"_s;
    case Kind::staleBackup:
        return u"staleBackup"_s;
    case Kind::noLock:
        return u"noLock"_s;
    }
    return {};
}

QString HealthIssue::title() const
{
    const int count = int(accounts.size());
    switch (kind) {
    case Kind::duplicate:
        return QCoreApplication::translate("HealthIssue", "Aynı anahtar birden çok hesapta");
    case Kind::shortSecret:
        return QCoreApplication::translate("HealthIssue", "Kısa anahtar");
    case Kind::noCodes:
        return QCoreApplication::translate("HealthIssue", "%n hesabın yedek kodu yok", nullptr, count);
    case Kind::noBackup:
        return QCoreApplication::translate("HealthIssue", "Hiç şifreli yedek almadın");
    case Kind::staleBackup:
        return QCoreApplication::translate("HealthIssue", "Son yedekten sonra %n hesap eklendi", nullptr, count);
    case Kind::noLock:
        return QCoreApplication::translate("HealthIssue", "Kilit kapalı");
    }
    return {};
}

QString HealthIssue::detail() const
{
    switch (kind) {
    case Kind::duplicate:
        return QCoreApplication::translate("HealthIssue", "Aynı hesap iki kez eklenmiş olabilir. Fazlasını sil.");
    case Kind::shortSecret:
        return QCoreApplication::translate(
            "HealthIssue", "Anahtar 80 bitten kısa. Sitede 2FA'yı kapatıp yeniden açarak yeni anahtar al.");
    case Kind::noCodes:
        return QCoreApplication::translate("HealthIssue",
            "Bilgisayarına ulaşamazsan bu sitelere ancak yedek kodlarla girersin. "
            "Sitenin verdiği kodları hesabın yanına kaydet.");
    case Kind::noBackup:
        return QCoreApplication::translate(
            "HealthIssue", "Bilgisayar kaybolursa hesaplarına ulaşamazsın. Ayarlar › Veri'den şifreli yedek al.");
    case Kind::staleBackup:
        return QCoreApplication::translate(
            "HealthIssue", "Yeni hesaplar yedekte yok. Ayarlar › Veri'den yeni yedek al.");
    case Kind::noLock:
        return QCoreApplication::translate(
            "HealthIssue", "Bilgisayarını başkası kullanırsa kodlarını görebilir. Ayarlar › Güvenlik'ten kilidi aç.");
    }
    return {};
}

QString HealthIssue::iconName() const
{
    switch (kind) {
    case Kind::duplicate:
        return u"edit-copy"_s;
    case Kind::shortSecret:
        return u"dialog-password"_s;
    case Kind::noCodes:
        return u"help-faq"_s;
    case Kind::noBackup:
    case Kind::staleBackup:
        return u"drive-harddisk"_s;
    case Kind::noLock:
        return u"changes-allow"_s;
    }
    return {};
}

namespace Health {

QList<HealthIssue> issues(const QList<Account> &accounts, const QList<Account> &sorted,
    const QHash<QUuid, QByteArray> &secrets, const QHash<QUuid, QList<BackupCode>> &backupCodes,
    const Preferences &prefs)
{
    QList<HealthIssue> result;
    if (accounts.isEmpty())
        return result;

    // Groups in order of their first account, so the listing is stable between reads.
    QHash<QByteArray, qsizetype> groupOfKey;
    QList<QList<Account>> groups;
    for (const Account &account : accounts) {
        const QByteArray key = secrets.value(account.id);
        if (key.isEmpty())
            continue; // a missing key joins the empty key's group, which is never reported
        const auto group = groupOfKey.constFind(key);
        if (group == groupOfKey.constEnd()) {
            groupOfKey.insert(key, groups.size());
            groups.append({account});
        } else {
            groups[*group].append(account);
        }
    }
    HealthIssue duplicate {HealthIssue::Kind::duplicate, {}};
    for (const QList<Account> &group : std::as_const(groups)) {
        if (group.size() > 1)
            duplicate.accounts.append(group);
    }
    if (!duplicate.accounts.isEmpty())
        result.append(duplicate);

    HealthIssue shortSecret {HealthIssue::Kind::shortSecret, {}};
    for (const Account &account : accounts) {
        const auto key = secrets.constFind(account.id);
        if (key != secrets.constEnd() && key->size() < minimumKeyBytes)
            shortSecret.accounts.append(account);
    }
    if (!shortSecret.accounts.isEmpty())
        result.append(shortSecret);

    HealthIssue noCodes {HealthIssue::Kind::noCodes, {}};
    for (const Account &account : sorted) {
        if (backupCodes.value(account.id).isEmpty())
            noCodes.accounts.append(account);
    }
    if (!noCodes.accounts.isEmpty())
        result.append(noCodes);

    if (!prefs.lastBackup) {
        result.append({HealthIssue::Kind::noBackup, {}});
    } else {
        HealthIssue stale {HealthIssue::Kind::staleBackup, {}};
        for (const Account &account : accounts) {
            if (account.added > *prefs.lastBackup)
                stale.accounts.append(account);
        }
        if (!stale.accounts.isEmpty())
            result.append(stale);
    }

    if (!prefs.lockEnabled)
        result.append({HealthIssue::Kind::noLock, {}});
    return result;
}

} // namespace Health
