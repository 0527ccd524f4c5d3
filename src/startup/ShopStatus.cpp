#include "startup/ShopStatus.h"

#include "common/Error.h"
#include "common/ProgramType.h"
#include "components/DataConnector.h"
#include "db/Connection.h"
#include "db/OdbcDataSources.h"
#include "menu/MenuPresentation.h"
#include "platform/LogLines.h"
#include "platform/Platform.h"
#include "startup/CopyPlaces.h"
#include "startup/DataSource.h"
#include "startup/TerminalSettings.h"
#include "upkeep/ActualizarEstructura.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QLocale>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

void describeDatabase(ShopStatus& status, const ConnectionParams& params)
{
    if (params.backend == Backend::SQLite) {
        status.engine = u"SQLite"_s;
        status.location = params.file;
        const QFileInfo file(params.file);
        if (file.isFile())
            status.size = file.size();
    } else {
        status.engine = u"PostgreSQL"_s;
        status.location = u"%1:%2/%3"_s.arg(params.host).arg(params.port).arg(params.database);
    }
}

QString employeeName(const Connection& conn, int code)
{
    const QueryResult rows
        = conn.query(u"Select Nombre, Apellidos from Empleados where Codigo = ?"_s, {code});
    if (rows.isEmpty())
        return u"empleado %1"_s.arg(code);
    const QString name
        = rows.value(0, u"Nombre"_s).toString() + u' ' + rows.value(0, u"Apellidos"_s).toString();
    return name.simplified();
}

void readWorkstations(const Connection& conn, ShopStatus& status)
{
    const QueryResult rows
        = conn.query(u"Select identificador, terminal, Version, empleado from opciones_terminal"_s);
    for (qsizetype i = 0; i < rows.rowCount(); ++i) {
        ShopStatus::Workstation w;
        w.identifier = rows.value(i, u"identificador"_s).toString();
        w.number = rows.value(i, u"terminal"_s).toString();
        w.version = savedDottedVersion(rows.value(i, u"Version"_s).toString());
        w.older = CompararVersiones(status.version, w.version);
        const QVariant code = rows.value(i, u"empleado"_s);
        w.employeeCode = code.isNull() ? -1 : code.toInt();
        if (w.employeeCode != -1)
            w.employee = employeeName(conn, w.employeeCode);
        status.workstations.push_back(w);
    }
    std::sort(status.workstations.begin(), status.workstations.end(), [](const auto& a, const auto& b) {
        return a.number.toInt() != b.number.toInt() ? a.number.toInt() < b.number.toInt()
                                                    : a.identifier < b.identifier;
    });
}

// PostgreSQL: the program's connections to this database now, by application
// name, this command's own left out.
void readConnections(const Connection& conn, ShopStatus& status)
{
    const QueryResult rows = conn.query(
        u"select distinct application_name from pg_stat_activity where datname = current_database() "
        u"and pid <> pg_backend_pid() and application_name like 'portalyx %'"_s);
    QStringList names;
    for (qsizetype i = 0; i < rows.rowCount(); ++i)
        names.append(rows.value(i, u"application_name"_s).toString());
    names.sort();
    for (ShopStatus::Workstation& w : status.workstations)
        w.connected = names.contains(applicationNameFor(w.identifier));
    status.connections = names;
}

void readDatabase(Connection& conn, ShopStatus& status)
{
    if (conn.backend() == Backend::PostgreSQL) {
        const QueryResult size = conn.query(u"select pg_database_size(current_database()) as size"_s);
        if (!size.isEmpty())
            status.size = size.value(0, u"size"_s).toLongLong();
    }
    status.pendingSteps = pendingSteps(conn, status.type);
    readWorkstations(conn, status);
    if (conn.backend() == Backend::PostgreSQL)
        readConnections(conn, status);
}

void readCopies(ShopStatus& status, const ConnectionParams& params, Platform& platform,
                const QString& outsideFolder)
{
    const QDate today = platform.clock.now().date();
    const QList<CopyList::Place> places
        = CopyPlaces::places(params, platform.product, status.type, outsideFolder);
    const QList<CopyList::Entry> entries = CopyList::find(places);
    for (const CopyList::Place& place : places) {
        // The newest of the program's daily copies there; a safety copy
        // written before a restore says nothing about the copies being made.
        const CopyList::Entry* newest = nullptr;
        for (const CopyList::Entry& entry : entries) {
            if (entry.place == place.name && entry.marked && !entry.safety
                && (!newest || entry.written > newest->written))
                newest = &entry;
        }
        ShopStatus::Copy copy {place.name, {}, {}, {}};
        if (newest) {
            copy.file = newest->file;
            copy.written = newest->written.toString(u"yyyy-MM-dd HH:mm"_s);
            copy.days = int(newest->written.date().daysTo(today));
        }
        status.copies.push_back(copy);
    }
    std::optional<int> newest;
    for (const ShopStatus::Copy& copy : status.copies) {
        if (copy.days && (!newest || *copy.days < *newest))
            newest = copy.days;
    }
    if (!newest)
        status.attention.append(u"ninguna copia de la base de datos"_s);
    else if (*newest > kCopyDaysAllowed)
        status.attention.append(u"sin copia desde hace %1 días"_s.arg(*newest));
    // The copy off the machine is not being made: the technician must mount it.
    if (!outsideFolder.isEmpty()) {
        if (const auto problem = CopyPlaces::outsideFolderProblem(outsideFolder))
            status.attention.append(u"la carpeta externa de copias no las recibe: "_s + *problem);
    }
}

QString stepNumbers(const std::vector<int>& steps)
{
    QStringList numbers;
    for (int step : steps)
        numbers.append(QString::number(step));
    return numbers.join(u", "_s);
}

QString employeeText(const ShopStatus::Workstation& w)
{
    return w.employeeCode == -1 ? u"nadie, o modo director"_s : w.employee;
}

QString sizeText(std::optional<qint64> size)
{
    if (!size)
        return u"desconocido"_s;
    return QLocale(QLocale::Spanish).formattedDataSize(*size, 1, QLocale::DataSizeSIFormat);
}

QJsonValue orNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

} // namespace

ShopStatus readShopStatus(Platform& platform, DataConnector& connector, const QString& outsideCopyFolder)
{
    ShopStatus status;
    status.type = ProgramType::fromProductName(platform.product.productName());
    status.version = dottedVersion(platform.product.version());

    ConnectionParams params;
    const auto source = OdbcDataSources::readDataSource(OdbcDataConnector::sourceName());
    try {
        if (!source)
            throw Error(u"No existe el origen de datos «"_s + OdbcDataConnector::sourceName() + u"»."_s);
        params = OdbcDataConnector::paramsFromDataSource(*source);
        describeDatabase(status, params);
        Connection conn;
        connector.Connect(status.type, conn);
        status.opens = true;
        if (!isShopDatabase(conn))
            throw Error(u"La base de datos no es la de una tienda: no tiene sus tablas."_s);
        readDatabase(conn, status);
    } catch (const Error& e) {
        status.openError = e.text();
    }
    if (!status.opens)
        status.attention.append(u"la base de datos no se abre"_s);
    else if (!status.openError.isEmpty())
        status.attention.append(u"la base de datos no se puede leer"_s);
    if (!status.pendingSteps.empty())
        status.attention.append(u"pasos de actualización pendientes: "_s + stepNumbers(status.pendingSteps));
    readCopies(status, params, platform, outsideCopyFolder);
    status.recentProblems = LogLines::lastProblems(platform.workstation.logFile(), kRecentProblems);
    return status;
}

QString statusText(const ShopStatus& s)
{
    QString t;
    QTextStream out(&t);
    out << u"Programa: Portalyx "_s << s.version << u", tipo "_s << s.type.code() << Qt::endl;
    out << Qt::endl << u"Base de datos: "_s << (s.engine.isEmpty() ? u"sin origen de datos"_s : s.engine);
    if (!s.location.isEmpty())
        out << u", "_s << s.location;
    out << Qt::endl << u"  Tamaño: "_s << sizeText(s.size) << Qt::endl;
    out << u"  Se abre: "_s << (s.opens ? u"sí"_s : u"no"_s) << Qt::endl;
    if (!s.openError.isEmpty())
        out << u"  Error: "_s << s.openError << Qt::endl;
    if (s.opens)
        out << u"  Pasos de actualización pendientes: "_s
            << (s.pendingSteps.empty() ? u"ninguno"_s : stepNumbers(s.pendingSteps)) << Qt::endl;

    out << Qt::endl << u"Puestos:"_s << Qt::endl;
    if (s.workstations.empty())
        out << u"  ninguno"_s << Qt::endl;
    for (const ShopStatus::Workstation& w : s.workstations) {
        out << u"  "_s << w.number << u" «"_s << w.identifier << u"»: versión "_s << w.version;
        if (w.older)
            out << u" (ANTERIOR a "_s << s.version << u')';
        out << u"; "_s << employeeText(w);
        if (w.connected)
            out << (*w.connected ? u"; conectado ahora"_s : u"; no conectado"_s);
        out << Qt::endl;
    }
    if (s.connections) {
        out << u"Conexiones del programa ahora: "_s
            << (s.connections->isEmpty() ? u"ninguna"_s : s.connections->join(u", "_s)) << Qt::endl;
    }

    out << Qt::endl << u"Copias:"_s << Qt::endl;
    for (const ShopStatus::Copy& c : s.copies) {
        out << u"  "_s << c.place << u": "_s;
        if (!c.days)
            out << u"ninguna"_s;
        else
            out << c.file << u" ("_s << c.written << u", "_s
                << (*c.days == 0       ? u"hoy"_s
                        : *c.days == 1 ? u"ayer"_s
                                       : u"hace %1 días"_s.arg(*c.days))
                << u')';
        out << Qt::endl;
    }

    out << Qt::endl << u"Últimos avisos y errores de este puesto:"_s << Qt::endl;
    if (s.recentProblems.isEmpty())
        out << u"  ninguno"_s << Qt::endl;
    for (const QString& line : s.recentProblems)
        out << u"  "_s << line << Qt::endl;

    out << Qt::endl
        << (s.attention.isEmpty() ? u"Estado: todo en orden"_s
                                  : u"Estado: necesita al técnico: "_s + s.attention.join(u"; "_s))
        << Qt::endl;
    return t;
}

QJsonObject statusJson(const ShopStatus& s)
{
    QJsonObject database {
        {u"motor"_s, orNull(s.engine)},
        {u"ubicacion"_s, orNull(s.location)},
        {u"tamano_bytes"_s, s.size ? QJsonValue(double(*s.size)) : QJsonValue()},
        {u"se_abre"_s, s.opens},
        {u"error"_s, orNull(s.openError)},
    };
    QJsonArray steps;
    for (int step : s.pendingSteps)
        steps.append(step);
    database.insert(u"pasos_pendientes"_s, steps);

    QJsonArray workstations;
    for (const ShopStatus::Workstation& w : s.workstations) {
        workstations.append(QJsonObject {
            {u"identificador"_s, w.identifier},
            {u"terminal"_s, w.number},
            {u"version"_s, w.version},
            {u"version_anterior"_s, w.older},
            {u"codigo_empleado"_s, w.employeeCode},
            {u"empleado"_s, orNull(w.employee)},
            {u"conectado"_s, w.connected ? QJsonValue(*w.connected) : QJsonValue()},
        });
    }
    QJsonArray copies;
    for (const ShopStatus::Copy& c : s.copies) {
        copies.append(QJsonObject {
            {u"lugar"_s, c.place},
            {u"archivo"_s, orNull(c.file)},
            {u"fecha"_s, orNull(c.written)},
            {u"dias"_s, c.days ? QJsonValue(*c.days) : QJsonValue()},
        });
    }
    return QJsonObject {
        {u"programa"_s, QJsonObject {{u"tipo"_s, s.type.code()}, {u"version"_s, s.version}}},
        {u"base_de_datos"_s, database},
        {u"puestos"_s, workstations},
        {u"conexiones"_s,
         s.connections ? QJsonValue(QJsonArray::fromStringList(*s.connections)) : QJsonValue()},
        {u"copias"_s, copies},
        {u"avisos_recientes"_s, QJsonArray::fromStringList(s.recentProblems)},
        {u"atencion"_s, QJsonArray::fromStringList(s.attention)},
        {u"estado"_s, s.attention.isEmpty() ? 0 : 1},
    };
}
