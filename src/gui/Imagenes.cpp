#include "gui/Imagenes.h"

#include <QFont>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap letra(const QString& texto, const QSize& tamaño)
{
    QPixmap pixmap(tamaño);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF rect(QPointF(1, 1), QSizeF(tamaño) - QSizeF(2, 2));
    path.addRoundedRect(rect, rect.width() / 6, rect.height() / 6);
    painter.fillPath(path, QColor(0x3d, 0x6e, 0xa8));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qMax(6, tamaño.height() / 2));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, texto.left(1).toUpper());
    return pixmap;
}

// Without a desktop session Qt names no icon theme (or only "hicolor", which
// holds application icons): the coloured Tango theme then gives the pictures,
// with Adwaita for names it lacks.
void elegirTema()
{
    static const bool elegido = [] {
        const QString tema = QIcon::themeName();
        if (tema.isEmpty() || tema == u"hicolor") {
            QIcon::setThemeName(QStringLiteral("Tango"));
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        }
        return true;
    }();
    Q_UNUSED(elegido);
}

} // namespace

QPixmap IconoTema(const QString& nombre, const QSize& tamaño, const QString& alternativa)
{
    elegirTema();
    const QIcon icono = QIcon::fromTheme(nombre);
    if (!icono.isNull()) {
        const QPixmap pixmap = icono.pixmap(tamaño);
        if (!pixmap.isNull())
            return pixmap;
    }
    return letra(alternativa.isEmpty() ? nombre : alternativa, tamaño);
}

QPixmap ImagenDibujada(const QString& texto, const QColor& fondo, const QSize& tamaño)
{
    QPixmap pixmap(tamaño);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, tamaño.height());
    gradient.setColorAt(0, fondo.lighter(125));
    gradient.setColorAt(1, fondo.darker(115));
    painter.fillRect(pixmap.rect(), gradient);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qMax(8, tamaño.height() / 5));
    painter.setFont(font);
    painter.setPen(fondo.lightness() > 140 ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white));
    painter.drawText(pixmap.rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, texto);
    return pixmap;
}
