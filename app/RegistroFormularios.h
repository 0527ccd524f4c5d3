#pragma once

class ProgramaVentanas;
struct Entorno;

// Registers the program's forms (logins, menus, notices, consent) with the
// windows service, each built over the run's environment.
void RegistrarFormularios(ProgramaVentanas& ventanas, Entorno& entorno);
