#include "help/ui/SlidingHelp.h"

#include "common/ProgramPaths.h"
#include "components/WidgetFormScaler.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The design's 1 ms timers tick at the desktop's timer resolution.
constexpr int kTimerInterval = 15;

// Top-left corner of a control in the window's coordinates.
QPoint cornerAt(const QWidget& form, const QWidget& control)
{
    if (form.isAncestorOf(&control))
        return control.mapTo(&form, QPoint(0, 0));
    return control.pos();
}

HelpLayout::Reference leftEdge(const QWidget& control)
{
    return [&control](const QWidget& form) { return cornerAt(form, control).x(); };
}

HelpLayout::Reference rightEdge(const QWidget& control)
{
    return [&control](const QWidget& form) { return cornerAt(form, control).x() + control.width(); };
}

HelpLayout::Reference topEdge(const QWidget& control)
{
    return [&control](const QWidget& form) { return cornerAt(form, control).y(); };
}

double aTwips(int pixels)
{
    return pixelsToTwips(pixels);
}

// Edges are rounded, not sizes, so that the viewer meets the separator exactly.
QRect toPixels(const HelpSlide::Position& p)
{
    const int left = qRound(p.Left / kTwipsPerPixel);
    const int top = qRound(p.Top / kTwipsPerPixel);
    const int right = qRound((p.Left + p.Width) / kTwipsPerPixel);
    const int bottom = qRound((p.Top + p.Height) / kTwipsPerPixel);
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

HelpViewer::HelpViewer(QWidget* parent)
    : QWidget(parent)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(u"Open1"_s);
    setAutoFillBackground(true);
    m_browser->setObjectName(u"navegador"_s);
    m_browser->setOpenExternalLinks(false);

    auto* close = new QToolButton(this);
    close->setObjectName(u"cmdCerrarAyuda"_s);
    close->setText(u"Cerrar"_s);
    close->setToolTip(u"Cerrar la ayuda"_s);
    close->setIcon(QIcon::fromTheme(u"window-close"_s));
    close->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(close, &QToolButton::clicked, this, &HelpViewer::dismiss);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch();
    bar->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addLayout(bar);
    column->addWidget(m_browser);
}

void HelpViewer::Abrir()
{
    m_closed = false;
    if (QFileInfo(m_page).isFile()) {
        m_browser->setSource(QUrl::fromLocalFile(m_page));
    } else {
        m_browser->setHtml(u"<p>No se encuentra la p\u00e1gina de ayuda.</p>"_s);
    }
    Q_EMIT Aviso();
}

void HelpViewer::dismiss()
{
    m_closed = true;
    Q_EMIT Aviso();
}

HelpLayout HelpLayout::Contrasena(const QWidget& frSeparacionV, const QWidget& frame4)
{
    return {u"\\ayudas\\a_principal.html"_s, rightEdge(frSeparacionV), topEdge(frame4), false, true};
}

HelpLayout HelpLayout::ContrasenaKMO(const QWidget& frEmpleados)
{
    return {u"\\ayudas\\a_principal.html"_s, leftEdge(frEmpleados), topEdge(frEmpleados), false, false};
}

HelpLayout HelpLayout::Principal(const QWidget& frSeparacionV, const QWidget& frame4)
{
    return {u"\\ayudas\\a_principal.html"_s, rightEdge(frSeparacionV), topEdge(frame4), true, true};
}

HelpLayout HelpLayout::PrincipalKMO(const QWidget& frame1)
{
    return {u"\\ayudas\\a_principalKMO.html"_s, leftEdge(frame1), topEdge(frame1), true, false};
}

SlidingHelp::SlidingHelp(QWidget& form, QAbstractButton& helpButton, QWidget& frSeparacionH1,
                         HelpLayout layout, const Platform& platform)
    : QObject(&form)
    , m_form(form)
    , m_separator(frSeparacionH1)
    , m_layout(std::move(layout))
    , m_platform(platform)
    , m_timer(new QTimer(&form))
{
    m_timer->setObjectName(u"tmrAyuda"_s);
    m_timer->setInterval(kTimerInterval);

    connect(&helpButton, &QAbstractButton::clicked, this, &SlidingHelp::cmdAyuda_Click);
    connect(m_timer, &QTimer::timeout, this, &SlidingHelp::tmrAyuda_Timer);
    m_form.installEventFilter(this);
}

HelpViewer& SlidingHelp::Open1()
{
    if (!m_viewer) {
        m_viewer = new HelpViewer(&m_form);
        // The viewer is placed here, never by the form scaler.
        m_viewer->setProperty(WidgetFormScaler::kPlacedByOwner, true);
        connect(m_viewer, &HelpViewer::Aviso, this, &SlidingHelp::Open1_Aviso);
        m_viewer->raise();
        applyPosition();
    }
    return *m_viewer;
}

double SlidingHelp::formWidth() const
{
    return aTwips(m_form.width());
}

double SlidingHelp::formHeight() const
{
    return aTwips(m_form.height());
}

double SlidingHelp::target() const
{
    return aTwips(cornerAt(m_form, m_separator).y() + m_separator.height());
}

void SlidingHelp::applyPosition()
{
    if (m_viewer) {
        m_viewer->setGeometry(toPixels(m_slide.position()));
        // Parked out of view it is hidden too, so that it takes no keyboard focus.
        m_viewer->setVisible(m_slide.AyudaVisible() || m_slide.timerActive());
    }
    if (m_slide.timerActive())
        m_timer->start();
    else
        m_timer->stop();
}

void SlidingHelp::ColocarAyuda()
{
    const double parkedHeight
        = m_layout.parkAtScreenHeight ? m_platform.screen.sizeTwips().height() : formHeight();
    m_slide.place(parkedHeight, aTwips(m_layout.leftReference(m_form)), formWidth(), m_layout.minus30);
    applyPosition();
}

void SlidingHelp::cmdAyuda_Click()
{
    m_helpPage = ProgramPaths::helpPage(m_platform.product, m_layout.page);
    m_slide.showForm(formWidth(), formHeight(), aTwips(m_layout.leftReference(m_form)),
                     aTwips(m_layout.heightReference(m_form)));
    HelpViewer& viewer = Open1();
    viewer.setPagina(m_helpPage);
    viewer.Abrir();
    viewer.raise();
    viewer.show();
    applyPosition();
}

void SlidingHelp::tmrAyuda_Timer()
{
    m_slide.Tick(target(), formHeight());
    applyPosition();
}

void SlidingHelp::Open1_Aviso()
{
    m_slide.Aviso(Open1().Cerrado());
    applyPosition();
}

void SlidingHelp::relayout()
{
    m_relayoutPending = false;
    if (!m_slide.AyudaVisible() && !m_slide.timerActive()) {
        ColocarAyuda();
        return;
    }
    m_slide.adjust(formWidth(), formHeight(), aTwips(m_layout.leftReference(m_form)),
                   aTwips(m_layout.heightReference(m_form)), target());
    applyPosition();
}

bool SlidingHelp::eventFilter(QObject* object, QEvent* event)
{
    // The window's controls are moved after the window itself is resized, so
    // the viewer is placed again once the rescale is over.
    if (object == &m_form && event->type() == QEvent::Resize && !m_relayoutPending) {
        m_relayoutPending = true;
        QMetaObject::invokeMethod(this, &SlidingHelp::relayout, Qt::QueuedConnection);
    }
    return QObject::eventFilter(object, event);
}
