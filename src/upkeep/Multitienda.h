#pragma once

class Connection;
class InstallationSettings;
struct Platform;
struct RunState;

// Multi-store mode: the per-store price and stock tables of the central store
// and the exchange request dropped at start-up. The exchange itself is done by
// other programs of the suite.

// On the central store (multi-store mode, store name exactly "Servidor"),
// creates Productos_Tiendas and Servicios_Tiendas when they are missing and
// fills each, right after creating it, with one row per product (service) and
// store. Tables that exist are left as they are. Every database error is
// absorbed: an error while filling ends the filling, the rows written stay.
void CrearTablasTiendas(Connection& connection, const RunState& state);

// In multi-store mode, leaves an empty request file in the exchange folder
// (exchange root + program type + "Ulm"): "t_<store>_<yymmdd>_<hhmmss>.sql"
// for an ordinary store, "s_Servidor_..." for the central store, unless the
// program folder already holds an answer pending for this store
// ("t_<store>*.sql", or "s_servidor*.sql" on the central store).
//
// The store name comes from the database. In the file name and in the pending
// check each "/", "\" and NUL of it becomes "_", so the file always lands in
// the exchange folder itself; the pending check compares the name literally
// (regardless of case), so "*" or "?" in a store name match only themselves.
//
// Throws Error naming the file when it cannot be created (a missing or
// read-only exchange folder).
void SolicitarIntercambio(const RunState& state, const Platform& platform,
                          const InstallationSettings& settings);
