#include "common/Error.h"
#include "common/ProgramPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestProgramPaths : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_base;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_base = m_dir.path();
        QDir base(m_base);
        QVERIFY(base.mkpath(u"fotos/fotos1"_s));
        QVERIFY(base.mkpath(u"fotos/Mensajes"_s));
        QVERIFY(base.mkpath(u"Ayudas"_s));
        QVERIFY(base.mkpath(u"Dup"_s));
        QVERIFY(base.mkpath(u"dup"_s));
        QFile page(base.filePath(u"Ayudas/a_principal.html"_s));
        QVERIFY(page.open(QIODevice::WriteOnly));
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected"); // relative to the base
        QTest::newRow("same case") << u"\\fotos\\fotos1"_s << u"/fotos/fotos1"_s;
        QTest::newRow("first level") << u"\\Fotos"_s << u"/fotos"_s;
        QTest::newRow("every level") << u"\\FOTOS\\FOTOS1"_s << u"/fotos/fotos1"_s;
        QTest::newRow("second level") << u"\\fotos\\mensajes"_s << u"/fotos/Mensajes"_s;
        QTest::newRow("file") << u"\\ayudas\\A_PRINCIPAL.HTML"_s << u"/Ayudas/a_principal.html"_s;
        QTest::newRow("missing pieces keep spelling") << u"\\Fotos\\Nueva\\Sub"_s << u"/fotos/Nueva/Sub"_s;
        QTest::newRow("slashes, doubled and trailing") << u"/fotos//FOTOS1/"_s << u"/fotos/fotos1"_s;
        QTest::newRow("dot pieces") << u"\\.\\fotos\\.\\fotos1"_s << u"/fotos/fotos1"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("exact spelling wins") << u"\\dup"_s << u"/dup"_s;
        QTest::newRow("otherwise first in listing order") << u"\\DUP"_s << u"/Dup"_s;
    }

    void resolve()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        QCOMPARE(ProgramPaths::resolve(m_base, suffix), m_base + expected);
    }

    void rejectsClimbingOut_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("parent") << u".."_s;
        QTest::newRow("leading parent") << u"\\..\\etc\\passwd"_s;
        QTest::newRow("parent after a folder") << u"\\fotos\\..\\..\\x"_s;
        QTest::newRow("forward slashes") << u"/fotos/../../x"_s;
        QTest::newRow("NUL") << u"\\fotos\\a"_s + QChar(u'\0') + u"b"_s;
    }

    void rejectsClimbingOut()
    {
        QFETCH(QString, suffix);
        QVERIFY_THROWS_EXCEPTION(Error, ProgramPaths::resolve(m_base, suffix));
        QVERIFY_THROWS_EXCEPTION(Error, ProgramPaths::ensureFolder(m_base, suffix));
    }

    void ensureFolderCreatesMissingPieces()
    {
        const QString path = ProgramPaths::ensureFolder(m_base, u"\\FOTOS\\Nuevas\\Sub"_s);
        QCOMPARE(path, m_base + u"/fotos/Nuevas/Sub"_s);
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(!QFileInfo::exists(m_base + u"/FOTOS"_s));
        // Existing folders are fine, in any case.
        QCOMPARE(ProgramPaths::ensureFolder(m_base, u"\\fotos\\NUEVAS"_s), m_base + u"/fotos/Nuevas"_s);
    }

    void resolveExistingWholePath()
    {
        // Every piece of a whole path is matched, the base folder's own name included.
        const QFileInfo base(m_base);
        const QString upperBase = base.path() + u'/' + base.fileName().toUpper();
        QCOMPARE(ProgramPaths::resolveExisting(upperBase + u"\\FOTOS\\Mensajes"_s),
                 m_base + u"/fotos/Mensajes"_s);
        QCOMPARE(ProgramPaths::resolveExisting(m_base + u"\\fotos\\..\\AYUDAS"_s), m_base + u"/Ayudas"_s);
        QCOMPARE(ProgramPaths::resolveExisting(m_base + u"\\Falta\\x.txt"_s), m_base + u"/Falta/x.txt"_s);
    }
};

QTEST_GUILESS_MAIN(TestProgramPaths)
#include "tst_programpaths.moc"
