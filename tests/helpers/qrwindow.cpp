// Shows QR codes in a borderless window of its own, for the scanning tests: another program on the
// same X server, as a web page or a mirrored phone would be.
//
//   qrwindow X Y    window at X,Y on the desktop; each line read from standard input holds the
//                   payloads to show side by side, separated by tabs ("shown" is printed once they
//                   are on screen); an empty line hides the window ("hidden").
//   qrwindow --screen N [X Y]  the same, in a window filling screen N (0 is the first) with the codes
//                   at X,Y inside it, or in its middle: a Wayland compositor ignores a client's
//                   position but honours the screen asked for full screen.
//   qrwindow --screens   prints the geometry of every screen, one per line, and ends.

#include "qrpicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

class Window : public QRasterWindow {
public:
    void setPicture(const QImage &picture, bool fillScreen, std::optional<QPoint> at)
    {
        m_picture = picture;
        m_at = at;
        m_painted = false;
        if (!fillScreen)
            resize(picture.size());
        update();
    }
    bool painted() const { return m_painted; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(), size()), Qt::white);
        painter.drawImage(
            m_at.value_or(QPoint((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2)), m_picture);
        m_painted = true;
    }

private:
    QImage m_picture;
    std::optional<QPoint> m_at;
    bool m_painted = false;
};

void say(const char *word)
{
    std::printf("%s\n", word);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == u"--screens"_s) {
        for (const QScreen *screen : QGuiApplication::screens()) {
            const QRect g = screen->geometry();
            std::printf("%d %d %d %d\n", g.x(), g.y(), g.width(), g.height());
        }
        return 0;
    }
    QScreen *fillScreen = nullptr;
    if (arguments.value(1) == u"--screen"_s) {
        fillScreen = QGuiApplication::screens().value(arguments.value(2).toInt());
        if (!fillScreen) {
            std::fprintf(stderr, "no such screen\n");
            return 1;
        }
    }
    const QPoint at(arguments.value(1).toInt(), arguments.value(2).toInt());
    std::optional<QPoint> inScreen;
    if (fillScreen && arguments.size() > 4)
        inScreen = QPoint(arguments.value(3).toInt(), arguments.value(4).toInt());

    Window window;
    window.setFlags(
        Qt::Window | Qt::FramelessWindowHint | (fillScreen ? Qt::WindowFlags() : Qt::X11BypassWindowManagerHint));
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[65536];
        if (!std::fgets(buffer, sizeof buffer, stdin)) {
            QCoreApplication::quit();
            return;
        }
        const QString line = QString::fromUtf8(buffer).chopped(QByteArrayView(buffer).endsWith('\n') ? 1 : 0);
        if (line.isEmpty()) {
            window.hide();
            QGuiApplication::sync();
            say("hidden");
            return;
        }
        window.setPicture(qrPictures(line.split(u'\t')), fillScreen, inScreen);
        if (fillScreen) {
            window.setScreen(fillScreen);
            window.setGeometry(fillScreen->geometry());
            window.showFullScreen();
        } else {
            window.setPosition(at);
            window.show();
        }
        while (!window.isExposed() || !window.painted())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The picture is drawn by the server before anyone is told it is there.
        QGuiApplication::sync();
        say("shown");
    });
    return QGuiApplication::exec();
}
