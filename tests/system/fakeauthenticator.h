#pragma once

#include "system/authenticator.h"

#include <QList>
#include <QStringList>

#include <functional>

/// Records each prompt and leaves it open until the test answers it, as a person at the prompt would.
class FakeAuthenticator : public Authenticator {
public:
    void authenticate(const QString &reason, std::function<void(bool)> done) override
    {
        reasons.append(reason);
        m_open.append(std::move(done));
    }
    /// Answers the oldest open prompt.
    void answer(bool ok)
    {
        std::function<void(bool)> done = m_open.takeFirst();
        done(ok);
    }
    qsizetype open() const { return m_open.size(); }

    QStringList reasons;

private:
    QList<std::function<void(bool)>> m_open;
};
