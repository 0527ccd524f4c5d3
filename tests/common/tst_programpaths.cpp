#include "common/Error.h"
#include "common/InstallationSettings.h"
#include "common/ProgramPaths.h"
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestProgramPaths : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_base;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_base = m_dir.path();
        QDir base(m_base);
        QVERIFY(base.mkpath(u"fotos/fotos1"_s));
        QVERIFY(base.mkpath(u"fotos/Mensajes"_s));
        QVERIFY(base.mkpath(u"Ayudas"_s));
        QVERIFY(base.mkpath(u"Dup"_s));
        QVERIFY(base.mkpath(u"dup"_s));
        QFile page(base.filePath(u"Ayudas/a_principal.html"_s));
        QVERIFY(page.open(QIODevice::WriteOnly));
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected"); // relative to the base
        QTest::newRow("same case") << u"\\fotos\\fotos1"_s << u"/fotos/fotos1"_s;
        QTest::newRow("first level") << u"\\Fotos"_s << u"/fotos"_s;
        QTest::newRow("every level") << u"\\FOTOS\\FOTOS1"_s << u"/fotos/fotos1"_s;
        QTest::newRow("second level") << u"\\fotos\\mensajes"_s << u"/fotos/Mensajes"_s;
        QTest::newRow("file") << u"\\ayudas\\A_PRINCIPAL.HTML"_s << u"/Ayudas/a_principal.html"_s;
        QTest::newRow("missing pieces keep spelling") << u"\\Fotos\\Nueva\\Sub"_s << u"/fotos/Nueva/Sub"_s;
        QTest::newRow("slashes, doubled and trailing") << u"/fotos//FOTOS1/"_s << u"/fotos/fotos1"_s;
        QTest::newRow("dot pieces") << u"\\.\\fotos\\.\\fotos1"_s << u"/fotos/fotos1"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("exact spelling wins") << u"\\dup"_s << u"/dup"_s;
        QTest::newRow("otherwise first in listing order") << u"\\DUP"_s << u"/Dup"_s;
    }

    void resolve()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        QCOMPARE(ProgramPaths::resolve(m_base, suffix), m_base + expected);
    }

    void rejectsClimbingOut_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("parent") << u".."_s;
        QTest::newRow("leading parent") << u"\\..\\etc\\passwd"_s;
        QTest::newRow("parent after a folder") << u"\\fotos\\..\\..\\x"_s;
        QTest::newRow("forward slashes") << u"/fotos/../../x"_s;
        QTest::newRow("NUL") << u"\\fotos\\a"_s + QChar(u'\0') + u"b"_s;
    }

    void rejectsClimbingOut()
    {
        QFETCH(QString, suffix);
        QVERIFY_THROWS_EXCEPTION(Error, ProgramPaths::resolve(m_base, suffix));
        QVERIFY_THROWS_EXCEPTION(Error, ProgramPaths::ensureFolder(m_base, suffix));
    }

    void ensureFolderCreatesMissingPieces()
    {
        const QString path = ProgramPaths::ensureFolder(m_base, u"\\FOTOS\\Nuevas\\Sub"_s);
        QCOMPARE(path, m_base + u"/fotos/Nuevas/Sub"_s);
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(!QFileInfo::exists(m_base + u"/FOTOS"_s));
        // Existing folders are fine, in any case.
        QCOMPARE(ProgramPaths::ensureFolder(m_base, u"\\fotos\\NUEVAS"_s), m_base + u"/fotos/Nuevas"_s);
    }

    void resolveExistingWholePath()
    {
        // Every piece of a whole path is matched, the base folder's own name included.
        const QFileInfo base(m_base);
        const QString upperBase = base.path() + u'/' + base.fileName().toUpper();
        QCOMPARE(ProgramPaths::resolveExisting(upperBase + u"\\FOTOS\\Mensajes"_s),
                 m_base + u"/fotos/Mensajes"_s);
        QCOMPARE(ProgramPaths::resolveExisting(m_base + u"\\fotos\\..\\AYUDAS"_s), m_base + u"/Ayudas"_s);
        QCOMPARE(ProgramPaths::resolveExisting(m_base + u"\\Falta\\x.txt"_s), m_base + u"/Falta/x.txt"_s);
    }

    // What the program writes goes to the data folder, what it only reads
    // stays in the program folder; without a data folder both are one.
    void whereEachThingLives()
    {
        FakeProductInfo product;
        product.folder = m_base + u"/programa"_s;
        product.data = m_base;
        QCOMPARE(ProgramPaths::shopDatabase(product, ProgramType::Kmo), m_base + u"/KMO.db"_s);
        QCOMPARE(ProgramPaths::photosFolder(product), m_base + u"/fotos"_s); // the existing folder
        QCOMPARE(ProgramPaths::photoStripFolder(product), m_base + u"/fotos/fotos1"_s);
        QCOMPARE(ProgramPaths::dailyCopy(product, ProgramType::Kmo, 7), m_base + u"/fotos/KMO7.db"_s);
        QCOMPARE(ProgramPaths::handOffFile(product), m_base + u"/PathProgram.txt"_s);
        QCOMPARE(ProgramPaths::rescueBatch(product), m_base + u"/rescate.bat"_s);
        QCOMPARE(ProgramPaths::exchangeRequestFolder(product), m_base);
        QCOMPARE(ProgramPaths::modulesFolder(product), m_base + u"/programa"_s);
        QCOMPARE(ProgramPaths::helpPage(product, u"ayudas\\x.html"_s), m_base + u"/programa/ayudas/x.html"_s);

        product.data.clear();
        QCOMPARE(ProgramPaths::shopDatabase(product, ProgramType::Kmo), m_base + u"/programa/KMO.db"_s);
        QCOMPARE(ProgramPaths::handOffFile(product), m_base + u"/programa/PathProgram.txt"_s);
    }

    void dataFolder_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("data");
        const QString package = QString::fromUtf16(ProgramPaths::packageProgramFolder);
        QTest::newRow("developer build") << u"/home/a/build/app"_s << QString() << u"/home/a/build/app"_s;
        QTest::newRow("package") << package << QString()
                                 << QString::fromUtf16(ProgramPaths::packageDataFolder);
        QTest::newRow("package, trailing slash")
            << package + u'/' << QString() << QString::fromUtf16(ProgramPaths::packageDataFolder);
        QTest::newRow("configured") << package << u"/srv/tienda/"_s << u"/srv/tienda"_s;
    }

    void dataFolder()
    {
        QFETCH(QString, program);
        QFETCH(QString, setting);
        QFETCH(QString, data);
        QCOMPARE(ProgramPaths::dataFolder(program, setting), data);
    }

    // The installation's own settings file is read before the program
    // folder's copy: a key set in both takes the first one's value, a key set
    // only in the copy is still read.
    void installationSettingsFirst()
    {
        const QString program = m_base + u"/ajustes"_s;
        QVERIFY(QDir().mkpath(program));
        auto write = [](const QString& path, const QByteArray& text) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
        };
        QVERIFY(write(program + u"/quorvex.ini"_s,
                      "[Equipo]\nNombreEquipo=COPIA\n[Fabricante]\nCiudad=Teruel\n"));
        const QString installation = m_base + u"/instalacion.ini"_s;
        QVERIFY(write(installation, "[Equipo]\nNombreEquipo=CAJA9\n[Carpetas]\nDatos=/srv/tienda\n"));

        QVERIFY(qputenv("PORTALYX_INSTALACION", installation.toLocal8Bit()));
        QCOMPARE(ProgramPaths::installationSettingsFiles(program),
                 (QStringList {installation, program + u"/quorvex.ini"_s}));
        const InstallationSettings settings(program);
        QVERIFY(qunsetenv("PORTALYX_INSTALACION"));
        QCOMPARE(settings.workstationNameOverride(), u"CAJA9"_s);
        QCOMPARE(settings.makerCity(), u"Teruel"_s);
        QCOMPARE(settings.dataFolderSetting(), u"/srv/tienda"_s);

        // Without the variable a developer build reads its own copy only.
        QCOMPARE(ProgramPaths::installationSettingsFiles(program),
                 (QStringList {program + u"/quorvex.ini"_s}));
        QCOMPARE(InstallationSettings(program).workstationNameOverride(), u"COPIA"_s);
    }
};

QTEST_GUILESS_MAIN(TestProgramPaths)
#include "tst_programpaths.moc"
