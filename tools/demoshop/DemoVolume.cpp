#include "DemoVolume.h"

#include "db/Connection.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Row generator in one statement: a recursive sequence on SQLite,
// generate_series on PostgreSQL.
QString sequence(Backend backend, int count)
{
    if (backend == Backend::PostgreSQL)
        return u"select g as n from generate_series(1, %1) g"_s.arg(count);
    return u"with recursive seq(n) as (select 1 union all select n + 1 from seq where n < %1) select n from seq"_s
        .arg(count);
}

qint64 highest(Connection& db, const QString& sql)
{
    const QueryResult r = db.query(sql);
    return r.rowCount() > 0 ? r.row(0).value(0).toLongLong() : 0;
}

} // namespace

namespace DemoVolume {

void fill(Connection& db, int products, int invoiceLines)
{
    Transaction t(db);
    const QString firstProduct
        = QString::number(highest(db, u"select coalesce(max(codigo), 0) from PRODUCTOS"_s));
    const QString firstInvoice
        = QString::number(highest(db, u"select coalesce(max(Num_Factura), 0) from Cabecera_Factura"_s));
    if (products > 0) {
        db.execute(u"insert into PRODUCTOS (codigo, nombre, precio, STOCK, Entrada, Salida) "
                   u"select n + "_s
                   + firstProduct + u", 'Producto ' || n, (n % 97) + 0.95, n % 50, 0, 0 from ("_s
                   + sequence(db.backend(), products) + u") s"_s);
    }
    if (invoiceLines > 0) {
        const QString productCount = QString::number(std::max(products, 1));
        db.execute(u"insert into Detalle_Factura (Num_Factura, linea, producto, cantidad, precio, importe) "
                   u"select "_s
                   + firstInvoice + u" + (n + 3) / 4, n % 4, "_s + firstProduct + u" + (n % "_s + productCount
                   + u") + 1, 1, 9.5, 9.5 from ("_s + sequence(db.backend(), invoiceLines) + u") s"_s);
        db.execute(u"insert into Cabecera_Factura (Num_Factura, cliente, empleado, formapago, importe) "
                   u"select "_s
                   + firstInvoice + u" + n, 1, 1, 1, 38 from ("_s
                   + sequence(db.backend(), std::max(invoiceLines / 4, 1)) + u") s"_s);
    }
    t.commit();
}

} // namespace DemoVolume
