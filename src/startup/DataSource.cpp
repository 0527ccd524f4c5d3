#include "startup/DataSource.h"

#include "common/Error.h"
#include "common/InstallationSettings.h"
#include "common/MessageService.h"
#include "common/ProgramPaths.h"
#include "common/Windows1252.h"
#include "components/DataConnector.h"
#include "db/Connection.h"
#include "db/OdbcDataSources.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The number at the start of a group of digits, the way the original's Val
// reads it: spaces are skipped, reading stops at the first other character.
int leadingNumber(QStringView digits)
{
    int value = 0;
    for (const QChar c : digits) {
        if (c == u' ')
            continue;
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

QString TextoDesdeCodigos(const QString& codigos)
{
    QString texto;
    // Positions count from 1; a group may be cut short by the end of the text.
    for (qsizetype posicion = 1; posicion < codigos.size(); posicion += 3) {
        const QStringView grupo = QStringView(codigos).mid(posicion - 1, 3);
        const int codigo = leadingNumber(grupo);
        // Past 255, or a letter in the group (read as 0, a character no
        // password can hold), the code was mistyped.
        const bool soloCifras = std::all_of(grupo.begin(), grupo.end(),
                                            [](QChar c) { return c == u' ' || (c >= u'0' && c <= u'9'); });
        if (codigo > 255 || !soloCifras)
            throw Error(u"El código de clave del origen de datos no es válido: revise CodigoClave en la "
                        u"sección [OrigenDatos] de quorvex.ini (tres cifras, de 000 a 255, por carácter)."_s);
        texto += windows1252Char(static_cast<unsigned char>(codigo));
    }
    return texto;
}

bool BaseDatosCorrecta(Connection& connection, const QString& tipo)
{
    const QString base = connection.defaultDatabase();
    const qsizetype corte = qMax(base.lastIndexOf(u'/'), base.lastIndexOf(u'\\'));
    return base.mid(corte + 1).toUpper() == tipo.toUpper();
}

QString shopTable()
{
    return u"opciones"_s;
}

bool isShopDatabase(Connection& conexion)
{
    return conexion.tableExists(shopTable());
}

bool repairableDataSource(const std::optional<OdbcDataSources::Attributes>& entrada,
                          const QString& basePropia)
{
    if (!entrada)
        return true;
    const QString driver = OdbcDataSources::attributeValue(*entrada, {u"Driver"_s});
    if (driver.contains(u"postgres"_s, Qt::CaseInsensitive)
        || driver.contains(u"psql"_s, Qt::CaseInsensitive))
        return false;
    // The data folder's own database, not made yet: the start makes it.
    const QString archivo = OdbcDataSources::unquotedValue(
        OdbcDataSources::attributeValue(*entrada, {u"DBQ"_s, u"Database"_s}));
    if (!basePropia.isEmpty() && !archivo.isEmpty()
        && QDir::cleanPath(QFileInfo(archivo).absoluteFilePath()) == QDir::cleanPath(basePropia)
        && !QFileInfo(basePropia).exists() && !QFileInfo(basePropia).isSymLink())
        return true;
    for (const QString& nombre : {u"DBQ"_s, u"Database"_s, u"Servername"_s, u"Server"_s, u"Host"_s}) {
        if (!OdbcDataSources::unquotedValue(OdbcDataSources::attributeValue(*entrada, {nombre})).isEmpty())
            return false;
    }
    return true;
}

bool configureBuiltInDataSource(const QString& tipo, Platform& platform, const InstallationSettings& settings)
{
    const QString archivo = ProgramPaths::shopDatabase(platform.product, tipo);
    const QList<QPair<QString, QString>> atributos = {
        {u"DSN"_s, QString::fromUtf16(OdbcDataConnector::dataSourceName)},
        {u"Description"_s, u"Conexión Programa Bratlon"_s},
        {u"DBQ"_s, archivo},
        {u"UID"_s, u"Admin"_s},
        {u"PWD"_s, TextoDesdeCodigos(settings.secretDataSourcePasswordCode())},
    };
    return OdbcDataSources::configureDataSource(OdbcDataSources::ConfigSystemDsn, u"SQLite3"_s, atributos)
        || OdbcDataSources::configureDataSource(OdbcDataSources::ConfigUserDsn, u"SQLite3"_s, atributos);
}

void ConfigurarOrigenDatos(const QString& tipo, Platform& platform, const InstallationSettings& settings,
                           MessageService& messages)
{
    if (!configureBuiltInDataSource(tipo, platform, settings)) {
        messages.show(u"Portalyx"_s,
                      u"No se ha podido modificar el DSN de usuario especificado."_s + u"\r\n"_s
                          + u"Por favor, compruebe las conexiones y vuelva a intentarlo."_s,
                      MessageIcon::Information, MessageButtons::Ok);
    }
}
