#include "help/ui/AyudaDeslizante.h"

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
constexpr int kIntervaloTemporizador = 15;

// Top-left corner of a control in the window's coordinates.
QPoint esquinaEn(const QWidget& formulario, const QWidget& control)
{
    if (formulario.isAncestorOf(&control))
        return control.mapTo(&formulario, QPoint(0, 0));
    return control.pos();
}

DisposicionAyuda::Referencia bordeIzquierdo(const QWidget& control)
{
    return [&control](const QWidget& formulario) { return esquinaEn(formulario, control).x(); };
}

DisposicionAyuda::Referencia bordeDerecho(const QWidget& control)
{
    return [&control](const QWidget& formulario) {
        return esquinaEn(formulario, control).x() + control.width();
    };
}

DisposicionAyuda::Referencia bordeSuperior(const QWidget& control)
{
    return [&control](const QWidget& formulario) { return esquinaEn(formulario, control).y(); };
}

double aTwips(int pixeles)
{
    return pixelsToTwips(pixeles);
}

// Edges are rounded, not sizes, so that the viewer meets the separator exactly.
QRect aPixeles(const DeslizamientoAyuda::Posicion& p)
{
    const int left = qRound(p.Left / kTwipsPerPixel);
    const int top = qRound(p.Top / kTwipsPerPixel);
    const int right = qRound((p.Left + p.Width) / kTwipsPerPixel);
    const int bottom = qRound((p.Top + p.Height) / kTwipsPerPixel);
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

VisorAyuda::VisorAyuda(QWidget* parent)
    : QWidget(parent)
    , m_navegador(new QTextBrowser(this))
{
    setObjectName(u"Open1"_s);
    setAutoFillBackground(true);
    m_navegador->setObjectName(u"navegador"_s);
    m_navegador->setOpenExternalLinks(false);

    auto* cerrar = new QToolButton(this);
    cerrar->setObjectName(u"cmdCerrarAyuda"_s);
    cerrar->setText(u"Cerrar"_s);
    cerrar->setToolTip(u"Cerrar la ayuda"_s);
    cerrar->setIcon(QIcon::fromTheme(u"window-close"_s));
    cerrar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(cerrar, &QToolButton::clicked, this, &VisorAyuda::Cerrar);

    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(0, 0, 0, 0);
    barra->addStretch();
    barra->addWidget(cerrar);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(4, 4, 4, 4);
    columna->addLayout(barra);
    columna->addWidget(m_navegador);
}

void VisorAyuda::Abrir()
{
    m_cerrado = false;
    if (QFileInfo(m_pagina).isFile()) {
        m_navegador->setSource(QUrl::fromLocalFile(m_pagina));
    } else {
        m_navegador->setHtml(u"<p>No se encuentra la p\u00e1gina de ayuda.</p>"_s);
    }
    Q_EMIT Aviso();
}

void VisorAyuda::Cerrar()
{
    m_cerrado = true;
    Q_EMIT Aviso();
}

DisposicionAyuda DisposicionAyuda::Contrasena(const QWidget& frSeparacionV, const QWidget& frame4)
{
    return {u"\\ayudas\\a_principal.html"_s, bordeDerecho(frSeparacionV), bordeSuperior(frame4), false, true};
}

DisposicionAyuda DisposicionAyuda::ContrasenaKMO(const QWidget& frEmpleados)
{
    return {u"\\ayudas\\a_principal.html"_s, bordeIzquierdo(frEmpleados), bordeSuperior(frEmpleados), false,
            false};
}

DisposicionAyuda DisposicionAyuda::Principal(const QWidget& frSeparacionV, const QWidget& frame4)
{
    return {u"\\ayudas\\a_principal.html"_s, bordeDerecho(frSeparacionV), bordeSuperior(frame4), true, true};
}

DisposicionAyuda DisposicionAyuda::PrincipalKMO(const QWidget& frame1)
{
    return {u"\\ayudas\\a_principalKMO.html"_s, bordeIzquierdo(frame1), bordeSuperior(frame1), true, false};
}

AyudaDeslizante::AyudaDeslizante(QWidget& formulario, QAbstractButton& botonAyuda, QWidget& frSeparacionH1,
                                 DisposicionAyuda disposicion, const Platform& platform)
    : QObject(&formulario)
    , m_formulario(formulario)
    , m_separador(frSeparacionH1)
    , m_disposicion(std::move(disposicion))
    , m_platform(platform)
    , m_temporizador(new QTimer(&formulario))
{
    m_temporizador->setObjectName(u"tmrAyuda"_s);
    m_temporizador->setInterval(kIntervaloTemporizador);

    connect(&botonAyuda, &QAbstractButton::clicked, this, &AyudaDeslizante::cmdAyuda_Click);
    connect(m_temporizador, &QTimer::timeout, this, &AyudaDeslizante::tmrAyuda_Timer);
    m_formulario.installEventFilter(this);
}

VisorAyuda& AyudaDeslizante::Open1()
{
    if (!m_visor) {
        m_visor = new VisorAyuda(&m_formulario);
        // The viewer is placed here, never by the form scaler.
        m_visor->setProperty(WidgetFormScaler::kPlacedByOwner, true);
        connect(m_visor, &VisorAyuda::Aviso, this, &AyudaDeslizante::Open1_Aviso);
        m_visor->raise();
        aplicarPosicion();
    }
    return *m_visor;
}

double AyudaDeslizante::anchoFormulario() const
{
    return aTwips(m_formulario.width());
}

double AyudaDeslizante::altoFormulario() const
{
    return aTwips(m_formulario.height());
}

double AyudaDeslizante::objetivo() const
{
    return aTwips(esquinaEn(m_formulario, m_separador).y() + m_separador.height());
}

void AyudaDeslizante::aplicarPosicion()
{
    if (m_visor) {
        m_visor->setGeometry(aPixeles(m_deslizamiento.posicion()));
        // Parked out of view it is hidden too, so that it takes no keyboard focus.
        m_visor->setVisible(m_deslizamiento.AyudaVisible() || m_deslizamiento.TemporizadorActivo());
    }
    if (m_deslizamiento.TemporizadorActivo())
        m_temporizador->start();
    else
        m_temporizador->stop();
}

void AyudaDeslizante::ColocarAyuda()
{
    const double altoAparcado
        = m_disposicion.aparcarEnAltoPantalla ? m_platform.screen.sizeTwips().height() : altoFormulario();
    m_deslizamiento.Colocar(altoAparcado, aTwips(m_disposicion.referenciaIzquierda(m_formulario)),
                            anchoFormulario(), m_disposicion.restar30);
    aplicarPosicion();
}

void AyudaDeslizante::cmdAyuda_Click()
{
    m_paginaAyuda = ProgramPaths::helpPage(m_platform.product, m_disposicion.pagina);
    m_deslizamiento.Mostrar(anchoFormulario(), altoFormulario(),
                            aTwips(m_disposicion.referenciaIzquierda(m_formulario)),
                            aTwips(m_disposicion.referenciaAlto(m_formulario)));
    VisorAyuda& visor = Open1();
    visor.setPagina(m_paginaAyuda);
    visor.Abrir();
    visor.raise();
    visor.show();
    aplicarPosicion();
}

void AyudaDeslizante::tmrAyuda_Timer()
{
    m_deslizamiento.Tick(objetivo(), altoFormulario());
    aplicarPosicion();
}

void AyudaDeslizante::Open1_Aviso()
{
    m_deslizamiento.Aviso(Open1().Cerrado());
    aplicarPosicion();
}

void AyudaDeslizante::recolocar()
{
    m_recolocacionPendiente = false;
    if (!m_deslizamiento.AyudaVisible() && !m_deslizamiento.TemporizadorActivo()) {
        ColocarAyuda();
        return;
    }
    m_deslizamiento.Ajustar(anchoFormulario(), altoFormulario(),
                            aTwips(m_disposicion.referenciaIzquierda(m_formulario)),
                            aTwips(m_disposicion.referenciaAlto(m_formulario)), objetivo());
    aplicarPosicion();
}

bool AyudaDeslizante::eventFilter(QObject* objeto, QEvent* evento)
{
    // The window's controls are moved after the window itself is resized, so
    // the viewer is placed again once the rescale is over.
    if (objeto == &m_formulario && evento->type() == QEvent::Resize && !m_recolocacionPendiente) {
        m_recolocacionPendiente = true;
        QMetaObject::invokeMethod(this, &AyudaDeslizante::recolocar, Qt::QueuedConnection);
    }
    return QObject::eventFilter(objeto, evento);
}
