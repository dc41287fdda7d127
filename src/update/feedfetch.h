#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

/// One HTTP GET of the update feed at a time. Kept apart from the updater so that the network
/// libraries load only when a build has a feed and a check runs: the application loads the
/// implementation from libquillmint-net.so, while tests link it in.
class FeedFetch {
public:
    struct Request {
        QUrl url;
        QString userAgent;
        /// A body larger than this ends the fetch as `tooLarge`.
        qint64 maxBytes = 0;
        /// Asked before each redirect is followed; false ends the fetch as `refusedRedirect`.
        std::function<bool(const QUrl &target)> allowRedirect;
    };
    enum class Outcome { body, refusedRedirect, tooLarge, httpError, certificate, unreachable };
    struct Reply {
        Outcome outcome = Outcome::unreachable;
        /// httpError: the status.
        int status = 0;
        /// body: at most maxBytes of it.
        QByteArray body;
    };

    virtual ~FeedFetch() = default;
    /// Starts a fetch; `done` is called once, later, from the event loop, unless `abort` comes first.
    /// A fetch still running is aborted first.
    virtual void start(const Request &request, std::function<void(const Reply &)> done) = 0;
    /// Ends the running fetch, if any, without calling its `done`.
    virtual void abort() = 0;
};

/// The program's own implementation when it links one in (weak, see core/sidemodule.h); caller owns.
extern "C" __attribute__((weak, visibility("default"))) FeedFetch *quillmint_make_feed_fetch();
