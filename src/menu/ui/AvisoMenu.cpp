#include "menu/ui/AvisoMenu.h"

#include "components/FormScaler.h"

#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {
// The design's 1 ms timer ticks at the desktop's timer resolution.
constexpr int kIntervaloMs = 15;
} // namespace

AvisoMenu::AvisoMenu(QWidget& frame4)
    : QObject(&frame4)
    , m_frame4(frame4)
    , m_temporizador(new QTimer(this))
{
    m_temporizador->setObjectName(u"tmrAvisos"_s);
    m_temporizador->setInterval(kIntervaloMs);
    connect(m_temporizador, &QTimer::timeout, this, &AvisoMenu::tmrAvisos_Timer);
}

void AvisoMenu::Deslizar(QWidget& panel, bool mostrando)
{
    if (m_panel != &panel)
        m_deslizamiento = DeslizamientoAviso();
    m_panel = &panel;
    m_deslizamiento.Iniciar(mostrando, pixelsToTwips(panel.y()));
    m_temporizador->start();
}

void AvisoMenu::tmrAvisos_Timer()
{
    if (!m_panel) {
        m_temporizador->stop();
        return;
    }
    if (const auto paso
        = m_deslizamiento.Mover(pixelsToTwips(m_frame4.height()), pixelsToTwips(m_panel->height()))) {
        m_panel->move(m_panel->x(), twipsToPixels(paso->Top));
        m_panel->setVisible(paso->Visible);
    }
    if (!m_deslizamiento.TemporizadorActivo())
        m_temporizador->stop();
}
