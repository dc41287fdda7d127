#pragma once

#include <QWidget>

/// Says a short status aloud through the screen reader. Screen readers speak an object with the
/// notification role the moment it becomes showing, reading its name; the announcer is such an
/// object, one pixel large and drawn as nothing, shown anew for every text. In a hidden window
/// nothing is said.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &text);

    /// Gives the announcer and the toast the notification role on the accessibility bus; once per
    /// application, before either is created.
    static void installRole();
};
