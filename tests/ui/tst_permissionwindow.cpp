#include "system/permission.h"
#include "ui/permissionwindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestPermissionWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        for (Permission permission : {Permission::screen, Permission::accessibility})
            PermissionWindow::close(permission);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Permissions::setCheck({});
    }

    void onePerPermission()
    {
        Permissions::setCheck([](Permission) { return false; });
        PermissionWindow::show(Permission::accessibility);
        PermissionWindow *first = PermissionWindow::find(Permission::accessibility);
        QVERIFY(first);
        int grants = 0;
        PermissionWindow::show(Permission::accessibility, [&grants] { ++grants; });
        QCOMPARE(PermissionWindow::find(Permission::accessibility), first);
        QVERIFY(PermissionWindow::find(Permission::screen) == nullptr);
        PermissionWindow::show(Permission::screen);
        QVERIFY(PermissionWindow::find(Permission::screen) != first);
    }

    // The permission arriving while the guide is open: the status turns, the grant action runs once,
    // and the guide closes itself a moment later.
    void grantArrives()
    {
        bool granted = false;
        Permissions::setCheck([&granted](Permission) { return granted; });
        int grants = 0;
        PermissionWindow::show(Permission::screen, [&grants] { ++grants; });
        QPointer<PermissionWindow> window = PermissionWindow::find(Permission::screen);
        QVERIFY(window);
        QVERIFY(!window->isGranted());
        QVERIFY(texts(window).contains(u"İzin bekleniyor…"_s));

        granted = true;
        QTRY_VERIFY_WITH_TIMEOUT(window->isGranted(), 2500);
        QVERIFY(texts(window).contains(u"İzin verildi."_s));
        QCOMPARE(grants, 1);
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 3000);
        QCOMPARE(grants, 1);
        QVERIFY(PermissionWindow::find(Permission::screen) == nullptr);
    }

    // Already there when the guide opens: shown as granted, no grant action (nothing changed), and
    // the guide stays until the user closes it.
    void alreadyGranted()
    {
        Permissions::setCheck([](Permission) { return true; });
        int grants = 0;
        PermissionWindow::show(Permission::accessibility, [&grants] { ++grants; });
        QPointer<PermissionWindow> window = PermissionWindow::find(Permission::accessibility);
        QVERIFY(window->isGranted());
        QTest::qWait(1300);
        QVERIFY(!window.isNull());
        QCOMPARE(grants, 0);

        QPushButton *later = nullptr;
        for (QPushButton *button : window->findChildren<QPushButton *>())
            if (button->text() == u"Şimdi değil"_s)
                later = button;
        QVERIFY(later);
        later->click();
        QTRY_VERIFY(window.isNull());
    }

private:
    static QStringList texts(QWidget *window)
    {
        QStringList all;
        for (QLabel *label : window->findChildren<QLabel *>())
            all.append(label->text());
        return all;
    }
};

QTEST_MAIN(TestPermissionWindow)
#include "tst_permissionwindow.moc"
