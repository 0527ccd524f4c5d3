#include "startup/ImportAccessCommand.h"

#include "common/LogCategories.h"
#include "common/ProgramType.h"
#include "components/DataConnector.h"
#include "components/SuiteUtil.h"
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
constexpr qint64 bigTable = 20000;

class ConsoleWarnings : public ImportWarnings
{
public:
    ConsoleWarnings(QTextStream& output, bool terminal)
        : m_output(output)
        , m_terminal(terminal)
    { }

    void tableStarted(const QString& table, qint64 rowsDeclared) override
    {
        m_table = table;
        m_total = rowsDeclared;
        m_bar = m_terminal && rowsDeclared >= bigTable;
    }

    void copiedRows(qint64 rows) override
    {
        if (!m_bar)
            return;
        constexpr int width = 30;
        const int filled = m_total > 0 ? int(qMin<qint64>(width, rows * width / m_total)) : width;
        m_output << u"\r  "_s << m_table << u" ["_s << QString(filled, u'#') << QString(width - filled, u'.')
                 << u"] "_s << rows << u" / "_s << m_total << Qt::flush;
    }

    void tableFinished(const ImportedTable& table) override
    {
        if (m_bar)
            m_output << u"\r\x1b[K"_s;
        m_output << u"Tabla «"_s << table.name << u"»: "_s << table.readCount << u" filas leídas, "_s
                 << table.written << u" escritas"_s << Qt::endl;
        ++m_tables;
        m_read += table.readCount;
        m_written += table.written;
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

int importAccessCommand(const QString& file, bool replace, Platform& platform,
                        const InstallationSettings& settings, bool terminal, QTextStream& output,
                        QTextStream& errors)
{
    const ProgramType type = ProgramType::fromProductName(platform.product.productName());
    // No shop on this workstation yet: the embedded one is made first, as
    // --nueva-tienda makes it, and the file's tables take its place.
    bool freshShop = false;
    if (builtInShopMissing(type, platform.product)) {
        try {
            output << u"Base de datos de la tienda creada: "_s << createBuiltInShop(type, platform, settings)
                   << Qt::endl;
        } catch (const Error& e) {
            errors << consoleText(e) << u" No se ha importado nada."_s << Qt::endl;
            return 1;
        }
        freshShop = true;
    }
    const QString source = QString::fromUtf16(OdbcDataConnector::dataSourceName);
    const auto attributes = OdbcDataSources::readDataSource(source);
    if (!attributes) {
        errors << u"No hay ninguna tienda en este puesto: no existe el origen de datos «"_s << source
               << u"». Cree la tienda con «portalyx --nueva-tienda» y repita la importación. No se ha "
                  u"importado nada."_s
               << Qt::endl;
        return 1;
    }
    ConnectionParams target;
    try {
        target = OdbcDataConnector::paramsFromDataSource(*attributes);
        target.applicationName = applicationNameFor(terminalIdentifierFor(platform, settings));
    } catch (const Error& e) {
        errors << consoleText(e) << u" No se ha importado nada."_s << Qt::endl;
        return 1;
    }

    output << u"Importando "_s << QFileInfo(file).absoluteFilePath() << u" en "_s
           << (target.backend == Backend::SQLite
                   ? target.file
                   : u"la base de datos «"_s + target.database + u"» de "_s + target.host)
           << Qt::endl;
    ConsoleWarnings notices(output, terminal);
    ImportOptions options;
    // The shop just made holds only the empty shop's rows: nothing to keep.
    options.replace = replace || freshShop;
    // A file that is not a shop of the suite still leaves one the program starts on.
    options.makeShop = [](Connection& conn) { loadBaseShop(conn); };
    ImportResult result;
    qCInfo(lcImport).noquote().nospace() << u"Importación de «%1»%2"_s.arg(
        QFileInfo(file).absoluteFilePath(), options.replace ? u" (reemplazando)"_s : QString());
    try {
        result = importAccess(file, target, options, notices);
    } catch (const Error& e) {
        if (terminal)
            output << Qt::endl;
        errors << consoleText(e) << Qt::endl;
        qCCritical(lcImport).noquote().nospace() << u"Importación fallida: "_s << e.text();
        return 1;
    }
    qCInfo(lcImport).noquote().nospace()
        << u"Importación terminada"_s
        << (result.previousCopy.isEmpty() ? QString()
                                          : u"; base de datos anterior guardada en "_s + result.previousCopy);
    notices.total();
    if (result.besideShop)
        output
            << u"El archivo no es la base de datos de una tienda de la suite (no tiene las tablas opciones y "
               u"relaciones_fijas): sus tablas se han puesto junto a las de la tienda."_s
            << Qt::endl;
    if (!result.previousCopy.isEmpty())
        output << u"La base de datos anterior se ha guardado como "_s << result.previousCopy << Qt::endl;

    // The imported shop is brought to the current schema, as a start would.
    Connection conn;
    try {
        conn.open(target);
    } catch (const Error& e) {
        errors << u"Los datos se han importado, pero la base de datos no se abre para actualizarla: "_s
               << consoleText(e) << Qt::endl;
        return 1;
    }
    const int state = upgradeInConsole(conn, type, settings, output, errors);
    if (state != 0)
        errors << u"Las tablas del archivo ya están en la base de datos de la tienda; la actualización de la "
                  u"estructura no ha terminado y se repetirá en el próximo arranque."_s
               << Qt::endl;
    return state;
}
