#include "system/linux/pamauthenticator.h"

#include "core/wipe.h"

#include <openssl/crypto.h>

#include <QFile>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <pwd.h>
#include <security/pam_appl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString ownService = u"quillmint"_s;
const QString fallbackService = u"login"_s;

// Answers every password question with the one password; other messages need no answer.
int converse(int count, const struct pam_message **messages, struct pam_response **responses, void *data)
{
    if (count <= 0 || count > PAM_MAX_NUM_MSG)
        return PAM_CONV_ERR;
    const auto *password = static_cast<const QByteArray *>(data);
    auto *replies = static_cast<pam_response *>(std::calloc(size_t(count), sizeof(pam_response)));
    if (!replies)
        return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        const int style = messages[i]->msg_style;
        if (style != PAM_PROMPT_ECHO_OFF && style != PAM_PROMPT_ECHO_ON)
            continue;
        // PAM frees (and wipes) what it is given, so it gets its own copy.
        replies[i].resp = strndup(password->constData(), size_t(password->size()));
        if (!replies[i].resp) {
            for (int j = 0; j < i; ++j) {
                if (replies[j].resp) {
                    OPENSSL_cleanse(replies[j].resp, std::strlen(replies[j].resp));
                    std::free(replies[j].resp);
                }
            }
            std::free(replies);
            return PAM_BUF_ERR;
        }
    }
    *responses = replies;
    return PAM_SUCCESS;
}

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

bool runCheck(const QString &configDir, const QString &service, QByteArray &secret)
{
    const QByteArray user = currentUserName();
    bool ok = false;
    if (!user.isEmpty()) {
        pam_conv conversation {converse, &secret};
        pam_handle_t *handle = nullptr;
        const QByteArray dir = QFile::encodeName(configDir);
        int status = pam_start_confdir(service.toUtf8().constData(), user.constData(), &conversation,
            configDir.isEmpty() ? nullptr : dir.constData(), &handle);
        if (status == PAM_SUCCESS) {
            status = pam_authenticate(handle, PAM_SILENT);
            if (status == PAM_SUCCESS)
                status = pam_acct_mgmt(handle, PAM_SILENT);
            ok = status == PAM_SUCCESS;
            pam_end(handle, status);
        }
    }
    return ok;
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
