#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

// The program's log file as a technician reads it. A line reads
//   2026-12-18 09:14:03.512 warning [4711] portalyx.menu: text
// (date and time, level, process id, category, text; a message of several
// lines is written on one). The file rotates by size: portalyx.log is the
// newest, then portalyx.1.log, ... portalyx.4.log.
namespace LogLines {

inline constexpr std::size_t kMaxFileSize = std::size_t {1024} * 1024;
inline constexpr std::size_t kKeptFiles = 5;
// The line's layout, in spdlog's pattern flags.
inline constexpr const char* kPattern = "%Y-%m-%d %H:%M:%S.%e %l [%P] %v";

// The n-th file of the rotation: `file` itself for 0, portalyx.<n>.log after.
QString rotatedName(const QString& file, std::size_t n);

// The last `count` warning, error and critical lines of the log and its
// rotated files, oldest first; none when there is no log.
QStringList lastProblems(const QString& file, int count);

} // namespace LogLines
