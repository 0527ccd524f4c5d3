// Pictures read ahead: the form gets what the file held when it was read ahead,
// once; afterwards (or when it was never read ahead) the file is read anew.
#include "common/ImagenesAnticipadas.h"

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

class TestImagenesAnticipadas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { OlvidarImagenesAnticipadas(); }

    void leidaUnaVez()
    {
        QTemporaryDir dir;
        const QString ruta = escribir(dir.filePath(u"logo.png"_s), Qt::red);
        QVERIFY(!ruta.isEmpty());
        AnticiparImagen(ruta);
        AnticiparImagen(ruta);
        const QPixmap primera = CargarImagen(ruta);
        QCOMPARE(primera.size(), QSize(40, 20));
        QCOMPARE(color(primera), QColor(Qt::red).rgb());

        // Taken once: the next load reads the file as it is now.
        escribir(ruta, Qt::blue);
        QCOMPARE(color(CargarImagen(ruta)), QColor(Qt::blue).rgb());
    }

    // Pictures read ahead and never taken are forgotten: the file is read anew.
    void olvidadas()
    {
        QTemporaryDir dir;
        const QString ruta = escribir(dir.filePath(u"foto1.png"_s), Qt::green);
        AnticiparImagen(ruta);
        OlvidarImagenesAnticipadas();
        escribir(ruta, Qt::yellow);
        QCOMPARE(color(CargarImagen(ruta)), QColor(Qt::yellow).rgb());
    }

    // A file that is not a picture, or no file, gives a null picture either way.
    void noEsImagen()
    {
        QTemporaryDir dir;
        QFile texto(dir.filePath(u"foto2.png"_s));
        QVERIFY(texto.open(QIODevice::WriteOnly));
        texto.write("no es una imagen");
        texto.close();
        const QString falta = dir.filePath(u"no-existe.png"_s);
        AnticiparImagen(texto.fileName());
        AnticiparImagen(falta);
        QVERIFY(CargarImagen(texto.fileName()).isNull());
        QVERIFY(CargarImagen(falta).isNull());
        QVERIFY(CargarImagen(texto.fileName()).isNull());
    }
};

QTEST_MAIN(TestImagenesAnticipadas)
#include "tst_imagenesanticipadas.moc"
