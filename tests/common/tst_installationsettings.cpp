#include "common/Error.h"
#include "common/InstallationSettings.h"
#include "startup/DataSource.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestInstallationSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsWithoutFile();
    void fileOverridesGivenKeys();
    void sharedLockWait_data();
    void sharedLockWait();
    void keyboard_data();
    void keyboard();
};

void TestInstallationSettings::defaultsWithoutFile()
{
    QTemporaryDir folder;
    const InstallationSettings settings(folder.path());
    QCOMPARE(settings.secretDataSourcePasswordCode().size(), 39);
    QCOMPARE(TextoDesdeCodigos(settings.secretDataSourcePasswordCode()).size(), 13);
    QCOMPARE(settings.secretSharedSourcePassword(), u"BavDun&"_s);
    QCOMPARE(settings.exchangeRoot(), u"/quorvex/bratlon/"_s);
    QVERIFY(settings.smartScreenHelpAddress().startsWith(u"https://"_s));
    QVERIFY(settings.antivirusHelpAddress().startsWith(u"https://"_s));
    QVERIFY(settings.supportEmail().contains(u'@'));
    QCOMPARE(settings.workstationNameOverride(), QString());
    QCOMPARE(settings.workstationName(u"CAJA1"_s), u"CAJA1"_s);
    QCOMPARE(settings.outsideCopyFolder(), QString());
}

void TestInstallationSettings::fileOverridesGivenKeys()
{
    QTemporaryDir folder;
    {
        // The file name is matched regardless of case.
        QFile ini(folder.filePath(u"QUORVEX.INI"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[OrigenDatos]\n"
                  "ClaveCompartida=\"Otra,clave;1\"\n"
                  "[Fabricante]\n"
                  "CorreoSoporte=ayuda@tienda.example\n"
                  "Ciudad=\"Murcia, Espa\xc3\xb1"
                  "a\"\n"
                  "[Equipo]\n"
                  "CarpetaIntercambio=/srv/intercambio\n"
                  "NombreEquipo=CAJA2\n"
                  "[Copias]\n"
                  "CarpetaExterna=/media/copias\n");
    }
    const InstallationSettings settings(folder.path());
    const InstallationSettings defaults;
    QCOMPARE(settings.secretSharedSourcePassword(), u"Otra,clave;1"_s);
    QCOMPARE(settings.supportEmail(), u"ayuda@tienda.example"_s);
    QCOMPARE(settings.makerCity(), u"Murcia, España"_s);
    QCOMPARE(settings.exchangeRoot(), u"/srv/intercambio/"_s);
    QCOMPARE(settings.workstationName(u"CAJA1"_s), u"CAJA2"_s);
    QCOMPARE(settings.outsideCopyFolder(), u"/media/copias"_s);
    // Keys the file does not have keep their defaults.
    QCOMPARE(settings.secretDataSourcePasswordCode(), defaults.secretDataSourcePasswordCode());
    QCOMPARE(settings.makerWeb(), defaults.makerWeb());
}

void TestInstallationSettings::sharedLockWait_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("seconds"); // 0: refused with a message
    QTest::newRow("none") << QByteArray() << 120;
    QTest::newRow("empty") << QByteArray("EsperaBloqueo=\n") << 120;
    QTest::newRow("a minute") << QByteArray("EsperaBloqueo = 60\n") << 60;
    QTest::newRow("a day") << QByteArray("EsperaBloqueo=86400\n") << 86400;
    QTest::newRow("past the engines' timers") << QByteArray("EsperaBloqueo=2147484\n") << 0;
    QTest::newRow("past 32 bits") << QByteArray("EsperaBloqueo=99999999999\n") << 0;
    QTest::newRow("zero") << QByteArray("EsperaBloqueo=0\n") << 0;
    QTest::newRow("negative") << QByteArray("EsperaBloqueo=-5\n") << 0;
    QTest::newRow("words") << QByteArray("EsperaBloqueo=dos minutos\n") << 0;
}

void TestInstallationSettings::sharedLockWait()
{
    QFETCH(QByteArray, value);
    QFETCH(int, seconds);
    QTemporaryDir folder;
    {
        QFile ini(folder.filePath(u"quorvex.ini"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[BaseDatos]\n" + value);
    }
    const InstallationSettings settings(folder.path());
    if (seconds > 0) {
        QCOMPARE(settings.sharedLockWait(), std::chrono::seconds(seconds));
        return;
    }
    try {
        settings.sharedLockWait();
        QFAIL("no error for a value out of range");
    } catch (const Error& e) {
        QVERIFY2(e.text().contains(u"[BaseDatos] EsperaBloqueo"_s) && e.text().contains(u"no es válido"_s),
                 qPrintable(e.text()));
    }
}

void TestInstallationSettings::keyboard_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<InstallationSettings::Keyboard>("keyboard");
    using K = InstallationSettings::Keyboard;
    QTest::newRow("none") << QByteArray() << K::Auto;
    QTest::newRow("auto") << QByteArray("Teclado=auto\n") << K::Auto;
    QTest::newRow("tactil") << QByteArray("Teclado=tactil\n") << K::Touch;
    QTest::newRow("Táctil, accent and capital") << QByteArray("Teclado = T\xc3\xa1"
                                                              "ctil\n")
                                                << K::Touch;
    QTest::newRow("fisico") << QByteArray("Teclado=fisico\n") << K::Physical;
    QTest::newRow("unknown counts as auto") << QByteArray("Teclado=pantalla\n") << K::Auto;
}

void TestInstallationSettings::keyboard()
{
    QFETCH(QByteArray, value);
    QFETCH(InstallationSettings::Keyboard, keyboard);
    QTemporaryDir folder;
    {
        QFile ini(folder.filePath(u"quorvex.ini"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Puesto]\n" + value);
    }
    QCOMPARE(InstallationSettings(folder.path()).keyboard(), keyboard);
}

QTEST_GUILESS_MAIN(TestInstallationSettings)
#include "tst_installationsettings.moc"
