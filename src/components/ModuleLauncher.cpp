#include "components/ModuleLauncher.h"

#include "common/ProgramPaths.h"
#include "common/MessageService.h"
#include "db/Connection.h"
#include "platform/PlatformError.h"

#include <QSet>

using namespace Qt::StringLiterals;

SuiteModuleLauncher::SuiteModuleLauncher(const Platform& platform, QString dataSourceName,
                                         MessageService& messages)
    : m_platform(platform)
    , m_dataSourceName(std::move(dataSourceName))
    , m_messages(messages)
{ }

void SuiteModuleLauncher::RegisterWindow(Connection& connection, const QString& windowName,
                                         const QString& terminal)
{
    WindowRegistry::add(connection, terminal, windowName);
}

void SuiteModuleLauncher::ReleaseTerminal(Connection& connection, const QString& terminal)
{
    const QueryResult rows
        = connection.query(u"select nomwind from navegacionventanas where identificador = ?"_s, {terminal});
    QSet<QString> checked;
    bool nullRemoved = false;
    for (qsizetype i = 0; i < rows.rowCount(); ++i) {
        const QVariant window = rows.value(i, u"nomwind"_s);
        if (window.isNull()) {
            // A row without a window name cannot belong to an open window.
            if (!nullRemoved)
                connection.execute(
                    u"delete from navegacionventanas where identificador = ? and nomwind is null"_s,
                    {terminal});
            nullRemoved = true;
            continue;
        }
        const QString title = window.toString();
        if (checked.contains(title))
            continue;
        checked.insert(title);
        if (!m_platform.windows.isWindowOpen(title))
            WindowRegistry::remove(connection, terminal, title);
    }
}

void SuiteModuleLauncher::Start(const QString& executable, const QString& caption, Connection&)
{
    // The module opens the shop database itself through the data source.
    m_platform.processes.startDetached(executable, {caption, m_dataSourceName},
                                       ProgramPaths::modulesFolder(m_platform.product));
}

bool SuiteModuleLauncher::StartFromMenu(const QString& executable, const QString& caption,
                                        Connection& connection)
{
    try {
        Start(executable, caption, connection);
        return true;
    } catch (const PlatformError& error) {
        m_messages.show(u"Portalyx"_s,
                        error.text() + u" Compruebe que el programa está en la carpeta "_s
                            + ProgramPaths::modulesFolder(m_platform.product) + u"."_s,
                        MessageIcon::Critical);
        return false;
    }
}

bool SuiteModuleLauncher::IsWindowOpen(const QString& title)
{
    return m_platform.windows.isWindowOpen(title);
}

namespace WindowRegistry {

bool add(Connection& connection, const QString& terminal, const QString& window)
{
    if (connection.countRows(u"select * from navegacionventanas where identificador = ? and nomwind = ?"_s,
                             {terminal, window})
        > 0)
        return false;
    connection.execute(u"insert into navegacionventanas (identificador, nomwind) values (?, ?)"_s,
                       {terminal, window});
    return true;
}

void remove(Connection& connection, const QString& terminal, const QString& window)
{
    connection.execute(u"delete from navegacionventanas where identificador = ? and nomwind = ?"_s,
                       {terminal, window});
}

} // namespace WindowRegistry
