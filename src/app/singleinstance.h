#pragma once

#include "core/parsedaccount.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

/// One running application per session: the first start owns the bus name
/// "com.ferrowick.quillmint"; a later start hands its request to it and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr QLatin1StringView serviceName {"com.ferrowick.quillmint"};
    static constexpr QLatin1StringView objectPath {"/com/ferrowick/quillmint"};
    /// How long `handOverImport` waits for an application it started to take the bus name.
    static constexpr std::chrono::milliseconds startTimeout {5000};

    explicit SingleInstance(QObject *parent = nullptr);

    enum class Claim {
        owner, // this process is the running instance now
        handedOver, // another instance runs and took the request
        noBus, // no session bus: run alone
    };
    /// Takes the bus name, or hands `url` (empty: just bring the window forward) to the owner.
    Claim claim(const QString &url);

    /// Hands a file the caller has read (and the password of an own backup) to the running
    /// application for review, first starting it in the background when none runs. Nothing once the
    /// review shows the accounts; otherwise why not.
    static std::optional<QString> handOverImport(
        const QByteArray &bytes, const QString &fileName, const QString &password);

public Q_SLOTS:
    // Called over the bus by later starts.
    void Activate();
    void OpenUrl(const QString &url);
    QString Import(const QByteArray &bytes, const QString &fileName, const QString &password);

Q_SIGNALS:
    void activateRequested();
    void urlRequested(const QString &url);
    /// A later start brought a file's accounts; they wait for the owner's review.
    void importRequested(const QList<ParsedAccount> &accounts);
};
