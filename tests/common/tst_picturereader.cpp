// Pictures read ahead: the form gets what the file held when it was read ahead,
// once; afterwards (or when it was never read ahead) the file is read anew.
#include "common/PictureReader.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString write(const QString& path, QColor color)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path, "PNG") ? path : QString();
}

QRgb color(const QPixmap& pixmap)
{
    return pixmap.toImage().pixel(5, 5);
}

} // namespace

class TestPictureReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_pictures.emplace(); }
    void cleanup() { m_pictures.reset(); }

    void readOnce()
    {
        QTemporaryDir dir;
        const QString path = write(dir.filePath(u"logo.png"_s), Qt::red);
        QVERIFY(!path.isEmpty());
        m_pictures->preload(path);
        m_pictures->preload(path);
        const QPixmap first = m_pictures->take(path);
        QCOMPARE(first.size(), QSize(40, 20));
        QCOMPARE(color(first), QColor(Qt::red).rgb());

        // Taken once: the next load reads the file as it is now.
        write(path, Qt::blue);
        QCOMPARE(color(m_pictures->take(path)), QColor(Qt::blue).rgb());
    }

    // Pictures read ahead and never taken are forgotten: the file is read anew.
    void forgotten()
    {
        QTemporaryDir dir;
        const QString path = write(dir.filePath(u"foto1.png"_s), Qt::green);
        m_pictures->preload(path);
        m_pictures->forget();
        write(path, Qt::yellow);
        QCOMPARE(color(m_pictures->take(path)), QColor(Qt::yellow).rgb());
    }

    // A photo whose orientation tag turns it (a phone held sideways) is read
    // upright, ahead or not: the employees' tiles show such photos.
    void upright()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"retrato.jpg"_s);
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QImageWriter writer(path, "jpeg");
        QVERIFY(writer.supportsOption(QImageIOHandler::ImageTransformation));
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        QVERIFY2(writer.write(image), qPrintable(writer.errorString()));

        m_pictures->preload(path);
        QCOMPARE(m_pictures->take(path).size(), QSize(20, 40));
        QCOMPARE(m_pictures->take(path).size(), QSize(20, 40));
    }

    // A picture saved with an alpha channel (a logo) shows the same read
    // ahead as read by the form itself, whether it has clear parts or not.
    void alphaChannel_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::newRow("clear and half-clear parts") << 0;
        QTest::newRow("all opaque") << 255;
    }

    void alphaChannel()
    {
        QFETCH(int, alpha);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"logo.png"_s);
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(QColor(10, 200, 30, alpha));
        for (int x = 0; x < 40; ++x)
            image.setPixelColor(x, 5, QColor(200, 40, 90, alpha == 255 ? 255 : x * 6));
        QVERIFY(image.save(path, "PNG"));

        const QImage direct = m_pictures->take(path).toImage();
        m_pictures->preload(path);
        const QImage ahead = m_pictures->take(path).toImage();
        QCOMPARE(ahead.format(), direct.format());
        QCOMPARE(ahead, direct);
        QCOMPARE(qAlpha(ahead.pixel(20, 5)), alpha == 255 ? 255 : 120);
        QCOMPARE(qAlpha(ahead.pixel(20, 6)), alpha);
    }

    // A file that is not a picture, or no file, gives a null picture either way.
    void notAnImage()
    {
        QTemporaryDir dir;
        QFile text(dir.filePath(u"foto2.png"_s));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no es una imagen");
        text.close();
        const QString lacking = dir.filePath(u"no-existe.png"_s);
        m_pictures->preload(text.fileName());
        m_pictures->preload(lacking);
        QVERIFY(m_pictures->take(text.fileName()).isNull());
        QVERIFY(m_pictures->take(lacking).isNull());
        QVERIFY(m_pictures->take(text.fileName()).isNull());
    }

private:
    std::optional<PictureReader> m_pictures;
};

QTEST_MAIN(TestPictureReader)
#include "tst_picturereader.moc"
