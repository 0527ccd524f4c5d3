#include "gui/CuadrosZoom.h"

#include "common/RunState.h"
#include "components/Entorno.h"
#include "components/FormFont.h"
#include "components/FormScaler.h"
#include "components/SuiteUtil.h"
#include "components/WidgetColourScheme.h"

#include <QFrame>
#include <QMouseEvent>

namespace {

// The squares' own colours, fr_Zoom1 to fr_Zoom4.
constexpr QRgb kColores[] = {0xB5DBEA, 0x88B0C8, 0xA7C5D6, 0xC6D9E3};

} // namespace

CuadrosZoom::CuadrosZoom(Entorno& e, QWidget& formulario, const std::array<QFrame*, 4>& cuadros,
                         Reescalar reescalar, Colorear colorear)
    : QObject(&formulario)
    , m_e(e)
    , m_formulario(formulario)
    , m_cuadros(cuadros)
    , m_reescalar(std::move(reescalar))
    , m_colorear(std::move(colorear))
{
    for (std::size_t i = 0; i < m_cuadros.size(); ++i) {
        QFrame& cuadro = *m_cuadros.at(i);
        cuadro.setProperty(WidgetColourScheme::kKeepColours, true);
        QPalette paleta = cuadro.palette();
        paleta.setColor(QPalette::Window, QColor::fromRgb(kColores[i]));
        cuadro.setPalette(paleta);
        cuadro.setAutoFillBackground(true);
        if (i < 3) {
            cuadro.setCursor(Qt::PointingHandCursor);
            cuadro.installEventFilter(this);
        }
    }
}

void CuadrosZoom::fr_Zoom1_Click()
{
    RunState& estado = m_e.estado;
    const double anchoActual = pixelsToTwips(m_formulario.width());
    const double altoActual = pixelsToTwips(m_formulario.height());
    if (m_e.componentes.suite.ChooseSize(m_e.conexion, estado.AnchoDestino, estado.AltoDestino))
        m_reescalar(anchoActual, altoActual);
}

void CuadrosZoom::fr_Zoom2_Click()
{
    RunState& estado = m_e.estado;
    estado.TipoLetra = m_e.componentes.suite.ChooseFont(m_e.conexion);
    m_e.componentes.fuente.Apply(m_e.conexion, m_formulario, estado.TipoLetra);
}

void CuadrosZoom::fr_Zoom3_Click()
{
    RunState& estado = m_e.estado;
    estado.EsquemaColor = m_e.componentes.suite.ChooseColourScheme(m_e.conexion);
    m_colorear();
}

bool CuadrosZoom::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::MouseButtonRelease
        || static_cast<QMouseEvent*>(evento)->button() != Qt::LeftButton)
        return QObject::eventFilter(objeto, evento);
    if (objeto == m_cuadros[0])
        fr_Zoom1_Click();
    else if (objeto == m_cuadros[1])
        fr_Zoom2_Click();
    else if (objeto == m_cuadros[2])
        fr_Zoom3_Click();
    else
        return QObject::eventFilter(objeto, evento);
    return true;
}
