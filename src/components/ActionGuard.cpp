#include "components/ActionGuard.h"

#include "common/Error.h"
#include "common/MessageService.h"
#include "db/DbError.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// Message boxes of the boundary open now (one nests inside another's wait).
int openBoxes = 0;

void report(MessageService& messages, LogCategory category, ActionSource source, const QString& shown,
            const QString& logged)
{
    qCWarning(category).noquote() << u"Una acción ha fallado:"_s << logged;
    if (source == ActionSource::Timer && openBoxes > 0)
        return;
    ++openBoxes;
    try {
        messages.show(u"Portalyx"_s, shown, MessageIcon::Critical);
    } catch (...) {
        qCCritical(category) << "No se ha podido mostrar el mensaje de error";
    }
    --openBoxes;
}

} // namespace

bool runAction(MessageService& messages, LogCategory category, ActionSource source,
               const std::function<void()>& action) noexcept
{
    try {
        action();
        return true;
    } catch (const DbUnreachable& e) {
        // The connection logged the outage; a timer repeats it in silence.
        if (source == ActionSource::User || e.firstOfOutage())
            report(messages, category, source, e.userText(), e.text());
    } catch (const Error& e) {
        report(messages, category, source, e.userText(), e.text());
    } catch (const std::exception& e) {
        const QString text = QString::fromLocal8Bit(e.what());
        report(messages, category, source, text, text);
    } catch (...) {
        report(messages, category, source, u"Se ha producido un error inesperado."_s, u"error desconocido"_s);
    }
    return false;
}
