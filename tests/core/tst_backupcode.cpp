#include "core/backupcode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray sample = R"({"id":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","code":"1234 \u015Fifre","used":true})";

} // namespace

class TestBackupCode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTripsInOrder();
    void sameTextDifferentIdDiffers();
    void rejects_data();
    void rejects();
};

void TestBackupCode::roundTripsInOrder()
{
    const std::optional<BackupCode> code = BackupCode::fromJson(QJsonDocument::fromJson(sample).object());
    QVERIFY(code);
    QCOMPARE(code->id, QUuid(u"{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}"_s));
    QCOMPARE(code->code, u"1234 \u015Fifre"_s);
    QCOMPARE(code->used, true);
    // Written back with the members in their fixed order and the text as UTF-8.
    const QString expected
        = u"{\"id\":\"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D\",\"code\":\"1234 \u015Fifre\",\"used\":true}"_s;
    QCOMPARE(code->toJson(), expected.toUtf8());

    const BackupCode fresh {QUuid::createUuid(), u"a\"b\\c"_s, false};
    QVERIFY(BackupCode::fromJson(QJsonDocument::fromJson(fresh.toJson()).object()) == fresh);
}

void TestBackupCode::sameTextDifferentIdDiffers()
{
    const BackupCode first {QUuid::createUuid(), u"111-222"_s, false};
    BackupCode second = first;
    QVERIFY(first == second);
    second.id = QUuid::createUuid();
    QVERIFY(!(first == second));
}

void TestBackupCode::rejects_data()
{
    QTest::addColumn<QByteArray>("json"); // wrapped in an array so non-objects can be tried too

    QTest::newRow("missing used") << QByteArray(R"([{"id":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","code":"1"}])");
    QTest::newRow("missing code") << QByteArray(R"([{"id":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","used":false}])");
    QTest::newRow("missing id") << QByteArray(R"([{"code":"1","used":false}])");
    QTest::newRow("used as number") << QByteArray(
        R"([{"id":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","code":"1","used":0}])");
    QTest::newRow("code as number") << QByteArray(
        R"([{"id":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","code":1,"used":false}])");
    QTest::newRow("id not a UUID") << QByteArray(R"([{"id":"code-1","code":"1","used":false}])");
    QTest::newRow("not an object") << QByteArray(R"(["1234"])");
}

void TestBackupCode::rejects()
{
    QFETCH(QByteArray, json);
    QVERIFY(!BackupCode::fromJson(QJsonDocument::fromJson(json).array().first()));
}

QTEST_GUILESS_MAIN(TestBackupCode)
#include "tst_backupcode.moc"
