#pragma once

#include <QProcess>
#include <QTest>

// The helper program's text field, run as another X client that has the keyboard focus.

class TextField {
public:
    TextField()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().chopped(1);
                if (line == "focus")
                    m_focused = true;
                else if (line.startsWith("text:"))
                    m_text = QString::fromUtf8(line.mid(5));
            }
        });
        m_process.start(QStringLiteral(QUILLMINT_TEXTFIELD), QStringList());
    }
    ~TextField()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    /// True once the field has the focus, so keys typed from now on reach it.
    [[nodiscard]] bool waitForFocus()
    {
        return QTest::qWaitFor([this] { return m_focused; }, 10000);
    }
    /// The field's text once it equals `expected` or a few seconds have passed, and a moment later,
    /// so that keys arriving late are not missed.
    QString settledText(const QString &expected)
    {
        (void)QTest::qWaitFor([&] { return m_text == expected; }, 5000);
        QTest::qWait(150);
        return m_text;
    }
    QString text() const { return m_text; }

private:
    QProcess m_process;
    QString m_text;
    bool m_focused = false;
};
