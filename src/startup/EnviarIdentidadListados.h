#pragma once

struct RunState;

// Hands the workstation's identity to the suite's reporting data source
// "Tovrik" (connection string "dsn=Tovrik", through Qt's ODBC driver): its
// table listadostemporal is emptied and gets one row, list1 = CodigoEquipo,
// list2 = IdentificadorTerminal. Throws DbError with the driver's message
// when the data source is missing or the table cannot be written.
void EnviarIdentidadListados(const RunState& state);
