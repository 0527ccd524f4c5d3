#pragma once

#include "common/ProgramType.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The shared run-time values. The application owns exactly one RunState and
// passes it by reference to the start-up, the upkeep and the forms. Everything
// starts empty, 0 or false; the start-up and the login fill it.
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
