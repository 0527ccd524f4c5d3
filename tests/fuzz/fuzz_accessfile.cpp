// Fuzz target for the reader of Access files. A damaged file either reads
// or stops with an ImportError; it never crashes, never reads more rows
// than its table says it holds, and never takes memory or time without
// bound (libFuzzer's own limits stop a run that does).

#include "FuzzCheck.h"
#include "import/AccessFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// One private file, written again for every input.
const QString& inputFile()
{
    static const QString path = [] {
        QByteArray name = QFile::encodeName(QDir::tempPath()) + "/fuzz-accessfile-XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd < 0)
            std::abort();
        close(fd);
        return QFile::decodeName(name);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(u"portalyx.*=false"_s);
        return true;
    }();
    static_cast<void>(quiet);
    {
        QFile file(inputFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        AccessFile access(inputFile());
        static_cast<void>(access.formatName());
        for (const QString& name : access.tableNames()) {
            const AccessTable table = access.table(name);
            qint64 handed = 0;
            const qint64 rows = access.readRows(table, [&](const QVariantList& row) {
                FUZZ_CHECK(row.size() == table.columns.size(), name, QString::number(row.size()));
                ++handed;
            });
            FUZZ_CHECK(rows == handed && rows <= table.declaredRows, name, QString::number(rows));
        }
    } catch (const ImportError&) {
        // A damaged file, said so: what the reader must do.
    }
    return 0;
}
