#include "startup/CopyCommands.h"

#include "common/Error.h"
#include "common/InstallationSettings.h"
#include "common/LogCategories.h"
#include "common/ProgramType.h"
#include "components/DataConnector.h"
#include "db/Connection.h"
#include "db/CopyList.h"
#include "db/DatabaseCopy.h"
#include "db/DatabaseRestore.h"
#include "platform/Platform.h"
#include "startup/ConsoleUpgrade.h"
#include "startup/CopyPlaces.h"
#include "startup/DataSource.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

QString engineName(std::optional<Backend> engine)
{
    if (!engine)
        return u"desconocido"_s;
    return *engine == Backend::SQLite ? u"SQLite"_s : u"PostgreSQL"_s;
}

QString when(const QDateTime& time)
{
    return time.toString(u"dd/MM/yyyy HH:mm"_s);
}

QString line(const CopyList::Entry& entry)
{
    QStringList parts;
    parts << (entry.safety ? u"antes de restaurar"_s : QString(u"día "_s + QString::number(entry.day)))
          << when(entry.written)
          << QLocale(QLocale::Spanish).formattedDataSize(entry.size, 1, QLocale::DataSizeTraditionalFormat)
          << engineName(entry.engine)
          << (entry.marked ? u"copia del programa"_s : u"no es una copia del programa"_s);
    if (entry.good)
        parts << (*entry.good ? u"buena"_s : u"NO ESTÁ BIEN"_s);
    return entry.place + u": "_s + parts.join(u", "_s) + u": "_s + entry.file;
}

ProgramType programType(Platform& platform)
{
    return ProgramType::fromProductName(platform.product.productName());
}

} // namespace

int listCopiesCommand(bool check, Platform& platform, const InstallationSettings& settings,
                      DataConnector& connector, QTextStream& output, QTextStream& errors)
{
    const ProgramType type = programType(platform);
    ConnectionParams shop;
    {
        Connection conn;
        try {
            connector.Connect(type, conn);
            shop = conn.params();
        } catch (const Error& e) {
            // The copies in fotos/ and the outside folder are listed all the same.
            errors << u"La base de datos no se abre ("_s << e.text()
                   << u"): no se buscan las copias junto a ella."_s << Qt::endl;
            shop.file.clear();
        }
    }
    const QString& outside = settings.outsideCopyFolder();
    QList<CopyList::Entry> entries
        = CopyList::find(CopyPlaces::places(shop, platform.product, type, outside));
    if (check)
        CopyList::check(entries, shopTable(), platform.processes);
    for (const CopyList::Entry& entry : entries)
        output << line(entry) << Qt::endl;
    if (entries.isEmpty())
        output << u"No se ha encontrado ninguna copia."_s << Qt::endl;
    if (!outside.isEmpty()) {
        const std::optional<QString> problem = CopyPlaces::outsideFolderProblem(outside);
        output << u"Carpeta externa "_s << outside << u": "_s
               << (problem ? QString(u"no se copia allí ("_s + *problem + u")"_s) : u"disponible"_s)
               << Qt::endl;
    }
    const CopyList::Entry* newest = CopyList::newestGood(entries);
    const QDate yesterday = platform.clock.now().date().addDays(-1);
    if (!newest) {
        output << u"No hay ninguna copia buena."_s << Qt::endl;
        return 1;
    }
    output << u"Copia buena más reciente: "_s << newest->file << u" ("_s << when(newest->written) << u")"_s
           << Qt::endl;
    if (newest->written.date() < yesterday) {
        output << u"La copia buena más reciente es anterior a ayer."_s << Qt::endl;
        return 1;
    }
    return 0;
}

namespace {

// The copy that DIA or ARCHIVO names, checked fully; throws Error saying why
// there is none.
QString chooseCopy(const QString& what, const ConnectionParams& shop, Platform& platform,
                   const InstallationSettings& settings)
{
    const ProgramType type = programType(platform);
    static const QRegularExpression dayNumber(u"^[0-9]{1,2}$"_s);
    if (dayNumber.match(what).hasMatch()) {
        const int day = what.toInt();
        if (day < 1 || day > 31)
            throw Error(u"El día «"_s + what + u"» no es válido: escriba un día del mes, de 1 a 31."_s);
        const QList<CopyList::Entry> entries
            = CopyList::find(CopyPlaces::places(shop, platform.product, type, settings.outsideCopyFolder()));
        QString firstProblem;
        for (const CopyList::Entry& entry : entries) {
            if (entry.safety || entry.day != day || !entry.marked)
                continue;
            try {
                DatabaseRestore::checkCopy(entry.file, shop.backend, shopTable(), platform.processes);
                return entry.file;
            } catch (const Error& e) {
                if (firstProblem.isEmpty())
                    firstProblem = e.text();
            }
        }
        if (!firstProblem.isEmpty())
            throw Error(firstProblem);
        throw Error(u"No hay ninguna copia del día "_s + QString::number(day)
                    + u" (portalyx --copias las enumera)."_s);
    }

    const QFileInfo file(what);
    if (!file.isFile())
        throw Error(u"«"_s + what + u"» no existe o no es un archivo."_s);
    if (shop.backend == Backend::SQLite
        && file.canonicalFilePath() == QFileInfo(shop.file).canonicalFilePath())
        throw Error(u"«"_s + what + u"» es la base de datos de la tienda, no una copia."_s);
    QStringList prefixes {type.code()};
    if (shop.backend == Backend::SQLite)
        prefixes << QFileInfo(shop.file).completeBaseName();
    // A copy carries its program type in its name only: another type's copy
    // (another trade's tables and attributes) never becomes this shop.
    if (!CopyList::isCopyName(file.fileName(), prefixes))
        throw Error(u"«"_s + what + u"» no es una copia de esta tienda ("_s + type.code()
                    + u"): el nombre de sus copias es "_s + type.code() + u"<día>.db o "_s + type.code()
                    + u"-antes-de-restaurar-<fecha>.db."_s);
    DatabaseRestore::checkCopy(file.absoluteFilePath(), shop.backend, shopTable(), platform.processes);
    return file.absoluteFilePath();
}

} // namespace

int restoreCopyCommand(const QString& what, bool force, Platform& platform,
                       const InstallationSettings& settings, DataConnector& connector, QTextStream& output,
                       QTextStream& errors)
{
    const ProgramType type = programType(platform);
    const QString unchanged = u" No se ha cambiado nada."_s;
    const auto refuse = [&](const QString& text) {
        qCWarning(lcCopies) << "Restauración rechazada:" << text;
        errors << text << unchanged << Qt::endl;
        return 1;
    };
    // Held until this process ends: the program cannot start here meanwhile.
    try {
        if (!platform.singleInstance.acquire(type.code()))
            return refuse(u"Portalyx está abierto en este puesto: ciérrelo antes de restaurar una copia."_s);
    } catch (const Error& e) {
        return refuse(e.userText());
    }

    Connection conn;
    try {
        connector.Connect(type, conn);
    } catch (const Error& e) {
        return refuse(u"No se puede abrir la base de datos: "_s + e.userText());
    }
    const ConnectionParams shop = conn.params();

    QString copy;
    try {
        copy = chooseCopy(what, shop, platform, settings);
    } catch (const Error& e) {
        return refuse(e.userText());
    }
    const QDateTime written = QFileInfo(copy).lastModified();
    output << u"Copia comprobada: "_s << copy << u" (escrita el "_s << when(written) << u")"_s << Qt::endl;

    if (shop.backend == Backend::PostgreSQL) {
        QStringList sessions;
        try {
            sessions = DatabaseRestore::otherSessions(conn);
        } catch (const Error& e) {
            return refuse(u"No se ha podido saber quién usa la base de datos: "_s + e.userText());
        }
        if (!sessions.isEmpty() && !force)
            return refuse(u"La base de datos está en uso por: "_s + sessions.join(u", "_s)
                          + u". Cierre Portalyx en esos puestos y vuelva a intentarlo (o use --forzar)."_s);
        if (!sessions.isEmpty())
            output << u"Aviso: se restaura con la base de datos en uso por: "_s << sessions.join(u", "_s)
                   << Qt::endl;
    }

    // The shop as it is now, so that the restore itself can be undone.
    QString safety;
    try {
        const bool wholeShop = isShopDatabase(conn);
        safety = CopyPlaces::safetyCopy(platform.product, type, platform.clock.now());
        QDir().mkpath(QFileInfo(safety).absolutePath());
        DatabaseCopy::snapshot(shop, safety, platform.processes, platform.clock);
        DatabaseRestore::checkCopy(safety, shop.backend, wholeShop ? shopTable() : QString(),
                                   platform.processes);
    } catch (const Error& e) {
        return refuse(u"No se ha podido hacer la copia de seguridad de la tienda actual: "_s + e.userText());
    }
    output << u"Copia de seguridad de la tienda actual: "_s << safety << Qt::endl;
    conn.close();

    qCInfo(lcCopies) << "Restaurando la copia" << copy << "; copia de seguridad previa en" << safety;
    output << u"Restaurando la copia..."_s << Qt::endl;
    try {
        if (shop.backend == Backend::SQLite)
            DatabaseRestore::restoreSqlite(copy, shop.file, platform.clock);
        else
            DatabaseRestore::restorePostgres(shop, copy, platform.processes);
    } catch (const Error& e) {
        qCCritical(lcCopies) << "La restauración ha fallado:" << e.text();
        errors << e.userText() << u" La tienda sigue como estaba; la copia de seguridad está en "_s << safety
               << u"."_s << Qt::endl;
        return 1;
    }
    output << u"Copia restaurada."_s << Qt::endl;

    // An older copy may predate upgrade steps.
    int upgraded = 1;
    try {
        conn.open(shop);
        upgraded = upgradeInConsole(conn, type, settings, output, errors);
    } catch (const Error& e) {
        errors << u"No se ha podido actualizar la estructura de la base de datos restaurada: "_s
               << e.userText() << Qt::endl;
    }
    output << Qt::endl
           << u"Resumen:"_s << Qt::endl
           << u"  Tienda restaurada con la copia "_s << copy << u" (escrita el "_s << when(written) << u")."_s
           << Qt::endl
           << u"  La tienda tal como estaba antes está en "_s << safety << u"."_s << Qt::endl
           << u"  Para deshacerlo: portalyx --restaurar-copia "_s << safety << Qt::endl;
    if (upgraded != 0)
        output << u"  La estructura no se ha podido actualizar: se actualizará en el próximo arranque."_s
               << Qt::endl;
    return upgraded;
}
