#include "core/text.h"

#include <QTextBoundaryFinder>

namespace Text {

bool canonicallyEqual(const QString &first, const QString &second)
{
    return first == second
        || first.normalized(QString::NormalizationForm_C) == second.normalized(QString::NormalizationForm_C);
}

qsizetype perceivedLength(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace Text
