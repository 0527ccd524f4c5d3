#include "db/JetTranslator.h"
#include "TestDatabases.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestJetTranslator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseAlterColumn_data();
    void parseAlterColumn();
    void columnType_data();
    void columnType();
};

void TestJetTranslator::parseAlterColumn_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("recognised");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("jetType");
    QTest::newRow("double") << u"Alter table PRODUCTOS Alter Column STOCK double"_s << true << u"PRODUCTOS"_s
                            << u"STOCK"_s << u"double"_s;
    QTest::newRow("sized text") << u"Alter table clientes Alter Column email text(100)"_s << true
                                << u"clientes"_s << u"email"_s << u"text(100)"_s;
    QTest::newRow("brackets, spaces, null, semicolon")
        << u"  ALTER TABLE [Mis Clientes]\n ALTER COLUMN \"e mail\" Text ( 100 ) NULL;"_s << true
        << u"Mis Clientes"_s << u"e mail"_s << u"Text(100)"_s;
    QTest::newRow("add column") << u"alter table Opciones add column QuitarPUnitarioTicket bit null"_s
                                << false << QString() << QString() << QString();
    QTest::newRow("trailing clause") << u"alter table t alter column c double default 0"_s << false
                                     << QString() << QString() << QString();
    QTest::newRow("unclosed size") << u"alter table t alter column c text(100"_s << false << QString()
                                   << QString() << QString();
    QTest::newRow("quoted statement")
        << u"select 'alter table t alter column c double'"_s << false << QString() << QString() << QString();
}

void TestJetTranslator::parseAlterColumn()
{
    QFETCH(QString, sql);
    QFETCH(bool, recognised);
    JetTranslator::AlterColumn out;
    QCOMPARE(JetTranslator::parseAlterColumn(sql, out), recognised);
    if (!recognised)
        return;
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, jetType);
    QCOMPARE(out.table, table);
    QCOMPARE(out.column, column);
    QCOMPARE(out.jetType, jetType);
}

void TestJetTranslator::columnType_data()
{
    QTest::addColumn<QString>("jetType");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgresql");
    QTest::newRow("long") << u"long"_s << u"long"_s << u"integer"_s;
    QTest::newRow("int") << u"int"_s << u"int"_s << u"integer"_s;
    QTest::newRow("double") << u"double"_s << u"double"_s << u"double precision"_s;
    QTest::newRow("text(100)") << u"text(100)"_s << u"text(100)"_s << u"varchar(100)"_s;
    QTest::newRow("Text (30) spaced") << u"Text (30)"_s << u"Text (30)"_s << u"varchar(30)"_s;
    QTest::newRow("memo") << u"memo"_s << u"text"_s << u"text"_s;
    QTest::newRow("date") << u"date"_s << u"date"_s << u"timestamp"_s;
    QTest::newRow("bit") << u"bit"_s << u"bit"_s << u"smallint"_s;
    QTest::newRow("AUTOINCREMENT") << u"AUTOINCREMENT"_s << u"integer primary key autoincrement"_s
                                   << u"serial"_s;
    QTest::newRow("currency") << u"currency"_s << u"currency"_s << u"numeric(19,4)"_s;
}

void TestJetTranslator::columnType()
{
    QFETCH(QString, jetType);
    QFETCH(QString, sqlite);
    QFETCH(QString, postgresql);
    QCOMPARE(JetTranslator::columnType(jetType, Backend::SQLite), sqlite);
    QCOMPARE(JetTranslator::columnType(jetType, Backend::PostgreSQL), postgresql);
}

QTEST_GUILESS_MAIN(TestJetTranslator)
#include "tst_jettranslator.moc"
