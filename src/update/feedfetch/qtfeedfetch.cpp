// The feed's HTTP GET through QtNetwork, the only code that uses it. Built both as the module the
// updater loads for its first check and as objects that tests link in; see update/feedfetch.h.
#include "update/feedfetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>
#include <utility>

namespace {

class QtFeedFetch final : public FeedFetch {
public:
    ~QtFeedFetch() override { abort(); }

    void start(const Request &request, std::function<void(const Reply &)> done) override
    {
        abort();
        QNetworkRequest get(request.url);
        get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        get.setMaximumRedirectsAllowed(5);
        get.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        get.setHeader(QNetworkRequest::UserAgentHeader, request.userAgent);
        m_reply = m_network.get(get);
        m_done = std::move(done);
        QNetworkReply *reply = m_reply;
        const auto allowRedirect = request.allowRedirect;
        const qint64 maxBytes = request.maxBytes;
        QObject::connect(
            reply, &QNetworkReply::redirected, &m_receiver, [this, reply, allowRedirect](const QUrl &target) {
                if (!allowRedirect || allowRedirect(target))
                    Q_EMIT reply->redirectAllowed();
                else
                    finish({Outcome::refusedRedirect, 0, {}});
            });
        QObject::connect(
            reply, &QNetworkReply::downloadProgress, &m_receiver, [this, maxBytes](qint64 received, qint64 total) {
                if (received > maxBytes || total > maxBytes)
                    finish({Outcome::tooLarge, 0, {}});
            });
        QObject::connect(reply, &QNetworkReply::finished, &m_receiver, [this, reply, maxBytes] {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status >= 400)
                finish({Outcome::httpError, status, {}});
            else if (reply->error() == QNetworkReply::SslHandshakeFailedError)
                finish({Outcome::certificate, 0, {}});
            else if (reply->error() != QNetworkReply::NoError)
                finish({Outcome::unreachable, 0, {}});
            else if (QByteArray body = reply->read(maxBytes + 1); body.size() > maxBytes)
                finish({Outcome::tooLarge, 0, {}});
            else
                finish({Outcome::body, status, std::move(body)});
        });
    }

    void abort() override
    {
        QNetworkReply *reply = std::exchange(m_reply, nullptr);
        m_done = {};
        if (!reply)
            return;
        // Disconnected first: aborting emits finished() at once. Deleted later: this may run inside
        // one of its signals.
        reply->disconnect(&m_receiver);
        reply->abort();
        reply->deleteLater();
    }

private:
    void finish(const Reply &result)
    {
        const std::function<void(const Reply &)> done = std::move(m_done);
        abort();
        if (done)
            done(result);
    }

    QNetworkAccessManager m_network;
    /// The context of this fetch's connections, so that aborting cuts only those.
    QObject m_receiver;
    QNetworkReply *m_reply = nullptr;
    std::function<void(const Reply &)> m_done;
};

} // namespace

FeedFetch *quillmint_make_feed_fetch()
{
    return new QtFeedFetch;
}
