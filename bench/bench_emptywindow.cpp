// The baseline of the start-up benchmark: an empty Qt Widgets program that shows one window of the
// main window's size and title, and nothing else.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Quillmint"));
    window.resize(440, 560);
    window.show();
    return QApplication::exec();
}
