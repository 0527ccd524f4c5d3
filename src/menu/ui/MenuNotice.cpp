#include "menu/ui/MenuNotice.h"

#include "components/FormScaler.h"

#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {
// The design's 1 ms timer ticks at the desktop's timer resolution.
constexpr int kIntervalMs = 15;
} // namespace

MenuNotice::MenuNotice(QWidget& frame4)
    : QObject(&frame4)
    , m_frame4(frame4)
    , m_timer(new QTimer(this))
{
    m_timer->setObjectName(u"tmrAvisos"_s);
    m_timer->setInterval(kIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &MenuNotice::tmrAvisos_Timer);
}

void MenuNotice::slidePanel(QWidget& panel, bool showing)
{
    if (m_panel != &panel)
        m_slide = NoticeSlide();
    m_panel = &panel;
    m_slide.start(showing, pixelsToTwips(panel.y()));
    m_timer->start();
}

void MenuNotice::tmrAvisos_Timer()
{
    if (!m_panel) {
        m_timer->stop();
        return;
    }
    if (const auto step
        = m_slide.advance(pixelsToTwips(m_frame4.height()), pixelsToTwips(m_panel->height()))) {
        m_panel->move(m_panel->x(), twipsToPixels(step->Top));
        m_panel->setVisible(step->Visible);
    }
    if (!m_slide.timerActive())
        m_timer->stop();
}
