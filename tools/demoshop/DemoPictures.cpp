#include "DemoPictures.h"

#include "common/Error.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {

void save(const QImage& image, const QString& file)
{
    if (!image.save(file, "PNG"))
        throw Error(u"No se ha podido guardar la imagen "_s + file);
}

QFont boldFont(int pixelSize)
{
    QFont font(u"DejaVu Sans"_s);
    font.setBold(true);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

namespace DemoPictures {

void drawEmployee(const QString& file, const QString& initials, const QColor& colour)
{
    QImage image(160, 160, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(4, 4, 152, 152));
    p.setPen(Qt::white);
    p.setFont(boldFont(60));
    p.drawText(image.rect(), Qt::AlignCenter, initials);
    p.end();
    save(image, file);
}

void drawLogo(const QString& file, const QString& shopName)
{
    QImage image(580, 330, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath badge;
    badge.addRoundedRect(QRectF(20, 20, 540, 290), 40, 40);
    QLinearGradient g(0, 0, 0, 330);
    g.setColorAt(0, QColor(0x2b, 0x4c, 0x7e));
    g.setColorAt(1, QColor(0x56, 0x7e, 0xb9));
    p.fillPath(badge, g);
    p.setPen(Qt::white);
    p.setFont(boldFont(44));
    p.drawText(QRectF(40, 40, 500, 250), Qt::AlignCenter | Qt::TextWordWrap, shopName);
    p.end();
    save(image, file);
}

void drawStripPhoto(const QString& file, const QString& caption, const QColor& from, const QColor& to)
{
    QImage image(670, 190, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 670, 190);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    p.setFont(boldFont(36));
    p.drawText(image.rect(), Qt::AlignCenter, caption);
    p.end();
    save(image, file);
}

void drawSpanishFlag(const QString& file)
{
    QImage image(54, 36, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 54, 36, QColor(0xaa, 0x15, 0x1b));
    p.fillRect(0, 9, 54, 18, QColor(0xf1, 0xbf, 0x00));
    p.end();
    save(image, file);
}

} // namespace DemoPictures
