#include "gui/ProgramaVentanas.h"

#include "common/Error.h"
#include "gui/EsperaAlTerminar.h"

#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

void ProgramaVentanas::Mostrar(Formulario formulario)
{
    const auto fabrica = m_fabricas.find(formulario);
    if (fabrica == m_fabricas.end())
        throw Error(
            u"El formulario %1 no está disponible en este programa."_s.arg(nombreFormulario(formulario)));
    prepareFirstWindow();
    QWidget* form = fabrica->second();
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}

void ProgramaVentanas::MostrarAvisoConexion(bool kmo)
{
    if (!m_aviso)
        throw Error(u"No se puede conectar con la base de datos."_s);
    prepareFirstWindow();
    m_aviso(kmo);
}

void ProgramaVentanas::MostrarAceptarActualizaciones()
{
    if (!m_consentimiento)
        return;
    prepareFirstWindow();
    m_consentimiento();
}

void ProgramaVentanas::prepareFirstWindow()
{
    if (const std::function<void()> prepare = std::exchange(m_beforeFirstWindow, nullptr))
        prepare();
}

void ProgramaVentanas::EsperarAntesDeTerminar(std::function<void()> iniciar, std::function<void()> esperar)
{
    m_iniciarPendiente = std::move(iniciar);
    m_esperarPendiente = std::move(esperar);
}

void ProgramaVentanas::Terminar(int codigo)
{
    if (m_esperarPendiente) {
        if (m_iniciarPendiente)
            m_iniciarPendiente();
        EsperarAlTerminar(m_reloj, m_esperarPendiente, 5min, 1s);
    }
    std::fflush(nullptr);
    std::_Exit(codigo);
}
