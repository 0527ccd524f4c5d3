#pragma once

#include "common/InstallationSettings.h"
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
#include "gui/MessageBox.h"
#include "platform/fake/FakePlatform.h"
#include "TestShop.h"

#include <QFile>
#include <QTemporaryDir>

// A connector that opens the test shop's database, or fails while `falla` is set.
class TestDataConnector : public DataConnector
{
public:
    explicit TestDataConnector(ConnectionParams params)
        : m_params(std::move(params))
    { }
    void Connect(const QString& tipo, Connection& connection) override
    {
        tiposPedidos.append(tipo);
        if (fallos > 0) {
            --fallos;
            throw DbError(QStringLiteral("No se puede abrir la base de datos (prueba)."));
        }
        if (falla)
            throw DbError(QStringLiteral("No se puede abrir la base de datos (prueba)."));
        connection.open(m_params);
    }

    bool falla = false; // every connect fails
    int fallos = 0; // the next `fallos` connects fail
    QStringList tiposPedidos;

private:
    ConnectionParams m_params;
};

// The whole environment (test executables only: needs the fixtures folder) of a form or start-up procedure
// over a throwaway shop database (base schema), the fake platform (program folder: a temporary folder), the
// fake launcher, suite utility and windows, and the real form components. Messages go through MessageBox: set
// its next answer before anything that asks.
struct TestEnvironment : TestShop
{
    QTemporaryDir carpeta;
    FakePlatform fake;
    RunState estado;
    InstallationSettings ajustes;
    MessageBox mensajes;
    TestDataConnector conector;
    FakeModuleLauncher lanzador;
    FakeSuiteUtil suite;
    WidgetFormTranslator traductor;
    WidgetFormScaler escalador;
    WidgetFormFont fuente;
    WidgetFormAccess acceso;
    WidgetColourScheme colores;
    FakeWindows ventanas;
    Components componentes {
        conector,  lanzador,  suite,
        traductor, escalador, fuente,
        acceso,    colores,   [](Connection& c) { return std::make_unique<DatabaseRecordWriter>(c); }};
    Environment environment {estado, c(), fake.platform(), ajustes, mensajes, componentes, ventanas};

    explicit TestEnvironment(Backend backend, const QString& tipo = QStringLiteral("PELUQUERIA"),
                             bool withBaseSchema = true)
        : TestShop(backend, withBaseSchema)
        , conector(database->params())
    {
        fake.product.folder = carpeta.path();
        fake.product.name = u'_' + tipo;
        // pg_dump writes an archive's header into the file it is given, so that
        // the start's copy exists, as the upgrade requires before it changes
        // the structure.
        fake.processes.onRun = [](const FakeProcessLauncher::RunCall& call) {
            for (const QString& argument : call.arguments) {
                if (argument.startsWith(QStringLiteral("--file="))) {
                    QFile archivo(argument.mid(7));
                    if (archivo.open(QIODevice::WriteOnly))
                        archivo.write("PGDMP");
                }
            }
            return ProcessLauncher::RunResult {true, true, 0, {}};
        };
        estado.TipoPrograma = tipo;
        estado.IdentificadorTerminal = suite.identifier;
        estado.CodigoEquipo = suite.machineCode;
        estado.CarpetaFotos = carpeta.path() + QStringLiteral("/Fotos");
        estado.AnchoDestino = suite.targetWidth;
        estado.AltoDestino = suite.targetHeight;
        estado.AnchoReferencia = 15360;
        estado.AltoReferencia = 11085;
    }
};
