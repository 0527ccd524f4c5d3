#pragma once

#include "common/RunState.h"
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
class IconCache;
class InstallationSettings;
class MessageService;
class PictureReader;
class ModuleLauncher;
class RecordWriter;
class SuiteUtil;
class Windows;

// The suite components the program works with, created once for the run.
struct Components
{
    DataConnector& connector;
    ModuleLauncher& launcher;
    SuiteUtil& suite;
    FormTranslator& translator;
    FormScaler& scaler;
    FormFont& font;
    FormAccess& access;
    ColourScheme& colours;
    // The record writer is created anew for each use.
    std::function<std::unique_ptr<RecordWriter>(Connection&)> newWriter;
};

// Everything a form or a start-up procedure works with, handed in by the
// application (tests build one over fakes). All members are references to
// objects that live for the whole run.
struct Environment
{
    // The run's state: the start-up fills it, the named operations of the
    // owner change it after the start.
    RunStateOwner& run;
    Connection& conn;
    Platform platform;
    const InstallationSettings& settings;
    MessageService& messages;
    Components& components;
    Windows& windows;
    // The background services of the run, each with a thread of its own that
    // the object owns and ends (docs/architecture.md, "Threads").
    PictureReader& pictures;
    IconCache& icons;
    // The run's state as everything after the start reads it.
    const RunState& state = run.state();
};
