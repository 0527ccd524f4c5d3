// The programs of the package leave the Access import to the helper beside
// them, portalyx-importar-access, the only executable linked with mdbtools'
// reader: a start of the program never loads that library. This definition
// stands in the programs for the import command of the start-up layer (the
// linker then leaves that layer's own out of them); the helper links the real
// one and runs the same command line.

#include "startup/ImportAccessCommand.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

// Stamped at build time into each executable (see app/CMakeLists.txt).
extern const char kProductName[];

int importAccessCommand(const QString&, bool, Platform&, const InstallationSettings&, bool,
                        QTextStream& output, QTextStream& errors)
{
    output.flush();
    errors.flush();
    // The helper is given this program's product name first, then its whole
    // command line, and takes this process over (same id, same terminal).
    const QString helper = QCoreApplication::applicationDirPath() + u"/portalyx-importar-access"_s;
    const QStringList arguments = QCoreApplication::arguments();
    std::vector<QByteArray> words {QFile::encodeName(helper), QByteArray(kProductName)};
    for (qsizetype i = 1; i < arguments.size(); ++i)
        words.push_back(arguments[i].toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(argv.front(), argv.data());
    errors << u"No se puede iniciar el importador de Access (%1): %2"_s.arg(
        helper, QString::fromLocal8Bit(std::strerror(errno)))
           << Qt::endl;
    return 1;
}
