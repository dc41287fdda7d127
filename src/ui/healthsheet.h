#pragma once

#include <QDialog>

class Store;

/// Lists the findings of the health check with what to do about each; where a setting fixes the
/// problem, a button leads to the right settings page.
class HealthSheet : public QDialog {
    Q_OBJECT

public:
    explicit HealthSheet(Store &store, QWidget *parent = nullptr);

Q_SIGNALS:
    /// The user asked for the settings window; the page to show is already in "settingsPane".
    void openSettingsRequested();

private:
    void openSettings(const QString &pane);
};
