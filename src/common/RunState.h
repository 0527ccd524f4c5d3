#pragma once

#include "common/ProgramType.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The shared run-time values. Everything starts empty, 0 or false; the
// start-up fills them. The application keeps them in one RunStateOwner, and
// after the start everyone reads them through a const view.
struct RunState
{
    // Program type code, from the stamped product name.
    ProgramType TipoPrograma;

    // Identity of this workstation, from the suite utility component.
    QString IdentificadorTerminal;
    QString CodigoEquipo;

    // Program folder + "\Fotos".
    QString CarpetaFotos;

    // Shop-wide settings (opciones).
    QString NombreEmpresa;
    QString LogoEmpresa;
    bool PedirContrasena = false;
    bool UsarColoresEmpleados = false;

    // Employee working at the terminal; -1 = nobody or director mode.
    std::int32_t EmpleadoActual = 0;
    QString UsuarioActual;

    // Target and reference form size, in 1/1440-inch units.
    double AnchoDestino = 0;
    double AltoDestino = 0;
    double AnchoReferencia = 0;
    double AltoReferencia = 0;

    std::int16_t TipoLetra = 0;
    std::int16_t EsquemaColor = 0;

    QString NombreVentanaPropia;

    // Multi-store mode.
    QString NombreTienda;
    bool Multitienda = false;

    QString FechaActualizacion;
    bool AnimacionesActivas = false;

    // Files of fotos\fotos1 for the picture strips; the count is its size.
    QStringList FotosCarrusel;

    // Country of the shop (configuracionregional).
    QString BanderaPais;
    QString NombrePais;

    // The four default employee tile colours of the colour scheme.
    std::array<QString, 4> ColoresEmpleados;

    bool hayMigracion = false;
    bool BuscarActualizacionesActivo = false;
    bool ActualizadorPendiente = false;
};

// The one owner of the run's state. The start-up fills it through
// fillAtStart(); after the start the state is read through state() (the
// environment's const view) and changes only through the named operations
// below, so searching for their names lists every writer.
class RunStateOwner
{
public:
    RunStateOwner() = default;
    RunStateOwner(const RunStateOwner&) = delete;
    RunStateOwner& operator=(const RunStateOwner&) = delete;

    const RunState& state() const { return m_state; }

    // The start-up's access while it fills the state (the start, the
    // technician's orders); nothing after the start calls it.
    RunState& fillAtStart() { return m_state; }

    // The login: the employee now working at the terminal (-1 in director
    // mode) and the text typed as the password.
    void logIn(std::int32_t employee, const QString& user);
    // The size, font and colour squares: the workstation's new choice.
    void chooseTargetSize(double width, double height);
    void chooseFont(std::int16_t font);
    void chooseColourScheme(std::int16_t scheme);
    // The login reads the colour scheme's employee tile colours again each
    // time it colours itself.
    void setEmployeeColours(const std::array<QString, 4>& colours);
    // The updates consent: the search for updates switched on or off.
    void setUpdateSearch(bool active);
    // The exit has dealt with the pending updater.
    void updaterHandled();

private:
    RunState m_state;
};
