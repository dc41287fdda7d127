#pragma once

#include "app/startargs.h"
#include "core/parsedaccount.h"
#include "import/importerror.h"

#include <QByteArray>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

/// One running application per session: the first start owns the bus name
/// "com.ferrowick.quillmint"; a later start hands its request to it and ends.
class SingleInstance : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr QLatin1StringView serviceName {"com.ferrowick.quillmint"};
    static constexpr QLatin1StringView objectPath {"/com/ferrowick/quillmint"};
    /// How long `handOverImport` waits for an application it started to take the bus name.
    static constexpr std::chrono::milliseconds startTimeout {5000};
    /// How long a later start waits for the running application to answer.
    static constexpr std::chrono::milliseconds answerTimeout {StartArgs::answerTimeoutMs};
    /// The largest file handed over for import. A call is held whole by the running application until it
    /// is judged (the message, its copy, what it parses into), and the bus library stops reading a
    /// connection once 63 MiB of messages are held; a quarter of that keeps several calls well clear of
    /// it, and is still far more than any export, backup or picture of QR codes.
    static constexpr qsizetype maxImportSize = 16 * 1024 * 1024;

    explicit SingleInstance(QObject *parent = nullptr);

    enum class Claim {
        owner, // this process is the running instance now
        handedOver, // another instance runs and took the request
        notAnswering, // another instance holds the name but did not answer: this start must end
        noBus, // no session bus: run alone
    };
    /// Takes the bus name, or hands `url` (empty: just bring the window forward) to the owner. A hidden
    /// start with no address (the desktop's search starting the application) leaves a running owner
    /// alone: its window stays as it is.
    Claim claim(const QString &url, bool hidden = false);

    /// "Quillmint çalışıyor ama yanıt vermiyor." in the user's language.
    static QString notAnsweringMessage();
    /// Why a file of `size` bytes is not handed over; nothing when it may be.
    static std::optional<QString> importSizeProblem(qint64 size);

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
    void importRequested(const QList<ParsedAccount> &accounts, const ImportSkips &skips);
};
