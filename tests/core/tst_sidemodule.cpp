#include "core/sidemodule.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

extern "C" int linkedProbe()
{
    return 7;
}

class TestSideModule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entry_data();
    void entry();
    void linkedPartWins();
};

void TestSideModule::entry_data()
{
    QTest::addColumn<QByteArray>("module");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("found");
    QTest::newRow("beside the code") << QByteArray("sidemodule_probe.so") << QByteArray("quillmint_probe") << true;
    QTest::newRow("no such entry") << QByteArray("sidemodule_probe.so") << QByteArray("quillmint_other") << false;
    QTest::newRow("missing module") << QByteArray("libquillmint-none.so") << QByteArray("quillmint_probe") << false;
    // Found on the library path, but not beside the code: a name must never reach the search path.
    QTest::newRow("library path not searched") << QByteArray("libc.so.6") << QByteArray("getpid") << false;
}

void TestSideModule::entry()
{
    QFETCH(QByteArray, module);
    QFETCH(QByteArray, entry);
    QFETCH(bool, found);
    if (!found)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^quillmint: "_s));
    void *address = SideModule::entry(module.constData(), entry.constData());
    QCOMPARE(address != nullptr, found);
    if (found)
        QCOMPARE(reinterpret_cast<int (*)()>(address)(), 42);
}

void TestSideModule::linkedPartWins()
{
    // A program that carries the part never loads the module, even when one lies beside it.
    using Probe = int();
    Probe *const probe = SideModule::resolve(&linkedProbe, "sidemodule_probe.so", "quillmint_probe");
    QCOMPARE(probe(), 7);
    Probe *const loaded = SideModule::resolve(static_cast<Probe *>(nullptr), "sidemodule_probe.so", "quillmint_probe");
    QVERIFY(loaded);
    QCOMPARE(loaded(), 42);
}

QTEST_GUILESS_MAIN(TestSideModule)
#include "tst_sidemodule.moc"
