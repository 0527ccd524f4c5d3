#pragma once

#include <QHash>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// Where the controls of a form lie in its Qt Designer file: the form's design
// size and each named widget's rectangle in form coordinates (the designs place
// every widget by absolute geometry inside its parent). A form shown at another
// size is scaled from its design, so a control's place on screen follows from
// the window's place and size.
class UiDesign
{
public:
    // Reads `path`; on failure error() says why and every lookup is empty.
    explicit UiDesign(const QString& path);

    QString error() const { return m_error; }
    QSize size() const { return m_size; }
    // The widget's rectangle in design pixels of the form.
    std::optional<QRect> rectangle(const QString& name) const;
    // The screen point at the given fraction of the widget (0.5, 0.5 = its centre),
    // for the form shown in `window` (its screen rectangle).
    std::optional<QPoint> point(const QString& name, const QRect& window,
                                QPointF fraction = {0.5, 0.5}) const;

private:
    QString m_error;
    QHash<QString, QRect> m_rectangles;
    QSize m_size;
};
