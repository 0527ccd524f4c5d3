#pragma once

#include "common/InstallationSettings.h"
#include "common/PictureReader.h"
#include "common/RunState.h"
#include "components/DataConnector.h"
#include "components/Environment.h"
#include "components/RecordWriter.h"
#include "components/WidgetColourScheme.h"
#include "components/WidgetFormAccess.h"
#include "components/WidgetFormFont.h"
#include "components/WidgetFormScaler.h"
#include "components/WidgetFormTranslator.h"
#include "db/DbError.h"
#include "FakeModuleLauncher.h"
#include "FakeSuiteUtil.h"
#include "FakeWindows.h"
#include "gui/IconCache.h"
#include "gui/MessageBox.h"
#include "platform/fake/FakePlatform.h"
#include "TestShop.h"

#include <QFile>
#include <QTemporaryDir>

// A connector that opens the test shop's database, or fails while `fails` is set.
class TestDataConnector : public DataConnector
{
public:
    explicit TestDataConnector(ConnectionParams params)
        : m_params(std::move(params))
    { }
    void Connect(ProgramType type, Connection& connection) override
    {
        orderTypes.append(type.code());
        if (failures > 0) {
            --failures;
            throw DbError(QStringLiteral("No se puede abrir la base de datos (prueba)."));
        }
        if (fails)
            throw DbError(QStringLiteral("No se puede abrir la base de datos (prueba)."));
        connection.open(m_params);
    }

    bool fails = false; // every connect fails
    int failures = 0; // the next `failures` connects fail
    QStringList orderTypes;

private:
    ConnectionParams m_params;
};

// The whole environment (test executables only: needs the fixtures folder) of a form or start-up procedure
// over a throwaway shop database (base schema), the fake platform (program folder: a temporary folder), the
// fake launcher, suite utility and windows, and the real form components. Messages go through MessageBox: set
// its next answer before anything that asks.
struct TestEnvironment : TestShop
{
    QTemporaryDir folder;
    FakePlatform fake;
    RunStateOwner run;
    // What a test arranges before the form or the start it drives.
    RunState& state = run.fillAtStart();
    InstallationSettings settings;
    MessageBox messages;
    TestDataConnector connector;
    FakeModuleLauncher launcher;
    FakeSuiteUtil suite;
    WidgetFormTranslator translator;
    WidgetFormScaler scaler;
    WidgetFormFont font;
    WidgetFormAccess access;
    WidgetColourScheme colours;
    FakeWindows windows;
    PictureReader pictures;
    IconCache icons;
    Components components {
        connector,  launcher, suite,
        translator, scaler,   font,
        access,     colours,  [](Connection& c) { return std::make_unique<DatabaseRecordWriter>(c); }};
    Environment environment {run,        c(),     fake.platform(), settings, messages,
                             components, windows, pictures,        icons};

    explicit TestEnvironment(Backend backend, const QString& type = QStringLiteral("PELUQUERIA"),
                             bool withBaseSchema = true)
        : TestShop(backend, withBaseSchema)
        , connector(database->params())
    {
        fake.product.folder = folder.path();
        fake.product.name = u'_' + type;
        // pg_dump writes an archive's header into the file it is given, so that
        // the start's copy exists, as the upgrade requires before it changes
        // the structure.
        fake.processes.onRun = [](const FakeProcessLauncher::RunCall& call) {
            for (const QString& argument : call.arguments) {
                if (argument.startsWith(QStringLiteral("--file="))) {
                    QFile file(argument.mid(7));
                    if (file.open(QIODevice::WriteOnly))
                        file.write("PGDMP");
                }
            }
            return ProcessLauncher::RunResult {true, true, 0, {}};
        };
        state.TipoPrograma = ProgramType::parse(type);
        state.IdentificadorTerminal = suite.identifier;
        state.CodigoEquipo = suite.machineCode;
        state.CarpetaFotos = folder.path() + QStringLiteral("/Fotos");
        state.AnchoDestino = suite.targetWidth;
        state.AltoDestino = suite.targetHeight;
        state.AnchoReferencia = 15360;
        state.AltoReferencia = 11085;
    }
};
