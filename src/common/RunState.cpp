#include "common/RunState.h"

void RunStateOwner::logIn(std::int32_t employee, const QString& user)
{
    m_state.EmpleadoActual = employee;
    m_state.UsuarioActual = user;
}

void RunStateOwner::chooseTargetSize(double width, double height)
{
    m_state.AnchoDestino = width;
    m_state.AltoDestino = height;
}

void RunStateOwner::chooseFont(std::int16_t font)
{
    m_state.TipoLetra = font;
}

void RunStateOwner::chooseColourScheme(std::int16_t scheme)
{
    m_state.EsquemaColor = scheme;
}

void RunStateOwner::setEmployeeColours(const std::array<QString, 4>& colours)
{
    m_state.ColoresEmpleados = colours;
}

void RunStateOwner::setUpdateSearch(bool active)
{
    m_state.BuscarActualizacionesActivo = active;
}

void RunStateOwner::updaterHandled()
{
    m_state.ActualizadorPendiente = false;
}
