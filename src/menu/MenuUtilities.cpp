#include "menu/MenuUtilities.h"

#include "common/MessageService.h"
#include "components/Environment.h"
#include "components/FormTranslator.h"
#include "db/Connection.h"
#include "gui/ProgramExit.h"

using namespace Qt::StringLiterals;

bool enableParallelCheck(Environment& e)
{
    const MessageAnswer answer = e.messages.show(
        u"Comprobacion"_s,
        u"Esta opcion activa un sistema de verificacion paralela. NO ACTIVE ESTA OPCION SI NO HA SIDO "
        u"SUGERIDA Y RECOMENDADA POR QUORVEX.\r\nPulse SI para activarla"_s,
        MessageIcon::Question, MessageButtons::YesNo);
    if (answer != MessageAnswer::Yes)
        return false;
    e.conn.execute(u"delete from relaciones_fijas where indice = 'Comprobacion_Quintrel'"_s);
    e.conn.execute(u"insert into relaciones_fijas (indice, datoa) values  ('Comprobacion_Quintrel','SI')"_s);
    exitProgram(e);
    return true;
}

void generateCaptions(Environment& e, QWidget& menu)
{
    e.components.translator.HarvestCaptions(e.conn, menu);
}
