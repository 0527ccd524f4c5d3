#pragma once

#include "common/ProgramType.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class DataConnector;
struct Platform;

// The shop at a glance, for the technician's `--estado`: read only, nothing
// is written, repaired or upgraded.
struct ShopStatus
{
    struct Workstation
    {
        QString identifier;
        QString number;
        QString version; // last version run there, "26.5.1"
        bool older = false; // older than this program
        int employeeCode = -1; // -1: nobody, or director mode
        QString employee; // the employee's name; "" for -1
        std::optional<bool> connected; // PostgreSQL only
    };
    struct Copy
    {
        QString place;
        QString file; // "" when there is none
        QString written; // "2026-12-18 09:14"
        std::optional<int> days; // age in days (0: today)
    };

    ProgramType type;
    QString version;
    QString engine; // "SQLite", "PostgreSQL"; "" without a data source
    QString location; // the file, or server:port/database
    std::optional<qint64> size; // bytes
    bool opens = false;
    QString openError;
    std::vector<int> pendingSteps;
    std::vector<Workstation> workstations;
    std::vector<Copy> copies;
    std::optional<QStringList> connections; // PostgreSQL: application names connected now
    QStringList recentProblems; // this workstation's last warnings and errors
    QStringList attention; // why the technician is needed; empty when all is well
};

// Days without a copy from which the technician is needed: a copy of today
// or yesterday is fine.
inline constexpr int kCopyDaysAllowed = 1;
// How many of the log's warnings and errors are shown.
inline constexpr int kRecentProblems = 10;

// `outsideCopyFolder`: the installation settings' outside folder for copies
// ("" when none is configured).
ShopStatus readShopStatus(Platform& platform, DataConnector& connector, const QString& outsideCopyFolder);

// The report as the technician reads it, in Spanish.
QString statusText(const ShopStatus& status);
// The same as one JSON object (keys in the README).
QJsonObject statusJson(const ShopStatus& status);
