#include "startup/ImportAccessCommand.h"

#include "common/ProgramType.h"
#include "components/DataConnector.h"
#include "db/Connection.h"
#include "db/OdbcDataSources.h"
#include "import/AccessFile.h"
#include "import/AccessImport.h"
#include "platform/Platform.h"
#include "startup/ConsoleUpgrade.h"
#include "startup/NewShop.h"

#include <QFileInfo>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Tables with fewer rows than this get no progress bar.
constexpr qint64 tablaGrande = 20000;

class ConsoleWarnings : public ImportWarnings
{
public:
    ConsoleWarnings(QTextStream& salida, bool terminal)
        : m_output(salida)
        , m_terminal(terminal)
    { }

    void tableStarted(const QString& tabla, qint64 filasDeclaradas) override
    {
        m_table = tabla;
        m_total = filasDeclaradas;
        m_bar = m_terminal && filasDeclaradas >= tablaGrande;
    }

    void copiedRows(qint64 filas) override
    {
        if (!m_bar)
            return;
        constexpr int ancho = 30;
        const int hechas = m_total > 0 ? int(qMin<qint64>(ancho, filas * ancho / m_total)) : ancho;
        m_output << u"\r  "_s << m_table << u" ["_s << QString(hechas, u'#') << QString(ancho - hechas, u'.')
                 << u"] "_s << filas << u" / "_s << m_total << Qt::flush;
    }

    void tableFinished(const ImportedTable& tabla) override
    {
        if (m_bar)
            m_output << u"\r\x1b[K"_s;
        m_output << u"Tabla «"_s << tabla.nombre << u"»: "_s << tabla.leidas << u" filas leídas, "_s
                 << tabla.escritas << u" escritas"_s << Qt::endl;
        ++m_tables;
        m_read += tabla.leidas;
        m_written += tabla.escritas;
    }

    void total()
    {
        m_output << u"Total: "_s << m_tables << u" tablas, "_s << m_read << u" filas leídas, "_s << m_written
                 << u" escritas"_s << Qt::endl;
    }

private:
    QTextStream& m_output;
    bool m_terminal;
    QString m_table;
    qint64 m_total = 0;
    bool m_bar = false;
    int m_tables = 0;
    qint64 m_read = 0;
    qint64 m_written = 0;
};

} // namespace

int importAccessCommand(const QString& archivo, bool reemplazar, Platform& platform,
                        const InstallationSettings& ajustes, bool terminal, QTextStream& salida,
                        QTextStream& errores)
{
    const QString tipo = typeFromProductName(platform.product.productName());
    // No shop on this workstation yet: the embedded one is made first, as
    // --nueva-tienda makes it, and the file's tables take its place.
    bool tiendaNueva = false;
    if (builtInShopMissing(tipo, platform.product)) {
        try {
            salida << u"Base de datos de la tienda creada: "_s << createBuiltInShop(tipo, platform, ajustes)
                   << Qt::endl;
        } catch (const Error& e) {
            errores << e.text() << u" No se ha importado nada."_s << Qt::endl;
            return 1;
        }
        tiendaNueva = true;
    }
    const QString origen = QString::fromUtf16(OdbcDataConnector::dataSourceName);
    const auto atributos = OdbcDataSources::readDataSource(origen);
    if (!atributos) {
        errores << u"No hay ninguna tienda en este puesto: no existe el origen de datos «"_s << origen
                << u"». Cree la tienda con «portalyx --nueva-tienda» y repita la importación. No se ha "
                   u"importado nada."_s
                << Qt::endl;
        return 1;
    }
    ConnectionParams destino;
    try {
        destino = OdbcDataConnector::paramsFromDataSource(*atributos);
    } catch (const Error& e) {
        errores << e.text() << u" No se ha importado nada."_s << Qt::endl;
        return 1;
    }

    salida << u"Importando "_s << QFileInfo(archivo).absoluteFilePath() << u" en "_s
           << (destino.backend == Backend::SQLite
                   ? destino.file
                   : u"la base de datos «"_s + destino.database + u"» de "_s + destino.host)
           << Qt::endl;
    ConsoleWarnings notices(salida, terminal);
    ImportOptions opciones;
    // The shop just made holds only the empty shop's rows: nothing to keep.
    opciones.reemplazar = reemplazar || tiendaNueva;
    ImportResult resultado;
    try {
        resultado = importAccess(archivo, destino, opciones, notices);
    } catch (const Error& e) {
        if (terminal)
            salida << Qt::endl;
        errores << e.text() << Qt::endl;
        return 1;
    }
    notices.total();
    if (!resultado.copiaAnterior.isEmpty())
        salida << u"La base de datos anterior se ha guardado como "_s << resultado.copiaAnterior << Qt::endl;

    // The imported shop is brought to the current schema, as a start would.
    Connection conexion;
    try {
        conexion.open(destino);
    } catch (const Error& e) {
        errores << u"Los datos se han importado, pero la base de datos no se abre para actualizarla: "_s
                << e.text() << Qt::endl;
        return 1;
    }
    // A file that is not a shop of the suite (it lacks the settings tables
    // every shop has) is carried as it is: there is no shop schema to upgrade.
    if (!conexion.tableExists(u"opciones"_s) || !conexion.tableExists(u"relaciones_fijas"_s)) {
        salida
            << u"Aviso: el archivo no es la base de datos de una tienda de la suite (no tiene las tablas "
               u"opciones y relaciones_fijas); sus tablas se han importado tal cual y la estructura no se ha "
               u"actualizado."_s
            << Qt::endl;
        return 0;
    }
    const int estado = upgradeInConsole(conexion, tipo, ajustes, salida, errores);
    if (estado != 0)
        errores
            << u"Las tablas del archivo ya están en la base de datos de la tienda; la actualización de la "
               u"estructura no ha terminado y se repetirá en el próximo arranque."_s
            << Qt::endl;
    return estado;
}
