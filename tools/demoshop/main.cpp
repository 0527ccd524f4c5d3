// portalyx-demoshop: makes a demo shop folder to run Portalyx on.
//
//   portalyx-demoshop <folder> [--tipo PELUQUERIA] [--reemplazar]
//                     [--postgres host:port/database] [--usuario user]
//                     [--productos N] [--facturas N]
//
// With --postgres the shop database is that (existing, empty) PostgreSQL
// database; its password is read from the environment variable PGPASSWORD so
// that it never appears on a command line. --productos and --facturas add that
// many products and invoice lines to the demo data (a shop of realistic size
// for the benchmarks).

#include "common/Error.h"
#include "DemoShop.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    // Pictures are drawn with fonts, which need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Crea una tienda de demostración para Portalyx."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"carpeta"_s, u"Carpeta de la tienda (será la carpeta del programa)."_s);
    const QCommandLineOption type(u"tipo"_s, u"Tipo de programa (PELUQUERIA, KMO, ...)."_s, u"tipo"_s,
                                  u"PELUQUERIA"_s);
    const QCommandLineOption replace(u"reemplazar"_s, u"Sustituye una tienda de demostración existente."_s);
    const QCommandLineOption postgres(u"postgres"_s, u"Base de datos PostgreSQL host:puerto/base."_s,
                                      u"servidor"_s);
    const QCommandLineOption user(u"usuario"_s, u"Usuario de PostgreSQL."_s, u"usuario"_s, u"postgres"_s);
    const QCommandLineOption products(u"productos"_s, u"Productos de más (tienda de tamaño real)."_s, u"n"_s,
                                      u"0"_s);
    const QCommandLineOption facturas(u"facturas"_s, u"Líneas de factura de más (tienda de tamaño real)."_s,
                                      u"n"_s, u"0"_s);
    parser.addOptions({type, replace, postgres, user, products, facturas});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    DemoShopOptions options;
    options.folder = QDir(parser.positionalArguments().constFirst()).absolutePath();
    const std::optional<ProgramType> chosen = ProgramType::fromCode(parser.value(type).toUpper());
    if (!chosen) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(ProgramType::unknownCodeText(parser.value(type))));
        return 2;
    }
    options.type = *chosen;
    options.replace = parser.isSet(replace);
    bool productsOk = false;
    bool facturasOk = false;
    options.products = parser.value(products).toInt(&productsOk);
    options.invoiceLines = parser.value(facturas).toInt(&facturasOk);
    if (!productsOk || !facturasOk || options.products < 0 || options.invoiceLines < 0) {
        std::fputs("--productos y --facturas esperan un número entero no negativo\n", stderr);
        return 2;
    }
    if (parser.isSet(postgres)) {
        static const QRegularExpression form(u"^([^:/]+):(\\d+)/(\\w+)$"_s);
        const QRegularExpressionMatch m = form.match(parser.value(postgres));
        if (!m.hasMatch()) {
            std::fputs("--postgres espera servidor:puerto/base, por ejemplo 127.0.0.1:5432/tienda\n", stderr);
            return 2;
        }
        ConnectionParams p;
        p.backend = Backend::PostgreSQL;
        p.host = m.captured(1);
        p.port = m.captured(2).toInt();
        p.database = m.captured(3);
        p.user = parser.value(user);
        p.password = qEnvironmentVariable("PGPASSWORD");
        options.postgres = p;
    }

    try {
        DemoShop::create(options);
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.text()));
        return 1;
    }
    std::printf("Tienda de demostración creada en %s\n", qUtf8Printable(options.folder));
    std::printf("ODBCSYSINI=%s\nODBCINI=%s\n", qUtf8Printable(DemoShop::odbcSysIni(options.folder)),
                qUtf8Printable(DemoShop::odbcIni(options.folder)));
    return 0;
}
