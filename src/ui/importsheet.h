#pragma once

#include "import/importerror.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QPlainTextEdit;
class QPushButton;
class Store;

namespace SheetParts {
class ErrorLine;
}

/// The front door for other applications' exports, text files, pasted text and own encrypted
/// backups. What it reads is staged in the store for review; it closes itself once something is
/// staged, from here or from anywhere else.
class ImportSheet : public QDialog {
    Q_OBJECT

public:
    explicit ImportSheet(Store &store, QWidget *parent = nullptr);
    ~ImportSheet() override;

    /// Asks the user for one file to read; an empty path means the user cancelled. An open-file
    /// dialog unless replaced.
    std::function<QString()> chooseFile;

    /// The current failure message; empty when there is none.
    QString error() const;
    /// The prompt for the password of an own backup or an encrypted export while it is open.
    QDialog *passwordPrompt() const { return m_prompt; }

    /// Closing the sheet, for whatever reason, also closes an open password prompt.
    void done(int result) override;

    /// A paste or a file is being read; the sheet takes no other meanwhile.
    bool isReading() const { return m_reading; }

private:
    void updateButtons();
    void read();
    void pickFile();
    /// Reads with the password typed into the prompt, unless the prompt is cancelled (then `cancelled`).
    void askPassword(std::function<void(const QString &)> readWith, std::function<void()> cancelled = {});
    void load(const QString &path, const QString &password);
    /// `reader` is called with `password` on a worker. An encrypted export read without a password
    /// asks for one and is read again with it.
    void run(std::function<ImportResult(const QString &)> reader, const QString &password, bool fromText);

    Store &m_store;
    QPlainTextEdit *m_text;
    QPushButton *m_read;
    QPushButton *m_pick = nullptr;
    SheetParts::ErrorLine *m_error;
    QPointer<QDialog> m_prompt;
    bool m_reading = false;
};
