#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqliteTableRebuild.h"
#include "TestDatabases.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Runs SQLite text as it is, outside the Jet translation.
QSqlQuery raw(Connection& c, const QString& sql)
{
    QSqlQuery q(c.database());
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

QString scalar(Connection& c, const QString& sql)
{
    QSqlQuery q = raw(c, sql);
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace

class TestSqliteTableRebuild : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withColumnType_data()
    {
        QTest::addColumn<QString>("create");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << u"CREATE TABLE PRODUCTOS (Codigo long, STOCK long, Nombre text(30))"_s
                               << u"stock"_s << u"double"_s
                               << u"CREATE TABLE \"n\"(Codigo long, STOCK double, Nombre text(30))"_s;
        QTest::newRow("sized type") << u"CREATE TABLE clientes(codigo long, email text(30) null)"_s
                                    << u"EMAIL"_s << u"text(100)"_s
                                    << u"CREATE TABLE \"n\"(codigo long, email text(100) null)"_s;
        QTest::newRow("constraints kept") << u"CREATE TABLE t (id integer primary key autoincrement, a long "
                                             u"not null default -1 check (a < 9), "
                                             "b long)"_s
                                          << u"a"_s << u"double"_s
                                          << u"CREATE TABLE \"n\"(id integer primary key autoincrement, a "
                                             u"double not null default -1 check (a "
                                             "< 9), b long)"_s;
        QTest::newRow("quoted name, two-word type")
            << u"CREATE TABLE t (\"Mi Columna\" double precision, [b] int)"_s << u"mi columna"_s
            << u"text(5)"_s << u"CREATE TABLE \"n\"(\"Mi Columna\" text(5), [b] int)"_s;
        QTest::newRow("bracketed last column") << u"CREATE TABLE t (a int, [b] int)"_s << u"B"_s
                                               << u"double"_s << u"CREATE TABLE \"n\"(a int, [b] double)"_s;
        QTest::newRow("no declared type")
            << u"CREATE TABLE t (a, b)"_s << u"a"_s << u"double"_s << u"CREATE TABLE \"n\"(a double, b)"_s;
        QTest::newRow("table constraint not a column")
            << u"CREATE TABLE t (a long, primary key (a), unique (a))"_s << u"primary"_s << u"double"_s
            << QString();
        QTest::newRow("name inside another column's default")
            << u"CREATE TABLE t (a text(5) default 'b', c long)"_s << u"b"_s << u"double"_s << QString();
        QTest::newRow("missing column") << u"CREATE TABLE t (a long)"_s << u"z"_s << u"double"_s << QString();
    }
    void withColumnType()
    {
        QFETCH(QString, create);
        QFETCH(QString, column);
        QFETCH(QString, type);
        QFETCH(QString, expected);
        QCOMPARE(SqliteTableRebuild::withColumnType(create, u"n"_s, column, type), expected);
    }

    // What the table carries besides its columns survives the rebuild: indexes,
    // triggers, constraints, the autoincrement counter, views and other tables'
    // foreign keys that name it.
    void rebuildKeepsTheSchema()
    {
        const auto db = TestDatabase::create(Backend::SQLite);
        Connection c;
        c.open(db->params());
        raw(c, u"create table Familias (id integer primary key, nombre text(30))"_s);
        raw(c,
            u"create table Productos (id integer primary key autoincrement, Familia long references "
            "Familias(id), STOCK long not null default 0, Nombre text(30) unique)"_s);
        raw(c, u"create index idx_stock on Productos (STOCK)"_s);
        raw(c, u"create table Movimientos (producto long references Productos(id), cantidad long)"_s);
        raw(c,
            u"create trigger trg_mov after update of STOCK on Productos begin "
            "insert into Movimientos values (new.id, new.STOCK - old.STOCK); end"_s);
        raw(c, u"create view VistaStock as select Nombre, STOCK from Productos"_s);
        raw(c, u"insert into Familias values (1, 'Tintes')"_s);
        raw(c, u"insert into Productos (Familia, STOCK, Nombre) values (1, 4, 'Rubio'), (1, -2, 'Caoba')"_s);
        raw(c, u"delete from Productos where Nombre = 'Caoba'"_s);
        raw(c, u"pragma foreign_keys = on"_s);

        c.execute(u"alter table PRODUCTOS alter column stock double"_s);

        QCOMPARE(scalar(c, u"pragma foreign_keys"_s), u"1"_s);
        QCOMPARE(scalar(c, u"select type from pragma_table_info('Productos') where name = 'STOCK'"_s),
                 u"double"_s);
        QCOMPARE(scalar(c, u"select typeof(STOCK) || ':' || STOCK from Productos"_s), u"real:4.0"_s);
        QCOMPARE(scalar(c,
                        u"select group_concat(name) from sqlite_master where tbl_name = 'Productos' "
                        "and type in ('index', 'trigger') and sql is not null"_s),
                 u"idx_stock,trg_mov"_s);
        QCOMPARE(scalar(c, u"select count(*) from sqlite_master where name like 'portalyx%'"_s), u"0"_s);
        QCOMPARE(scalar(c, u"select STOCK from VistaStock"_s), u"4"_s);

        // The trigger, the unique constraint and the counter still work.
        raw(c, u"update Productos set STOCK = 6.5"_s);
        QCOMPARE(scalar(c, u"select cantidad from Movimientos"_s), u"2.5"_s);
        QSqlQuery dup(c.database());
        QVERIFY(!dup.exec(u"insert into Productos (Familia, Nombre) values (1, 'Rubio')"_s));
        raw(c, u"insert into Productos (Familia, Nombre) values (1, 'Negro')"_s);
        QCOMPARE(scalar(c, u"select id from Productos where Nombre = 'Negro'"_s), u"3"_s);
        QSqlQuery orphan(c.database());
        QVERIFY(!orphan.exec(u"insert into Productos (Familia, Nombre) values (9, 'Sin familia')"_s));
    }

    // A rebuild that fails leaves the table as it was, inside or outside a transaction.
    void failedRebuildChangesNothing()
    {
        const auto db = TestDatabase::create(Backend::SQLite);
        Connection c;
        c.open(db->params());
        raw(c, u"create table Familias (id integer primary key)"_s);
        raw(c, u"create table Productos (id long references Familias(id), STOCK long)"_s);
        raw(c, u"insert into Productos values (7, 1)"_s); // an orphan: enforcement was off
        raw(c, u"pragma foreign_keys = on"_s);
        QVERIFY_THROWS_EXCEPTION(DbError, c.execute(u"alter table Productos alter column STOCK double"_s));
        QCOMPARE(scalar(c, u"select type from pragma_table_info('Productos') where name = 'STOCK'"_s),
                 u"long"_s);
        QCOMPARE(scalar(c, u"select count(*) from sqlite_master"_s), u"2"_s);
        QCOMPARE(scalar(c, u"pragma foreign_keys"_s), u"1"_s);
        QVERIFY(!c.inTransaction());

        raw(c, u"pragma foreign_keys = off"_s);
        {
            Transaction tr(c);
            c.execute(u"insert into Productos values (8, 2)"_s);
            c.execute(u"alter table Productos alter column STOCK double"_s);
            QCOMPARE(c.columnInfo(u"productos"_s, u"stock"_s)->declaredType, u"double"_s);
        }
        QCOMPARE(scalar(c, u"select type from pragma_table_info('Productos') where name = 'STOCK'"_s),
                 u"long"_s);
        QCOMPARE(scalar(c, u"select count(*) from Productos"_s), u"1"_s);
    }
};

QTEST_GUILESS_MAIN(TestSqliteTableRebuild)
#include "tst_sqlitetablerebuild.moc"
