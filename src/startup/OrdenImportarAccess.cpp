#include "startup/OrdenImportarAccess.h"

#include "common/ProgramType.h"
#include "components/DataConnector.h"
#include "db/Connection.h"
#include "db/OdbcDataSources.h"
#include "import/AccessFile.h"
#include "import/ImportarAccess.h"
#include "platform/Platform.h"
#include "startup/ActualizacionConsola.h"
#include "startup/TiendaNueva.h"

#include <QFileInfo>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Tables with fewer rows than this get no progress bar.
constexpr qint64 tablaGrande = 20000;

class AvisosConsola : public AvisosImportacion
{
public:
    AvisosConsola(QTextStream& salida, bool terminal)
        : m_salida(salida)
        , m_terminal(terminal)
    { }

    void tablaEmpezada(const QString& tabla, qint64 filasDeclaradas) override
    {
        m_tabla = tabla;
        m_total = filasDeclaradas;
        m_barra = m_terminal && filasDeclaradas >= tablaGrande;
    }

    void filasCopiadas(qint64 filas) override
    {
        if (!m_barra)
            return;
        constexpr int ancho = 30;
        const int hechas = m_total > 0 ? int(qMin<qint64>(ancho, filas * ancho / m_total)) : ancho;
        m_salida << u"\r  "_s << m_tabla << u" ["_s << QString(hechas, u'#') << QString(ancho - hechas, u'.')
                 << u"] "_s << filas << u" / "_s << m_total << Qt::flush;
    }

    void tablaTerminada(const TablaImportada& tabla) override
    {
        if (m_barra)
            m_salida << u"\r\x1b[K"_s;
        m_salida << u"Tabla «"_s << tabla.nombre << u"»: "_s << tabla.leidas << u" filas leídas, "_s
                 << tabla.escritas << u" escritas"_s << Qt::endl;
        ++m_tablas;
        m_leidas += tabla.leidas;
        m_escritas += tabla.escritas;
    }

    void total()
    {
        m_salida << u"Total: "_s << m_tablas << u" tablas, "_s << m_leidas << u" filas leídas, "_s
                 << m_escritas << u" escritas"_s << Qt::endl;
    }

private:
    QTextStream& m_salida;
    bool m_terminal;
    QString m_tabla;
    qint64 m_total = 0;
    bool m_barra = false;
    int m_tablas = 0;
    qint64 m_leidas = 0;
    qint64 m_escritas = 0;
};

} // namespace

int OrdenImportarAccess(const QString& archivo, bool reemplazar, Platform& platform,
                        const InstallationSettings& ajustes, bool terminal, QTextStream& salida,
                        QTextStream& errores)
{
    const QString tipo = TipoDesdeNombreProducto(platform.product.productName());
    // No shop on this workstation yet: the embedded one is made first, as
    // --nueva-tienda makes it, and the file's tables take its place.
    bool tiendaNueva = false;
    if (FaltaTiendaIntegrada(tipo, platform.product)) {
        try {
            salida << u"Base de datos de la tienda creada: "_s
                   << CrearTiendaIntegrada(tipo, platform, ajustes) << Qt::endl;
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
    AvisosConsola avisos(salida, terminal);
    OpcionesImportacion opciones;
    // The shop just made holds only the empty shop's rows: nothing to keep.
    opciones.reemplazar = reemplazar || tiendaNueva;
    ResultadoImportacion resultado;
    try {
        resultado = ImportarAccess(archivo, destino, opciones, avisos);
    } catch (const Error& e) {
        if (terminal)
            salida << Qt::endl;
        errores << e.text() << Qt::endl;
        return 1;
    }
    avisos.total();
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
    const int estado = ActualizarEnConsola(conexion, tipo, ajustes, salida, errores);
    if (estado != 0)
        errores
            << u"Las tablas del archivo ya están en la base de datos de la tienda; la actualización de la "
               u"estructura no ha terminado y se repetirá en el próximo arranque."_s
            << Qt::endl;
    return estado;
}
