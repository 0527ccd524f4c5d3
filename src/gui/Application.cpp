#include "gui/Application.h"

#include "common/Error.h"
#include "common/LogCategories.h"
#include "common/MessageService.h"

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{ }

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Error& e) {
        fail(e.userText());
    } catch (const std::exception& e) {
        fail(QString::fromLocal8Bit(e.what()));
    }
}

void Application::fail(const QString& text)
{
    // Standard error and the log get the line; the box is for the shop's staff.
    qCCritical(lcStartup).noquote().nospace() << u"El programa termina: "_s << text;
    if (m_messages)
        m_messages->show(u"Portalyx"_s, text, MessageIcon::Critical);
    std::exit(1);
}
