#pragma once

#include "platform/Platform.h"

#include <functional>
#include <memory>

class ColourScheme;
class Connection;
class DataConnector;
class FormAccess;
class FormFont;
class FormScaler;
class FormTranslator;
class InstallationSettings;
class MessageService;
class ModuleLauncher;
class RecordWriter;
class SuiteUtil;
class Windows;
struct RunState;

// The suite components the program works with, created once for the run.
struct Components
{
    DataConnector& conector;
    ModuleLauncher& lanzador;
    SuiteUtil& suite;
    FormTranslator& traductor;
    FormScaler& escalador;
    FormFont& fuente;
    FormAccess& acceso;
    ColourScheme& colores;
    // The record writer is created anew for each use.
    std::function<std::unique_ptr<RecordWriter>(Connection&)> nuevoEscritor;
};

// Everything a form or a start-up procedure works with, handed in by the
// application (tests build one over fakes). All members are references to
// objects that live for the whole run.
struct Environment
{
    RunState& estado;
    Connection& conexion;
    Platform platform;
    const InstallationSettings& ajustes;
    MessageService& mensajes;
    Components& componentes;
    Windows& ventanas;
};
