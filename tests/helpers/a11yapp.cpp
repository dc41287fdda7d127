// An application on the accessibility bus under the name it is given, for the tests of what that
// bus says about the application in front: one window with a text field, which prints "active" and
// "inactive" as it gains and loses the keyboard focus, and ends when its standard input closes.
//
//   a11yapp NAME

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

class Window : public QMainWindow {
protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::ActivationChange) {
            std::printf("%s\n", isActiveWindow() ? "active" : "inactive");
            std::fflush(stdout);
        }
        QMainWindow::changeEvent(event);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    // On the bus whether or not the desktop asked for assistive technologies.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication app(argc, argv);
    const QString name = QCoreApplication::arguments().value(1);
    QCoreApplication::setApplicationName(name);
    QGuiApplication::setApplicationDisplayName(name);
    Window window;
    window.setWindowTitle(name);
    window.setCentralWidget(new QLineEdit);
    window.resize(400, 120);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            QCoreApplication::quit();
    });
    window.show();
    return app.exec();
}
