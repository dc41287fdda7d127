#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

#include <utility>

class QLabel;
class QPushButton;
class Store;

/// "Your keys stay here": a shield beside the privacy statement.
class PrivacyNote : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyNote(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    QLabel *m_icon;
};

/// What Quillmint is: the brand, version and build, the main features, the number of accounts and
/// the privacy statement, with a way to send feedback. In its own window (`showsClose`) it has a
/// fixed width and a "Kapat" button that Return presses; Escape closes that window too.
class AboutView : public QWidget {
    Q_OBJECT
public:
    AboutView(Store &store, bool showsClose, QWidget *parent = nullptr);

    bool showsClose() const { return m_showsClose; }

    /// The feature list, (title, detail) pairs, in the running language.
    static QList<std::pair<QString, QString>> features();

    /// The feedback page the button opens; the button is disabled while it is empty. Starts as
    /// Feedback::url().
    QUrl feedbackUrl() const { return m_feedbackUrl; }
    void setFeedbackUrl(const QUrl &url);

private:
    void updateCount();

    Store &m_store;
    bool m_showsClose;
    QUrl m_feedbackUrl;
    QLabel *m_count;
    QPushButton *m_feedback;
};
