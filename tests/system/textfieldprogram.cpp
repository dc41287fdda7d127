// A text field in a process of its own, the other application that tests type and paste into.
// Prints "focus" once the field has the keyboard focus and "text:" with the field's text (UTF-8)
// after every change.
#include <QApplication>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLineEdit field;
    field.setWindowTitle(QStringLiteral("Quillmint test field"));
    field.resize(400, 40);
    auto print = [](const QByteArray &line) {
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    QObject::connect(
        &field, &QLineEdit::textChanged, &field, [&](const QString &text) { print("text:" + text.toUtf8()); });
    QObject::connect(&app, &QApplication::focusChanged, &field, [&](QWidget *, QWidget *now) {
        if (now == &field)
            print("focus");
    });
    field.show();
    // Xvfb runs no window manager, so the field takes the focus itself.
    field.activateWindow();
    return app.exec();
}
