// Many rows written through BulkInsert: every row and value arrives, whatever
// the number of rows against the rows per statement, on both engines.

#include "db/BulkInsert.h"
#include "db/DbError.h"
#include "TestShop.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestBulkInsert : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rows_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<int>("rows");
        // Four columns: 64 rows per statement on SQLite, 500 on PostgreSQL.
        for (const Backend b : {Backend::SQLite, Backend::PostgreSQL}) {
            for (const int n : {0, 1, 64, 65, 500, 1001})
                QTest::newRow(qPrintable(TestBackends::name(b) + u'-' + QString::number(n))) << b << n;
        }
    }
    void rows()
    {
        PORTALYX_FETCH_BACKEND(backend);
        QFETCH(int, rows);
        TestShop shop(backend, false);
        Connection& c = shop.c();
        c.execute(u"create table [Líneas venta] ([Nº] long, [Descripción] text(40), [Foto] longbinary, "
                  u"[Pagado] bit)"_s);
        {
            Transaction t(c);
            BulkInsert insertion(c, u"Líneas venta"_s, {u"Nº"_s, u"Descripción"_s, u"Foto"_s, u"Pagado"_s});
            for (int i = 0; i < rows; ++i)
                insertion.add(QVariantList {i, i % 7 == 0 ? QVariant() : QVariant(u"Umsätze ñ %1"_s.arg(i)),
                                            QVariant(QByteArray("\x00\xff", 2) + QByteArray::number(i)),
                                            i % 2 == 0 ? -1 : 0});
            insertion.finish();
            QCOMPARE(insertion.rowsWritten(), rows);
            t.commit();
        }
        const QueryResult r
            = c.query(u"select [Nº], [Descripción], [Foto], [Pagado] from [Líneas venta] order by [Nº]"_s);
        QCOMPARE(r.rowCount(), rows);
        for (int i = 0; i < rows; ++i) {
            QCOMPARE(r.row(i).value(0).toInt(), i);
            if (i % 7 == 0)
                QVERIFY(r.row(i).value(1).isNull());
            else
                QCOMPARE(r.row(i).value(1).toString(), u"Umsätze ñ %1"_s.arg(i));
            QCOMPARE(r.row(i).value(2).toByteArray(), QByteArray("\x00\xff", 2) + QByteArray::number(i));
            QCOMPARE(r.row(i).value(3).toInt(), i % 2 == 0 ? -1 : 0);
        }
    }

    void databaseError_data() { TestBackends::addColumnAndRows(); }
    void databaseError()
    {
        PORTALYX_FETCH_BACKEND(backend);
        TestShop shop(backend, false);
        Connection& c = shop.c();
        c.execute(u"create table [t] ([n] long not null)"_s);
        Transaction t(c);
        BulkInsert insertion(c, u"t"_s, {u"n"_s});
        insertion.add(QVariantList {1});
        insertion.add(QVariantList {QVariant()});
        QVERIFY_THROWS_EXCEPTION(DbError, insertion.finish());
    }
};

QTEST_GUILESS_MAIN(TestBulkInsert)
#include "tst_bulkinsert.moc"
