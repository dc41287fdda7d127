// The password check through real PAM, against a stack of the tests' own (pam_exec with a script
// that knows only the test password's hash).

#include "system/linux/pamauthenticator.h"
#include "testpassword.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>

using namespace Qt::StringLiterals;

class TestPam : public QObject {
    Q_OBJECT

    const QString m_password = QString::fromUtf8(QUILLMINT_TEST_PASSWORD);

private Q_SLOTS:
    void check_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << m_password << true;
        QTest::newRow("wrong") << u"yanlış parola"_s << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("right with a line end") << m_password + u'\n' << false;
        QTest::newRow("one character short") << m_password.chopped(1) << false;
        // Non-ASCII letters reach PAM as UTF-8: the same word with ASCII letters differs.
        QTest::newRow("right, letters without marks") << u"dogru parola 7"_s << false;
    }
    void check()
    {
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        const PamAuthenticator pam(QStringLiteral(QUILLMINT_TEST_PAM_DIR));
        QCOMPARE(pam.service(), u"quillmint"_s);
        QCOMPARE(pam.check(password), accepted);
    }

    void backgroundCheckAnswersOnTheCallersThread_data() { check_data(); }
    void backgroundCheckAnswersOnTheCallersThread()
    {
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        const PamAuthenticator pam(QStringLiteral(QUILLMINT_TEST_PAM_DIR));
        QObject context;
        std::optional<bool> result;
        QThread *answeredOn = nullptr;
        pam.checkInBackground(password, &context, [&](bool ok) {
            result = ok;
            answeredOn = QThread::currentThread();
        });
        QVERIFY(!result); // never before the caller returns to its event loop
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20000);
        QCOMPARE(*result, accepted);
        QCOMPARE(answeredOn, QThread::currentThread());
    }

    void noAnswerOnceTheContextIsGone()
    {
        const PamAuthenticator pam(QStringLiteral(QUILLMINT_TEST_PAM_DIR));
        bool answered = false;
        auto *context = new QObject;
        pam.checkInBackground(m_password, context, [&](bool) { answered = true; });
        delete context;
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
        QCoreApplication::processEvents();
        QVERIFY(!answered);
    }

    void serviceFallsBackToLogin()
    {
        // A directory without our service file: the check runs under "login", which this directory
        // lacks too, and a missing stack accepts nothing.
        QTemporaryDir empty;
        const PamAuthenticator pam(empty.path());
        QCOMPARE(pam.service(), u"login"_s);
        QVERIFY(!pam.check(m_password));
    }
};

QTEST_GUILESS_MAIN(TestPam)
#include "tst_pam.moc"
