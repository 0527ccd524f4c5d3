#pragma once

#include "common/ProgramType.h"

#include <QString>

#include <array>
#include <functional>

class Connection;
class InstallationSettings;

// What the migration notice shows about the earlier program's data.
struct MigrationRecords
{
    // Texts of lblInfo1 to lblInfo8 ("" = the line stays empty).
    std::array<QString, 8> lblInfo;
    // Rows of the earlier program's sales (caja); 0 when not counted.
    qint64 sales = 0;
};

// Rows a query on the earlier program's source returns; throws Error when the
// query fails.
using RowCounter = std::function<qint64(const QString& sqlText)>;

// The network edition's counts, one line per table. A query that fails leaves
// its line empty (and the sales count 0 when it is the sales' one): no number
// is shown that was not read. The service packs (Familias) are counted only
// for the program types whose migratesPacks is set (ESTETICA, SPA).
MigrationRecords countBratlonRecords(const RowCounter& count, ProgramType tipoPrograma);

// The clinics program's count: the customers on the first line only.
MigrationRecords countClinicasRecords(const RowCounter& count);

// Chooses the source as the check does (the network edition when present,
// else for CLINICAS the clinics program when present), opens it and counts.
// Nothing is counted when neither is there. Throws DbError when a source that
// counted as present cannot be opened.
MigrationRecords loadMigrationRecords(ProgramType tipoPrograma, const InstallationSettings& settings);

// lblMig1: the earlier program found.
QString earlierProgramText(ProgramType tipoPrograma);

// Hours the migration takes: one per 10 000 sales rows, to the nearest whole
// hour (halves up), at least 1.
qint64 estimatedHours(qint64 sales);

// Label42: "Tiempo estimado de Migracion: <hours> Horas".
QString estimatedTimeText(qint64 sales);

// Every table of the migration pending again (lblDeshacer): its progress starts over.
void undoMigration(Connection& conn);
