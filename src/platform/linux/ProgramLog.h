#pragma once

#include <QString>

#include <memory>

// The program's record of the day. While an object lives, every Qt message
// (qCInfo, qCWarning, qCCritical, ...) is written as one line to standard
// error and to the log file, which rotates by size; LogLines.h gives the
// line's layout and the rotation. The file is private to the user (0600). A
// file that cannot be opened leaves standard error alone: the program goes on
// all the same.
// QT_LOGGING_RULES chooses what is written, as usual.
class ProgramLog
{
public:
    explicit ProgramLog(const QString& file);
    ~ProgramLog();
    ProgramLog(const ProgramLog&) = delete;
    ProgramLog& operator=(const ProgramLog&) = delete;

    // True when the lines also reach the file.
    bool writesFile() const;
    // Writes what is pending to the file.
    void flush();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
