#include "startup/CopiaDiaria.h"

#include "common/Error.h"
#include "common/ProgramPaths.h"
#include "common/RunState.h"
#include "components/DataConnector.h"
#include "db/Connection.h"
#include "db/DatabaseCopy.h"
#include "platform/Platform.h"

#include <filesystem>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

bool snapshotIgnoringErrors(const ConnectionParams& origen, const QString& destino, Platform& platform)
{
    try {
        DatabaseCopy::snapshot(origen, destino, platform.processes);
        return true;
    } catch (const Error&) {
        return false;
    }
}

// A plain copy of a finished snapshot: written beside the target under a
// temporary name and renamed over it, so the target is never half written.
bool copyFileIgnoringErrors(const QString& origen, const QString& destino)
{
    const QString temporal = destino + u".tmp-"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
    if (!QFile::copy(origen, temporal))
        return false;
    // Journal files left beside an older copy would be applied to the new one.
    for (const QString& sufijo : {u"-journal"_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(destino + sufijo);
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporal).toStdString(),
                            QFile::encodeName(destino).toStdString(), error);
    if (error)
        QFile::remove(temporal);
    return !error;
}

void processPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace

bool CopiaDiaria(const RunState& estado, Platform& platform, Connection& connection, DataConnector& conector)
{
    ConnectionParams origen;
    QString base;
    try {
        conector.Connect(estado.TipoPrograma, connection);
        processPendingEvents();
        origen = connection.params();
        base = connection.defaultDatabase();
    } catch (const Error&) {
        return false;
    }
    connection.close();

    try {
        const int numero = platform.clock.now().date().day();
        const QString dia = QString::number(numero);
        const QString copiaPrograma = ProgramPaths::resolve(
            platform.product.programFolder(), u"\\fotos\\"_s + estado.TipoPrograma + dia + u".db"_s);
        if (origen.backend == Backend::PostgreSQL)
            return snapshotIgnoringErrors(origen, copiaPrograma, platform);

        const QString hoy = ProgramPaths::resolveExisting(base + dia + u".db"_s);
        const QString ayer = ProgramPaths::resolveExisting(base + QString::number(numero - 1) + u".db"_s);
        const bool copiada = snapshotIgnoringErrors(origen, hoy, platform)
            ? copyFileIgnoringErrors(hoy, copiaPrograma)
            : snapshotIgnoringErrors(origen, copiaPrograma, platform);

        // A failed delete is left for the next start.
        if (QFileInfo(ayer).isFile())
            QFile::remove(ayer);
        return copiada;
    } catch (const Error&) {
        // Copies are a convenience: nothing here may stop the start-up.
        return false;
    }
}
