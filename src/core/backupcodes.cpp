#include "core/backupcodes.h"

#include "core/text.h"

#include <QSet>

namespace {

bool isSeparator(QChar c)
{
    return c.isSpace() || c == u',' || c == u';';
}

bool isTrimmed(QChar c)
{
    return c.isPunct() && c != u'-';
}

} // namespace

namespace BackupCodes {

QList<BackupCode> addPasted(const QList<BackupCode> &list, const QString &text)
{
    QList<BackupCode> result = list;
    QSet<QString> known;
    for (const BackupCode &code : list)
        known.insert(code.code.normalized(QString::NormalizationForm_C));

    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        qsizetype first = start;
        qsizetype last = end;
        while (first < last && isTrimmed(text[first]))
            ++first;
        while (last > first && isTrimmed(text[last - 1]))
            --last;
        const QString piece = text.mid(first, last - first);
        start = end + 1;

        if (Text::perceivedLength(piece) < minimumLength)
            continue;
        const QString canonical = piece.normalized(QString::NormalizationForm_C);
        if (known.contains(canonical))
            continue;
        known.insert(canonical);
        BackupCode code;
        code.code = piece;
        result.append(code);
    }
    return result;
}

} // namespace BackupCodes
