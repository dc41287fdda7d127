#include "system/linux/libsecretstore.h"

#include <libsecret/secret.h>

#include <QFileInfo>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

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

// Cancels the request it guards once the time is up; GDBus aborts the pending call at once.
class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds timeout)
        : m_cancellable(g_cancellable_new())
    {
        m_watch = std::thread([this, timeout] {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait_for(lock, timeout, [this] { return m_finished; }))
                g_cancellable_cancel(m_cancellable.get());
        });
    }
    ~Deadline()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_wake.notify_one();
        m_watch.join();
    }
    Deadline(const Deadline &) = delete;
    Deadline &operator=(const Deadline &) = delete;

    GCancellable *cancellable() const { return m_cancellable.get(); }

private:
    GObjectPtr<GCancellable> m_cancellable;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_finished = false;
    std::thread m_watch;
};

// Failures that mean nobody serves the keyring, as opposed to a keyring that refused.
SecretStore::Status statusOf(const GError *error)
{
    if (!error)
        return SecretStore::Status::failed;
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

struct Connection {
    GObjectPtr<SecretService> service;
    SecretStore::Status status = SecretStore::Status::unavailable;
};

Connection openService(GCancellable *cancellable)
{
    if (!LibSecretStore::sessionBusConfigured())
        return {};
    GError *raw = nullptr;
    GObjectPtr<SecretService> service(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, cancellable, &raw));
    const ErrorPtr error(raw);
    if (!service)
        return {};
    return {std::move(service), SecretStore::Status::ok};
}

struct Search {
    ItemListPtr items;
    SecretStore::Status status = SecretStore::Status::ok;
};

Search search(const QByteArray &serviceName, const QString &account, bool loadSecrets, GCancellable *cancellable)
{
    const Connection connection = openService(cancellable);
    if (!connection.service)
        return {nullptr, connection.status};
    const HashTablePtr query = attributes(serviceName, account);
    const int flags = SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | (loadSecrets ? SECRET_SEARCH_LOAD_SECRETS : 0);
    GError *raw = nullptr;
    ItemListPtr items(secret_service_search_sync(
        connection.service.get(), schema(), query.get(), static_cast<SecretSearchFlags>(flags), cancellable, &raw));
    const ErrorPtr error(raw);
    if (error)
        return {nullptr, statusOf(error.get())};
    return {std::move(items), SecretStore::Status::ok};
}

// With several matching items the choice must not depend on the order the service lists them in.
SecretItem *firstByPath(GList *items)
{
    SecretItem *chosen = nullptr;
    for (GList *node = items; node; node = node->next) {
        auto *item = static_cast<SecretItem *>(node->data);
        if (!chosen
            || std::strcmp(
                   g_dbus_proxy_get_object_path(G_DBUS_PROXY(item)), g_dbus_proxy_get_object_path(G_DBUS_PROXY(chosen)))
                < 0)
            chosen = item;
    }
    return chosen;
}

ValuePtr secretValue(const QByteArray &data)
{
    // libsecret copies the bytes into its own memory, which it clears when the value is released.
    return ValuePtr(secret_value_new(data.constData(), data.size(), "text/plain"));
}

} // namespace

LibSecretStore::LibSecretStore(const QString &service, std::chrono::milliseconds timeout)
    : m_service(service.toUtf8())
    , m_timeout(timeout)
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
    const Deadline deadline(m_timeout);
    const Search found = search(m_service, account, true, deadline.cancellable());
    if (found.status != Status::ok)
        return {found.status, {}};
    if (!found.items)
        return {Status::notFound, {}};
    // No value means the item stayed locked (the unlock prompt was dismissed or timed out).
    const ValuePtr value(secret_item_get_secret(firstByPath(found.items.get())));
    if (!value)
        return {Status::failed, {}};
    gsize length = 0;
    const gchar *data = secret_value_get(value.get(), &length);
    return {Status::ok, QByteArray(data, qsizetype(length))};
}

SecretStore::Status LibSecretStore::update(const QString &account, const QByteArray &data)
{
    const Deadline deadline(m_timeout);
    const Search found = search(m_service, account, false, deadline.cancellable());
    if (found.status != Status::ok)
        return found.status;
    if (!found.items)
        return Status::notFound;
    const ValuePtr value = secretValue(data);
    // Every duplicate gets the data too, so whichever one a reader picks holds the same collection.
    for (GList *node = found.items.get(); node; node = node->next) {
        GError *raw = nullptr;
        const bool done = secret_item_set_secret_sync(
            static_cast<SecretItem *>(node->data), value.get(), deadline.cancellable(), &raw);
        const ErrorPtr error(raw);
        if (!done)
            return statusOf(error.get());
    }
    return Status::ok;
}

SecretStore::Status LibSecretStore::add(
    const QString &account, const QByteArray &data, const QString &label, const QString &description)
{
    const Deadline deadline(m_timeout);
    const Connection connection = openService(deadline.cancellable());
    if (!connection.service)
        return connection.status;
    const HashTablePtr itemAttributes = attributes(m_service, account, description);
    const ValuePtr value = secretValue(data);
    GError *raw = nullptr;
    const bool stored = secret_service_store_sync(connection.service.get(), schema(), itemAttributes.get(),
        SECRET_COLLECTION_DEFAULT, label.toUtf8().constData(), value.get(), deadline.cancellable(), &raw);
    const ErrorPtr error(raw);
    return stored ? Status::ok : statusOf(error.get());
}
