#include "components/WidgetFormAccess.h"
#include "components/WidgetFormTranslator.h"
#include "db/Connection.h"
#include "TestDatabases.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The tables these components read, as the installer creates them.
const QStringList kTables = {
    u"create table relaciones_fijas (indice text(50), datoa text(255), daton double, otros text(255))"_s,
    u"create table Traducciones (idioma text(50), Form text(50), control text(50), texto memo)"_s,
    u"create table Atributos (codigo long, Form text(50), form_desc text(100), boton text(50), "
    "boton_desc text(100), Administrar bit)"_s,
    u"create table AccesosEmpleados (empleado long, Form text(50), boton text(50))"_s,
};

// A throwaway shop database with the tables above, open.
struct Shop
{
    std::unique_ptr<TestDatabase> database;
    Connection connection;

    explicit Shop(Backend backend)
        : database(TestDatabase::create(backend))
    {
        connection.open(database->params());
        for (const QString& sql : kTables)
            connection.execute(sql);
    }

    void setLanguage(const QString& language)
    {
        connection.execute(u"insert into relaciones_fijas (indice, datoa) values (?, ?)"_s,
                           {u"Idioma"_s, language});
    }
    void addText(const QString& language, const QString& form, const QString& control, const QString& text)
    {
        connection.execute(u"insert into Traducciones (idioma, Form, control, texto) values (?, ?, ?, ?)"_s,
                           {language, form, control, text});
    }
};

// A form whose name holds a "_", which "like" would take as a wildcard.
struct TestForm
{
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QLabel* label = new QLabel(u"Pulse 'Aceptar' para \"entrar\""_s, form.get());
    QGroupBox* group = new QGroupBox(u"Datos"_s, form.get());
    QPushButton* button = new QPushButton(u"Aceptar"_s, group);
    QPushButton* exitButton = new QPushButton(u"Salir"_s, form.get());
    QLabel* picture = new QLabel(form.get()); // no text
    QLabel* unnamed = new QLabel(u"Sin nombre"_s, form.get());

    TestForm()
    {
        form->setObjectName(u"frm_Prueba"_s);
        form->setWindowTitle(u"Ventana de prueba"_s);
        label->setObjectName(u"lblAviso"_s);
        group->setObjectName(u"Frame1"_s);
        button->setObjectName(u"cmdAceptar"_s);
        exitButton->setObjectName(u"cmd_Salir"_s);
        picture->setObjectName(u"Image1"_s);
    }
};

} // namespace

class TestFormDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void spanishChangesNothing_data();
    void spanishChangesNothing();
    void otherLanguageReplacesTexts_data();
    void otherLanguageReplacesTexts();
    void harvestStoresEachTextOnce_data();
    void harvestStoresEachTextOnce();

    void accessDecision_data();
    void accessDecision();
};

void TestFormDatabase::spanishChangesNothing_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<bool>("withRow");
    QTest::addColumn<QString>("language");
    for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        const QByteArray name = TestBackends::name(backend).toUtf8();
        QTest::addRow("%s no row", name.constData()) << backend << false << QString();
        QTest::addRow("%s empty", name.constData()) << backend << true << QString();
        QTest::addRow("%s Español", name.constData()) << backend << true << u"Español"_s;
        QTest::addRow("%s ESPAÑOL", name.constData()) << backend << true << u"ESPAÑOL"_s;
    }
}

void TestFormDatabase::spanishChangesNothing()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(bool, withRow);
    QFETCH(QString, language);
    Shop shop(backend);
    if (withRow)
        shop.setLanguage(language);
    // Stored texts in the design language are not applied over the design.
    shop.addText(u"Español"_s, u"frm_Prueba"_s, u"cmdAceptar"_s, u"Vale"_s);
    TestForm t;

    WidgetFormTranslator().Translate(shop.connection, *t.form);

    QCOMPARE(t.button->text(), u"Aceptar"_s);
    QCOMPARE(t.form->windowTitle(), u"Ventana de prueba"_s);
}

void TestFormDatabase::otherLanguageReplacesTexts_data()
{
    TestBackends::addColumnAndRows();
}

void TestFormDatabase::otherLanguageReplacesTexts()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    shop.setLanguage(u"Aleman.txt"_s);
    shop.addText(u"Aleman.txt"_s, u"frm_Prueba"_s, u"frm_Prueba"_s, u"Testfenster"_s);
    shop.addText(u"Aleman.txt"_s, u"frm_Prueba"_s, u"lblAviso"_s, u"Drücken Sie 'OK'"_s);
    shop.addText(u"ALEMAN.TXT"_s, u"FRM_PRUEBA"_s, u"CMDACEPTAR"_s, u"OK"_s); // case does not matter
    shop.addText(u"Aleman.txt"_s, u"frm_Prueba"_s, u"Frame1"_s, u"Daten"_s);
    shop.addText(u"Aleman.txt"_s, u"frm_Prueba"_s, u"lblNoExiste"_s, u"Nichts"_s);
    shop.addText(u"Aleman.txt"_s, u"frmXPrueba"_s, u"cmd_Salir"_s, u"Andere Form"_s); // another form
    shop.addText(u"Checo.txt"_s, u"frm_Prueba"_s, u"cmd_Salir"_s, u"Konec"_s); // another language
    TestForm t;

    WidgetFormTranslator().Translate(shop.connection, *t.form);

    QCOMPARE(t.form->windowTitle(), u"Testfenster"_s);
    QCOMPARE(t.label->text(), u"Drücken Sie 'OK'"_s);
    QCOMPARE(t.button->text(), u"OK"_s);
    QCOMPARE(t.group->title(), u"Daten"_s);
    QCOMPARE(t.exitButton->text(), u"Salir"_s); // no text in this language
    QCOMPARE(t.unnamed->text(), u"Sin nombre"_s);
}

void TestFormDatabase::harvestStoresEachTextOnce_data()
{
    TestBackends::addColumnAndRows();
}

void TestFormDatabase::harvestStoresEachTextOnce()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    // A text stored before is kept as it is.
    shop.addText(u"Español"_s, u"frm_Prueba"_s, u"cmd_Salir"_s, u"Salir del programa"_s);
    TestForm t;
    WidgetFormTranslator translator;

    translator.HarvestCaptions(shop.connection, *t.form);
    t.button->setText(u"Aceptar ahora"_s); // harvesting again adds nothing, changes nothing
    translator.HarvestCaptions(shop.connection, *t.form);

    const QueryResult rows
        = shop.connection.query(u"select idioma, Form, control, texto from Traducciones order by control"_s);
    QList<QStringList> stored;
    for (qsizetype i = 0; i < rows.rowCount(); ++i)
        stored.append({rows.value(i, u"idioma"_s).toString(), rows.value(i, u"Form"_s).toString(),
                       rows.value(i, u"control"_s).toString(), rows.value(i, u"texto"_s).toString()});
    const QList<QStringList> expected = {
        {u"Español"_s, u"frm_Prueba"_s, u"Frame1"_s, u"Datos"_s},
        {u"Español"_s, u"frm_Prueba"_s, u"cmdAceptar"_s, u"Aceptar"_s},
        {u"Español"_s, u"frm_Prueba"_s, u"cmd_Salir"_s, u"Salir del programa"_s},
        {u"Español"_s, u"frm_Prueba"_s, u"frm_Prueba"_s, u"Ventana de prueba"_s},
        {u"Español"_s, u"frm_Prueba"_s, u"lblAviso"_s, u"Pulse 'Aceptar' para \"entrar\""_s},
    };
    // Sorted here: the backends order mixed case differently.
    const auto byControl = [](const QStringList& a, const QStringList& b) {
        return a.at(2).compare(b.at(2), Qt::CaseInsensitive) < 0;
    };
    std::sort(stored.begin(), stored.end(), byControl);
    QList<QStringList> sortedExpected = expected;
    std::sort(sortedExpected.begin(), sortedExpected.end(), byControl);
    QCOMPARE(stored, sortedExpected);
}

void TestFormDatabase::accessDecision_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<int>("before"); // employee applied first (0: none)
    QTest::addColumn<int>("employee");
    QTest::addColumn<QStringList>("disabled");
    QTest::addColumn<int>("queries");

    for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        const QByteArray name = TestBackends::name(backend).toUtf8();
        const auto row
            = [&](const char* what) -> QTestData& { return QTest::addRow("%s %s", name.constData(), what); };
        row("director") << backend << 0 << -1 << QStringList() << 1;
        row("director after an employee") << backend << 8 << -1 << QStringList() << 1;
        // Granted lblCaja, and lblPagos written in other case; not granted lblStock.
        row("granted") << backend << 0 << 7 << QStringList {u"lblStock"_s} << 2;
        // Only a grant on another form: nothing administered is allowed.
        row("not granted") << backend << 0 << 8 << QStringList {u"lblCaja"_s, u"lblStock"_s, u"lblPagos"_s}
                           << 2;
        row("employee after the director")
            << backend << -1 << 8 << QStringList {u"lblCaja"_s, u"lblStock"_s, u"lblPagos"_s} << 2;
    }
}

void TestFormDatabase::accessDecision()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(int, before);
    QFETCH(int, employee);
    QFETCH(QStringList, disabled);
    QFETCH(int, queries);

    Shop shop(backend);
    const QList<QVariantList> attributes = {
        {1, u"frm_Prueba"_s, u"lblCaja"_s, -1},
        {2, u"frm_Prueba"_s, u"lblStock"_s, -1},
        {3, u"FRM_PRUEBA"_s, u"LBLPAGOS"_s, -1},
        {4, u"frm_Prueba"_s, u"lblAgenda"_s, 0}, // not administered
        {5, u"frmXPrueba"_s, u"lblListados"_s, -1}, // another form ("_" is no wildcard)
        {6, u"frmOtro"_s, u"lblStock"_s, -1},
    };
    for (const QVariantList& a : attributes)
        shop.connection.execute(
            u"insert into Atributos (codigo, Form, boton, Administrar) values (?, ?, ?, ?)"_s, a);
    const QList<QVariantList> grants = {
        {7, u"frm_Prueba"_s, u"lblCaja"_s},   {7, u"frm_prueba"_s, u"lblpagos"_s},
        {7, u"frm_Prueba"_s, u"lblAgenda"_s}, {8, u"frmOtro"_s, u"lblStock"_s},
        {8, u"frmXPrueba"_s, u"lblCaja"_s},
    };
    for (const QVariantList& g : grants)
        shop.connection.execute(u"insert into AccesosEmpleados (empleado, Form, boton) values (?, ?, ?)"_s,
                                g);

    QWidget form;
    form.setObjectName(u"frm_Prueba"_s);
    const QStringList names
        = {u"lblCaja"_s, u"lblStock"_s, u"lblPagos"_s, u"lblAgenda"_s, u"lblListados"_s, u"cmdSinFila"_s};
    for (const QString& name : names) {
        auto* button = new QPushButton(name, &form);
        button->setObjectName(name);
    }
    WidgetFormAccess access;
    if (before != 0)
        access.Apply(shop.connection, form, before);

    shop.connection.resetStatistics();
    access.Apply(shop.connection, form, employee);

    QStringList found;
    for (const QString& name : names) {
        if (!form.findChild<QWidget*>(name)->isEnabled())
            found.append(name);
    }
    QCOMPARE(found, disabled);
    // The form's attributes and the employee's grants are read once, not per control.
    QCOMPARE(int(shop.connection.statistics().statements), queries);
}

QTEST_MAIN(TestFormDatabase)
#include "tst_formdatabase.moc"
