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

QString TextoDesdeCodigos(const QString& codes)
{
    QString text;
    // Positions count from 1; a group may be cut short by the end of the text.
    for (qsizetype position = 1; position < codes.size(); position += 3) {
        const QStringView group = QStringView(codes).mid(position - 1, 3);
        const int code = leadingNumber(group);
        // Past 255, or a letter in the group (read as 0, a character no
        // password can hold), the code was mistyped.
        const bool onlyDigits = std::all_of(group.begin(), group.end(),
                                            [](QChar c) { return c == u' ' || (c >= u'0' && c <= u'9'); });
        if (code > 255 || !onlyDigits)
            throw Error(u"El código de clave del origen de datos no es válido: revise CodigoClave en la "
                        u"sección [OrigenDatos] de quorvex.ini (tres cifras, de 000 a 255, por carácter)."_s);
        text += windows1252Char(static_cast<unsigned char>(code));
    }
    return text;
}

bool BaseDatosCorrecta(Connection& connection, ProgramType type)
{
    const QString base = connection.defaultDatabase();
    const qsizetype cut = qMax(base.lastIndexOf(u'/'), base.lastIndexOf(u'\\'));
    return base.mid(cut + 1).toUpper() == type.code();
}

QString shopTable()
{
    return u"opciones"_s;
}

bool isShopDatabase(Connection& conn)
{
    return conn.tableExists(shopTable());
}

bool repairableDataSource(const std::optional<OdbcDataSources::Attributes>& entry, const QString& ownDatabase)
{
    if (!entry)
        return true;
    const QString driver = OdbcDataSources::attributeValue(*entry, {u"Driver"_s});
    if (driver.contains(u"postgres"_s, Qt::CaseInsensitive)
        || driver.contains(u"psql"_s, Qt::CaseInsensitive))
        return false;
    // The data folder's own database, not made yet: the start makes it.
    // Both keys must name it: an entry whose DBQ and Database disagree names
    // a database all the same, and what it means is the shop's to say.
    const QString dbq = OdbcDataSources::unquotedValue(OdbcDataSources::attributeValue(*entry, {u"DBQ"_s}));
    const QString database
        = OdbcDataSources::unquotedValue(OdbcDataSources::attributeValue(*entry, {u"Database"_s}));
    const QString file = dbq.isEmpty() ? database : dbq;
    const bool agree
        = dbq.isEmpty() || database.isEmpty() || QDir::cleanPath(dbq) == QDir::cleanPath(database);
    if (agree && !ownDatabase.isEmpty() && !file.isEmpty()
        && QDir::cleanPath(QFileInfo(file).absoluteFilePath()) == QDir::cleanPath(ownDatabase)
        && !QFileInfo(ownDatabase).exists() && !QFileInfo(ownDatabase).isSymLink())
        return true;
    for (const QString& name : {u"DBQ"_s, u"Database"_s, u"Servername"_s, u"Server"_s, u"Host"_s}) {
        if (!OdbcDataSources::unquotedValue(OdbcDataSources::attributeValue(*entry, {name})).isEmpty())
            return false;
    }
    return true;
}

bool configureBuiltInDataSource(ProgramType type, Platform& platform, const InstallationSettings& settings)
{
    const QString file = ProgramPaths::shopDatabase(platform.product, type);
    const QList<QPair<QString, QString>> attributes = {
        {u"DSN"_s, QString::fromUtf16(OdbcDataConnector::dataSourceName)},
        {u"Description"_s, u"Conexión Programa Bratlon"_s},
        {u"DBQ"_s, file},
        // The SQLite driver opens the file named by Database; DBQ stays for
        // the suite's procedures that read it.
        {u"Database"_s, file},
        {u"UID"_s, u"Admin"_s},
        {u"PWD"_s, TextoDesdeCodigos(settings.secretDataSourcePasswordCode())},
    };
    return OdbcDataSources::replaceDataSource(u"SQLite3"_s, attributes);
}

void ConfigurarOrigenDatos(ProgramType type, Platform& platform, const InstallationSettings& settings,
                           MessageService& messages)
{
    if (!configureBuiltInDataSource(type, platform, settings)) {
        messages.show(u"Portalyx"_s,
                      u"No se ha podido modificar el DSN de usuario especificado."_s + u"\r\n"_s
                          + u"Por favor, compruebe las conexiones y vuelva a intentarlo."_s,
                      MessageIcon::Information, MessageButtons::Ok);
    }
}
