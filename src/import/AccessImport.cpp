#include "import/AccessImport.h"

#include "db/BulkInsert.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqliteFile.h"
#include "import/AccessFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

using K = AccessColumn::Kind;

QString nombreArchivo(const QString& ruta)
{
    return u"«"_s + QFileInfo(ruta).fileName() + u"»"_s;
}

// A name between double quotes, as both engines read it exactly.
QString entreComillas(const QString& nombre)
{
    return u'"' + QString(nombre).replace(u"\""_s, u"\"\""_s) + u'"';
}

// The name PostgreSQL gives a [name] of the suite's statements (the data
// layer folds ASCII letters to lower case, as PostgreSQL does unquoted names).
QString nombreEnPostgres(const QString& nombre)
{
    QString plegado = nombre;
    for (QChar& c : plegado) {
        if (c.unicode() < 128)
            c = c.toLower();
    }
    return plegado;
}

QString tipoJet(const AccessColumn& c)
{
    switch (c.kind) {
    case K::Boolean:
        return u"bit"_s;
    case K::Byte:
        return u"byte"_s;
    case K::Integer:
        return u"short"_s;
    case K::LongInteger:
        return u"long"_s;
    case K::Currency:
        return u"currency"_s;
    case K::Single:
        return u"single"_s;
    case K::Double:
        return u"double"_s;
    case K::DateTime:
        return u"datetime"_s;
    case K::Binary:
        return u"binary("_s + QString::number(qMax(1, c.size)) + u')';
    case K::Text:
        return u"text("_s + QString::number(c.size > 0 ? c.size : 255) + u')';
    case K::Ole:
        return u"longbinary"_s;
    case K::Memo:
        return u"memo"_s;
    case K::Guid:
        return u"text(38)"_s;
    case K::Decimal:
        return u"decimal("_s + QString::number(c.precision > 0 ? c.precision : 18) + u", "_s
            + QString::number(qMax(0, c.scale)) + u')';
    }
    return u"text"_s;
}

// The default of a column when Access gives it as a plain value (a number, a
// text between quotes, True/False); an expression (Date(), Now(), ...) has
// no equivalent that both engines share, and the column gets none.
QString valorPredeterminado(const AccessColumn& c)
{
    const QString v = c.defaultValue.trimmed();
    if (v.isEmpty())
        return {};
    static const QRegularExpression numero(u"^[-+]?[0-9]+(\\.[0-9]+)?$"_s);
    const bool numerica = c.kind != K::Text && c.kind != K::Memo && c.kind != K::Guid && c.kind != K::DateTime
        && c.kind != K::Binary && c.kind != K::Ole;
    if (numerica && numero.match(v).hasMatch())
        return v.startsWith(u'+') ? v.mid(1) : v;
    const QString palabra = v.toLower();
    if (c.kind == K::Boolean || numerica) {
        if (palabra == u"true"_s || palabra == u"yes"_s || palabra == u"on"_s || palabra == u"sí"_s)
            return u"-1"_s;
        if (palabra == u"false"_s || palabra == u"no"_s || palabra == u"off"_s)
            return u"0"_s;
        return {};
    }
    if ((c.kind == K::Text || c.kind == K::Memo) && v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"')) {
        QString texto = v.mid(1, v.size() - 2);
        if (texto.contains(u'"') && !texto.contains(u"\"\""_s))
            return {};
        texto.replace(u"\"\""_s, u"\""_s);
        return u'\'' + texto.replace(u"'"_s, u"''"_s) + u'\'';
    }
    return {};
}

const AccessIndex* clavePrimaria(const AccessTable& t)
{
    for (const AccessIndex& i : t.indexes) {
        if (i.primaryKey)
            return &i;
    }
    return nullptr;
}

// The column whose numbers the database gives (SQLite can do so only for a
// column that is the whole primary key); -1 when none.
qsizetype columnaContador(const AccessTable& t, Backend backend)
{
    const AccessIndex* clave = clavePrimaria(t);
    for (qsizetype i = 0; i < t.columns.size(); ++i) {
        if (!t.columns[i].autoNumber || t.columns[i].kind != K::LongInteger)
            continue;
        if (backend == Backend::PostgreSQL || (clave && clave->columns == QList<int> {int(i)}))
            return i;
    }
    return -1;
}

QString listaColumnas(const AccessTable& t, const AccessIndex& indice)
{
    QStringList columns;
    for (qsizetype k = 0; k < indice.columns.size(); ++k)
        columns.append(u'[' + t.columns[indice.columns[k]].name + u']'
                       + (indice.descending.value(k) ? u" desc"_s : QString()));
    return columns.join(u", "_s);
}

QString crearTabla(const AccessTable& t, Backend backend)
{
    const qsizetype contador = columnaContador(t, backend);
    QStringList definiciones;
    for (qsizetype i = 0; i < t.columns.size(); ++i) {
        const AccessColumn& c = t.columns[i];
        QString d = u'[' + c.name + u"] "_s + (i == contador ? u"counter"_s : tipoJet(c));
        const QString predeterminado = valorPredeterminado(c);
        if (!predeterminado.isEmpty())
            d += u" default "_s + predeterminado;
        else if (c.kind == K::Boolean)
            d += u" default 0"_s;
        if (c.required || c.kind == K::Boolean)
            d += u" not null"_s;
        definiciones.append(d);
    }
    const AccessIndex* clave = clavePrimaria(t);
    const bool claveEnContador = backend == Backend::SQLite && contador >= 0;
    if (clave && !claveEnContador)
        definiciones.append(u"primary key ("_s + listaColumnas(t, *clave).remove(u" desc"_s) + u')');
    return u"create table ["_s + t.name + u"] ("_s + definiciones.join(u", "_s) + u')';
}

void crearIndices(Connection& destino, const AccessTable& t)
{
    QSet<QString> usados;
    for (const AccessIndex& indice : t.indexes) {
        if (indice.primaryKey)
            continue;
        QString nombre = t.name + u'_' + indice.name;
        while (usados.contains(nombre.toLower()))
            nombre += u'_';
        usados.insert(nombre.toLower());
        destino.execute(u"create "_s + (indice.unique ? u"unique "_s : QString()) + u"index ["_s + nombre
                        + u"] on ["_s + t.name + u"] ("_s + listaColumnas(t, indice) + u')');
    }
}

// The autonumber goes on from the larger of the number the file kept and
// the largest number in the table.
void fijarContador(Connection& destino, const AccessTable& t)
{
    const qsizetype contador = columnaContador(t, destino.backend());
    if (contador < 0)
        return;
    const QString columna = t.columns[contador].name;
    const qint64 mayor = destino.query(u"select max(["_s + columna + u"]) from ["_s + t.name + u']')
                             .row(0)
                             .value(0)
                             .toLongLong();
    const qint64 ultimo = qMax(mayor, t.lastAutoNumber);
    if (destino.backend() == Backend::SQLite) {
        if (destino.execute(u"update sqlite_sequence set seq = ? where name = ?"_s, {ultimo, t.name}) == 0)
            destino.execute(u"insert into sqlite_sequence (name, seq) values (?, ?)"_s, {t.name, ultimo});
        return;
    }
    const QString secuencia = destino
                                  .query(u"select pg_get_serial_sequence(?, ?)"_s,
                                         {entreComillas(nombreEnPostgres(t.name)), nombreEnPostgres(columna)})
                                  .row(0)
                                  .value(0)
                                  .toString();
    // A new sequence already starts at 1.
    if (ultimo >= 1)
        static_cast<void>(
            destino.query(u"select setval(cast(? as regclass), cast(? as bigint))"_s, {secuencia, ultimo}));
}

qint64 filasEnDestino(Connection& destino, const QString& tabla)
{
    return destino.countRows(u"select * from ["_s + tabla + u']');
}

// The tables (and views) of the database, as it names them.
QStringList tablasDe(Connection& c)
{
    const QueryResult r = c.backend() == Backend::SQLite
        ? c.query(
            u"select name from sqlite_master where type = 'table' and name not like 'sqlite\\_%' escape '\\'"_s)
        : c.query(u"select relname from pg_class where relnamespace = current_schema()::regnamespace"
                  u" and relkind in ('r', 'p')"_s);
    QStringList tablas;
    for (qsizetype i = 0; i < r.rowCount(); ++i)
        tablas.append(r.row(i).value(0).toString());
    return tablas;
}

bool tieneFilas(Connection& c)
{
    for (const QString& tabla : tablasDe(c)) {
        if (!c.query(u"select 1 from "_s + entreComillas(tabla) + u" limit 1"_s).isEmpty())
            return true;
    }
    return false;
}

QString textoConDatos(const QString& donde)
{
    return u"La base de datos de la tienda ("_s + donde
        + u") ya tiene datos y no se ha tocado. Para sustituirlos por los del archivo, repita la orden con "
          u"--reemplazar."_s;
}

// A fresh name beside `ruta` for the replaced database: "<name>.reemplazada-N.db".
QString nombreCopiaAnterior(const QString& ruta)
{
    const QFileInfo info(ruta);
    for (int n = 1;; ++n) {
        const QString candidata = info.absolutePath() + u'/' + info.completeBaseName() + u".reemplazada-"_s
            + QString::number(n) + u'.' + info.suffix();
        if (!QFileInfo::exists(candidata))
            return candidata;
    }
}

void quitarArchivoSqlite(const QString& ruta)
{
    for (const QString& sufijo : {QString(), u"-wal"_s, u"-shm"_s, u"-journal"_s})
        QFile::remove(ruta + sufijo);
}

ImportResult importarEnSqlite(AccessFile& archivo, const ConnectionParams& destino,
                              const ImportOptions& opciones, ImportWarnings& notices)
{
    const QFileInfo target(destino.file);
    const bool existe = target.exists();
    bool conDatos = false;
    if (existe) {
        Connection actual;
        actual.open(destino);
        conDatos = tieneFilas(actual);
        if (conDatos && !opciones.reemplazar)
            throw ImportError(textoConDatos(destino.file));
    }

    // A hidden folder beside the database holds the new file under the
    // database's own name (the upgrade reads the program type from it).
    const QString carpeta = target.absolutePath() + u"/.importacion-"_s + target.fileName();
    QDir(carpeta).removeRecursively();
    if (!QDir().mkpath(carpeta))
        throw ImportError(u"No se puede crear la carpeta "_s + carpeta
                          + u" junto a la base de datos de la tienda."_s);
    const QString nuevo = carpeta + u'/' + target.fileName();
    ImportResult resultado;
    try {
        {
            const QString nombre = u"portalyx-importacion-nueva"_s;
            SqliteFile::open(nombre, nuevo, u"rwc").close();
            QSqlDatabase::removeDatabase(nombre);
        }
        ConnectionParams params = destino;
        params.file = nuevo;
        Connection conexion;
        conexion.open(params);
        {
            Transaction transaccion(conexion);
            resultado.tablas = copyAccessTables(archivo, conexion, notices);
            transaccion.commit();
        }
        conexion.close();
        if (existe)
            QFile::setPermissions(nuevo, QFile::permissions(destino.file));

        // The old database first gets a second name (a hard link), then the
        // new file takes its place in one rename: there is never a moment
        // without a database under its name.
        if (existe) {
            {
                Connection actual;
                actual.open(destino);
                static_cast<void>(actual.query(u"pragma wal_checkpoint(truncate)"_s));
            }
            if (conDatos) {
                resultado.copiaAnterior = nombreCopiaAnterior(destino.file);
                std::error_code error;
                std::filesystem::create_hard_link(QFile::encodeName(destino.file).constData(),
                                                  QFile::encodeName(resultado.copiaAnterior).constData(),
                                                  error);
                if (error)
                    throw ImportError(u"No se puede guardar la base de datos anterior como "_s
                                      + resultado.copiaAnterior + u": "_s
                                      + QString::fromStdString(error.message()));
            }
        }
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(nuevo).constData(),
                                QFile::encodeName(destino.file).constData(), error);
        if (error) {
            if (!resultado.copiaAnterior.isEmpty())
                QFile::remove(resultado.copiaAnterior);
            throw ImportError(u"No se puede poner la base de datos importada en el lugar de "_s + destino.file
                              + u": "_s + QString::fromStdString(error.message()));
        }
        QFile::remove(destino.file + u"-wal"_s);
        QFile::remove(destino.file + u"-shm"_s);
    } catch (...) {
        quitarArchivoSqlite(nuevo);
        QDir(carpeta).removeRecursively();
        throw;
    }
    QDir(carpeta).removeRecursively();
    return resultado;
}

ImportResult importarEnPostgres(AccessFile& archivo, const ConnectionParams& destino,
                                const ImportOptions& opciones, ImportWarnings& notices)
{
    Connection conexion;
    conexion.open(destino);
    ImportResult resultado;
    {
        Transaction transaccion(conexion);
        // Other workstations' writes wait until the import ends.
        const QStringList tablas = tablasDe(conexion);
        if (!tablas.isEmpty() && tieneFilas(conexion)) {
            if (!opciones.reemplazar)
                throw ImportError(
                    textoConDatos(u"base de datos «"_s + destino.database + u"» en "_s + destino.host));
        }
        for (const QString& tabla : tablas)
            conexion.execute(u"drop table if exists "_s + entreComillas(tabla) + u" cascade"_s);
        resultado.tablas = copyAccessTables(archivo, conexion, notices);
        transaccion.commit();
    }
    return resultado;
}

} // namespace

std::vector<ImportedTable> copyAccessTables(AccessFile& archivo, Connection& destino, ImportWarnings& notices)
{
    // Every definition is read first: a column that cannot be carried stops
    // the import before anything is written.
    std::vector<AccessTable> tablas;
    for (const QString& nombre : archivo.tableNames())
        tablas.push_back(archivo.table(nombre));

    std::vector<ImportedTable> copiadas;
    for (const AccessTable& t : tablas) {
        notices.tableStarted(t.name, t.declaredRows);
        ImportedTable copia;
        copia.nombre = t.name;
        try {
            destino.execute(crearTabla(t, destino.backend()));
            QStringList columns;
            for (const AccessColumn& c : t.columns)
                columns.append(c.name);
            BulkInsert insercion(destino, t.name, columns);
            copia.leidas = archivo.readRows(t, [&](const QVariantList& fila) {
                insercion.add(fila);
                if (insercion.rowsWritten() % 5000 == 0 && insercion.rowsWritten() > 0)
                    notices.copiedRows(insercion.rowsWritten());
            });
            insercion.finish();
            notices.copiedRows(insercion.rowsWritten());
            copia.escritas = filasEnDestino(destino, t.name);
            crearIndices(destino, t);
            fijarContador(destino, t);
        } catch (const DbError& e) {
            throw ImportError(u"El archivo "_s + nombreArchivo(archivo.path()) + u", tabla «"_s + t.name
                              + u"»: la base de datos de la tienda no acepta la tabla o sus filas ("_s
                              + e.text() + u")."_s);
        }
        if (copia.leidas != t.declaredRows)
            throw ImportError(u"El archivo "_s + nombreArchivo(archivo.path()) + u", tabla «"_s + t.name
                              + u"»: está dañado (la tabla dice tener "_s + QString::number(t.declaredRows)
                              + u" filas y se han podido leer "_s + QString::number(copia.leidas) + u")."_s);
        if (copia.escritas != copia.leidas)
            throw ImportError(u"El archivo "_s + nombreArchivo(archivo.path()) + u", tabla «"_s + t.name
                              + u"»: se han leído "_s + QString::number(copia.leidas)
                              + u" filas y se han escrito "_s + QString::number(copia.escritas) + u'.');
        notices.tableFinished(copia);
        copiadas.push_back(copia);
    }
    return copiadas;
}

ImportResult importAccess(const QString& archivo, const ConnectionParams& destino,
                          const ImportOptions& opciones, ImportWarnings& notices)
{
    try {
        AccessFile access(archivo);
        if (access.tableNames().isEmpty())
            throw ImportError(u"El archivo "_s + nombreArchivo(archivo)
                              + u" no tiene ninguna tabla de datos."_s);
        return destino.backend == Backend::SQLite ? importarEnSqlite(access, destino, opciones, notices)
                                                  : importarEnPostgres(access, destino, opciones, notices);
    } catch (const ImportError& e) {
        if (e.text().contains(u"no se ha tocado"_s))
            throw;
        throw ImportError(e.text() + u" La base de datos de la tienda no ha cambiado."_s);
    } catch (const Error& e) {
        throw ImportError(u"No se ha podido importar el archivo "_s + nombreArchivo(archivo) + u": "_s
                          + e.text() + u" La base de datos de la tienda no ha cambiado."_s);
    }
}
