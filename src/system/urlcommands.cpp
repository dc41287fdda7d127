#include "system/urlcommands.h"

#include "store/store.h"

#include <QCoreApplication>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

/// The scheme and the host of an address as they were written. QUrl lowers the case of both, so
/// they are read from the text itself, after QUrl has accepted it.
struct Written {
    QStringView scheme;
    QStringView host;
};

Written asWritten(QStringView address)
{
    const qsizetype colon = address.indexOf(u':');
    if (colon <= 0)
        return {};
    Written written {address.left(colon), {}};
    QStringView rest = address.mid(colon + 1);
    if (!rest.startsWith(u"//"))
        return written;
    rest = rest.mid(2);
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != u'/' && rest[end] != u'?' && rest[end] != u'#')
        ++end;
    QStringView authority = rest.left(end);
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0)
        authority = authority.mid(at + 1);
    if (!authority.startsWith(u'[')) {
        if (const qsizetype port = authority.indexOf(u':'); port >= 0)
            authority = authority.left(port);
    }
    written.host = authority;
    return written;
}

/// The value of the first query item named "account"; empty without one.
QString searchText(const QUrl &url)
{
    const QList<std::pair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &[name, value] : items) {
        if (name == u"account"_s)
            return value;
    }
    return {};
}

} // namespace

UrlCommands::UrlCommands(QObject *parent)
    : QObject(parent)
{ }

UrlCommands &UrlCommands::shared()
{
    static UrlCommands instance;
    return instance;
}

void UrlCommands::setStore(Store *store)
{
    m_store = store;
}

Store *UrlCommands::store() const
{
    return m_store;
}

void UrlCommands::run(const QString &address)
{
    if (!m_store || address.size() > maxAddressLength)
        return;
    const QUrl url(address);
    const Written written = asWritten(address);
    if (!url.isValid() || written.scheme != u"quillmint"_s)
        return;

    const QStringView command = written.host;
    if (command == u"copy"_s || command == u"type"_s) {
        // The keys of a store that is still reading the keyring are not there yet, and its codes are
        // dashes: an address that comes with the start of the application waits for them.
        if (m_store->keyringLoading()) {
            connect(
                m_store, &Store::keyringLoaded, this, [this, address] { run(address); }, Qt::SingleShotConnection);
            return;
        }
        const QString query = searchText(url);
        const std::optional<Account> account = m_store->firstMatch(query);
        if (!account) {
            notFound(query);
            return;
        }
        // Any web page can open this address, so the unlock prompt says what it is about to do and
        // for which account, and runs only that. Store::type never asks for the owner by itself.
        const bool copy = command == u"copy"_s;
        const QString reason = copy
            ? QCoreApplication::translate("URLCommands", "%1 kodunu kopyalamak").arg(account->label())
            : QCoreApplication::translate("URLCommands", "%1 kodunu yazmak").arg(account->label());
        auto action = [this, store = m_store, account = *account, copy, query] {
            if (!store)
                return;
            // A copy the compositor would drop must not be reported as made: the panel, opened on the
            // same search, copies on Return while it holds the focus.
            if (copy && hooks.copyReachesClipboard && !hooks.copyReachesClipboard() && hooks.searchFor) {
                hooks.searchFor(query);
                return;
            }
            if (copy)
                store->copy(account);
            else
                store->type(account);
        };
        if (hooks.whenUnlocked)
            hooks.whenUnlocked(reason, std::move(action));
        else
            action();
    } else if (command == u"scan"_s) {
        if (hooks.scanScreen)
            hooks.scanScreen();
    } else if (command == u"search"_s) {
        if (hooks.showQuickPanel)
            hooks.showQuickPanel();
    } else {
        showMainWindow();
    }
}

void UrlCommands::notFound(const QString &query)
{
    if (!m_store)
        return;
    m_store->flash(QCoreApplication::translate("URLCommands", "%1 için hesap bulunamadı.").arg(query));
    showMainWindow();
}

void UrlCommands::showMainWindow()
{
    if (hooks.showMainWindow)
        hooks.showMainWindow();
}
