#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a program run to its end left: its exit status and what it wrote.
struct ProgramOutput
{
    int state = -1; // the exit code; -1 when it crashed or did not end in time
    QString text; // standard output
    QString errors; // standard error
};

// Runs `program` with `arguments` and `environment` (this process's own when
// empty), writes `input` to its standard input and closes it, and waits for
// it to end: at most two minutes, then it is killed and the output is empty.
ProgramOutput runProgram(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment = {}, const QByteArray& input = {});
