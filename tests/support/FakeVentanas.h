#pragma once

#include "common/Formularios.h"

#include <QList>

#include <functional>
#include <optional>

// Windows for tests: records what was asked and shows nothing. Terminar does
// not end the test process; it records the status (callers return after it).
class FakeVentanas : public Ventanas
{
public:
    void Mostrar(Formulario formulario) override
    {
        mostrados.append(formulario);
        if (alMostrar)
            alMostrar(formulario);
    }
    void MostrarAvisoConexion(bool kmo) override
    {
        avisos.append(kmo);
        if (alAviso)
            alAviso(kmo);
    }
    void MostrarAceptarActualizaciones() override
    {
        ++consentimientos;
        if (alConsentimiento)
            alConsentimiento();
    }
    void Terminar(int codigo) override { terminado = codigo; }
    void EsperarAntesDeTerminar(std::function<void()> iniciar, std::function<void()> esperar) override
    {
        iniciarAntesDeTerminar = std::move(iniciar);
        esperarAntesDeTerminar = std::move(esperar);
    }

    QList<Formulario> mostrados;
    // The kmo argument of each connection notice shown.
    QList<bool> avisos;
    int consentimientos = 0;
    std::optional<int> terminado;
    // The work handed over for Terminar to wait for.
    std::function<void()> iniciarAntesDeTerminar;
    std::function<void()> esperarAntesDeTerminar;

    std::function<void(Formulario)> alMostrar;
    std::function<void(bool)> alAviso;
    std::function<void()> alConsentimiento;
};
