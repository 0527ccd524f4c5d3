#include "gui/StatusNotice.h"

#include <QEvent>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

StatusNotice::StatusNotice(const QString& text, QWidget& form)
    : QLabel(&form)
{
    setObjectName(u"lblAvisoEstado"_s);
    setText(text + u"  (pulse aquí para cerrar este aviso)"_s);
    setWordWrap(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setMargin(6);
    setAutoFillBackground(true);
    // Dark text on pale yellow: read at a glance on every colour scheme.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xff, 0xf3, 0xc4));
    colours.setColor(QPalette::WindowText, QColor(0x40, 0x30, 0x00));
    setPalette(colours);
    setFrameShape(QFrame::Box);
    form.installEventFilter(this);
    place();
    show();
    raise();
}

bool StatusNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        place();
    return QLabel::eventFilter(watched, event);
}

void StatusNotice::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    hide();
    deleteLater();
}

void StatusNotice::place()
{
    const QWidget& form = *parentWidget();
    const int height = heightForWidth(form.width());
    setGeometry(0, form.height() - height, form.width(), height);
    raise();
}
