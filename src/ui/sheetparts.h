#pragma once

#include "ui/ds.h"

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QString>
#include <QWidget>

/// The small pieces every sheet is built from: fonts, labels, icons and the error line.
namespace SheetParts {

// The tokens the sheets use; none of them changes with the appearance.
inline const QColor up = DS::of(Appearance::light).up;
inline const QColor down = DS::of(Appearance::light).down;
inline const QColor brandPrimary = Brand::of(Appearance::light).primary;

enum class TextStyle { body, headline, callout, calloutSemibold, caption, semibold };

/// `base` in the size and weight of a text style.
QFont font(TextStyle style, const QFont &base);

/// A label in a text style, wrapping unless told otherwise; secondary labels take the palette's
/// placeholder colour, so they follow a change of appearance.
QLabel *label(const QString &text, TextStyle style = TextStyle::body, bool secondary = false, bool wrap = true);

/// A failure message beside a warning sign; hidden while there is no message.
class ErrorLine : public QWidget {
    Q_OBJECT

public:
    explicit ErrorLine(QWidget *parent = nullptr);

    QString message() const;
    /// An empty text hides the line.
    void setMessage(const QString &message);

private:
    QLabel *m_icon;
    QLabel *m_text;
};

} // namespace SheetParts
