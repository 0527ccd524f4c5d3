// The program's log: every Qt message on one line in a size-rotated file that
// is the user's alone, and the technician's reading of its last problems.

#include "common/LogCategories.h"
#include "platform/linux/ProgramLog.h"
#include "platform/LogLines.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

mode_t modeOf(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777;
}

} // namespace

class TestProgramLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A start's lines reach the file with time, level, process and category,
    // a message of several lines stays on one; the folder and the file are
    // the user's alone, even under a permissive umask.
    void linesInPrivateFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"estado/portalyx/portalyx.log"_s);
        const mode_t before = ::umask(0);
        {
            ProgramLog log(file);
            QVERIFY(log.writesFile());
            qCInfo(lcStartup) << "Inicio de prueba";
            qCWarning(lcMenu).noquote() << u"Mensaje «Portalyx»: primera\r\nsegunda"_s;
        }
        ::umask(before);
        const QStringList lines = linesOf(file);
        QCOMPARE(lines.size(), 2);
        static const QRegularExpression layout(
            u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} (\\w+) \\[(\\d+)\\] ([\\w.]+): (.*)$"_s);
        const QRegularExpressionMatch first = layout.match(lines.at(0));
        QVERIFY2(first.hasMatch(), qPrintable(lines.at(0)));
        QCOMPARE(first.captured(1), u"info"_s);
        QCOMPARE(first.captured(2).toLongLong(), QCoreApplication::applicationPid());
        QCOMPARE(first.captured(3), u"portalyx.startup"_s);
        QCOMPARE(first.captured(4), u"Inicio de prueba"_s);
        const QRegularExpressionMatch second = layout.match(lines.at(1));
        QVERIFY2(second.hasMatch(), qPrintable(lines.at(1)));
        QCOMPARE(second.captured(1), u"warning"_s);
        QCOMPARE(second.captured(4), u"Mensaje «Portalyx»: primera / segunda"_s);

        QCOMPARE(modeOf(file), mode_t(0600));
        QCOMPARE(modeOf(QFileInfo(file).path()), mode_t(0700));
    }

    // QT_LOGGING_RULES (here the same rules set in code) choose what is written.
    void rulesChooseDetail()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"portalyx.log"_s);
        {
            ProgramLog log(file);
            QLoggingCategory::setFilterRules(u"portalyx.menu.info=false\nportalyx.db.debug=true"_s);
            qCInfo(lcMenu) << "oculto";
            qCDebug(lcDb) << "detalle";
            QLoggingCategory::setFilterRules(QString());
            qCDebug(lcDb) << "sin detalle";
        }
        const QString text = linesOf(file).join(u'\n');
        QVERIFY(!text.contains(u"oculto"_s));
        QVERIFY(text.contains(u"debug"_s) && text.contains(u"detalle"_s));
        QVERIFY(!text.contains(u"sin detalle"_s));
    }

    // Past the size the file rotates; five files at most are kept, and the
    // last problems are read across them, oldest first.
    void rotatesBySize()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"portalyx.log"_s);
        const QString filler(500, u'x');
        {
            ProgramLog log(file);
            // About 8 MB: more than the five files hold.
            for (int i = 0; i < 16000; ++i) {
                if (i % 1000 == 999)
                    qCWarning(lcCopies) << "aviso" << i;
                else
                    qCInfo(lcCopies).noquote() << filler;
            }
        }
        const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(files,
                 (QStringList {u"portalyx.1.log"_s, u"portalyx.2.log"_s, u"portalyx.3.log"_s,
                               u"portalyx.4.log"_s, u"portalyx.log"_s}));
        for (const QString& name : files) {
            QVERIFY(QFileInfo(dir.filePath(name)).size() <= qint64(LogLines::kMaxFileSize));
            QCOMPARE(modeOf(dir.filePath(name)), mode_t(0600));
        }
        const QStringList problems = LogLines::lastProblems(file, 3);
        QCOMPARE(problems.size(), 3);
        QVERIFY(problems.at(0).endsWith(u"aviso 13999"_s));
        QVERIFY(problems.at(2).endsWith(u"aviso 15999"_s));
        // More than the files hold: what there is, the oldest kept first.
        const QStringList all = LogLines::lastProblems(file, 100);
        QVERIFY(all.size() > 3 && all.size() < 16);
        QVERIFY(all.last().endsWith(u"aviso 15999"_s));
        QVERIFY(LogLines::lastProblems(dir.filePath(u"otro.log"_s), 10).isEmpty());
    }

    // A log that cannot be written (its folder is a file) leaves the program
    // going, with the messages on standard error only.
    void unwritableLogGoesOn()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(u"portalyx"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ProgramLog log(dir.filePath(u"portalyx/portalyx.log"_s));
        QVERIFY(!log.writesFile());
        qCWarning(lcStartup) << "sigue";
        QVERIFY(QFileInfo(blocker.fileName()).isFile());
    }
};

QTEST_GUILESS_MAIN(TestProgramLog)
#include "tst_programlog.moc"
