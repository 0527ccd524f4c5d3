// bench_upgrade_floor: the floor of the up-to-date upgrade. Sends the statements that
// the upgrade sent (a log written by bench_upgrade --registro) straight through
// the database's C library, libsqlite3 or libpq, with nothing in between, and
// times them the same way.
//
//   bench_upgrade_floor --registro <log> --sqlite <file> [--runs N]
//   bench_upgrade_floor --registro <log> --postgres [--runs N]   (PGHOST, PGPORT, PGDATABASE,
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

struct BoundValue
{
    char type = 'N';
    std::string text;
};

struct Statement
{
    std::string sql;
    std::vector<BoundValue> values;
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

std::vector<Statement> read(const char* path)
{
    std::vector<Statement> statements;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("S ", 0) == 0) {
            statements.push_back({desescapar(line.substr(2)), {}});
        } else if (line.rfind("P ", 0) == 0 && !statements.empty() && line.size() >= 3) {
            BoundValue v;
            v.type = line[2];
            if (line.size() > 4)
                v.text = desescapar(line.substr(4));
            statements.back().values.push_back(v);
        }
    }
    return statements;
}

// "?" placeholders outside quotes become $1, $2, ... for libpq.
std::string numberParameters(const std::string& sql)
{
    std::string r;
    char quote = 0;
    int n = 0;
    for (char c : sql) {
        if (quote) {
            if (c == quote)
                quote = 0;
            r += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            r += c;
        } else if (c == '?') {
            r += '$' + std::to_string(++n);
        } else {
            r += c;
        }
    }
    return r;
}

struct Counts
{
    long statements = 0;
    long writes = 0;
    long rows = 0;
};

Counts sendSqlite(sqlite3* db, const std::vector<Statement>& list)
{
    Counts c;
    for (const Statement& s : list) {
        sqlite3_stmt* st = nullptr;
        ++c.statements;
        if (sqlite3_prepare_v2(db, s.sql.c_str(), int(s.sql.size()), &st, nullptr) != SQLITE_OK
            || st == nullptr) {
            sqlite3_finalize(st);
            continue; // a probe that does not prepare: the answer the upgrade looked for
        }
        for (std::size_t i = 0; i < s.values.size(); ++i) {
            const BoundValue& v = s.values[i];
            const int p = int(i) + 1;
            if (v.type == 'I')
                sqlite3_bind_int64(st, p, std::strtoll(v.text.c_str(), nullptr, 10));
            else if (v.type == 'D')
                sqlite3_bind_double(st, p, std::strtod(v.text.c_str(), nullptr));
            else if (v.type == 'T')
                sqlite3_bind_text(st, p, v.text.c_str(), int(v.text.size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(st, p);
        }
        const bool reading = sqlite3_stmt_readonly(st) != 0;
        const int changesBefore = sqlite3_total_changes(db);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) { }
        if (rc == SQLITE_DONE && !reading) {
            ++c.writes;
            c.rows += sqlite3_total_changes(db) - changesBefore;
        }
        sqlite3_finalize(st);
    }
    return c;
}

Counts sendPostgres(PGconn* db, const std::vector<Statement>& list)
{
    Counts c;
    for (const Statement& s : list) {
        ++c.statements;
        const std::string sql = numberParameters(s.sql);
        std::vector<const char*> values;
        for (const BoundValue& v : s.values)
            values.push_back(v.type == 'N' ? nullptr : v.text.c_str());
        PGresult* r = PQexecParams(db, sql.c_str(), int(values.size()), nullptr,
                                   values.empty() ? nullptr : values.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) == PGRES_COMMAND_OK) {
            const char* rows = PQcmdTuples(r);
            if (rows != nullptr && *rows != '\0') {
                ++c.writes;
                c.rows += std::atol(rows);
            }
        }
        PQclear(r);
    }
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    const char* record = nullptr;
    const char* file = nullptr;
    bool postgres = false;
    int runs = 10;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--registro") && i + 1 < argc)
            record = argv[++i];
        else if (!std::strcmp(argv[i], "--sqlite") && i + 1 < argc)
            file = argv[++i];
        else if (!std::strcmp(argv[i], "--postgres"))
            postgres = true;
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    if (record == nullptr || (file == nullptr && !postgres)) {
        std::fprintf(
            stderr,
            "uso: bench_upgrade_floor --registro <log> (--sqlite <archivo> | --postgres) [--runs N]\n");
        return 2;
    }
    const std::vector<Statement> list = read(record);
    if (list.empty()) {
        std::fprintf(stderr, "bench_upgrade_floor: %s no tiene sentencias\n", record);
        return 1;
    }

    sqlite3* lite = nullptr;
    PGconn* pg = nullptr;
    if (postgres) {
        pg = PQconnectdb("");
        if (PQstatus(pg) != CONNECTION_OK) {
            std::fprintf(stderr, "bench_upgrade_floor: %s", PQerrorMessage(pg));
            return 1;
        }
        PQclear(PQexec(pg, "SET DateStyle = 'ISO, DMY'"));
    } else {
        const std::string uri = std::string("file:") + file + "?mode=rw";
        if (sqlite3_open_v2(uri.c_str(), &lite, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr)
            != SQLITE_OK) {
            std::fprintf(stderr, "bench_upgrade_floor: %s\n", sqlite3_errmsg(lite));
            return 1;
        }
        sqlite3_busy_timeout(lite, 5000);
        sqlite3_exec(lite, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    }

    std::printf("%-5s %12s %12s %8s %14s\n", "run", "time (ms)", "statements", "writes", "rows written");
    std::vector<double> times;
    Counts last;
    for (int run = 1; run <= runs; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        last = postgres ? sendPostgres(pg, list) : sendSqlite(lite, list);
        const double ms
            = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        times.push_back(ms);
        std::printf("%-5d %12.2f %12ld %8ld %14ld\n", run, ms, last.statements, last.writes, last.rows);
    }
    std::sort(times.begin(), times.end());
    std::printf("RESULT backend=%s median_ms=%.3f min_ms=%.3f statements=%ld writes=%ld rows=%ld\n",
                postgres ? "postgresql" : "sqlite", times[times.size() / 2], times.front(), last.statements,
                last.writes, last.rows);
    if (pg)
        PQfinish(pg);
    if (lite)
        sqlite3_close(lite);
    return 0;
}
