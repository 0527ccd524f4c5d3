#include "common/InstallationSettings.h"
#include "startup/OrigenDatos.h"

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
                  "NombreEquipo=CAJA2\n");
    }
    const InstallationSettings settings(folder.path());
    const InstallationSettings defaults;
    QCOMPARE(settings.secretSharedSourcePassword(), u"Otra,clave;1"_s);
    QCOMPARE(settings.supportEmail(), u"ayuda@tienda.example"_s);
    QCOMPARE(settings.makerCity(), u"Murcia, España"_s);
    QCOMPARE(settings.exchangeRoot(), u"/srv/intercambio/"_s);
    QCOMPARE(settings.workstationName(u"CAJA1"_s), u"CAJA2"_s);
    // Keys the file does not have keep their defaults.
    QCOMPARE(settings.secretDataSourcePasswordCode(), defaults.secretDataSourcePasswordCode());
    QCOMPARE(settings.makerWeb(), defaults.makerWeb());
}

QTEST_GUILESS_MAIN(TestInstallationSettings)
#include "tst_installationsettings.moc"
