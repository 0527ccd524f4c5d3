#include "startup/CopyListing.h"

#include "common/Error.h"
#include "common/ProgramPaths.h"
#include "db/DatabaseCopy.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The days a copy is named after: 1 to 31, and 0, which the 1st keeps as the
// previous month's last.
constexpr int kLastDay = 31;

void consider(CopyPlace& place, const QString& path)
{
    QString file;
    try {
        file = ProgramPaths::resolveExisting(path);
    } catch (const Error&) {
        return;
    }
    const QFileInfo info(file);
    if (!info.isFile() || !DatabaseCopy::isCopy(file))
        return;
    if (place.newest.isEmpty() || info.lastModified() > place.written) {
        place.newest = file;
        place.written = info.lastModified();
    }
}

} // namespace

std::vector<CopyPlace> newestCopies(const ConnectionParams& database, const ProductInfo& product,
                                    const QString& type)
{
    std::vector<CopyPlace> places;
    if (database.backend == Backend::SQLite && !database.file.isEmpty()) {
        const QFileInfo file(database.file);
        const QString base = file.absolutePath() + u'/' + file.completeBaseName();
        CopyPlace beside {u"junto a la base de datos"_s, {}, {}};
        for (int day = 0; day <= kLastDay; ++day)
            consider(beside, base + QString::number(day) + u".db"_s);
        places.push_back(beside);
    }
    CopyPlace data {u"carpeta de datos"_s, {}, {}};
    for (int day = 0; day <= kLastDay; ++day) {
        try {
            consider(data, ProgramPaths::dailyCopy(product, type, day));
        } catch (const Error&) {
            break; // the data folder cannot be reached: no copies there
        }
    }
    places.push_back(data);
    return places;
}
