#include "DatabaseState.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlErrorText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

QStringList columnaUna(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(sqlErrorText(q.lastError()));
    QStringList valores;
    while (q.next())
        valores << q.value(0).toString();
    return valores;
}

QString texto(const QVariant& valor)
{
    return valor.isNull() ? u"<null>"_s : valor.toString();
}

} // namespace

DatabaseState DatabaseState::leer(const ConnectionParams& params)
{
    Connection conexion;
    conexion.open(params);
    QSqlDatabase& db = conexion.database();
    const bool sqlite = params.backend == Backend::SQLite;
    const QStringList tablas = columnaUna(
        db,
        sqlite ? u"select name from sqlite_master where type = 'table' and name not like 'sqlite_%'"_s
               : u"select table_name from information_schema.tables where table_schema = 'public' "
                 u"and table_type = 'BASE TABLE'"_s);
    DatabaseState estado;
    for (const QString& tabla : tablas) {
        const QString clave = tabla.toLower();
        QSqlQuery q(db);
        const QString sqlColumnas = sqlite
            ? u"select name || ' ' || lower(type) from pragma_table_info('%1') order by cid"_s.arg(tabla)
            : u"select column_name || ' ' || data_type || coalesce('(' || character_maximum_length || ')', "
              u"'') "
              u"from information_schema.columns where table_schema = 'public' and table_name = '%1' "
              u"order by ordinal_position"_s.arg(tabla);
        estado.columns[clave] = columnaUna(db, sqlColumnas);

        if (!q.exec(u"select * from \"%1\""_s.arg(tabla)))
            throw DbError(sqlErrorText(q.lastError()));
        QStringList filas;
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << texto(q.value(i));
            filas << campos.join(u" | "_s);
        }
        filas.sort();
        estado.filas[clave] = filas;
    }
    return estado;
}

QString DatabaseState::diferencia(const DatabaseState& esperado, const DatabaseState& obtenido,
                                  const QStringList& aparte)
{
    if (esperado.columns.keys() != obtenido.columns.keys())
        return u"tables differ: expected %1, got %2"_s.arg(esperado.columns.keys().join(u", "_s),
                                                           obtenido.columns.keys().join(u", "_s));
    for (auto it = esperado.columns.cbegin(); it != esperado.columns.cend(); ++it) {
        if (it.value() != obtenido.columns.value(it.key()))
            return u"columns of %1 differ: expected [%2], got [%3]"_s.arg(
                it.key(), it.value().join(u", "_s), obtenido.columns.value(it.key()).join(u", "_s));
    }
    for (auto it = esperado.filas.cbegin(); it != esperado.filas.cend(); ++it) {
        if (aparte.contains(it.key(), Qt::CaseInsensitive))
            continue;
        const QStringList& otras = obtenido.filas.value(it.key());
        if (it.value() == otras)
            continue;
        for (const QString& fila : it.value()) {
            if (it.value().count(fila) != otras.count(fila))
                return u"rows of %1 differ at [%2]: %3 expected, %4 found (%5 rows expected, %6 found)"_s
                    .arg(it.key(), fila)
                    .arg(it.value().count(fila))
                    .arg(otras.count(fila))
                    .arg(it.value().size())
                    .arg(otras.size());
        }
        for (const QString& fila : otras) {
            if (!it.value().contains(fila))
                return u"rows of %1 differ: unexpected [%2]"_s.arg(it.key(), fila);
        }
    }
    return {};
}
