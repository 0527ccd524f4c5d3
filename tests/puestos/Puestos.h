#pragma once

#include "db/ConnectionParams.h"

#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class TestDatabase;

// A demo shop whose database several workstations share, each workstation a
// program folder of its own (a copy of the program, its data sources and an
// installation setting naming the workstation, its own session folder), as
// on the computers of a shop. The program runs offscreen; a reading probe
// loaded into it (the end-to-end tests' probe) tells when its first form is
// shown. Every wait is bounded.
class SharedShop
{
public:
    explicit SharedShop(Backend backend);
    ~SharedShop();
    SharedShop(const SharedShop&) = delete;
    SharedShop& operator=(const SharedShop&) = delete;

    // Makes the shop and `workstations` workstation folders. False with error() when not.
    bool prepare(int workstations);
    QString error() const { return m_error; }

    Backend backend() const { return m_backend; }
    const ConnectionParams& params() const { return m_params; }
    // The SQLite shop file ("" on PostgreSQL).
    QString baseFile() const;
    QString workstationFolder(int workstation) const;
    // The name the workstation's installation setting gives it.
    static QString workstationName(int workstation);

    // Keeps the database's present state under `name`, and puts it back.
    void save(const QString& name);
    void restore(const QString& name);

    // Starts the program on a workstation; the process is the caller's.
    std::unique_ptr<QProcess> launchProgram(int workstation, const QStringList& arguments = {}) const;

    // How one start went.
    struct Result
    {
        QString form; // the first form shown ("" when none)
        QString failure; // why the start failed ("" when the first form came up)
    };
    // Starts workstations 0..n-1 at the same moment and waits, at most `ms`,
    // until each has shown its first form, shown a message or ended, and then
    // until `finished` holds (the forms' own writes done). Every copy is
    // stopped afterwards.
    std::vector<Result> launchTogether(int n, int ms, const std::function<bool()>& finished = {});

    // The first form that the workstation's program showed, "" while none; a
    // message box counts as "QMessageBox: <text>".
    QString firstWindow(int workstation) const;
    // The first message box the workstation's program showed, "" while none.
    QString messageAfterForm(int workstation) const;
    // What the workstation's program wrote on standard error.
    QString errors(int workstation) const;

private:
    QStringList windows(int workstation) const;
    static QString stacks(qint64 pid);
    QProcessEnvironment environment(int workstation) const;
    void endForeignConnections(const QString& base);

    Backend m_backend;
    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_database;
    ConnectionParams m_params;
    QStringList m_saved; // PostgreSQL databases made by guardar()
    QString m_error;
    int m_workstations = 0;
};
