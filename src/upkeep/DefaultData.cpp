#include "upkeep/DefaultData.h"

#include "common/Error.h"
#include "common/FileHelpers.h"
#include "common/ProgramPaths.h"
#include "common/ProgramType.h"
#include "common/RunState.h"
#include "components/FieldList.h"
#include "components/RecordWriter.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/WorkstationLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

// A shop field as text; null gives the fallback.
QString text(const QVariant& value, const QString& ifNull = {})
{
    return value.isNull() ? ifNull : value.toString();
}

void insertLine(RecordWriter& writer, Connection& connection, int number, const QString& content)
{
    writer.Insert(connection, u"DatosImpresion"_s,
                  u"NumLinea="_s + QString::number(number) + u"|Contenido="_s + content + u"|"_s,
                  u"Tienda"_s);
}

bool usesReceipt(const RunState& state)
{
    const bool typeWithReceipt = state.TipoPrograma.info().receiptSlip;
    return typeWithReceipt && (state.NombrePais == u"Chile"_s || state.NombrePais == u"Peru"_s);
}

void insertAgenda(Connection& connection, const QString& terminal, const QVariant& employee, int position)
{
    bool isNumber = false;
    const qlonglong numeroTerminal = terminal.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        throw DbError(u"El número de terminal «"_s + terminal + u"» no es válido."_s);
    connection.execute(
        u"insert into Agenda_Terminal_Empleados (terminal,empleado,posicion,tienda) values (?,?,?,'')"_s,
        {numeroTerminal, employee, position});
}

// True when the file opens and holds no bytes at all.
bool emptyFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(1).isEmpty() && file.error() == QFileDevice::NoError;
}

void deleteFile(const QString& path)
{
    QFile file(path);
    if (!file.remove())
        throw Error(u"No se ha podido borrar el archivo «"_s + path + u"»: "_s + file.errorString());
}

} // namespace

void ComprobarPlantillaTicket(Connection& connection, const RunState& state)
{
    if (connection.countRows(u"Select * from datosimpresion order by numlinea"_s) > 0)
        return;

    DatabaseRecordWriter writer(connection);
    writer.ClearTable(connection, u"DatosImpresion"_s, u"Tienda"_s);

    const QueryResult options = connection.query(u"Select * from opciones"_s);
    if (!options.isEmpty()) {
        const auto field = [&](const QString& name) { return options.value(0, name); };
        QString name = text(field(u"nombre"_s));
        name.replace(u'\'', u'´');
        insertLine(writer, connection, 0, FieldList::escape(name));
        insertLine(writer, connection, 1, FieldList::escape(text(field(u"Direccion"_s), u"-"_s)));
        insertLine(writer, connection, 2,
                   FieldList::escape(text(field(u"Poblacion"_s)) + u" "_s + text(field(u"provincia"_s))));
        insertLine(writer, connection, 3, u"Cif: "_s + FieldList::escape(text(field(u"Cif"_s))));
        insertLine(writer, connection, 4, u"Tlf: "_s + FieldList::escape(text(field(u"telefono"_s), u"-"_s)));
    }

    insertLine(writer, connection, 5,
               usesReceipt(state) ? u"Boleta: <Nro Venta>   <Fecha>"_s
                                  : u"Nro. Ticket: <Nro Venta>   <Fecha>"_s);
    insertLine(writer, connection, 6, u"Empleado: <Empleado que le atendio>"_s);
    insertLine(writer, connection, 7, u"Cliente: <Nombre del Cliente>"_s);
    insertLine(writer, connection, 8, u"Impuestos: <IMPUESTO>"_s);
    insertLine(writer, connection, 9, QString());
    insertLine(writer, connection, 10, QString());
    insertLine(writer, connection, 11, u" "_s);
    insertLine(writer, connection, 12, u"    Forma de Pago: <Forma de Pago>"_s);
    insertLine(writer, connection, 13, u"        Impuestos Incluidos"_s);
    insertLine(writer, connection, 14, u"     ** Gracias por su Visita **"_s);
}

void ComprobarIntervaloAgenda(Connection& connection)
{
    if (connection.countRows(u"Select * from intervalo"_s) > 0)
        return;
    connection.execute(u"insert into intervalo (desde,hasta,intervalo) values ('9:00','20:00',30)"_s);
}

void CargarAgendaTerminales(Connection& connection)
{
    const QueryResult terminals = connection.query(u"Select terminal from opciones_terminal"_s);
    const QueryResult employees = connection.query(
        u"Select codigo from empleados where baja=false and mostrar_agenda = -1 order by posicion "_s);
    for (qsizetype e = 0; e < employees.rowCount(); ++e) {
        for (qsizetype t = 0; t < terminals.rowCount(); ++t) {
            insertAgenda(connection, text(terminals.value(t, u"terminal"_s)), employees.value(e, u"codigo"_s),
                         int(e));
        }
    }
}

void CargarAgendaTerminal(Connection& connection, const QString& terminal)
{
    const QueryResult employees = connection.query(
        u"SELECT Empleados.Codigo   FROM Empleados  where baja = 0 and mostrar_agenda = -1  order by posicion"_s);
    for (qsizetype e = 0; e < employees.rowCount(); ++e)
        insertAgenda(connection, terminal, employees.value(e, u"Codigo"_s), int(e));
}

namespace {

// While its row is being written a message file is set aside, under its own
// name, in this hidden folder of the messages folder, which no listing of
// messages shows; if the row is not committed it gets its place back.
const QString kSetAside = u".importando"_s;

QString section(const QString& path)
{
    const QFileInfo info(path);
    return info.path() + u'/' + kSetAside + u'/' + info.fileName();
}

// A file left set aside by a start that stopped before its row was committed
// is a message still to import.
void recoverSections(const QString& folder)
{
    const QString resolved = ProgramPaths::resolveExisting(folder);
    const QDir dir(resolved + u'/' + kSetAside);
    if (resolved.isEmpty() || !dir.exists())
        return;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QString original = resolved + u'/' + name;
        if (!QFileInfo::exists(original))
            QFile::rename(dir.filePath(name), original);
    }
    QDir().rmdir(dir.path()); // only when empty
}

// Imports one message file as one unit: its row is committed and the file
// set aside together, or neither. Returns true when it wrote a row.
bool importMessage(Connection& connection, const RunState& state, const QString& path,
                   std::chrono::milliseconds lockWait)
{
    // Numbering and reading the file happen under the lock: another
    // workstation that imports at the same moment finds the file gone.
    WorkstationLock lock(connection, lockWait);
    QString message;
    if (!LeerPrimeraLinea(path, message)) {
        // No text: an empty file is spent, one that cannot be read waits for the next start.
        if (emptyFile(path))
            deleteFile(path);
        return false;
    }
    // A NUL byte is not text: PostgreSQL cannot store it, and its driver
    // cut the statement at it, so the start-up stopped at every start.
    message.remove(QChar(u'\0'));
    const QString separately = section(path);
    QDir().mkpath(QFileInfo(separately).path());
    bool sectionDone = false;
    try {
        Transaction transaction(connection);
        const QueryResult highest = connection.query(u"Select max(codigo) as ult from mensajescaja"_s);
        const qlonglong number = (highest.isEmpty() ? 0 : highest.value(0, u"ult"_s).toLongLong()) + 1;
        DatabaseRecordWriter writer(connection);
        writer.Insert(connection, u"MensajesCaja"_s,
                      u"codigo="_s + QString::number(number) + u"|texto="_s + FieldList::escape(message)
                          + u"|contador=0|"_s,
                      state.NombreTienda);
        if (!QFile::rename(path, separately)) {
            QDir().rmdir(QFileInfo(separately).path()); // only when empty
            return false; // the row is rolled back; the file waits for the next start
        }
        sectionDone = true;
        transaction.commit();
        lock.release();
    } catch (...) {
        if (sectionDone)
            QFile::rename(separately, path);
        throw;
    }
    QFile::remove(separately);
    QDir().rmdir(QFileInfo(separately).path()); // only when empty
    return true;
}

} // namespace

QStringList ImportarMensajesCaja(Connection& connection, const RunState& state, const QString& dataFolder,
                                 std::chrono::milliseconds lockWait)
{
    const QString folder = ProgramPaths::cashMessagesFolder(dataFolder);
    recoverSections(folder);
    QStringList imported;
    for (const QString& path : ListarArchivos(folder)) {
        if (importMessage(connection, state, path, lockWait))
            imported.append(path);
    }
    return imported;
}

void ComprobarIdiomas(Connection& connection)
{
    if (connection.countRows(u"Select * from idiomas where nombre ='Checo.txt'"_s) == 0)
        connection.execute(u"insert into idiomas values ('Checo.txt','checa.gif','')"_s);
    if (connection.countRows(u"Select * from idiomas where nombre ='Aleman.txt'"_s) == 0)
        connection.execute(u"insert into idiomas values ('Aleman.txt','alemania.gif','')"_s);
}
