#include "components/ModuleLauncher.h"

#include "common/LogCategories.h"
#include "common/MessageService.h"
#include "common/ProgramPaths.h"
#include "db/Connection.h"
#include "platform/PlatformError.h"

#include <QDebug>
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

qint64 SuiteModuleLauncher::start(const QString& executable, const QString& caption)
{
    // The module opens the shop database itself through the data source.
    const qint64 process = m_platform.processes.startDetached(
        executable, {caption, m_dataSourceName}, ProgramPaths::modulesFolder(m_platform.product));
    qCInfo(lcMenu).noquote().nospace()
        << u"Módulo %1 («%2») iniciado, proceso %3"_s.arg(executable, caption).arg(process);
    return process;
}

bool SuiteModuleLauncher::report(const QString& executable, const QString& error)
{
    const QString text = error + u" Compruebe que el programa está en la carpeta "_s
        + ProgramPaths::modulesFolder(m_platform.product) + u"."_s;
    qCWarning(lcMenu).noquote().nospace() << u"Módulo %1 no iniciado: "_s.arg(executable) << text;
    m_messages.show(u"Portalyx"_s, text, MessageIcon::Critical);
    return false;
}

void SuiteModuleLauncher::Start(const QString& executable, const QString& caption, Connection&)
{
    start(executable, caption);
}

bool SuiteModuleLauncher::StartFromMenu(const QString& executable, const QString& caption, Connection&)
{
    try {
        start(executable, caption);
        return true;
    } catch (const PlatformError& error) {
        return report(executable, error.text());
    }
}

bool SuiteModuleLauncher::StartUnlessRunning(const QString& executable, const QString& caption, Connection&)
{
    const qint64 previous = m_latest.value(executable.toLower());
    if (previous > 0 && m_platform.processes.isRunning(previous))
        return true;
    try {
        m_latest.insert(executable.toLower(), start(executable, caption));
        return true;
    } catch (const PlatformError& error) {
        m_latest.remove(executable.toLower());
        return report(executable, error.text());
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
