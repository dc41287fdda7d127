#include "system/linux/pamauthenticator.h"

#include "core/sidemodule.h"
#include "core/wipe.h"
#include "system/linux/pamcheck.h"

#include <QFile>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <cstddef>
#include <memory>
#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString ownService = u"quillmint"_s;
const QString fallbackService = u"login"_s;

QByteArray currentUserName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray buffer(size > 0 ? size : 16384, '\0');
    passwd entry {};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), size_t(buffer.size()), &found) != 0 || !found)
        return {};
    return QByteArray(found->pw_name);
}

// The password as PAM takes it, wiped when the last holder lets go (the worker or the caller).
struct Secret {
    explicit Secret(QString &password)
        : bytes(password.toUtf8())
    {
        wipeSecret(password);
    }
    Secret(const Secret &) = delete;
    Secret &operator=(const Secret &) = delete;
    ~Secret() { wipeSecret(bytes); }
    QByteArray bytes;
};

bool runCheck(const QString &configDir, const QString &service, const QByteArray &secret)
{
    using Check = bool(const char *, const char *, const char *, const char *, std::size_t);
    static Check *const check = SideModule::resolve(&quillmint_pam_check, "libquillmint-pam.so", "quillmint_pam_check");
    const QByteArray user = currentUserName();
    if (!check || user.isEmpty())
        return false;
    const QByteArray dir = QFile::encodeName(configDir);
    return check(service.toUtf8().constData(), user.constData(), configDir.isEmpty() ? nullptr : dir.constData(),
        secret.constData(), std::size_t(secret.size()));
}

} // namespace

PamAuthenticator::PamAuthenticator(QString configDir)
    : m_configDir(std::move(configDir))
{ }

QString PamAuthenticator::service() const
{
    if (!m_configDir.isEmpty())
        return QFile::exists(m_configDir + u'/' + ownService) ? ownService : fallbackService;
    // Distributions ship service files in /etc/pam.d, newer Linux-PAM also reads /usr/lib/pam.d.
    for (const QString &dir : {u"/etc/pam.d"_s, u"/usr/lib/pam.d"_s}) {
        if (QFile::exists(dir + u'/' + ownService))
            return ownService;
    }
    return fallbackService;
}

bool PamAuthenticator::check(QString password) const
{
    Secret secret(password);
    return runCheck(m_configDir, service(), secret.bytes);
}

void PamAuthenticator::checkInBackground(QString password, QObject *context, std::function<void(bool)> done) const
{
    auto *watcher = new QFutureWatcher<bool>(context);
    QObject::connect(watcher, &QFutureWatcher<bool>::finished, context, [watcher, done = std::move(done)] {
        const bool ok = watcher->result();
        watcher->deleteLater();
        if (done)
            done(ok);
    });
    auto secret = std::make_shared<Secret>(password);
    watcher->setFuture(QtConcurrent::run([configDir = m_configDir, service = service(), secret] {
        return runCheck(configDir, service, secret->bytes);
    }));
}
