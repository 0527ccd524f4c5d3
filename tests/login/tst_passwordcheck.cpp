#include "login/PasswordCheck.h"
#include "login/PasswordCompare.h"
#include "TestEnvironment.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Records every message instead of showing it.
class RecordedMessages : public MessageService
{
public:
    struct Message
    {
        QString title;
        QString text;
        MessageIcon icon;
    };
    MessageAnswer show(const QString& title, const QString& text, MessageIcon icon, MessageButtons) override
    {
        shown.append({title, text, icon});
        return MessageAnswer::Ok;
    }
    QList<Message> shown;
};

// A text that counts how often its characters are read.
struct CountedText
{
    QString text;
    mutable int reads = 0;
    qsizetype size() const { return text.size(); }
    QChar operator[](std::size_t i) const
    {
        ++reads;
        return text.at(qsizetype(i));
    }
};

const QVariant kNull = QVariant(QMetaType::fromType<QString>());

// A login over a test shop with three employees and two terminals, this one
// (whose identifier holds a quote) and another one.
struct Login
{
    TestEnvironment t;
    RecordedMessages messages;
    Environment e {t.run,        t.c(),     t.fake.platform(), t.settings, messages,
                   t.components, t.windows, t.pictures,        t.icons};
    PasswordCheck control {e};

    explicit Login(Backend backend, const QString& type = u"PELUQUERIA"_s)
        : t(backend, type)
    {
        t.state.IdentificadorTerminal = u"CAJA'1"_s;
        Connection& c = t.c();
        const QString insertEmployee
            = u"insert into Empleados (Codigo, Nombre, Apellidos, clave, baja, posicion) "
              u"values (?, ?, ?, ?, 0, ?)"_s;
        c.execute(insertEmployee, {1, u"Ana"_s, u"Pérez"_s, u"Abc1"_s, 1});
        c.execute(insertEmployee, {2, u"Bea"_s, u"Gil"_s, kNull, 2});
        c.execute(insertEmployee, {3, u"Carla"_s, u"Ruiz"_s, u"3333"_s, 3});
        c.execute(u"insert into relaciones_fijas (indice, datoa) values ('Director', '0000')"_s);
        c.execute(u"insert into opciones_terminal (identificador, empleado) values (?, 7)"_s, {u"CAJA'1"_s});
        c.execute(u"insert into opciones_terminal (identificador, empleado) values ('CAJA2', 7)"_s);
    }

    QVariant employeeOf(const QString& terminal)
    {
        return t.c()
            .query(u"select empleado from opciones_terminal where identificador = ?"_s, {terminal})
            .value(0, u"empleado"_s);
    }
};

} // namespace

// The password check of the login: matching, counting wrong passwords, the
// director mode and what a successful login leaves behind.
class TestPasswordCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void comparison_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typedText");
        QTest::addColumn<bool>("fitsIn");
        QTest::newRow("exacta") << u"1"_s << u"Abc1"_s << true;
        QTest::newRow("mayúsculas distintas") << u"1"_s << u"abc1"_s << false;
        QTest::newRow("espacio al final") << u"1"_s << u"Abc1 "_s << false;
        QTest::newRow("caja vacía con clave") << u"1"_s << QString() << false;
        QTest::newRow("sin clave, caja vacía") << u"2"_s << QString() << true;
        QTest::newRow("sin clave, algo tecleado") << u"2"_s << u"x"_s << false;
        QTest::newRow("empleado que no existe, caja vacía") << u"99"_s << QString() << true;
    }
    void comparison()
    {
        QFETCH(QString, code);
        QFETCH(QString, typedText);
        QFETCH(bool, fitsIn);
        Login l(Backend::SQLite);
        l.control.chooseCard(u"Empleado"_s, code);
        QCOMPARE(l.control.passwordText(), u"Clave de Empleado:"_s);
        const auto r = l.control.confirm(typedText);
        QCOMPARE(r.result, fitsIn ? PasswordCheck::Result::LogIn : PasswordCheck::Result::Wrong);
        QCOMPARE(l.messages.shown.size(), fitsIn ? 0 : 1);
        if (!fitsIn) {
            QCOMPARE(l.messages.shown[0].title, u"Contraseña"_s);
            QCOMPARE(l.messages.shown[0].text,
                     u"Clave de empleado incorrecta, por favor verifique su clave."_s);
            QCOMPARE(l.messages.shown[0].icon, MessageIcon::Information);
            // The password is never part of what the user is shown.
            QVERIFY(!l.messages.shown[0].text.contains(u"Abc1"_s));
            QCOMPARE(l.employeeOf(u"CAJA'1"_s).toInt(), 7);
        }
    }

    // The comparison reads every character of both texts whatever they hold:
    // where the first difference lies does not change the work done, and the
    // result is still the exact match.
    void comparisonWithoutShortcuts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("equal");
        const QString key = u"Abc1-xyz7"_s;
        QTest::newRow("igual") << key << key << true;
        QTest::newRow("difiere en la primera") << u"Xbc1-xyz7"_s << key << false;
        QTest::newRow("difiere en la última") << u"Abc1-xyz8"_s << key << false;
        QTest::newRow("tecleada más corta") << u"Abc1"_s << key << false;
        QTest::newRow("tecleada más larga") << key + u"0"_s << key << false;
        QTest::newRow("vacía contra clave") << QString() << key << false;
        QTest::newRow("clave contra vacía") << key << QString() << false;
        QTest::newRow("las dos vacías") << QString() << QString() << true;
        QTest::newRow("NUL al final no es el final") << key + QChar(u'\0') << key << false;
        QTest::newRow("mayúsculas") << u"abc1-xyz7"_s << key << false;
    }
    void comparisonWithoutShortcuts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(bool, equal);
        const CountedText a {typed};
        const CountedText b {expected};
        QCOMPARE(passwordsMatchWithoutShortcuts(a, b), equal);
        QCOMPARE(a.reads, int(typed.size()));
        QCOMPARE(b.reads, int(expected.size()));
        QCOMPARE(passwordsMatch(typed, expected), typed == expected);
    }

    void employeeLogsIn_data() { TestBackends::addColumnAndRows(); }
    void employeeLogsIn()
    {
        PORTALYX_FETCH_BACKEND(backend);
        Login l(backend);
        // Two wrong passwords for Ana, then the right one: the count does not
        // stop a correct login.
        l.control.chooseCard(u"Ana P"_s, u"1"_s);
        QCOMPARE(l.control.confirm(u"x"_s).result, PasswordCheck::Result::Wrong);
        QCOMPARE(l.control.confirm(u"ABC1"_s).result, PasswordCheck::Result::Wrong);
        const auto r = l.control.confirm(u"Abc1"_s);
        QCOMPARE(r.result, PasswordCheck::Result::LogIn);
        QCOMPARE(r.menu, Form::Principal);
        QCOMPARE(l.t.state.EmpleadoActual, 1);
        QCOMPARE(l.t.state.UsuarioActual, u"Ana P"_s);
        QCOMPARE(l.employeeOf(u"CAJA'1"_s).toInt(), 1);
        QCOMPARE(l.employeeOf(u"CAJA2"_s).toInt(), 7);
    }

    void directorLogsIn_data() { TestBackends::addColumnAndRows(); }
    void directorLogsIn()
    {
        PORTALYX_FETCH_BACKEND(backend);
        Login l(backend, u"KMO"_s);
        // A tile first, then the director: the director's password counts.
        l.control.chooseCard(u"Carla R"_s, u"3"_s);
        l.control.directionMode();
        QVERIFY(l.control.ModoDirector());
        QCOMPARE(l.control.employeeText(), u"Director"_s);
        QCOMPARE(l.control.passwordText(), u"Clave de Director:"_s);
        QCOMPARE(l.control.employeeId(), u"3"_s); // the tag is left as it was
        QCOMPARE(l.control.confirm(u"3333"_s).result, PasswordCheck::Result::Wrong);
        const auto r = l.control.confirm(u"0000"_s);
        QCOMPARE(r.result, PasswordCheck::Result::LogIn);
        QCOMPARE(r.menu, Form::PrincipalKMO);
        QCOMPARE(l.t.state.EmpleadoActual, -1);
        QCOMPARE(l.t.state.UsuarioActual, u"Director"_s);
        QCOMPARE(l.employeeOf(u"CAJA'1"_s).toInt(), -1);
        QCOMPARE(l.employeeOf(u"CAJA2"_s).toInt(), 7);
    }

    void thirdWrong()
    {
        Login l(Backend::SQLite);
        l.control.chooseCard(u"Ana P"_s, u"1"_s);
        QCOMPARE(l.control.confirm(u"1"_s).result, PasswordCheck::Result::Wrong);
        QCOMPARE(l.control.confirm(u"2"_s).result, PasswordCheck::Result::Wrong);
        // A change of employee keeps the count: the third wrong password ends
        // the program, without a message.
        l.control.chooseCard(u"Carla R"_s, u"3"_s);
        QCOMPARE(l.control.confirm(u"Abc1"_s).result, PasswordCheck::Result::Quit);
        QCOMPARE(l.messages.shown.size(), 2);
        QCOMPARE(l.control.IntentosFallidos(), 3);
        QCOMPARE(l.t.state.EmpleadoActual, 0);
        QCOMPARE(l.employeeOf(u"CAJA'1"_s).toInt(), 7);

        // A new showing starts counting again.
        l.control.reset();
        QVERIFY(!l.control.hasChoice());
        l.control.chooseCard(u"Carla R"_s, u"3"_s);
        QCOMPARE(l.control.confirm(u"x"_s).result, PasswordCheck::Result::Wrong);
        QCOMPARE(l.control.IntentosFallidos(), 1);
    }

    void unreadablePassword()
    {
        Login l(Backend::SQLite);
        l.t.c().execute(u"drop table relaciones_fijas"_s);
        // The director password cannot be read: even the empty box is wrong.
        l.control.directionMode();
        QCOMPARE(l.control.confirm(QString()).result, PasswordCheck::Result::Wrong);
        // A choice that can be read works again; then the table goes too.
        l.control.chooseCard(u"Bea G"_s, u"2"_s);
        l.t.c().execute(u"drop table Empleados"_s);
        l.control.chooseCard(u"Bea G"_s, u"2"_s);
        QCOMPARE(l.control.confirm(QString()).result, PasswordCheck::Result::Wrong);
        QCOMPARE(l.t.state.EmpleadoActual, 0);
        // Before any choice nothing matches either.
        l.control.reset();
        QCOMPARE(l.control.confirm(QString()).result, PasswordCheck::Result::Wrong);
    }
};

QTEST_MAIN(TestPasswordCheck)
#include "tst_passwordcheck.moc"
