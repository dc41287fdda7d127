#pragma once

#include <QToolButton>

class Store;

/// The main window's toolbar button for the health check: a shield that turns into a warning
/// while there are findings, and opens the health sheet through the store.
class HealthButton : public QToolButton {
    Q_OBJECT

public:
    explicit HealthButton(Store &store, QWidget *parent = nullptr);

    /// The number of findings shown; none in demo mode.
    qsizetype count() const { return m_count; }

Q_SIGNALS:
    /// The findings changed after the button first showed them; `text` says how things stand now.
    void stateChanged(const QString &text);

private:
    void refresh();

    Store &m_store;
    qsizetype m_count = -1;
};
