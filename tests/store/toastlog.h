#pragma once

#include "store/store.h"

#include <QObject>
#include <QStringList>

// Every toast text a store shows, in order.
class ToastLog {
public:
    explicit ToastLog(const Store &store)
        : m_connection(QObject::connect(&store, &Store::toastChanged, [this, &store] {
            if (store.toast())
                texts.append(*store.toast());
        }))
    { }
    ~ToastLog() { QObject::disconnect(m_connection); }
    Q_DISABLE_COPY_MOVE(ToastLog)

    QStringList texts;

private:
    QMetaObject::Connection m_connection;
};
