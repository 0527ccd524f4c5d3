#include "gui/Images.h"

#include "common/Error.h"
#include "common/IgnoreFailure.h"
#include "common/LogCategories.h"
#include "common/PictureReader.h"
#include "common/ProgramPaths.h"

#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

using namespace Qt::StringLiterals;

QPixmap drawnImage(const QString& text, const QColor& background, const QSize& size)
{
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, background.lighter(125));
    gradient.setColorAt(1, background.darker(115));
    painter.fillRect(pixmap.rect(), gradient);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qMax(8, size.height() / 5));
    painter.setFont(font);
    painter.setPen(background.lightness() > 140 ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white));
    painter.drawText(pixmap.rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, text);
    return pixmap;
}

void setDrawnImage(QLabel& image, const QString& text, const QColor& background)
{
    if (image.isVisibleTo(image.window()) && image.pixmap().isNull())
        image.setPixmap(drawnImage(text, background, image.size()));
}

bool setPhoto(QLabel& image, const QString& path, PictureReader& pictures)
{
    const QPixmap photo = pictures.take(path);
    if (photo.isNull())
        return false;
    image.setPixmap(photo);
    return true;
}

void loadLogo(QLabel& logo, QWidget& byDefault, const QString& carpetaFotos, const QString& name,
              PictureReader& pictures)
{
    if (name.isEmpty())
        return;
    QPixmap image;
    ignoreFailure<Error>(lcStartup(), "Un logotipo fuera de la carpeta de fotos no se muestra",
                         [&] { image = pictures.take(ProgramPaths::resolve(carpetaFotos, name)); });
    if (!image.isNull())
        logo.setPixmap(image);
    // The default picture goes away under a logo: one with clear parts would
    // show it through.
    logo.setVisible(!image.isNull());
    byDefault.setVisible(image.isNull());
}

QPixmap flagImage(const QString& path)
{
    return PictureReader::read(ProgramPaths::resolveExisting(path));
}
