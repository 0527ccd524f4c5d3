#include "common/Error.h"
#include "common/IgnoreFailure.h"
#include "common/LogCategories.h"

#include <QtTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

class TestIgnoreFailure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A step that ends says so and logs nothing.
    void stepThatEnds()
    {
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        bool ran = false;
        QVERIFY(ignoreFailure(lcStartup(), "no se usa", [&ran] { ran = true; }));
        QVERIFY(ran);
    }

    // The failure stops at the helper and the log says why it was let go and
    // what failed, on the category given.
    void failureIsLoggedWithTheReason()
    {
        QTest::ignoreMessage(QtWarningMsg, "El logotipo no se lee por adelantado (fuera de la carpeta)");
        QVERIFY(!ignoreFailure<Error>(lcStartup(), "El logotipo no se lee por adelantado",
                                      [] { throw Error(u"fuera de la carpeta"_s); }));
    }

    // Only the failure named is let go: anything else travels on.
    void otherFailuresTravel()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ignoreFailure<Error>(lcStartup(), "no se usa", [] {
                                     throw std::runtime_error("otra cosa");
                                 }));
    }
};

QTEST_GUILESS_MAIN(TestIgnoreFailure)
#include "tst_ignorefailure.moc"
