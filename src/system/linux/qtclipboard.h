#pragma once

#include "system/clipboardwriter.h"

#include <QObject>

/// The clipboard through QClipboard (Clipboard mode, not the X11 primary selection). On X11 the
/// contents are served by this process for as long as it owns the selection. Needs a QGuiApplication.
class QtClipboard final : public QObject, public ClipboardWriter {
public:
    QtClipboard();

    void writeCode(const QString &code) override;
    qint64 changeCount() const override { return m_changeCount; }
    void clear() override;

private:
    qint64 m_changeCount = 0;
};
