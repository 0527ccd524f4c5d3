#include "upkeep/Multitienda.h"

#include "common/Error.h"
#include "common/FileHelpers.h"
#include "common/InstallationSettings.h"
#include "common/ProgramPaths.h"
#include "common/RunState.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "platform/Platform.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString servidor = u"Servidor"_s;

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

const ShopsTable productosTiendas {
    u"Select Codigo,Tienda,Stock,PVP from Productos_Tiendas"_s,
    u"create table Productos_Tiendas( Codigo long null, Tienda text(50) null, Stock long null, PVP double null)"_s,
    u"select codigo,stock,precio from productos"_s,
    u"insert into Productos_Tiendas (Codigo,Tienda,Stock,PVP) values (?,?,?,?)"_s,
};

const ShopsTable serviciosTiendas {
    u"Select Codigo,Tienda,PVP from Servicios_Tiendas"_s,
    u"create table Servicios_Tiendas( Codigo long null, Tienda text(50) null, PVP double null)"_s,
    u"select codigo,precio from servicios"_s,
    u"insert into Servicios_Tiendas (Codigo,Tienda,PVP) values (?,?,?)"_s,
};

// One row per source row, in the order read, and per store, first to last.
// The rows go in one transaction for speed; an error ends the filling and the
// rows written until then are kept.
void llenarTabla(Connection& connection, const ShopsTable& tabla)
{
    const QueryResult tiendas = connection.query(u"select nombre from multitienda"_s);
    const QueryResult origen = connection.query(tabla.source);
    Transaction transaction(connection);
    try {
        for (qsizetype i = 0; i < origen.rowCount(); ++i) {
            const QVariantList& fila = origen.row(i);
            for (qsizetype t = 0; t < tiendas.rowCount(); ++t) {
                QVariantList valores {fila.at(0), tiendas.row(t).at(0)};
                for (qsizetype c = 1; c < fila.size(); ++c)
                    valores.append(fila.at(c));
                connection.execute(tabla.insert, valores);
            }
        }
    } catch (const DbError&) {
        // the filling ends here
    }
    transaction.commit();
}

void asegurarTabla(Connection& connection, const ShopsTable& tabla)
{
    try {
        if (connection.opens(tabla.probe))
            return;
        connection.execute(tabla.create);
        llenarTabla(connection, tabla);
    } catch (const DbError&) {
        // absorbed: the table is tried again at the next start when it is still missing
    }
}

// The store name as a piece of a file name: path separators and NUL become
// "_". What is left is one file name that cannot leave its folder (".." is
// harmless once it is part of a longer name).
QString nombreEnArchivo(const QString& tienda)
{
    QString nombre = tienda;
    for (QChar& c : nombre) {
        if (c == u'/' || c == u'\\' || c == QChar(u'\0'))
            c = u'_';
    }
    return nombre;
}

// True when the folder holds a normal file named prefix + anything + ".sql",
// compared regardless of case and literally: the prefix carries no wildcards.
bool hayPendiente(const QString& carpeta, const QString& prefijo)
{
    const QString sufijo = u".sql"_s;
    for (const QString& ruta : ListarArchivos(carpeta)) {
        const QString nombre = QFileInfo(ruta).fileName();
        if (nombre.size() >= prefijo.size() + sufijo.size() && nombre.startsWith(prefijo, Qt::CaseInsensitive)
            && nombre.endsWith(sufijo, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Opens the file for appending and closes it: a new file is empty, an
// existing one stays as it is.
void crearArchivoVacio(const QString& ruta)
{
    QFile file(ruta);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Error(u"No se ha podido crear el archivo «"_s + ruta + u"»: "_s + file.errorString());
    file.close();
}

} // namespace

void CrearTablasTiendas(Connection& connection, const RunState& estado)
{
    if (!estado.Multitienda || estado.NombreTienda != servidor)
        return;
    asegurarTabla(connection, productosTiendas);
    asegurarTabla(connection, serviciosTiendas);
}

void SolicitarIntercambio(const RunState& estado, const Platform& platform,
                          const InstallationSettings& settings)
{
    if (!estado.Multitienda)
        return;
    const bool central = estado.NombreTienda == servidor;
    const QString tienda = nombreEnArchivo(estado.NombreTienda);
    const QString pendiente = central ? u"s_servidor"_s : u"t_"_s + tienda;
    if (hayPendiente(ProgramPaths::exchangeRequestFolder(platform.product), pendiente))
        return;

    const QDateTime ahora = platform.clock.now();
    const QString archivo = (central ? u"s_"_s : u"t_"_s) + tienda + u'_' + ahora.toString(u"yyMMdd"_s) + u'_'
        + ahora.toString(u"HHmmss"_s) + u".sql"_s;
    crearArchivoVacio(
        ProgramPaths::resolve(settings.exchangeRoot(), estado.TipoPrograma + u"Ulm\\"_s + archivo));
}
