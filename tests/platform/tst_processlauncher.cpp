#include "platform/linux/LinuxProcessLauncher.h"
#include "platform/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A script that records, in the folder it runs in, its own name and arguments.
const QByteArray kRecorder = "#!/bin/sh\necho \"$(basename \"$0\") $*\" > ran.txt\n";

void writeFile(const QString& path, const QByteArray& content, bool executable)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    if (executable)
        QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

} // namespace

class TestProcessLauncher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startDetachedResolvesNames_data();
    void startDetachedResolvesNames();
    void startDetachedThrowsWhenNotStartable_data();
    void startDetachedThrowsWhenNotStartable();
    void runReportsExitCodeAndStandardError();
    void runPassesExtraEnvironment();
    void runKillsOnTimeout();
    void runOfMissingToolIsNotStarted();

private:
    LinuxProcessLauncher m_launcher;
};

void TestProcessLauncher::startDetachedResolvesNames_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("expected"); // what the started file wrote

    QTest::newRow("exact") << u"modInventario"_s << QByteArray("modInventario -c Stock");
    QTest::newRow("other case") << u"MODinventario"_s << QByteArray("modInventario -c Stock");
    QTest::newRow(".exe dropped") << u"modInventario.exe"_s << QByteArray("modInventario -c Stock");
    QTest::newRow(".exe dropped, other case")
        << u"MODINVENTARIO.EXE"_s << QByteArray("modInventario -c Stock");
    QTest::newRow(".exe as written first") << u"modCaja.exe"_s << QByteArray("modCaja.exe -c Stock");
    QTest::newRow("batch file by /bin/sh") << u"rescate.bat"_s << QByteArray("rescate.bat -c Stock");
    QTest::newRow("batch file, other case") << u"RESCATE.BAT"_s << QByteArray("rescate.bat -c Stock");
}

void TestProcessLauncher::startDetachedResolvesNames()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writeFile(folder.filePath(u"modInventario"_s), kRecorder, true);
    writeFile(folder.filePath(u"modCaja.exe"_s), kRecorder, true);
    writeFile(folder.filePath(u"modCaja"_s), "#!/bin/sh\necho wrong > ran.txt\n", true);
    // Not executable: only a batch file is run through the shell.
    writeFile(folder.filePath(u"rescate.bat"_s), kRecorder, false);

    const qint64 pid = m_launcher.startDetached(program, {u"-c"_s, u"Stock"_s}, folder.path());
    QVERIFY(pid > 0);
    // The script writes into its working folder, which must be the given one.
    QTRY_COMPARE_WITH_TIMEOUT(readFile(folder.filePath(u"ran.txt"_s)), expected, 10000);
}

void TestProcessLauncher::startDetachedThrowsWhenNotStartable_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("missing") << u"modFalta.exe"_s;
    QTest::newRow("not executable") << u"datos.txt"_s;
    QTest::newRow("folder") << u"Fotos"_s;
}

void TestProcessLauncher::startDetachedThrowsWhenNotStartable()
{
    QFETCH(QString, program);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writeFile(folder.filePath(u"datos.txt"_s), "texto", false);
    QVERIFY(QDir(folder.path()).mkdir(u"Fotos"_s));

    try {
        m_launcher.startDetached(program, {}, folder.path());
        QFAIL("no error");
    } catch (const PlatformError& error) {
        QCOMPARE(error.text(), u"No se ha podido iniciar el programa "_s + program + u"."_s);
    }
}

void TestProcessLauncher::runReportsExitCodeAndStandardError()
{
    const auto result = m_launcher.run(u"sh"_s, {u"-c"_s, u"echo salida; echo fallo >&2; exit 3"_s}, {}, 10s);
    QVERIFY(result.started);
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 3);
    QCOMPARE(result.standardError, QByteArray("fallo\n"));
}

void TestProcessLauncher::runPassesExtraEnvironment()
{
    QProcessEnvironment extra;
    extra.insert(u"PGPASSWORD"_s, u"secreto"_s);
    const auto result
        = m_launcher.run(u"sh"_s, {u"-c"_s, u"echo \"$PGPASSWORD\" >&2; test -n \"$PATH\""_s}, extra, 10s);
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 0); // the rest of the environment is kept
    QCOMPARE(result.standardError, QByteArray("secreto\n"));
}

void TestProcessLauncher::runKillsOnTimeout()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pidFile = folder.filePath(u"pid"_s);
    const auto result
        = m_launcher.run(u"sh"_s, {u"-c"_s, u"echo $$ > \"$0\"; exec sleep 60"_s, pidFile}, {}, 300ms);
    QVERIFY(result.started);
    QVERIFY(!result.finished);
    const QByteArray pid = readFile(pidFile);
    QVERIFY(!pid.isEmpty());
    QVERIFY2(!QFile::exists(u"/proc/"_s + QString::fromLatin1(pid)), "the tool still runs");
}

void TestProcessLauncher::runOfMissingToolIsNotStarted()
{
    const auto result = m_launcher.run(u"portalyx-no-such-tool"_s, {}, {}, 5s);
    QVERIFY(!result.started);
    QVERIFY(!result.finished);
}

QTEST_GUILESS_MAIN(TestProcessLauncher)
#include "tst_processlauncher.moc"
