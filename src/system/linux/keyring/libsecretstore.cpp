#include "system/linux/libsecretstore.h"

// The object-path calls: a read then needs no item objects, whose properties would cost a round
// trip of their own before the secret is asked for.
#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
    void operator()(GError *error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct SecretValueUnref {
    void operator()(SecretValue *value) const { secret_value_unref(value); }
};
using ValuePtr = std::unique_ptr<SecretValue, SecretValueUnref>;

struct HashTableUnref {
    void operator()(GHashTable *table) const { g_hash_table_unref(table); }
};
using HashTablePtr = std::unique_ptr<GHashTable, HashTableUnref>;

struct ItemListFree {
    void operator()(GList *list) const { g_list_free_full(list, g_object_unref); }
};
using ItemListPtr = std::unique_ptr<GList, ItemListFree>;

// Matches by the attributes alone: the schema name is not stored as a search criterion, so items
// created by other tools under the same service and account are found as well.
const SecretSchema *schema()
{
    static const SecretSchema schema = [] {
        SecretSchema s {};
        s.name = "com.ferrowick.quillmint";
        s.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
        s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[2] = {"description", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

HashTablePtr attributes(const QByteArray &service, const QString &account, const QString &description = {})
{
    HashTablePtr table(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
    g_hash_table_insert(table.get(), g_strdup("service"), g_strdup(service.constData()));
    g_hash_table_insert(table.get(), g_strdup("account"), g_strdup(account.toUtf8().constData()));
    if (!description.isEmpty())
        g_hash_table_insert(table.get(), g_strdup("description"), g_strdup(description.toUtf8().constData()));
    return table;
}

// Calls whose result never came, with what their completion would write to. libsecret still holds
// a pointer to it, so it stays alive for the life of the process.
struct Pending {
    GObjectPtr<GAsyncResult> result;
};
std::mutex abandonedMutex;
std::vector<std::unique_ptr<Pending>> abandoned;

void onReady(GObject *, GAsyncResult *result, gpointer data)
{
    static_cast<Pending *>(data)->result.reset(G_ASYNC_RESULT(g_object_ref(result)));
}

// One request to the Secret Service. Its calls are asynchronous and complete on a main context of
// its own, iterated here until they finish or their time is up: the caller's event loop does not
// run meanwhile, and a call that ignores its cancellation (an unlock prompt that never closes)
// cannot hold the caller.
class Request {
public:
    /// `timeout` is the time of an ordinary call; a cancelled call gets as long, up to a second, to end.
    explicit Request(std::chrono::milliseconds timeout)
        : m_grace(std::min<std::chrono::milliseconds>(timeout, std::chrono::seconds(1)))
        , m_context(g_main_context_new())
    {
        g_main_context_push_thread_default(m_context);
    }
    ~Request()
    {
        g_main_context_pop_thread_default(m_context);
        g_main_context_unref(m_context);
    }
    Request(const Request &) = delete;
    Request &operator=(const Request &) = delete;

    /// Runs `start(cancellable, callback, data)` and waits up to `timeout` for its result. When the
    /// time is up the call is cancelled and given a moment to end; if it still does not, it is left
    /// behind and the answer is null.
    template <typename Start> GObjectPtr<GAsyncResult> run(Start start, std::chrono::milliseconds timeout)
    {
        auto pending = std::make_unique<Pending>();
        const GObjectPtr<GCancellable> cancellable(g_cancellable_new());
        start(cancellable.get(), &onReady, pending.get());
        if (!iterateUntilDone(*pending, timeout)) {
            g_cancellable_cancel(cancellable.get());
            if (!iterateUntilDone(*pending, m_grace)) {
                const std::lock_guard lock(abandonedMutex);
                abandoned.push_back(std::move(pending));
                return nullptr;
            }
        }
        return std::move(pending->result);
    }

private:
    bool iterateUntilDone(const Pending &pending, std::chrono::milliseconds timeout)
    {
        bool expired = false;
        GSource *timer = g_timeout_source_new(guint(std::max<qint64>(timeout.count(), 0)));
        g_source_set_callback(
            timer,
            [](gpointer flag) -> gboolean {
                *static_cast<bool *>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &expired, nullptr);
        g_source_attach(timer, m_context);
        while (!pending.result && !expired)
            g_main_context_iteration(m_context, TRUE);
        g_source_destroy(timer);
        g_source_unref(timer);
        return bool(pending.result);
    }

    // Cancelling a call ends it at once; an unlock prompt is dismissed first, one more answer from
    // the service. The libsecret of Debian 12 was seen never to complete a prompt it dismissed on
    // cancellation; such a call is left behind.
    std::chrono::milliseconds m_grace;
    GMainContext *m_context;
};

// Failures that mean nobody serves the keyring, as opposed to a keyring that refused.
SecretStore::Status statusOf(const GError *error)
{
    if (!error)
        return SecretStore::Status::failed;
    if (error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED)
        return SecretStore::Status::locked;
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
        case G_IO_ERROR_CANCELLED:
        case G_IO_ERROR_TIMED_OUT:
        case G_IO_ERROR_CLOSED:
        case G_IO_ERROR_NOT_FOUND:
        case G_IO_ERROR_CONNECTION_REFUSED:
        case G_IO_ERROR_BROKEN_PIPE:
            return SecretStore::Status::unavailable;
        default:
            return SecretStore::Status::failed;
        }
    }
    if (error->domain == G_DBUS_ERROR) {
        switch (error->code) {
        case G_DBUS_ERROR_SERVICE_UNKNOWN:
        case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
        case G_DBUS_ERROR_NO_REPLY:
        case G_DBUS_ERROR_NO_SERVER:
        case G_DBUS_ERROR_DISCONNECTED:
        case G_DBUS_ERROR_TIMEOUT:
        case G_DBUS_ERROR_TIMED_OUT:
        case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
        case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
        case G_DBUS_ERROR_SPAWN_CHILD_SIGNALED:
        case G_DBUS_ERROR_SPAWN_FAILED:
        case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
            return SecretStore::Status::unavailable;
        default:
            return SecretStore::Status::failed;
        }
    }
    return SecretStore::Status::failed;
}

using Status = SecretStore::Status;

struct Connection {
    GObjectPtr<SecretService> service;
    Status status = Status::unavailable;
};

// A connection of this request's own rather than libsecret's shared one, whose signals would
// otherwise stay bound to the main context of the first request.
Connection openService(Request &request, std::chrono::milliseconds timeout)
{
    if (!LibSecretStore::sessionBusConfigured())
        return {};
    const GObjectPtr<GAsyncResult> result = request.run(
        [](GCancellable *cancellable, GAsyncReadyCallback done, gpointer data) {
            secret_service_open(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, cancellable, done, data);
        },
        timeout);
    if (!result)
        return {};
    GError *raw = nullptr;
    GObjectPtr<SecretService> service(secret_service_open_finish(result.get(), &raw));
    const ErrorPtr error(raw);
    if (!service)
        return {};
    return {std::move(service), Status::ok};
}

struct Search {
    ItemListPtr items;
    Status status = Status::ok;
};

// Locked items are found too: their attributes can be searched without their secrets.
Search search(Request &request, SecretService *service, const QByteArray &serviceName, const QString &account,
    std::chrono::milliseconds timeout)
{
    const HashTablePtr query = attributes(serviceName, account);
    const GObjectPtr<GAsyncResult> result = request.run(
        [&](GCancellable *cancellable, GAsyncReadyCallback done, gpointer data) {
            secret_service_search(service, schema(), query.get(), SECRET_SEARCH_ALL, cancellable, done, data);
        },
        timeout);
    if (!result)
        return {nullptr, Status::unavailable};
    GError *raw = nullptr;
    ItemListPtr items(secret_service_search_finish(service, result.get(), &raw));
    const ErrorPtr error(raw);
    if (error)
        return {nullptr, statusOf(error.get())};
    return {std::move(items), Status::ok};
}

// What an unlock came to, from how many objects it unlocked and its error.
Status unlockOutcome(gint unlocked, const GError *error)
{
    if (!error)
        return unlocked > 0 ? Status::ok : Status::locked;
    // The cancellation is this request's own, at the end of the prompt's time; any other error
    // leaves the objects locked too, unless the service itself went away.
    const bool gone
        = !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) && statusOf(error) == Status::unavailable;
    return gone ? Status::unavailable : Status::locked;
}

// Asks the service to unlock `objects` (items or collections), which shows its own prompt. `locked`
// when nothing was unlocked: the prompt was dismissed, could not be shown or was not answered in
// time. What stays locked after a partial unlock shows in the calls that follow.
Status unlock(Request &request, SecretService *service, GList *objects, std::chrono::milliseconds timeout)
{
    if (!objects)
        return Status::ok;
    const GObjectPtr<GAsyncResult> result
        = request.run([&](GCancellable *cancellable, GAsyncReadyCallback done,
                          gpointer data) { secret_service_unlock(service, objects, cancellable, done, data); },
            timeout);
    if (!result)
        return Status::locked;
    GError *raw = nullptr;
    const gint unlocked = secret_service_unlock_finish(service, result.get(), nullptr, &raw);
    const ErrorPtr error(raw);
    return unlockOutcome(unlocked, error.get());
}

// The items among `items` that are still locked; the list holds no references of its own.
struct ListFree {
    void operator()(GList *list) const { g_list_free(list); }
};
using ListPtr = std::unique_ptr<GList, ListFree>;

ListPtr lockedItems(GList *items)
{
    GList *locked = nullptr;
    for (GList *node = items; node; node = node->next) {
        if (secret_item_get_locked(static_cast<SecretItem *>(node->data)))
            locked = g_list_prepend(locked, node->data);
    }
    return ListPtr(locked);
}

struct PathsFree {
    void operator()(gchar **paths) const { g_strfreev(paths); }
};
using PathsPtr = std::unique_ptr<gchar *[], PathsFree>;

// The least of `paths` and `least`: with several matching items the choice must not depend on the
// order the service lists them in.
const gchar *firstPath(gchar **paths, const gchar *least = nullptr)
{
    for (gchar **path = paths; path && *path; ++path) {
        if (!least || std::strcmp(*path, least) < 0)
            least = *path;
    }
    return least;
}

ValuePtr secretValue(const QByteArray &data)
{
    // libsecret copies the bytes into its own memory, which it clears when the value is released.
    return ValuePtr(secret_value_new(data.constData(), data.size(), "text/plain"));
}

} // namespace

LibSecretStore::LibSecretStore(
    const QString &service, std::chrono::milliseconds timeout, std::chrono::milliseconds unlockTimeout)
    : m_service(service.toUtf8())
    , m_timeout(timeout)
    , m_unlockTimeout(unlockTimeout)
{ }

bool LibSecretStore::sessionBusConfigured()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + u"/bus"_s);
}

SecretStore::Item LibSecretStore::read(const QString &account)
{
    Request request(m_timeout);
    const Connection connection = openService(request, m_timeout);
    if (!connection.service)
        return {connection.status, {}};
    SecretService *service = connection.service.get();
    const HashTablePtr query = attributes(m_service, account);
    const GObjectPtr<GAsyncResult> found = request.run(
        [&](GCancellable *cancellable, GAsyncReadyCallback done, gpointer data) {
            secret_service_search_for_dbus_paths(service, schema(), query.get(), cancellable, done, data);
        },
        m_timeout);
    if (!found)
        return {Status::unavailable, {}};
    GError *raw = nullptr;
    gchar **unlockedPaths = nullptr;
    gchar **lockedPaths = nullptr;
    const bool searched
        = secret_service_search_for_dbus_paths_finish(service, found.get(), &unlockedPaths, &lockedPaths, &raw);
    const PathsPtr unlocked(unlockedPaths);
    const PathsPtr locked(lockedPaths);
    ErrorPtr error(raw);
    if (!searched)
        return {statusOf(error.get()), {}};
    const gchar *path = firstPath(unlocked.get(), firstPath(locked.get()));
    if (!path)
        return {Status::notFound, {}};
    if (locked && g_strv_contains(locked.get(), path)) {
        const gchar *one[] = {path, nullptr};
        const GObjectPtr<GAsyncResult> result = request.run(
            [&](GCancellable *cancellable, GAsyncReadyCallback done, gpointer data) {
                secret_service_unlock_dbus_paths(service, one, cancellable, done, data);
            },
            m_unlockTimeout);
        if (!result)
            return {Status::locked, {}};
        raw = nullptr;
        const gint count = secret_service_unlock_dbus_paths_finish(service, result.get(), nullptr, &raw);
        error.reset(raw);
        if (const Status outcome = unlockOutcome(count, error.get()); outcome != Status::ok)
            return {outcome, {}};
    }
    const GObjectPtr<GAsyncResult> result = request.run(
        [&](GCancellable *cancellable, GAsyncReadyCallback done, gpointer data) {
            secret_service_get_secret_for_dbus_path(service, path, cancellable, done, data);
        },
        m_timeout);
    if (!result)
        return {Status::unavailable, {}};
    raw = nullptr;
    const ValuePtr value(secret_service_get_secret_for_dbus_path_finish(service, result.get(), &raw));
    error.reset(raw);
    if (error)
        return {statusOf(error.get()), {}};
    // No value means the service still holds the item locked.
    if (!value)
        return {Status::locked, {}};
    gsize length = 0;
    const gchar *data = secret_value_get(value.get(), &length);
    return {Status::ok, QByteArray(data, qsizetype(length))};
}

SecretStore::Status LibSecretStore::update(const QString &account, const QByteArray &data)
{
    Request request(m_timeout);
    const Connection connection = openService(request, m_timeout);
    if (!connection.service)
        return connection.status;
    const Search found = search(request, connection.service.get(), m_service, account, m_timeout);
    if (found.status != Status::ok)
        return found.status;
    if (!found.items)
        return Status::notFound;
    const ListPtr locked = lockedItems(found.items.get());
    if (const Status unlocked = unlock(request, connection.service.get(), locked.get(), m_unlockTimeout);
        unlocked != Status::ok)
        return unlocked;
    const ValuePtr value = secretValue(data);
    // Every duplicate gets the data too, so whichever one a reader picks holds the same collection.
    for (GList *node = found.items.get(); node; node = node->next) {
        auto *item = static_cast<SecretItem *>(node->data);
        const GObjectPtr<GAsyncResult> result = request.run(
            [&](GCancellable *cancellable, GAsyncReadyCallback done, gpointer userData) {
                secret_item_set_secret(item, value.get(), cancellable, done, userData);
            },
            m_timeout);
        if (!result)
            return Status::unavailable;
        GError *raw = nullptr;
        const bool done = secret_item_set_secret_finish(item, result.get(), &raw);
        const ErrorPtr error(raw);
        if (!done)
            return statusOf(error.get());
    }
    return Status::ok;
}

SecretStore::Status LibSecretStore::add(
    const QString &account, const QByteArray &data, const QString &label, const QString &description)
{
    Request request(m_timeout);
    const Connection connection = openService(request, m_timeout);
    if (!connection.service)
        return connection.status;
    SecretService *service = connection.service.get();

    // The collection is unlocked first, with the prompt's own time; the store call then only writes.
    const GObjectPtr<GAsyncResult> found = request.run(
        [&](GCancellable *cancellable, GAsyncReadyCallback done, gpointer userData) {
            secret_collection_for_alias(
                service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellable, done, userData);
        },
        m_timeout);
    if (!found)
        return Status::unavailable;
    GError *raw = nullptr;
    const GObjectPtr<SecretCollection> collection(secret_collection_for_alias_finish(found.get(), &raw));
    ErrorPtr error(raw);
    if (error)
        return statusOf(error.get());
    if (collection && secret_collection_get_locked(collection.get())) {
        GList one {collection.get(), nullptr, nullptr};
        if (const Status unlocked = unlock(request, service, &one, m_unlockTimeout); unlocked != Status::ok)
            return unlocked;
    }

    const HashTablePtr itemAttributes = attributes(m_service, account, description);
    const ValuePtr value = secretValue(data);
    const QByteArray labelText = label.toUtf8();
    const GObjectPtr<GAsyncResult> result = request.run(
        [&](GCancellable *cancellable, GAsyncReadyCallback done, gpointer userData) {
            secret_service_store(service, schema(), itemAttributes.get(), SECRET_COLLECTION_DEFAULT,
                labelText.constData(), value.get(), cancellable, done, userData);
        },
        m_timeout);
    if (!result)
        return Status::unavailable;
    raw = nullptr;
    const bool stored = secret_service_store_finish(service, result.get(), &raw);
    error.reset(raw);
    return stored ? Status::ok : statusOf(error.get());
}

extern "C" SecretStore *quillmint_make_secret_store()
{
    return new LibSecretStore;
}
