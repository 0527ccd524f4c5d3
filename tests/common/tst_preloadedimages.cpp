// Pictures read ahead: the form gets what the file held when it was read ahead,
// once; afterwards (or when it was never read ahead) the file is read anew.
#include "common/PreloadedImages.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString escribir(const QString& ruta, QColor color)
{
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(color);
    return imagen.save(ruta, "PNG") ? ruta : QString();
}

QRgb color(const QPixmap& pixmap)
{
    return pixmap.toImage().pixel(5, 5);
}

} // namespace

class TestPreloadedImages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { forgetPreloadedImages(); }

    void readOnce()
    {
        QTemporaryDir dir;
        const QString ruta = escribir(dir.filePath(u"logo.png"_s), Qt::red);
        QVERIFY(!ruta.isEmpty());
        preloadImage(ruta);
        preloadImage(ruta);
        const QPixmap primera = loadImage(ruta);
        QCOMPARE(primera.size(), QSize(40, 20));
        QCOMPARE(color(primera), QColor(Qt::red).rgb());

        // Taken once: the next load reads the file as it is now.
        escribir(ruta, Qt::blue);
        QCOMPARE(color(loadImage(ruta)), QColor(Qt::blue).rgb());
    }

    // Pictures read ahead and never taken are forgotten: the file is read anew.
    void forgotten()
    {
        QTemporaryDir dir;
        const QString ruta = escribir(dir.filePath(u"foto1.png"_s), Qt::green);
        preloadImage(ruta);
        forgetPreloadedImages();
        escribir(ruta, Qt::yellow);
        QCOMPARE(color(loadImage(ruta)), QColor(Qt::yellow).rgb());
    }

    // A file that is not a picture, or no file, gives a null picture either way.
    void notAnImage()
    {
        QTemporaryDir dir;
        QFile texto(dir.filePath(u"foto2.png"_s));
        QVERIFY(texto.open(QIODevice::WriteOnly));
        texto.write("no es una imagen");
        texto.close();
        const QString falta = dir.filePath(u"no-existe.png"_s);
        preloadImage(texto.fileName());
        preloadImage(falta);
        QVERIFY(loadImage(texto.fileName()).isNull());
        QVERIFY(loadImage(falta).isNull());
        QVERIFY(loadImage(texto.fileName()).isNull());
    }
};

QTEST_MAIN(TestPreloadedImages)
#include "tst_preloadedimages.moc"
