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
        QString titulo;
        QString texto;
        MessageIcon icono;
    };
    MessageAnswer show(const QString& titulo, const QString& texto, MessageIcon icono,
                       MessageButtons) override
    {
        mostrados.append({titulo, texto, icono});
        return MessageAnswer::Ok;
    }
    QList<Message> mostrados;
};

// A text that counts how often its characters are read.
struct CountedText
{
    QString texto;
    mutable int lecturas = 0;
    qsizetype size() const { return texto.size(); }
    QChar operator[](std::size_t i) const
    {
        ++lecturas;
        return texto.at(qsizetype(i));
    }
};

const QVariant kNull = QVariant(QMetaType::fromType<QString>());

// A login over a test shop with three employees and two terminals, this one
// (whose identifier holds a quote) and another one.
struct Login
{
    TestEnvironment t;
    RecordedMessages mensajes;
    Environment e {t.estado, t.c(), t.fake.platform(), t.ajustes, mensajes, t.componentes, t.ventanas};
    PasswordCheck control {e};

    explicit Login(Backend backend, const QString& tipo = u"PELUQUERIA"_s)
        : t(backend, tipo)
    {
        t.estado.IdentificadorTerminal = u"CAJA'1"_s;
        Connection& c = t.c();
        const QString alta = u"insert into Empleados (Codigo, Nombre, Apellidos, clave, baja, posicion) "
                             u"values (?, ?, ?, ?, 0, ?)"_s;
        c.execute(alta, {1, u"Ana"_s, u"Pérez"_s, u"Abc1"_s, 1});
        c.execute(alta, {2, u"Bea"_s, u"Gil"_s, kNull, 2});
        c.execute(alta, {3, u"Carla"_s, u"Ruiz"_s, u"3333"_s, 3});
        c.execute(u"insert into relaciones_fijas (indice, datoa) values ('Director', '0000')"_s);
        c.execute(u"insert into opciones_terminal (identificador, empleado) values (?, 7)"_s, {u"CAJA'1"_s});
        c.execute(u"insert into opciones_terminal (identificador, empleado) values ('CAJA2', 7)"_s);
    }

    QVariant empleadoDe(const QString& terminal)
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
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<bool>("entra");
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
        QFETCH(QString, codigo);
        QFETCH(QString, tecleado);
        QFETCH(bool, entra);
        Login l(Backend::SQLite);
        l.control.chooseCard(u"Empleado"_s, codigo);
        QCOMPARE(l.control.passwordText(), u"Clave de Empleado:"_s);
        const auto r = l.control.confirm(tecleado);
        QCOMPARE(r.resultado, entra ? PasswordCheck::Result::LogIn : PasswordCheck::Result::Wrong);
        QCOMPARE(l.mensajes.mostrados.size(), entra ? 0 : 1);
        if (!entra) {
            QCOMPARE(l.mensajes.mostrados[0].titulo, u"Contraseña"_s);
            QCOMPARE(l.mensajes.mostrados[0].texto,
                     u"Clave de empleado incorrecta, por favor verifique su clave."_s);
            QCOMPARE(l.mensajes.mostrados[0].icono, MessageIcon::Information);
            // The password is never part of what the user is shown.
            QVERIFY(!l.mensajes.mostrados[0].texto.contains(u"Abc1"_s));
            QCOMPARE(l.empleadoDe(u"CAJA'1"_s).toInt(), 7);
        }
    }

    // The comparison reads every character of both texts whatever they hold:
    // where the first difference lies does not change the work done, and the
    // result is still the exact match.
    void comparisonWithoutShortcuts_data()
    {
        QTest::addColumn<QString>("tecleada");
        QTest::addColumn<QString>("esperada");
        QTest::addColumn<bool>("iguales");
        const QString clave = u"Abc1-xyz7"_s;
        QTest::newRow("igual") << clave << clave << true;
        QTest::newRow("difiere en la primera") << u"Xbc1-xyz7"_s << clave << false;
        QTest::newRow("difiere en la última") << u"Abc1-xyz8"_s << clave << false;
        QTest::newRow("tecleada más corta") << u"Abc1"_s << clave << false;
        QTest::newRow("tecleada más larga") << clave + u"0"_s << clave << false;
        QTest::newRow("vacía contra clave") << QString() << clave << false;
        QTest::newRow("clave contra vacía") << clave << QString() << false;
        QTest::newRow("las dos vacías") << QString() << QString() << true;
        QTest::newRow("NUL al final no es el final") << clave + QChar(u'\0') << clave << false;
        QTest::newRow("mayúsculas") << u"abc1-xyz7"_s << clave << false;
    }
    void comparisonWithoutShortcuts()
    {
        QFETCH(QString, tecleada);
        QFETCH(QString, esperada);
        QFETCH(bool, iguales);
        const CountedText a {tecleada};
        const CountedText b {esperada};
        QCOMPARE(passwordsMatchWithoutShortcuts(a, b), iguales);
        QCOMPARE(a.lecturas, int(tecleada.size()));
        QCOMPARE(b.lecturas, int(esperada.size()));
        QCOMPARE(passwordsMatch(tecleada, esperada), tecleada == esperada);
    }

    void employeeLogsIn_data() { TestBackends::addColumnAndRows(); }
    void employeeLogsIn()
    {
        PORTALYX_FETCH_BACKEND(backend);
        Login l(backend);
        // Two wrong passwords for Ana, then the right one: the count does not
        // stop a correct login.
        l.control.chooseCard(u"Ana P"_s, u"1"_s);
        QCOMPARE(l.control.confirm(u"x"_s).resultado, PasswordCheck::Result::Wrong);
        QCOMPARE(l.control.confirm(u"ABC1"_s).resultado, PasswordCheck::Result::Wrong);
        const auto r = l.control.confirm(u"Abc1"_s);
        QCOMPARE(r.resultado, PasswordCheck::Result::LogIn);
        QCOMPARE(r.menu, Form::Principal);
        QCOMPARE(l.t.estado.EmpleadoActual, 1);
        QCOMPARE(l.t.estado.UsuarioActual, u"Ana P"_s);
        QCOMPARE(l.empleadoDe(u"CAJA'1"_s).toInt(), 1);
        QCOMPARE(l.empleadoDe(u"CAJA2"_s).toInt(), 7);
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
        QCOMPARE(l.control.confirm(u"3333"_s).resultado, PasswordCheck::Result::Wrong);
        const auto r = l.control.confirm(u"0000"_s);
        QCOMPARE(r.resultado, PasswordCheck::Result::LogIn);
        QCOMPARE(r.menu, Form::PrincipalKMO);
        QCOMPARE(l.t.estado.EmpleadoActual, -1);
        QCOMPARE(l.t.estado.UsuarioActual, u"Director"_s);
        QCOMPARE(l.empleadoDe(u"CAJA'1"_s).toInt(), -1);
        QCOMPARE(l.empleadoDe(u"CAJA2"_s).toInt(), 7);
    }

    void thirdWrong()
    {
        Login l(Backend::SQLite);
        l.control.chooseCard(u"Ana P"_s, u"1"_s);
        QCOMPARE(l.control.confirm(u"1"_s).resultado, PasswordCheck::Result::Wrong);
        QCOMPARE(l.control.confirm(u"2"_s).resultado, PasswordCheck::Result::Wrong);
        // A change of employee keeps the count: the third wrong password ends
        // the program, without a message.
        l.control.chooseCard(u"Carla R"_s, u"3"_s);
        QCOMPARE(l.control.confirm(u"Abc1"_s).resultado, PasswordCheck::Result::Quit);
        QCOMPARE(l.mensajes.mostrados.size(), 2);
        QCOMPARE(l.control.IntentosFallidos(), 3);
        QCOMPARE(l.t.estado.EmpleadoActual, 0);
        QCOMPARE(l.empleadoDe(u"CAJA'1"_s).toInt(), 7);

        // A new showing starts counting again.
        l.control.reset();
        QVERIFY(!l.control.hasChoice());
        l.control.chooseCard(u"Carla R"_s, u"3"_s);
        QCOMPARE(l.control.confirm(u"x"_s).resultado, PasswordCheck::Result::Wrong);
        QCOMPARE(l.control.IntentosFallidos(), 1);
    }

    void unreadablePassword()
    {
        Login l(Backend::SQLite);
        l.t.c().execute(u"drop table relaciones_fijas"_s);
        // The director password cannot be read: even the empty box is wrong.
        l.control.directionMode();
        QCOMPARE(l.control.confirm(QString()).resultado, PasswordCheck::Result::Wrong);
        // A choice that can be read works again; then the table goes too.
        l.control.chooseCard(u"Bea G"_s, u"2"_s);
        l.t.c().execute(u"drop table Empleados"_s);
        l.control.chooseCard(u"Bea G"_s, u"2"_s);
        QCOMPARE(l.control.confirm(QString()).resultado, PasswordCheck::Result::Wrong);
        QCOMPARE(l.t.estado.EmpleadoActual, 0);
        // Before any choice nothing matches either.
        l.control.reset();
        QCOMPARE(l.control.confirm(QString()).resultado, PasswordCheck::Result::Wrong);
    }
};

QTEST_MAIN(TestPasswordCheck)
#include "tst_passwordcheck.moc"
