#include "upkeep/Multitienda.h"

#include "common/Error.h"
#include "common/FileHelpers.h"
#include "common/IgnoreFailure.h"
#include "common/InstallationSettings.h"
#include "common/LogCategories.h"
#include "common/ProgramPaths.h"
#include "common/RunState.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "platform/Platform.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString server = u"Servidor"_s;

// One per-store table: its probe, its create statement, where its rows come
// from and its insert, which takes the source row's code, the store, then the
// source row's other columns.
struct ShopsTable
{
    QString probe;
    QString create;
    QString source;
    QString insert;
};

const ShopsTable shopProducts {
    u"Select Codigo,Tienda,Stock,PVP from Productos_Tiendas"_s,
    u"create table Productos_Tiendas( Codigo long null, Tienda text(50) null, Stock long null, PVP double null)"_s,
    u"select codigo,stock,precio from productos"_s,
    u"insert into Productos_Tiendas (Codigo,Tienda,Stock,PVP) values (?,?,?,?)"_s,
};

const ShopsTable shopServices {
    u"Select Codigo,Tienda,PVP from Servicios_Tiendas"_s,
    u"create table Servicios_Tiendas( Codigo long null, Tienda text(50) null, PVP double null)"_s,
    u"select codigo,precio from servicios"_s,
    u"insert into Servicios_Tiendas (Codigo,Tienda,PVP) values (?,?,?)"_s,
};

// One row per source row, in the order read, and per store, first to last.
// The rows go in one transaction for speed; an error ends the filling and the
// rows written until then are kept.
void fillTable(Connection& connection, const ShopsTable& table)
{
    const QueryResult stores = connection.query(u"select nombre from multitienda"_s);
    const QueryResult source = connection.query(table.source);
    Transaction transaction(connection);
    // The rows written so far stay; the filling ends at the first that fails.
    ignoreFailure<DbError>(lcUpkeep(), "La tabla de las tiendas se llena solo en parte", [&] {
        for (qsizetype i = 0; i < source.rowCount(); ++i) {
            const QVariantList& row = source.row(i);
            for (qsizetype t = 0; t < stores.rowCount(); ++t) {
                QVariantList values {row.at(0), stores.row(t).at(0)};
                for (qsizetype c = 1; c < row.size(); ++c)
                    values.append(row.at(c));
                connection.execute(table.insert, values);
            }
        }
    });
    transaction.commit();
}

void ensureTable(Connection& connection, const ShopsTable& table)
{
    // The table is tried again at the next start when it is still missing.
    ignoreFailure<DbError>(lcUpkeep(), "Una tabla de las tiendas no se crea", [&] {
        if (connection.opens(table.probe))
            return;
        connection.execute(table.create);
        fillTable(connection, table);
    });
}

// The store name as a piece of a file name: path separators and NUL become
// "_". What is left is one file name that cannot leave its folder (".." is
// harmless once it is part of a longer name).
QString nameInFile(const QString& store)
{
    QString name = store;
    for (QChar& c : name) {
        if (c == u'/' || c == u'\\' || c == QChar(u'\0'))
            c = u'_';
    }
    return name;
}

// True when the folder holds a normal file named prefix + anything + ".sql",
// compared regardless of case and literally: the prefix carries no wildcards.
bool hasPending(const QString& folder, const QString& prefix)
{
    const QString suffix = u".sql"_s;
    for (const QString& path : ListarArchivos(folder)) {
        const QString name = QFileInfo(path).fileName();
        if (name.size() >= prefix.size() + suffix.size() && name.startsWith(prefix, Qt::CaseInsensitive)
            && name.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Opens the file for appending and closes it: a new file is empty, an
// existing one stays as it is.
void createEmptyFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Error(u"No se ha podido crear el archivo «"_s + path + u"»: "_s + file.errorString());
    file.close();
}

} // namespace

void CrearTablasTiendas(Connection& connection, const RunState& state)
{
    if (!state.Multitienda || state.NombreTienda != server)
        return;
    ensureTable(connection, shopProducts);
    ensureTable(connection, shopServices);
}

void SolicitarIntercambio(const RunState& state, const Platform& platform,
                          const InstallationSettings& settings)
{
    if (!state.Multitienda)
        return;
    const bool central = state.NombreTienda == server;
    const QString store = nameInFile(state.NombreTienda);
    const QString pending = central ? u"s_servidor"_s : u"t_"_s + store;
    if (hasPending(ProgramPaths::exchangeRequestFolder(platform.product), pending))
        return;

    const QDateTime now = platform.clock.now();
    const QString file = (central ? u"s_"_s : u"t_"_s) + store + u'_' + now.toString(u"yyMMdd"_s) + u'_'
        + now.toString(u"HHmmss"_s) + u".sql"_s;
    createEmptyFile(
        ProgramPaths::resolve(settings.exchangeRoot(), state.TipoPrograma.code() + u"Ulm\\"_s + file));
}
