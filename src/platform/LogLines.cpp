#include "platform/LogLines.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool isProblem(const QString& line)
{
    const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
    if (fields.size() < 3)
        return false;
    const QString& level = fields.at(2);
    return level == u"warning"_s || level == u"error"_s || level == u"critical"_s;
}

} // namespace

namespace LogLines {

QString rotatedName(const QString& file, std::size_t n)
{
    if (n == 0)
        return file;
    const QFileInfo info(file);
    return info.path() + u'/' + info.completeBaseName() + u'.' + QString::number(n) + u'.' + info.suffix();
}

QStringList lastProblems(const QString& file, int count)
{
    QStringList found; // newest first
    for (std::size_t n = 0; n < kKeptFiles && found.size() < count && !file.isEmpty(); ++n) {
        QFile log(rotatedName(file, n));
        if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
        for (auto it = lines.crbegin(); it != lines.crend() && found.size() < count; ++it) {
            if (isProblem(*it))
                found.append(*it);
        }
    }
    std::reverse(found.begin(), found.end());
    return found;
}

} // namespace LogLines
