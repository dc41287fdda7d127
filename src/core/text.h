#pragma once

#include <QString>

/// Text comparisons as the user sees the text, not as code units.
namespace Text {

/// Equal under Unicode canonical equivalence (a precomposed and a combining accent are the same letter).
bool canonicallyEqual(const QString &first, const QString &second);
/// Characters as the user perceives them (grapheme clusters), not code units.
qsizetype perceivedLength(const QString &text);

} // namespace Text
