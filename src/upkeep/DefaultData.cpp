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
QString texto(const QVariant& valor, const QString& siNulo = {})
{
    return valor.isNull() ? siNulo : valor.toString();
}

void insertarLinea(RecordWriter& escritor, Connection& connection, int numero, const QString& contenido)
{
    escritor.Insert(connection, u"DatosImpresion"_s,
                    u"NumLinea="_s + QString::number(numero) + u"|Contenido="_s + contenido + u"|"_s,
                    u"Tienda"_s);
}

bool usaBoleta(const RunState& estado)
{
    const bool tipoConBoleta = programTypeInfo(estado.TipoPrograma).receiptSlip;
    return tipoConBoleta && (estado.NombrePais == u"Chile"_s || estado.NombrePais == u"Peru"_s);
}

void insertarAgenda(Connection& connection, const QString& terminal, const QVariant& empleado, int posicion)
{
    bool esNumero = false;
    const qlonglong numeroTerminal = terminal.trimmed().toLongLong(&esNumero);
    if (!esNumero)
        throw DbError(u"El número de terminal «"_s + terminal + u"» no es válido."_s);
    connection.execute(
        u"insert into Agenda_Terminal_Empleados (terminal,empleado,posicion,tienda) values (?,?,?,'')"_s,
        {numeroTerminal, empleado, posicion});
}

// True when the file opens and holds no bytes at all.
bool archivoVacio(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return false;
    return archivo.read(1).isEmpty() && archivo.error() == QFileDevice::NoError;
}

void borrarArchivo(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.remove())
        throw Error(u"No se ha podido borrar el archivo «"_s + ruta + u"»: "_s + archivo.errorString());
}

} // namespace

void ComprobarPlantillaTicket(Connection& connection, const RunState& estado)
{
    if (connection.countRows(u"Select * from datosimpresion order by numlinea"_s) > 0)
        return;

    DatabaseRecordWriter escritor(connection);
    escritor.ClearTable(connection, u"DatosImpresion"_s, u"Tienda"_s);

    const QueryResult opciones = connection.query(u"Select * from opciones"_s);
    if (!opciones.isEmpty()) {
        const auto campo = [&](const QString& nombre) { return opciones.value(0, nombre); };
        QString nombre = texto(campo(u"nombre"_s));
        nombre.replace(u'\'', u'´');
        insertarLinea(escritor, connection, 0, FieldList::escape(nombre));
        insertarLinea(escritor, connection, 1, FieldList::escape(texto(campo(u"Direccion"_s), u"-"_s)));
        insertarLinea(
            escritor, connection, 2,
            FieldList::escape(texto(campo(u"Poblacion"_s)) + u" "_s + texto(campo(u"provincia"_s))));
        insertarLinea(escritor, connection, 3, u"Cif: "_s + FieldList::escape(texto(campo(u"Cif"_s))));
        insertarLinea(escritor, connection, 4,
                      u"Tlf: "_s + FieldList::escape(texto(campo(u"telefono"_s), u"-"_s)));
    }

    insertarLinea(escritor, connection, 5,
                  usaBoleta(estado) ? u"Boleta: <Nro Venta>   <Fecha>"_s
                                    : u"Nro. Ticket: <Nro Venta>   <Fecha>"_s);
    insertarLinea(escritor, connection, 6, u"Empleado: <Empleado que le atendio>"_s);
    insertarLinea(escritor, connection, 7, u"Cliente: <Nombre del Cliente>"_s);
    insertarLinea(escritor, connection, 8, u"Impuestos: <IMPUESTO>"_s);
    insertarLinea(escritor, connection, 9, QString());
    insertarLinea(escritor, connection, 10, QString());
    insertarLinea(escritor, connection, 11, u" "_s);
    insertarLinea(escritor, connection, 12, u"    Forma de Pago: <Forma de Pago>"_s);
    insertarLinea(escritor, connection, 13, u"        Impuestos Incluidos"_s);
    insertarLinea(escritor, connection, 14, u"     ** Gracias por su Visita **"_s);
}

void ComprobarIntervaloAgenda(Connection& connection)
{
    if (connection.countRows(u"Select * from intervalo"_s) > 0)
        return;
    connection.execute(u"insert into intervalo (desde,hasta,intervalo) values ('9:00','20:00',30)"_s);
}

void CargarAgendaTerminales(Connection& connection)
{
    const QueryResult terminales = connection.query(u"Select terminal from opciones_terminal"_s);
    const QueryResult empleados = connection.query(
        u"Select codigo from empleados where baja=false and mostrar_agenda = -1 order by posicion "_s);
    for (qsizetype e = 0; e < empleados.rowCount(); ++e) {
        for (qsizetype t = 0; t < terminales.rowCount(); ++t) {
            insertarAgenda(connection, texto(terminales.value(t, u"terminal"_s)),
                           empleados.value(e, u"codigo"_s), int(e));
        }
    }
}

void CargarAgendaTerminal(Connection& connection, const QString& terminal)
{
    const QueryResult empleados = connection.query(
        u"SELECT Empleados.Codigo   FROM Empleados  where baja = 0 and mostrar_agenda = -1  order by posicion"_s);
    for (qsizetype e = 0; e < empleados.rowCount(); ++e)
        insertarAgenda(connection, terminal, empleados.value(e, u"Codigo"_s), int(e));
}

namespace {

// While its row is being written a message file is set aside, under its own
// name, in this hidden folder of the messages folder, which no listing of
// messages shows; if the row is not committed it gets its place back.
const QString kSetAside = u".importando"_s;

QString apartado(const QString& ruta)
{
    const QFileInfo info(ruta);
    return info.path() + u'/' + kSetAside + u'/' + info.fileName();
}

// A file left set aside by a start that stopped before its row was committed
// is a message still to import.
void recuperarApartados(const QString& carpeta)
{
    const QString resuelta = ProgramPaths::resolveExisting(carpeta);
    const QDir dir(resuelta + u'/' + kSetAside);
    if (resuelta.isEmpty() || !dir.exists())
        return;
    for (const QString& nombre : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QString original = resuelta + u'/' + nombre;
        if (!QFileInfo::exists(original))
            QFile::rename(dir.filePath(nombre), original);
    }
    QDir().rmdir(dir.path()); // only when empty
}

// Imports one message file as one unit: its row is committed and the file
// set aside together, or neither. Returns true when it wrote a row.
bool importarMensaje(Connection& connection, const RunState& estado, const QString& ruta,
                     std::chrono::milliseconds esperaBloqueo)
{
    // Numbering and reading the file happen under the lock: another
    // workstation that imports at the same moment finds the file gone.
    WorkstationLock bloqueo(connection, esperaBloqueo);
    QString mensaje;
    if (!LeerPrimeraLinea(ruta, mensaje)) {
        // No text: an empty file is spent, one that cannot be read waits for the next start.
        if (archivoVacio(ruta))
            borrarArchivo(ruta);
        return false;
    }
    // A NUL byte is not text: PostgreSQL cannot store it, and its driver
    // cut the statement at it, so the start-up stopped at every start.
    mensaje.remove(QChar(u'\0'));
    const QString aparte = apartado(ruta);
    QDir().mkpath(QFileInfo(aparte).path());
    bool apartadoHecho = false;
    try {
        Transaction transaccion(connection);
        const QueryResult ultimo = connection.query(u"Select max(codigo) as ult from mensajescaja"_s);
        const qlonglong numero = (ultimo.isEmpty() ? 0 : ultimo.value(0, u"ult"_s).toLongLong()) + 1;
        DatabaseRecordWriter escritor(connection);
        escritor.Insert(connection, u"MensajesCaja"_s,
                        u"codigo="_s + QString::number(numero) + u"|texto="_s + FieldList::escape(mensaje)
                            + u"|contador=0|"_s,
                        estado.NombreTienda);
        if (!QFile::rename(ruta, aparte)) {
            QDir().rmdir(QFileInfo(aparte).path()); // only when empty
            return false; // the row is rolled back; the file waits for the next start
        }
        apartadoHecho = true;
        transaccion.commit();
        bloqueo.release();
    } catch (...) {
        if (apartadoHecho)
            QFile::rename(aparte, ruta);
        throw;
    }
    QFile::remove(aparte);
    QDir().rmdir(QFileInfo(aparte).path()); // only when empty
    return true;
}

} // namespace

QStringList ImportarMensajesCaja(Connection& connection, const RunState& estado, const QString& carpetaDatos,
                                 std::chrono::milliseconds esperaBloqueo)
{
    const QString carpeta = ProgramPaths::cashMessagesFolder(carpetaDatos);
    recuperarApartados(carpeta);
    QStringList importados;
    for (const QString& ruta : ListarArchivos(carpeta)) {
        if (importarMensaje(connection, estado, ruta, esperaBloqueo))
            importados.append(ruta);
    }
    return importados;
}

void ComprobarIdiomas(Connection& connection)
{
    if (connection.countRows(u"Select * from idiomas where nombre ='Checo.txt'"_s) == 0)
        connection.execute(u"insert into idiomas values ('Checo.txt','checa.gif','')"_s);
    if (connection.countRows(u"Select * from idiomas where nombre ='Aleman.txt'"_s) == 0)
        connection.execute(u"insert into idiomas values ('Aleman.txt','alemania.gif','')"_s);
}
