#include "gui/ZoomSquares.h"

#include "common/LogCategories.h"
#include "common/RunState.h"
#include "components/ActionGuard.h"
#include "components/Environment.h"
#include "components/FormFont.h"
#include "components/FormScaler.h"
#include "components/SuiteUtil.h"
#include "components/WidgetColourScheme.h"

#include <QFrame>
#include <QMouseEvent>

#include <algorithm>

namespace {

// The squares' own colours, fr_Zoom1 to fr_Zoom4.
constexpr QRgb kColours[] = {0xB5DBEA, 0x88B0C8, 0xA7C5D6, 0xC6D9E3};

} // namespace

ZoomSquares::ZoomSquares(Environment& e, QWidget& form, const std::array<QFrame*, 4>& squares,
                         Rescaling rescale, Colouring colouring)
    : QObject(&form)
    , m_e(e)
    , m_form(form)
    , m_squares(squares)
    , m_rescale(std::move(rescale))
    , m_colouring(std::move(colouring))
{
    for (std::size_t i = 0; i < m_squares.size(); ++i) {
        QFrame& square = *m_squares.at(i);
        square.setProperty(WidgetColourScheme::kKeepColours, true);
        QPalette palette = square.palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(kColours[i]));
        square.setPalette(palette);
        square.setAutoFillBackground(true);
        if (i < 3) {
            square.setCursor(Qt::PointingHandCursor);
            square.installEventFilter(this);
        }
    }
}

void ZoomSquares::fr_Zoom1_Click()
{
    const RunState& state = m_e.state;
    const double currentWidth = pixelsToTwips(m_form.width());
    const double currentHeight = pixelsToTwips(m_form.height());
    double width = state.AnchoDestino;
    double height = state.AltoDestino;
    const bool chosen = m_e.components.suite.ChooseSize(m_e.conn, width, height);
    m_e.run.chooseTargetSize(width, height);
    if (chosen)
        m_rescale(currentWidth, currentHeight);
}

void ZoomSquares::fr_Zoom2_Click()
{
    m_e.run.chooseFont(m_e.components.suite.ChooseFont(m_e.conn));
    m_e.components.font.Apply(m_e.conn, m_form, m_e.state.TipoLetra);
}

void ZoomSquares::fr_Zoom3_Click()
{
    m_e.run.chooseColourScheme(m_e.components.suite.ChooseColourScheme(m_e.conn));
    m_colouring();
}

bool ZoomSquares::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease
        || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QObject::eventFilter(object, event);
    const auto square = std::find(m_squares.begin(), m_squares.end(), object);
    if (square == m_squares.end() || square == m_squares.end() - 1)
        return QObject::eventFilter(object, event);
    runAction(m_e.messages, lcMenu, ActionSource::User, [this, square] {
        if (square == m_squares.begin())
            fr_Zoom1_Click();
        else if (square == m_squares.begin() + 1)
            fr_Zoom2_Click();
        else
            fr_Zoom3_Click();
    });
    return true;
}
