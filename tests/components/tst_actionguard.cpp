#include "common/LogCategories.h"
#include "common/MessageService.h"
#include "components/ActionGuard.h"
#include "db/DbError.h"

#include <QTest>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

class RecordingMessages : public MessageService
{
public:
    QStringList texts;
    std::function<void()> whileShown;

    MessageAnswer show(const QString& title, const QString& text, MessageIcon icon, MessageButtons) override
    {
        texts.append(title + u'|' + text + (icon == MessageIcon::Critical ? u"|critical"_s : u"|other"_s));
        if (whileShown)
            std::exchange(whileShown, nullptr)();
        return MessageAnswer::Ok;
    }
};

using Action = std::function<void()>;

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(ActionSource)

class TestActionGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Whatever an action throws stops at the boundary and is shown once,
    // in the words meant for the user.
    void errorShownOnce_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("shown");
        QTest::newRow("error") << Action([] { throw Error(u"No hay papel en la impresora."_s); })
                               << u"No hay papel en la impresora."_s;
        QTest::newRow("database")
            << Action([] {
                   throw DbError(u"duplicate key value"_s, {}, u"ya existe un registro con la misma clave"_s);
               })
            << u"Error en la base de datos: ya existe un registro con la misma clave.\n\nDetalle técnico: "
               "duplicate key value"_s;
        QTest::newRow("standard") << Action([] { throw std::runtime_error("bad_alloc en la lista"); })
                                  << u"bad_alloc en la lista"_s;
        QTest::newRow("unknown") << Action([] { throw 42; }) << u"Se ha producido un error inesperado."_s;
    }
    void errorShownOnce()
    {
        QFETCH(Action, action);
        QFETCH(QString, shown);
        RecordingMessages messages;
        QVERIFY(!runAction(messages, lcMenu, ActionSource::User, action));
        QCOMPARE(messages.texts, QStringList {u"Portalyx|"_s + shown + u"|critical"_s});
    }

    void successShowsNothing()
    {
        RecordingMessages messages;
        int runs = 0;
        QVERIFY(runAction(messages, lcMenu, ActionSource::User, [&runs] { ++runs; }));
        QCOMPARE(runs, 1);
        QVERIFY(messages.texts.isEmpty());

        // The slot handed to connect() runs the action at the boundary too.
        auto slot = guarded(messages, lcMenu, [&runs] {
            ++runs;
            throw Error(u"Falla"_s);
        });
        slot();
        slot();
        QCOMPARE(runs, 3);
        QCOMPARE(messages.texts.size(), 2);
    }

    // While the database is out of reach a timer tells once per outage; a
    // click always answers the person who clicked.
    void unreachableDatabase_data()
    {
        QTest::addColumn<ActionSource>("source");
        QTest::addColumn<int>("shown");
        QTest::newRow("timer") << ActionSource::Timer << 1;
        QTest::newRow("click") << ActionSource::User << 3;
    }
    void unreachableDatabase()
    {
        QFETCH(ActionSource, source);
        QFETCH(int, shown);
        RecordingMessages messages;
        bool first = true;
        for (int tick = 0; tick < 3; ++tick) {
            QVERIFY(!runAction(messages, lcDb, source, [&first] {
                throw DbUnreachable(u"Connection refused"_s, std::exchange(first, false));
            }));
        }
        QCOMPARE(messages.texts.size(), shown);
        QVERIFY(messages.texts.first().startsWith(
            u"Portalyx|No se puede conectar ahora con la base de datos de la tienda."_s));
    }

    // A timer that fails again while the boundary's message waits for the
    // user is only logged; a click's message is never held back.
    void noPileOfBoxes()
    {
        RecordingMessages messages;
        const Action failing = [] { throw Error(u"Sin papel"_s); };
        messages.whileShown = [&] {
            QVERIFY(!runAction(messages, lcMenu, ActionSource::Timer, failing));
            QVERIFY(!runAction(messages, lcMenu, ActionSource::Timer, failing));
        };
        QVERIFY(!runAction(messages, lcMenu, ActionSource::Timer, failing));
        QCOMPARE(messages.texts.size(), 1);

        messages.whileShown = [&] { QVERIFY(!runAction(messages, lcMenu, ActionSource::User, failing)); };
        QVERIFY(!runAction(messages, lcMenu, ActionSource::Timer, failing));
        QCOMPARE(messages.texts.size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestActionGuard)
#include "tst_actionguard.moc"
