#include "menu/ui/TiraMenu.h"

#include "gui/Imagenes.h"
#include "menu/ui/FormularioMenu.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

using namespace Qt::StringLiterals;

TiraMenu::TiraMenu(QWidget& formulario, QWidget& marco0, QWidget& marco1, QStringList fotos,
                   ImagenDeMarco imagen, QLabel& image2, QLabel& image7)
    : QObject(&formulario)
    , m_marcos {&marco0, &marco1}
    , m_fotos(std::move(fotos))
    , m_imagen(std::move(imagen))
    , m_temporizador(new QTimer(this))
    , m_espera(*m_temporizador)
{
    m_carrusel.emplace(Carrusel::Marco {Twips(marco0.x()), Twips(marco0.width())},
                       Carrusel::Marco {Twips(marco1.x()), Twips(marco1.width())}, int(m_fotos.size()));
    m_temporizador->setObjectName(u"tmrImagenes"_s);
    connect(m_temporizador, &QTimer::timeout, this, &TiraMenu::AlVencer);
    ProgramarEspera();
    m_temporizador->start();
    for (QLabel* foto : {&image2, &image7}) {
        foto->setMouseTracking(true);
        foto->installEventFilter(this);
    }
}

void TiraMenu::CargarFoto(QLabel& imagen, const QStringList& fotos, int numero)
{
    PonerFoto(imagen, fotos.value(numero - 1));
}

void TiraMenu::tmrImagenes_Timer()
{
    if (m_punteroSobreFoto)
        m_carrusel->ReiniciarPausa();
    const Carrusel::Paso paso = m_carrusel->Tick();
    if (!paso.movido)
        return;
    if (paso.foto > 0)
        CargarFoto(m_imagen(paso.marcoFoto), m_fotos, paso.foto);
    Colocar();
}

void TiraMenu::AlVencer()
{
    // The pointer on a photo resets the pause at every tick: the wait's
    // earlier ticks would count for nothing.
    if (!m_punteroSobreFoto)
        m_carrusel->ContarPausa(m_espera.TicksPrevios());
    tmrImagenes_Timer();
    ProgramarEspera();
}

void TiraMenu::ProgramarEspera()
{
    m_espera.Esperar(m_punteroSobreFoto ? 1 : m_carrusel->TicksHastaMover());
}

void TiraMenu::Escalar(double factor)
{
    m_carrusel->Escalar(factor);
    for (int i = 0; i < 2; ++i)
        m_carrusel->FijarAncho(i, Twips(m_marcos[i]->width()));
    Colocar();
}

void TiraMenu::Colocar()
{
    for (int i = 0; i < 2; ++i)
        m_marcos[i]->move(Pixeles(m_carrusel->marco(i).left), m_marcos[i]->y());
}

bool TiraMenu::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        m_punteroSobreFoto = true;
        m_carrusel->ReiniciarPausa();
        break;
    case QEvent::Leave:
        m_punteroSobreFoto = false;
        // The rest of the pause is waited in one go again, from now.
        if (m_temporizador->isActive()) {
            ProgramarEspera();
            m_temporizador->start();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}
