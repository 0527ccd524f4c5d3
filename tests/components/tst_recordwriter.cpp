#include "components/FieldList.h"
#include "components/RecordWriter.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "SchemaFixture.h"
#include "TestDatabases.h"
#include "TestShop.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestRecordWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void parseRejectsItemsWithoutColumn_data();
    void parseRejectsItemsWithoutColumn();

    void insertStoresTextsUnchanged_data() { TestBackends::addColumnAndRows(); }
    void insertStoresTextsUnchanged();
    void insertConvertsToColumnTypes_data() { TestBackends::addColumnAndRows(); }
    void insertConvertsToColumnTypes();
    void insertRejectsValuesThatDoNotFit_data() { TestBackends::addColumnAndRows(); }
    void insertRejectsValuesThatDoNotFit();
    void updateChangesOnlyRowsOfBoundCondition_data() { TestBackends::addColumnAndRows(); }
    void updateChangesOnlyRowsOfBoundCondition();
    void clearTable_data() { TestBackends::addColumnAndRows(); }
    void clearTable();
    void rejectsUnknownColumnsAndBadTableNames_data() { TestBackends::addColumnAndRows(); }
    void rejectsUnknownColumnsAndBadTableNames();
};

// Expected fields written as "column", "value", "column", "value", ...
void TestRecordWriter::parse_data()
{
    QTest::addColumn<QString>("fieldList");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one item") << u"empleado=-1|"_s << QStringList {u"empleado"_s, u"-1"_s};
    QTest::newRow("three items") << u"codigo=8|texto=Hola|contador=0|"_s
                                 << QStringList {u"codigo"_s, u"8"_s,        u"texto"_s,
                                                 u"Hola"_s,   u"contador"_s, u"0"_s};
    QTest::newRow("last item without bar") << u"a=1|b=2"_s << QStringList {u"a"_s, u"1"_s, u"b"_s, u"2"_s};
    QTest::newRow("empty values") << u"Contenido=|NumLinea=|"_s
                                  << QStringList {u"Contenido"_s, QString(), u"NumLinea"_s, QString()};
    QTest::newRow("blanks kept in values, trimmed from names")
        << u" Contenido =     ** Gracias por su Visita ** |"_s
        << QStringList {u"Contenido"_s, u"     ** Gracias por su Visita ** "_s};
    QTest::newRow("only the first equals separates")
        << u"texto=a=b==c|"_s << QStringList {u"texto"_s, u"a=b==c"_s};
    QTest::newRow("doubled bar is one bar")
        << u"texto=uno||dos|contador=0|"_s << QStringList {u"texto"_s, u"uno|dos"_s, u"contador"_s, u"0"_s};
    QTest::newRow("bar at the end of a value")
        << u"texto=fin|||n=1|"_s << QStringList {u"texto"_s, u"fin|"_s, u"n"_s, u"1"_s};
    QTest::newRow("value that is only bars") << u"texto=|||||"_s << QStringList {u"texto"_s, u"||"_s};
    QTest::newRow("quotes and placeholders")
        << u"Contenido=Nro. Ticket: <Nro Venta>   <Fecha>|t='x' \"y\"|"_s
        << QStringList {u"Contenido"_s, u"Nro. Ticket: <Nro Venta>   <Fecha>"_s, u"t"_s, u"'x' \"y\""_s};
    QTest::newRow("empty items skipped") << u"|a=1|"_s << QStringList {u"a"_s, u"1"_s};
    QTest::newRow("empty list") << QString() << QStringList {};
}

void TestRecordWriter::parse()
{
    QFETCH(QString, fieldList);
    QFETCH(QStringList, expected);

    QList<FieldList::Field> fields = FieldList::parse(fieldList);
    QStringList flat;
    for (const FieldList::Field& field : fields)
        flat << field.column << field.value;
    QCOMPARE(flat, expected);

    // escape() gives back each value through the parser, whatever it holds.
    QString rebuilt;
    for (const FieldList::Field& field : fields)
        rebuilt += field.column + u"="_s + FieldList::escape(field.value) + u"|"_s;
    QCOMPARE(FieldList::parse(rebuilt), fields);
}

void TestRecordWriter::parseRejectsItemsWithoutColumn_data()
{
    QTest::addColumn<QString>("fieldList");
    QTest::newRow("no equals") << u"empleado|"_s;
    QTest::newRow("no column name") << u"=5|"_s;
    QTest::newRow("second item without equals") << u"a=1|b|"_s;
}

void TestRecordWriter::parseRejectsItemsWithoutColumn()
{
    QFETCH(QString, fieldList);
    QVERIFY_THROWS_EXCEPTION(DbError, FieldList::parse(fieldList));
}

void TestRecordWriter::insertStoresTextsUnchanged()
{
    PORTALYX_FETCH_BACKEND(backend);
    TestShop shop(backend);

    const QStringList texts = {
        u"Cierre de caja a las 20:00"_s,
        u"No olvide la 'oferta' de hoy; ''doble'' y \"comillas\""_s,
        u"x'); delete from MensajesCaja; --"_s,
        u"Pago|Cobro||fin|"_s,
        u"=inicio = a=b= fin="_s,
        u"100% garantizado, 50%_descuento \\ barra"_s,
        u"Atención: año, señal, pingüino, €, ´acento´"_s,
        u"   blancos al principio y al final   "_s,
        QString(5000, u'ñ') + u"|'="_s,
    };
    DatabaseRecordWriter writer(*shop.connection);
    int code = 0;
    for (const QString& text : texts) {
        ++code;
        writer.Insert(*shop.connection, u"MensajesCaja"_s,
                      u"codigo="_s + QString::number(code) + u"|texto="_s + FieldList::escape(text)
                          + u"|contador=0|"_s,
                      u"Tienda"_s);
    }

    const QueryResult rows
        = shop.connection->query(u"select codigo, texto, contador from MensajesCaja order by codigo"_s);
    QCOMPARE(rows.rowCount(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QCOMPARE(rows.value(i, u"codigo"_s).toInt(), int(i + 1));
        QCOMPARE(rows.value(i, u"texto"_s).toString(), texts.at(i));
        QCOMPARE(rows.value(i, u"contador"_s).toInt(), 0);
    }
}

void TestRecordWriter::insertConvertsToColumnTypes()
{
    PORTALYX_FETCH_BACKEND(backend);
    TestShop shop(backend);
    DatabaseRecordWriter writer(*shop.connection);

    writer.Insert(*shop.connection, u"opciones_terminal"_s,
                  u"identificador=CAJA1|terminal=007|empleado= 12 |Aumento_X=15360,5|Aumento_Y=11085.25|"
                  "ColorPredefinido=True|AnimacionesActivas=0|Tipo_Letra=|id_color=2.5|"_s,
                  {});
    // Booleans in the suite's words on both engines; -1 and 0 stand for them.
    writer.Insert(*shop.connection, u"opciones_terminal"_s,
                  u"identificador=CAJA2|empleado=Falso|ColorPredefinido=-1|AnimacionesActivas=false|"_s, {});

    const QueryResult rows = shop.connection->query(
        u"select terminal, empleado, Aumento_X, Aumento_Y, ColorPredefinido, AnimacionesActivas, Tipo_Letra,"
        " id_color from opciones_terminal order by identificador"_s);
    QCOMPARE(rows.rowCount(), 2);
    QCOMPARE(rows.value(0, u"terminal"_s).toString(), u"007"_s);
    QCOMPARE(rows.value(0, u"empleado"_s).toInt(), 12);
    QCOMPARE(rows.value(0, u"Aumento_X"_s).toDouble(), 15360.5);
    QCOMPARE(rows.value(0, u"Aumento_Y"_s).toDouble(), 11085.25);
    QCOMPARE(rows.value(0, u"ColorPredefinido"_s).toInt(), -1);
    QCOMPARE(rows.value(0, u"AnimacionesActivas"_s).toInt(), 0);
    QVERIFY(rows.value(0, u"Tipo_Letra"_s).isNull()); // empty into a number: null
    QCOMPARE(rows.value(0, u"id_color"_s).toInt(), 2); // rounded half to even
    QCOMPARE(rows.value(1, u"empleado"_s).toInt(), 0);
    QCOMPARE(rows.value(1, u"ColorPredefinido"_s).toInt(), -1);
    QCOMPARE(rows.value(1, u"AnimacionesActivas"_s).toInt(), 0);
}

void TestRecordWriter::insertRejectsValuesThatDoNotFit()
{
    PORTALYX_FETCH_BACKEND(backend);
    TestShop shop(backend);
    DatabaseRecordWriter writer(*shop.connection);

    QVERIFY_THROWS_EXCEPTION(
        DbError,
        writer.Insert(*shop.connection, u"opciones_terminal"_s, u"identificador=CAJA1|empleado=doce|"_s, {}));
    QVERIFY_THROWS_EXCEPTION(DbError,
                             writer.Insert(*shop.connection, u"opciones_terminal"_s,
                                           u"identificador=CAJA1|Aumento_X=1.2.3|"_s, {}));
    // identificador is text(100): too long on both engines alike.
    QVERIFY_THROWS_EXCEPTION(DbError,
                             writer.Insert(*shop.connection, u"opciones_terminal"_s,
                                           u"identificador="_s + QString(101, u'x') + u"|"_s, {}));
    QCOMPARE(shop.connection->countRows(u"select * from opciones_terminal"_s), 0);
}

void TestRecordWriter::updateChangesOnlyRowsOfBoundCondition()
{
    PORTALYX_FETCH_BACKEND(backend);
    TestShop shop(backend);
    const QStringList terminals = {u"CAJA1"_s, u"PC de O'Brien"_s, u"x' or '1'='1"_s};
    for (const QString& id : terminals)
        shop.connection->execute(u"insert into opciones_terminal (identificador, empleado) values (?, 5)"_s,
                                 {id});

    for (const QString& id : {terminals.at(1), terminals.at(2)}) {
        DatabaseRecordWriter writer(*shop.connection);
        writer.Update(*shop.connection, u"opciones_terminal"_s, u"empleado=-1|"_s, QString(), 0,
                      {u"identificador = ?"_s, {id}}, 0, QString(), QString(), QString());
        const QueryResult rows
            = shop.connection->query(u"select identificador, empleado from opciones_terminal"_s);
        for (qsizetype i = 0; i < rows.rowCount(); ++i) {
            const QString rowId = rows.value(i, u"identificador"_s).toString();
            const bool changedSoFar = rowId == terminals.at(1) || (id == terminals.at(2) && rowId == id);
            QCOMPARE(rows.value(i, u"empleado"_s).toInt(), changedSoFar ? -1 : 5);
        }
    }

    // Several columns, the condition's values bound after the list's.
    DatabaseRecordWriter writer(*shop.connection);
    writer.Update(*shop.connection, u"opciones_terminal"_s, u"empleado=42|terminal=3|"_s, u"Tienda"_s, 0,
                  {u"identificador = ? and empleado = ?"_s, {u"CAJA1"_s, 5}}, 0, {}, {}, {});
    const QueryResult box1 = shop.connection->query(
        u"select empleado, terminal from opciones_terminal where identificador = ?"_s, {u"CAJA1"_s});
    QCOMPARE(box1.value(0, u"empleado"_s).toInt(), 42);
    QCOMPARE(box1.value(0, u"terminal"_s).toString(), u"3"_s);
}

void TestRecordWriter::clearTable()
{
    PORTALYX_FETCH_BACKEND(backend);
    TestShop shop(backend);
    DatabaseRecordWriter writer(*shop.connection);
    for (int line = 0; line < 3; ++line)
        writer.Insert(*shop.connection, u"DatosImpresion"_s,
                      u"NumLinea="_s + QString::number(line) + u"|Contenido=línea|"_s, u"Tienda"_s);
    writer.Insert(*shop.connection, u"MensajesCaja"_s, u"codigo=1|texto=queda|contador=0|"_s, {});

    writer.ClearTable(*shop.connection, u"DatosImpresion"_s, u"Tienda"_s);

    QCOMPARE(shop.connection->countRows(u"select * from DatosImpresion"_s), 0);
    QCOMPARE(shop.connection->countRows(u"select * from MensajesCaja"_s), 1);
    // The writer goes on working on the emptied table.
    writer.Insert(*shop.connection, u"DatosImpresion"_s, u"NumLinea=0|Contenido=|"_s, u"Tienda"_s);
    const QueryResult rows = shop.connection->query(u"select NumLinea, Contenido from DatosImpresion"_s);
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.value(0, u"Contenido"_s).toString(), QString());
    QVERIFY(!rows.value(0, u"Contenido"_s).isNull());
}

void TestRecordWriter::rejectsUnknownColumnsAndBadTableNames()
{
    PORTALYX_FETCH_BACKEND(backend);
    TestShop shop(backend);
    DatabaseRecordWriter writer(*shop.connection);

    try {
        writer.Insert(*shop.connection, u"MensajesCaja"_s, u"codigo=1|textoo=hola|"_s, {});
        QFAIL("an unknown column was accepted");
    } catch (const DbError& e) {
        QVERIFY2(e.text().contains(u"«textoo»"_s), qPrintable(e.text()));
    }
    // A column name is never pasted into the statement unchecked.
    QVERIFY_THROWS_EXCEPTION(DbError,
                             writer.Update(*shop.connection, u"opciones_terminal"_s,
                                           u"empleado, identificador=x|"_s, {}, 0, {u"1 = 1"_s, {}}, 0, {},
                                           {}, {}));
    QVERIFY_THROWS_EXCEPTION(DbError, writer.Insert(*shop.connection, u"MensajesCaja"_s, QString(), {}));

    const QStringList badTables = {QString(), u"MensajesCaja; drop table Empleados"_s, u"Mensajes Caja"_s,
                                   u"\"MensajesCaja\""_s, u"1tabla"_s};
    for (const QString& table : badTables) {
        QVERIFY_THROWS_EXCEPTION(DbError, writer.Insert(*shop.connection, table, u"codigo=1|"_s, {}));
        QVERIFY_THROWS_EXCEPTION(
            DbError, writer.Update(*shop.connection, table, u"codigo=1|"_s, {}, 0, {}, 0, {}, {}, {}));
        QVERIFY_THROWS_EXCEPTION(DbError, writer.ClearTable(*shop.connection, table, {}));
    }
    QVERIFY_THROWS_EXCEPTION(DbError, writer.Insert(*shop.connection, u"NoExiste"_s, u"codigo=1|"_s, {}));
    QVERIFY(shop.connection->tableExists(u"Empleados"_s));
    QCOMPARE(shop.connection->countRows(u"select * from MensajesCaja"_s), 0);
    QCOMPARE(shop.connection->countRows(u"select * from opciones_terminal"_s), 0);
}

QTEST_GUILESS_MAIN(TestRecordWriter)
#include "tst_recordwriter.moc"
