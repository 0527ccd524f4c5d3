#pragma once

#include "common/ProgramType.h"
#include "db/ConnectionParams.h"

#include <QString>

#include <optional>

// Makes a demo shop in a folder that works as the program folder: the shop
// database with the base schema and a little data, the pictures, and the data
// sources "Quorvex" (the shop) and "Tovrik" (reporting) in ODBC files kept
// inside the folder (odbc/), so nothing outside it is touched.
struct DemoShopOptions
{
    QString folder;
    ProgramType type = ProgramType::Peluqueria;
    // Replace an existing demo database instead of refusing.
    bool replace = false;
    // A PostgreSQL database (that exists and is empty) in place of the SQLite file.
    std::optional<ConnectionParams> postgres;
    // Bulk rows added to the little demo data, for benchmarks on a shop of
    // realistic size: products and invoice lines.
    int products = 0;
    int invoiceLines = 0;
};

namespace DemoShop {

// Throws Error with a Spanish text when something cannot be made.
void create(const DemoShopOptions& options);

// The environment that points unixODBC at the demo's data sources.
QString odbcSysIni(const QString& folder);
QString odbcIni(const QString& folder);

} // namespace DemoShop
