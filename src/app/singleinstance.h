#pragma once

#include <QObject>
#include <QString>

/// One running application per session: the first start owns the bus name
/// "com.ferrowick.quillmint"; a later start hands its request to it and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr QLatin1StringView serviceName {"com.ferrowick.quillmint"};
    static constexpr QLatin1StringView objectPath {"/com/ferrowick/quillmint"};

    explicit SingleInstance(QObject *parent = nullptr);

    enum class Claim {
        owner, // this process is the running instance now
        handedOver, // another instance runs and took the request
        noBus, // no session bus: run alone
    };
    /// Takes the bus name, or hands `url` (empty: just bring the window forward) to the owner.
    Claim claim(const QString &url);

public Q_SLOTS:
    // Called over the bus by later starts.
    void Activate();
    void OpenUrl(const QString &url);

Q_SIGNALS:
    void activateRequested();
    void urlRequested(const QString &url);
};
