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
std::unique_ptr<FontWarmUp> warmUp;

} // namespace

class TestFontWarmUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt's font database takes the configuration that the thread loaded (no
    // second one) and finds the fonts and the default family through it.
    void qtUsesTheLoadedConfiguration()
    {
        QVERIFY(warmUp->waitUntilReady(60s));
        FcConfig* loaded = FcConfigGetCurrent();
        QVERIFY(loaded);

        const QStringList families = QFontDatabase::families();
        QVERIFY(!families.isEmpty());
        const QString byDefault = QFontInfo(QApplication::font()).family();
        QVERIFY(!byDefault.isEmpty());
        QVERIFY2(families.contains(byDefault), qPrintable(byDefault));
        QCOMPARE(FcConfigGetCurrent(), loaded);
    }

    // Once done, waiting again returns at once, and wait() after it too.
    void waitAgain()
    {
        QVERIFY(warmUp->waitUntilReady(0ms));
        warmUp->wait();
    }
};

int main(int argc, char** argv)
{
    warmUp = std::make_unique<FontWarmUp>();
    int state = 0;
    {
        QApplication app(argc, argv);
        TestFontWarmUp trial;
        state = QTest::qExec(&trial, argc, argv);
        warmUp->wait();
    }
    warmUp.reset();
    return state;
}

#include "tst_fontwarmup.moc"
