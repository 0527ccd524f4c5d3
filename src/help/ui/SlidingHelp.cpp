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
QPoint esquinaEn(const QWidget& form, const QWidget& control)
{
    if (form.isAncestorOf(&control))
        return control.mapTo(&form, QPoint(0, 0));
    return control.pos();
}

HelpLayout::Reference bordeIzquierdo(const QWidget& control)
{
    return [&control](const QWidget& form) { return esquinaEn(form, control).x(); };
}

HelpLayout::Reference bordeDerecho(const QWidget& control)
{
    return [&control](const QWidget& form) { return esquinaEn(form, control).x() + control.width(); };
}

HelpLayout::Reference bordeSuperior(const QWidget& control)
{
    return [&control](const QWidget& form) { return esquinaEn(form, control).y(); };
}

double aTwips(int pixeles)
{
    return pixelsToTwips(pixeles);
}

// Edges are rounded, not sizes, so that the viewer meets the separator exactly.
QRect aPixeles(const HelpSlide::Position& p)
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

    auto* cerrar = new QToolButton(this);
    cerrar->setObjectName(u"cmdCerrarAyuda"_s);
    cerrar->setText(u"Cerrar"_s);
    cerrar->setToolTip(u"Cerrar la ayuda"_s);
    cerrar->setIcon(QIcon::fromTheme(u"window-close"_s));
    cerrar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(cerrar, &QToolButton::clicked, this, &HelpViewer::dismiss);

    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(0, 0, 0, 0);
    barra->addStretch();
    barra->addWidget(cerrar);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(4, 4, 4, 4);
    columna->addLayout(barra);
    columna->addWidget(m_browser);
}

void HelpViewer::Abrir()
{
    m_closed = false;
    if (QFileInfo(m_pagina).isFile()) {
        m_browser->setSource(QUrl::fromLocalFile(m_pagina));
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
    return {u"\\ayudas\\a_principal.html"_s, bordeDerecho(frSeparacionV), bordeSuperior(frame4), false, true};
}

HelpLayout HelpLayout::ContrasenaKMO(const QWidget& frEmpleados)
{
    return {u"\\ayudas\\a_principal.html"_s, bordeIzquierdo(frEmpleados), bordeSuperior(frEmpleados), false,
            false};
}

HelpLayout HelpLayout::Principal(const QWidget& frSeparacionV, const QWidget& frame4)
{
    return {u"\\ayudas\\a_principal.html"_s, bordeDerecho(frSeparacionV), bordeSuperior(frame4), true, true};
}

HelpLayout HelpLayout::PrincipalKMO(const QWidget& frame1)
{
    return {u"\\ayudas\\a_principalKMO.html"_s, bordeIzquierdo(frame1), bordeSuperior(frame1), true, false};
}

SlidingHelp::SlidingHelp(QWidget& form, QAbstractButton& botonAyuda, QWidget& frSeparacionH1,
                         HelpLayout disposicion, const Platform& platform)
    : QObject(&form)
    , m_form(form)
    , m_separator(frSeparacionH1)
    , m_layout(std::move(disposicion))
    , m_platform(platform)
    , m_timer(new QTimer(&form))
{
    m_timer->setObjectName(u"tmrAyuda"_s);
    m_timer->setInterval(kTimerInterval);

    connect(&botonAyuda, &QAbstractButton::clicked, this, &SlidingHelp::cmdAyuda_Click);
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

double SlidingHelp::anchoFormulario() const
{
    return aTwips(m_form.width());
}

double SlidingHelp::altoFormulario() const
{
    return aTwips(m_form.height());
}

double SlidingHelp::target() const
{
    return aTwips(esquinaEn(m_form, m_separator).y() + m_separator.height());
}

void SlidingHelp::applyPosition()
{
    if (m_viewer) {
        m_viewer->setGeometry(aPixeles(m_slide.posicion()));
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
    const double altoAparcado
        = m_layout.aparcarEnAltoPantalla ? m_platform.screen.sizeTwips().height() : altoFormulario();
    m_slide.place(altoAparcado, aTwips(m_layout.referenciaIzquierda(m_form)), anchoFormulario(),
                  m_layout.restar30);
    applyPosition();
}

void SlidingHelp::cmdAyuda_Click()
{
    m_paginaAyuda = ProgramPaths::helpPage(m_platform.product, m_layout.pagina);
    m_slide.showForm(anchoFormulario(), altoFormulario(), aTwips(m_layout.referenciaIzquierda(m_form)),
                     aTwips(m_layout.referenciaAlto(m_form)));
    HelpViewer& visor = Open1();
    visor.setPagina(m_paginaAyuda);
    visor.Abrir();
    visor.raise();
    visor.show();
    applyPosition();
}

void SlidingHelp::tmrAyuda_Timer()
{
    m_slide.Tick(target(), altoFormulario());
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
    m_slide.adjust(anchoFormulario(), altoFormulario(), aTwips(m_layout.referenciaIzquierda(m_form)),
                   aTwips(m_layout.referenciaAlto(m_form)), target());
    applyPosition();
}

bool SlidingHelp::eventFilter(QObject* objeto, QEvent* evento)
{
    // The window's controls are moved after the window itself is resized, so
    // the viewer is placed again once the rescale is over.
    if (objeto == &m_form && evento->type() == QEvent::Resize && !m_relayoutPending) {
        m_relayoutPending = true;
        QMetaObject::invokeMethod(this, &SlidingHelp::relayout, Qt::QueuedConnection);
    }
    return QObject::eventFilter(objeto, evento);
}
