#pragma once

#include "common/Formularios.h"

#include <functional>
#include <map>

class QWidget;

// The program's windows over the real forms. Each form is made by a factory
// that the application registers; the factory builds the form (a top-level
// widget that deletes itself when closed) without showing it.
class ProgramaVentanas : public Ventanas
{
public:
    using Fabrica = std::function<QWidget*()>;
    using Dialogo = std::function<void()>;

    void registrar(Formulario formulario, Fabrica fabrica) { m_fabricas[formulario] = std::move(fabrica); }
    // The modal notice of a connection failure (argument: KMO form or not).
    void registrarAvisoConexion(std::function<void(bool)> mostrar) { m_aviso = std::move(mostrar); }
    void registrarAceptarActualizaciones(Dialogo mostrar) { m_consentimiento = std::move(mostrar); }

    void Mostrar(Formulario formulario) override;
    void MostrarAvisoConexion(bool kmo) override;
    void MostrarAceptarActualizaciones() override;
    // Flushes the standard streams and ends the process at once.
    [[noreturn]] void Terminar(int codigo) override;

private:
    std::map<Formulario, Fabrica> m_fabricas;
    std::function<void(bool)> m_aviso;
    Dialogo m_consentimiento;
};
