#pragma once

#include <QLabel>

// A notice line along the bottom edge of a form: it blocks nothing, takes no
// focus and stays above the form's controls until clicked, then goes away.
// It follows the form's size and font.
class StatusNotice : public QLabel
{
public:
    // Shows `text` on `form`, which owns the notice.
    StatusNotice(const QString& text, QWidget& form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void place();
};
