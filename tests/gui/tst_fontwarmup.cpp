#include "gui/FontWarmUp.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

#include <fontconfig/fontconfig.h>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Made before the application object, as the program does: nothing of Qt's
// has touched fontconfig yet.
std::unique_ptr<FontWarmUp> calentamiento;

} // namespace

class TestFontWarmUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt's font database takes the configuration that the thread loaded (no
    // second one) and finds the fonts and the default family through it.
    void qtUsaLaConfiguracionCargada()
    {
        QVERIFY(calentamiento->waitUntilReady(60s));
        FcConfig* cargada = FcConfigGetCurrent();
        QVERIFY(cargada);

        const QStringList familias = QFontDatabase::families();
        QVERIFY(!familias.isEmpty());
        const QString porDefecto = QFontInfo(QApplication::font()).family();
        QVERIFY(!porDefecto.isEmpty());
        QVERIFY2(familias.contains(porDefecto), qPrintable(porDefecto));
        QCOMPARE(FcConfigGetCurrent(), cargada);
    }

    // Once done, waiting again returns at once, and wait() after it too.
    void esperarDeNuevo()
    {
        QVERIFY(calentamiento->waitUntilReady(0ms));
        calentamiento->wait();
    }
};

int main(int argc, char** argv)
{
    calentamiento = std::make_unique<FontWarmUp>();
    int estado = 0;
    {
        QApplication app(argc, argv);
        TestFontWarmUp prueba;
        estado = QTest::qExec(&prueba, argc, argv);
        calentamiento->wait();
    }
    calentamiento.reset();
    return estado;
}

#include "tst_fontwarmup.moc"
