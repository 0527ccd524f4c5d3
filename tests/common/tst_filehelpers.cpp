#include "common/Error.h"
#include "common/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

class TestFileHelpers : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_root;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.path();
        QDir root(m_root);
        QVERIFY(root.mkpath(u"busqueda/carpeta.sql"_s));
        QVERIFY(root.mkpath(u"orden"_s));
        QVERIFY(root.mkpath(u"fotos/mensajes"_s));
        QVERIFY(root.mkpath(u"fotos/fotos1/sub"_s));
        for (const QString& name :
             {u"busqueda/Rescate.bat"_s, u"busqueda/t_Centro_100305_090702.sql"_s, u"busqueda/t_[x]_1.sql"_s,
              u"busqueda/.oculto.sql"_s, u"orden/b.log"_s, u"orden/a_largo.log"_s, u"orden/_z.log"_s,
              u"fotos/mensajes/m1.txt"_s, u"fotos/fotos1/b.jpg"_s, u"fotos/fotos1/A.jpg"_s,
              u"fotos/fotos1/_c.jpg"_s, u"fotos/fotos1/a2.jpg"_s, u"fotos/fotos1/.directory"_s,
              u"fotos/fotos1/sub/dentro.jpg"_s})
            writeBytes(root.filePath(name), "x");
    }

    void existeArchivo_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact name") << u"\\busqueda\\Rescate.bat"_s << 11;
        QTest::newRow("name in another case") << u"\\busqueda\\RESCATE.BAT"_s << 11;
        QTest::newRow("folder in another case") << u"\\FOTOS\\Mensajes\\m1.txt"_s << 6;
        QTest::newRow("forward slashes") << u"/busqueda/rescate.bat"_s << 11;
        QTest::newRow("star pattern") << u"\\busqueda\\t_Centro*.sql"_s << 26;
        QTest::newRow("star pattern, other case") << u"\\busqueda\\T_CENTRO*.SQL"_s << 26;
        QTest::newRow("question mark") << u"\\busqueda\\Rescate.ba?"_s << 11;
        QTest::newRow("question mark needs one character") << u"\\busqueda\\Rescate.bat?"_s << 0;
        QTest::newRow("no file of that store") << u"\\busqueda\\t_Otra*.sql"_s << 0;
        QTest::newRow("bracket is literal") << u"\\busqueda\\t_[x]*.sql"_s << 11;
        QTest::newRow("bracket is no character class") << u"\\busqueda\\t_[xy]*.sql"_s << 0;
        QTest::newRow("folder is not a normal file") << u"\\busqueda\\c*.sql"_s << 0;
        QTest::newRow("hidden file is not a normal file") << u"\\busqueda\\*oculto*"_s << 0;
        QTest::newRow("first in listing order") << u"\\orden\\*.log"_s << 11; // a_largo.log before _z.log
        QTest::newRow("missing folder") << u"\\nada\\*.sql"_s << 0;
        QTest::newRow("missing file") << u"\\busqueda\\rescate.cmd"_s << 0;
        QTest::newRow("folder path, no name") << u"\\busqueda\\"_s << 0;
    }

    void existeArchivo()
    {
        QFETCH(QString, suffix);
        QFETCH(int, expected);
        QCOMPARE(ExisteArchivo(m_root + suffix), expected);
    }

    void listarArchivos()
    {
        // Folder spelled in other cases; hidden files and folders left out;
        // "_" sorts after the letters as in an upper-case comparison.
        const FileList list = ListarArchivos(m_root + u"\\FOTOS\\Fotos1"_s);
        const QString folder = m_root + u"/fotos/fotos1/"_s;
        QCOMPARE(list.count(), 4);
        QCOMPARE(list.paths(),
                 QStringList(
                     {folder + u"A.jpg"_s, folder + u"a2.jpg"_s, folder + u"b.jpg"_s, folder + u"_c.jpg"_s}));
        QCOMPARE(list.at(1), folder + u"A.jpg"_s);
        QCOMPARE(list.at(4), folder + u"_c.jpg"_s);
        QVERIFY_THROWS_EXCEPTION(Error, list.at(0));
        QVERIFY_THROWS_EXCEPTION(Error, list.at(5));

        QCOMPARE(ListarArchivos(m_root + u"\\fotos\\nada"_s).count(), 0);
        QCOMPARE(ListarArchivos(m_root + u"\\fotos\\fotos1\\sub"_s).paths(),
                 QStringList({folder + u"sub/dentro.jpg"_s}));
    }

    void leerPrimeraLinea_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CR LF") << QByteArray("PELUQUERIA|\r\nsegunda\r\n") << true << u"PELUQUERIA|"_s;
        QTest::newRow("LF") << QByteArray("uno\ndos") << true << u"uno"_s;
        QTest::newRow("CR") << QByteArray("uno\rdos") << true << u"uno"_s;
        QTest::newRow("no line break") << QByteArray("solo") << true << u"solo"_s;
        QTest::newRow("empty first line") << QByteArray("\r\nsegunda") << true << QString();
        QTest::newRow("UTF-8") << QByteArray("Peluquer\xC3\xAD"
                                             "a \xC3\x91"
                                             "and\xC3\xBA \xE2\x82\xAC\r\n")
                               << true << u"Peluquería Ñandú €"_s;
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFhola\r\n") << true << u"hola"_s;
        QTest::newRow("Windows-1252") << QByteArray("Peluquer\xED"
                                                    "a \x80 \x93"
                                                    "hola\x94 \x9F\x81")
                                      << true << u"Peluquería € “hola” Ÿ\u0081"_s;
        QTest::newRow("line longer than a read")
            << QByteArray(10000, 'a') + "\r\nb" << true << QString(10000, u'a');
        QTest::newRow("empty file") << QByteArray() << false << u"sin cambios"_s;
    }

    void leerPrimeraLinea()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, read);
        QFETCH(QString, expected);
        const QString path = m_root + u"/linea.txt"_s;
        writeBytes(path, content);
        QString out = u"sin cambios"_s;
        QCOMPARE(LeerPrimeraLinea(path, out), read);
        QCOMPARE(out, expected);
    }

    void leerPrimeraLineaWithoutFile()
    {
        QString out = u"sin cambios"_s;
        QVERIFY(!LeerPrimeraLinea(m_root + u"\\no_existe.txt"_s, out));
        QCOMPARE(out, u"sin cambios"_s);
        QVERIFY(!LeerPrimeraLinea(m_root + u"\\fotos"_s, out)); // a folder
        QCOMPARE(out, u"sin cambios"_s);
    }

    void escribirLinea()
    {
        // The folder is found regardless of case; the new file keeps its spelling.
        const QString path = m_root + u"\\FOTOS\\PathProgram.txt"_s;
        EscribirLinea(path, u"PELUQUERÍA|"_s);
        EscribirLinea(path, u"dos"_s);
        const QString onDisk = m_root + u"/fotos/PathProgram.txt"_s;
        QCOMPARE(readBytes(onDisk),
                 QByteArray("PELUQUER\xC3\x8D"
                            "A|\r\ndos\r\n"));
        QString out;
        QVERIFY(LeerPrimeraLinea(path, out));
        QCOMPARE(out, u"PELUQUERÍA|"_s);

        QVERIFY_THROWS_EXCEPTION(Error, EscribirLinea(m_root + u"\\falta\\x.txt"_s, u"x"_s));
        QVERIFY(!QFile::exists(m_root + u"/falta"_s));
    }
};

QTEST_GUILESS_MAIN(TestFileHelpers)
#include "tst_filehelpers.moc"
