#pragma once

#include "common/Formularios.h"

#include <functional>
#include <map>

class Clock;
class QWidget;

// The program's windows over the real forms. Each form is made by a factory
// that the application registers; the factory builds the form (a top-level
// widget that deletes itself when closed) without showing it.
class ProgramaVentanas : public Ventanas
{
public:
    using Fabrica = std::function<QWidget*()>;
    using Dialogo = std::function<void()>;

    explicit ProgramaVentanas(Clock& reloj)
        : m_reloj(reloj)
    { }

    void registrar(Formulario formulario, Fabrica fabrica) { m_fabricas[formulario] = std::move(fabrica); }
    // The modal notice of a connection failure (argument: KMO form or not).
    void registrarAvisoConexion(std::function<void(bool)> mostrar) { m_aviso = std::move(mostrar); }
    void registrarAceptarActualizaciones(Dialogo mostrar) { m_consentimiento = std::move(mostrar); }
    // Runs once, just before the first form or notice is built (the first
    // thing that needs fonts).
    void setBeforeFirstWindow(std::function<void()> prepare) { m_beforeFirstWindow = std::move(prepare); }

    void Mostrar(Formulario formulario) override;
    void MostrarAvisoConexion(bool kmo) override;
    void MostrarAceptarActualizaciones() override;
    // Waits for the work handed over (showing it after a moment, at most a
    // few minutes), flushes the standard streams and ends the process.
    [[noreturn]] void Terminar(int codigo) override;
    void EsperarAntesDeTerminar(std::function<void()> iniciar, std::function<void()> esperar) override;

private:
    void prepareFirstWindow();

    Clock& m_reloj;
    std::map<Formulario, Fabrica> m_fabricas;
    std::function<void()> m_iniciarPendiente;
    std::function<void()> m_esperarPendiente;
    std::function<void(bool)> m_aviso;
    Dialogo m_consentimiento;
    std::function<void()> m_beforeFirstWindow;
};
