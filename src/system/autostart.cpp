#include "system/autostart.h"

#include "core/atomicfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// A desktop entry's Exec value: the program path quoted, with the characters the format reserves
// inside quotes escaped, then the string-level escaping of backslashes that readers undo first, so
// a path with spaces, quotes or dollar signs still names this program and nothing else.
QString quotedExec(const QString &program)
{
    QString quoted;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u"\\"_s, u"\\\\"_s);
    quoted.replace(u"%"_s, u"%%"_s);
    return u'"' + quoted + u'"';
}

} // namespace

namespace Autostart {

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + u"/autostart/com.ferrowick.quillmint.desktop"_s;
}

bool enabled()
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed == "Hidden=true" || trimmed == "X-GNOME-Autostart-enabled=false")
            return false;
    }
    return true;
}

std::optional<QString> setEnabled(bool on, const QString &program)
{
    const QString path = entryPath();
    if (!on) {
        QFile file(path);
        if (file.exists() && !file.remove())
            return file.errorString();
        return std::nullopt;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QCoreApplication::translate("Autostart", "%1 klasörü oluşturulamadı.")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    const QByteArray entry = "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Quillmint\n"
                             "Exec="
        + quotedExec(program).toUtf8()
        + " --background\n"
          "Icon=com.ferrowick.quillmint\n"
          "X-GNOME-Autostart-enabled=true\n";
    return AtomicFile::write(path, entry, 0644);
}

} // namespace Autostart
