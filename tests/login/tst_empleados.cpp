#include "login/ColoresEmpleados.h"
#include "login/Empleados.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An employee row; a null QVariant leaves the column Null.
void addEmployeeRow(Connection& c, int code, const QVariant& name, const QVariant& surnames,
                    const QVariant& image, const QVariant& key, const QVariant& color, int low, int position)
{
    c.execute(u"insert into Empleados (Codigo, Nombre, Apellidos, imagen, clave, emp_color, baja, posicion) "
              u"values (?, ?, ?, ?, ?, ?, ?, ?)"_s,
              {code, name, surnames, image, key, color, low, position});
}

const QVariant kNull = QVariant(QMetaType::fromType<QString>());
const QVariant kNullColour = QVariant(QMetaType::fromType<int>());

// A scheme whose default colours are easy to tell apart.
class TestScheme : public WidgetColourScheme
{
public:
    QString TileColour1(Connection&, std::int16_t scheme) override { return u"1%1"_s.arg(scheme); }
    QString TileColour2(Connection&, std::int16_t scheme) override { return u"2%1"_s.arg(scheme); }
    QString TileColour3(Connection&, std::int16_t scheme) override { return u"3%1"_s.arg(scheme); }
    QString TileColour4(Connection&, std::int16_t scheme) override { return u"4%1"_s.arg(scheme); }
};

} // namespace

// The employee tiles, the default tile colours and the stored passwords.
class TestEmpleados : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void employeeColours()
    {
        TestEnvironment t(Backend::SQLite);
        TestScheme schema;
        t.suite.colourScheme = 3;
        CargarColoresEmpleados(t.c(), t.state, t.suite, schema);
        QCOMPARE(t.state.ColoresEmpleados, (std::array<QString, 4> {u"13"_s, u"23"_s, u"33"_s, u"43"_s}));

        // The real scheme gives colour number texts of its four tile colours.
        CargarColoresEmpleados(t.c(), t.state, t.suite, t.colours);
        for (std::size_t i = 0; i < 4; ++i)
            QCOMPARE(t.state.ColoresEmpleados[i], colourNumberText(schemeColours(3).tiles[i]));
    }

    void cards_data() { TestBackends::addColumnAndRows(); }
    void cards()
    {
        PORTALYX_FETCH_BACKEND(backend);
        TestEnvironment t(backend);
        t.state.ColoresEmpleados = {u"100"_s, u"101"_s, u"102"_s, u"103"_s};
        QVERIFY(QDir().mkpath(t.state.CarpetaFotos));
        QFile photo(t.state.CarpetaFotos + u"/ana.jpg"_s);
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.close();

        Connection& c = t.c();
        addEmployeeRow(c, 1, u"Ana"_s, u"Pérez"_s, u"ANA.JPG"_s, u"1111"_s, kNullColour, 0, 5);
        addEmployeeRow(c, 2, u"Bea"_s, kNull, u"nadie.png"_s, kNull, kNullColour, 0, 1);
        addEmployeeRow(c, 3, u"Carla"_s, u"Ruiz"_s, u"..\\..\\secreto.jpg"_s, kNull, 255, 0, 2);
        addEmployeeRow(c, 4, u"Dani"_s, u""_s, u"sub/../../x.jpg"_s, kNull, 0, 0, 3);
        addEmployeeRow(c, 5, u"Eva"_s, u"López"_s, kNull, kNull, kNullColour, -1, 4);
        addEmployeeRow(c, 6, u"Fer"_s, u"Álvarez"_s, kNull, kNull, kNullColour, 0, 6);
        addEmployeeRow(c, 7, u"Gema"_s, u"Sanz"_s, kNull, kNull, kNullColour, 0, 7);
        addEmployeeRow(c, 8, u"Hugo"_s, u"Vera"_s, kNull, kNull, kNullColour, 0, 8);

        const QList<FichaPanel> cards = CargarEmpleados(c, t.state);
        QStringList ids, texts, colours;
        for (const FichaPanel& f : cards) {
            ids << f.Id;
            texts << f.Texto;
            colours << f.Color;
            QVERIFY(f.Dato5.isEmpty() && f.Dato6.isEmpty());
        }
        // Eva is on leave; posicion orders; the list ends with an empty record.
        QCOMPARE(ids, (QStringList {u"2"_s, u"3"_s, u"4"_s, u"1"_s, u"6"_s, u"7"_s, u"8"_s, QString()}));
        QCOMPARE(texts,
                 (QStringList {u"Bea "_s, u"Carla R"_s, u"Dani "_s, u"Ana P"_s, u"Fer Á"_s, u"Gema S"_s,
                               u"Hugo V"_s, QString()}));
        // Defaults go round over the employees without a colour (Null or 0);
        // Carla's own colour does not take a turn.
        QCOMPARE(
            colours,
            (QStringList {u"100"_s, u"255"_s, u"101"_s, u"102"_s, u"103"_s, u"100"_s, u"101"_s, QString()}));
        QVERIFY(cards.last().isEmpty());

        // Photos stay inside the photos folder; letter case of existing files is found.
        QCOMPARE(cards[3].Imagen, t.state.CarpetaFotos + u"/ana.jpg"_s);
        QCOMPARE(cards[0].Imagen, t.state.CarpetaFotos + u"/nadie.png"_s);
        QCOMPARE(cards[1].Imagen, QString());
        QCOMPARE(cards[2].Imagen, QString());
    }

    void withoutEmployees_data() { TestBackends::addColumnAndRows(); }
    void withoutEmployees()
    {
        PORTALYX_FETCH_BACKEND(backend);
        TestEnvironment t(backend);
        QCOMPARE(CargarEmpleados(t.c(), t.state), QList<FichaPanel> {FichaPanel {}});
        // A table that cannot be read gives the same single empty record.
        t.c().execute(u"drop table Empleados"_s);
        QCOMPARE(CargarEmpleados(t.c(), t.state), QList<FichaPanel> {FichaPanel {}});
    }

    void passwords_data() { TestBackends::addColumnAndRows(); }
    void passwords()
    {
        PORTALYX_FETCH_BACKEND(backend);
        TestEnvironment t(backend);
        Connection& c = t.c();
        addEmployeeRow(c, 1, u"Ana"_s, u"Pérez"_s, kNull, u" Ab1 "_s, kNullColour, 0, 1);
        addEmployeeRow(c, 2, u"Bea"_s, u"Gil"_s, kNull, kNull, kNullColour, 0, 2);

        QCOMPARE(ClaveEmpleado(c, u"1"_s), std::optional<QString>(u" Ab1 "_s));
        QCOMPARE(ClaveEmpleado(c, u"2"_s), std::optional<QString>(QString()));
        QCOMPARE(ClaveEmpleado(c, u"99"_s), std::optional<QString>(QString()));
        // A key that is no employee code cannot be looked up: nothing matches it.
        QVERIFY(!ClaveEmpleado(c, u"1 or 1=1"_s).has_value());
        QVERIFY(!ClaveEmpleado(c, QString()).has_value());

        // No 'Director' row, then a Null password, then a stored one.
        c.execute(u"delete from relaciones_fijas where indice = 'Director'"_s);
        QCOMPARE(ClaveDirector(c), std::optional<QString>(QString()));
        c.execute(u"insert into relaciones_fijas (indice, datoa) values ('Director', ?)"_s, {kNull});
        QCOMPARE(ClaveDirector(c), std::optional<QString>(QString()));
        c.execute(u"update relaciones_fijas set datoa = ? where indice = 'Director'"_s, {u"Jefe'0"_s});
        QCOMPARE(ClaveDirector(c), std::optional<QString>(u"Jefe'0"_s));

        // Tables that cannot be read: failure, not an empty password.
        c.execute(u"drop table Empleados"_s);
        c.execute(u"drop table relaciones_fijas"_s);
        QVERIFY(!ClaveEmpleado(c, u"1"_s).has_value());
        QVERIFY(!ClaveDirector(c).has_value());
    }
};

QTEST_MAIN(TestEmpleados)
#include "tst_empleados.moc"
