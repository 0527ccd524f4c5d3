#include "gui/ZoomSquares.h"

#include "common/RunState.h"
#include "components/Environment.h"
#include "components/FormFont.h"
#include "components/FormScaler.h"
#include "components/SuiteUtil.h"
#include "components/WidgetColourScheme.h"

#include <QFrame>
#include <QMouseEvent>

namespace {

// The squares' own colours, fr_Zoom1 to fr_Zoom4.
constexpr QRgb kColours[] = {0xB5DBEA, 0x88B0C8, 0xA7C5D6, 0xC6D9E3};

} // namespace

ZoomSquares::ZoomSquares(Environment& e, QWidget& form, const std::array<QFrame*, 4>& cuadros,
                         Rescaling reescalar, Colouring colorear)
    : QObject(&form)
    , m_e(e)
    , m_form(form)
    , m_squares(cuadros)
    , m_rescale(std::move(reescalar))
    , m_colouring(std::move(colorear))
{
    for (std::size_t i = 0; i < m_squares.size(); ++i) {
        QFrame& cuadro = *m_squares.at(i);
        cuadro.setProperty(WidgetColourScheme::kKeepColours, true);
        QPalette paleta = cuadro.palette();
        paleta.setColor(QPalette::Window, QColor::fromRgb(kColours[i]));
        cuadro.setPalette(paleta);
        cuadro.setAutoFillBackground(true);
        if (i < 3) {
            cuadro.setCursor(Qt::PointingHandCursor);
            cuadro.installEventFilter(this);
        }
    }
}

void ZoomSquares::fr_Zoom1_Click()
{
    RunState& estado = m_e.estado;
    const double anchoActual = pixelsToTwips(m_form.width());
    const double altoActual = pixelsToTwips(m_form.height());
    if (m_e.componentes.suite.ChooseSize(m_e.conexion, estado.AnchoDestino, estado.AltoDestino))
        m_rescale(anchoActual, altoActual);
}

void ZoomSquares::fr_Zoom2_Click()
{
    RunState& estado = m_e.estado;
    estado.TipoLetra = m_e.componentes.suite.ChooseFont(m_e.conexion);
    m_e.componentes.fuente.Apply(m_e.conexion, m_form, estado.TipoLetra);
}

void ZoomSquares::fr_Zoom3_Click()
{
    RunState& estado = m_e.estado;
    estado.EsquemaColor = m_e.componentes.suite.ChooseColourScheme(m_e.conexion);
    m_colouring();
}

bool ZoomSquares::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::MouseButtonRelease
        || static_cast<QMouseEvent*>(evento)->button() != Qt::LeftButton)
        return QObject::eventFilter(objeto, evento);
    if (objeto == m_squares[0])
        fr_Zoom1_Click();
    else if (objeto == m_squares[1])
        fr_Zoom2_Click();
    else if (objeto == m_squares[2])
        fr_Zoom3_Click();
    else
        return QObject::eventFilter(objeto, evento);
    return true;
}
