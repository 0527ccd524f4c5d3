// bench_sondas: the floor of the up-to-date upgrade. Sends the statements that
// the upgrade sent (a log written by bench_upgrade --registro) straight through
// the database's C library, libsqlite3 or libpq, with nothing in between, and
// times them the same way.
//
//   bench_sondas --registro <log> --sqlite <file> [--runs N]
//   bench_sondas --registro <log> --postgres [--runs N]   (PGHOST, PGPORT, PGDATABASE,
//                                                          PGUSER, PGPASSWORD)
//
// Log format, one record per line: "S <sql>" starts a statement, each following
// "P <kind> <value>" is its next bound value (kind N null, I integer, D double,
// T text); "\n" and "\\" inside texts are escaped.
// Prints one line per run and a summary line "RESULT ...".

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

struct Valor
{
    char tipo = 'N';
    std::string texto;
};

struct Sentencia
{
    std::string sql;
    std::vector<Valor> valores;
};

std::string desescapar(const std::string& s)
{
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            r += s[i] == 'n' ? '\n' : s[i];
        } else {
            r += s[i];
        }
    }
    return r;
}

std::vector<Sentencia> leer(const char* ruta)
{
    std::vector<Sentencia> sentencias;
    std::ifstream in(ruta);
    std::string linea;
    while (std::getline(in, linea)) {
        if (linea.rfind("S ", 0) == 0) {
            sentencias.push_back({desescapar(linea.substr(2)), {}});
        } else if (linea.rfind("P ", 0) == 0 && !sentencias.empty() && linea.size() >= 3) {
            Valor v;
            v.tipo = linea[2];
            if (linea.size() > 4)
                v.texto = desescapar(linea.substr(4));
            sentencias.back().valores.push_back(v);
        }
    }
    return sentencias;
}

// "?" placeholders outside quotes become $1, $2, ... for libpq.
std::string numerarParametros(const std::string& sql)
{
    std::string r;
    char comilla = 0;
    int n = 0;
    for (char c : sql) {
        if (comilla) {
            if (c == comilla)
                comilla = 0;
            r += c;
        } else if (c == '\'' || c == '"') {
            comilla = c;
            r += c;
        } else if (c == '?') {
            r += '$' + std::to_string(++n);
        } else {
            r += c;
        }
    }
    return r;
}

struct Cuenta
{
    long sentencias = 0;
    long escrituras = 0;
    long filas = 0;
};

Cuenta enviarSqlite(sqlite3* db, const std::vector<Sentencia>& lista)
{
    Cuenta c;
    for (const Sentencia& s : lista) {
        sqlite3_stmt* st = nullptr;
        ++c.sentencias;
        if (sqlite3_prepare_v2(db, s.sql.c_str(), int(s.sql.size()), &st, nullptr) != SQLITE_OK
            || st == nullptr) {
            sqlite3_finalize(st);
            continue; // a probe that does not prepare: the answer the upgrade looked for
        }
        for (std::size_t i = 0; i < s.valores.size(); ++i) {
            const Valor& v = s.valores[i];
            const int p = int(i) + 1;
            if (v.tipo == 'I')
                sqlite3_bind_int64(st, p, std::strtoll(v.texto.c_str(), nullptr, 10));
            else if (v.tipo == 'D')
                sqlite3_bind_double(st, p, std::strtod(v.texto.c_str(), nullptr));
            else if (v.tipo == 'T')
                sqlite3_bind_text(st, p, v.texto.c_str(), int(v.texto.size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(st, p);
        }
        const bool lectura = sqlite3_stmt_readonly(st) != 0;
        const int antes = sqlite3_total_changes(db);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) { }
        if (rc == SQLITE_DONE && !lectura) {
            ++c.escrituras;
            c.filas += sqlite3_total_changes(db) - antes;
        }
        sqlite3_finalize(st);
    }
    return c;
}

Cuenta enviarPostgres(PGconn* db, const std::vector<Sentencia>& lista)
{
    Cuenta c;
    for (const Sentencia& s : lista) {
        ++c.sentencias;
        const std::string sql = numerarParametros(s.sql);
        std::vector<const char*> valores;
        for (const Valor& v : s.valores)
            valores.push_back(v.tipo == 'N' ? nullptr : v.texto.c_str());
        PGresult* r = PQexecParams(db, sql.c_str(), int(valores.size()), nullptr,
                                   valores.empty() ? nullptr : valores.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) == PGRES_COMMAND_OK) {
            const char* filas = PQcmdTuples(r);
            if (filas != nullptr && *filas != '\0') {
                ++c.escrituras;
                c.filas += std::atol(filas);
            }
        }
        PQclear(r);
    }
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    const char* registro = nullptr;
    const char* archivo = nullptr;
    bool postgres = false;
    int runs = 10;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--registro") && i + 1 < argc)
            registro = argv[++i];
        else if (!std::strcmp(argv[i], "--sqlite") && i + 1 < argc)
            archivo = argv[++i];
        else if (!std::strcmp(argv[i], "--postgres"))
            postgres = true;
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    if (registro == nullptr || (archivo == nullptr && !postgres)) {
        std::fprintf(stderr,
                     "uso: bench_sondas --registro <log> (--sqlite <archivo> | --postgres) [--runs N]\n");
        return 2;
    }
    const std::vector<Sentencia> lista = leer(registro);
    if (lista.empty()) {
        std::fprintf(stderr, "bench_sondas: %s no tiene sentencias\n", registro);
        return 1;
    }

    sqlite3* lite = nullptr;
    PGconn* pg = nullptr;
    if (postgres) {
        pg = PQconnectdb("");
        if (PQstatus(pg) != CONNECTION_OK) {
            std::fprintf(stderr, "bench_sondas: %s", PQerrorMessage(pg));
            return 1;
        }
        PQclear(PQexec(pg, "SET DateStyle = 'ISO, DMY'"));
    } else {
        const std::string uri = std::string("file:") + archivo + "?mode=rw";
        if (sqlite3_open_v2(uri.c_str(), &lite, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr)
            != SQLITE_OK) {
            std::fprintf(stderr, "bench_sondas: %s\n", sqlite3_errmsg(lite));
            return 1;
        }
        sqlite3_busy_timeout(lite, 5000);
        sqlite3_exec(lite, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    }

    std::printf("%-5s %12s %12s %8s %14s\n", "run", "time (ms)", "statements", "writes", "rows written");
    std::vector<double> tiempos;
    Cuenta ultima;
    for (int run = 1; run <= runs; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        ultima = postgres ? enviarPostgres(pg, lista) : enviarSqlite(lite, lista);
        const double ms
            = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        tiempos.push_back(ms);
        std::printf("%-5d %12.2f %12ld %8ld %14ld\n", run, ms, ultima.sentencias, ultima.escrituras,
                    ultima.filas);
    }
    std::sort(tiempos.begin(), tiempos.end());
    std::printf("RESULT backend=%s median_ms=%.3f min_ms=%.3f statements=%ld writes=%ld rows=%ld\n",
                postgres ? "postgresql" : "sqlite", tiempos[tiempos.size() / 2], tiempos.front(),
                ultima.sentencias, ultima.escrituras, ultima.filas);
    if (pg)
        PQfinish(pg);
    if (lite)
        sqlite3_close(lite);
    return 0;
}
