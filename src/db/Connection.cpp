#include "db/Connection.h"

#include "common/LogCategories.h"
#include "db/ConnectionLink.h"
#include "db/DbError.h"
#include "db/JetTranslator.h"
#include "db/SingleStatement.h"
#include "db/SqlErrorText.h"
#include "db/SqliteFile.h"
#include "db/SqliteTableRebuild.h"
#include "db/SqliteText.h"
#include "db/SqlNames.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <algorithm>
#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// A value of libpq's connection string, quoted: a workstation's name is
// outside input and must not add options of its own.
QString connectionValue(const QString& value)
{
    QString quoted = u"'"_s;
    for (const QChar c : value) {
        if (c == u'\\' || c == u'\'')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'\'';
}

// How long opening a SQLite file goes on trying to switch it to write-ahead
// logging while another connection is writing to it, and the pause between tries.
constexpr qint64 kWalSwitchWaitMs = 10000;
constexpr unsigned long kWalSwitchPauseMs = 50;

// How long a lost connection is tried again before the statement that needs
// it fails (a server restarting for an update is back within seconds), and
// the pause between tries.
constexpr qint64 kRegainMs = 4000;
constexpr unsigned long kRegainPauseMs = 500;

std::atomic<int> connectionCounter {0};

const QString notOpenText = u"La conexión con la base de datos no está abierta."_s;
const QString lostText = u"Se ha perdido la conexión con la base de datos."_s;
const QString lostCause = u"se ha perdido la conexión con la base de datos"_s;
const QString nulText = u"Un texto contiene el carácter nulo y no se puede guardar en la base de datos."_s;

// The suite writes booleans as -1 (true) and 0.
QVariant boundValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    return value;
}

// Which bound values are texts: the translator compares those without case.
QList<bool> textParameters(const QVariantList& values)
{
    QList<bool> text;
    text.reserve(values.size());
    for (const QVariant& v : values)
        text.append(v.typeId() == QMetaType::QString);
    return text;
}

// SQLite reports the rows of the last insert, update or delete even after a
// later statement of another kind, so only those statements count rows there.
bool reportsChangedRows(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && (sql[i].isSpace() || sql[i] == u'('))
        ++i;
    qsizetype end = i;
    while (end < sql.size() && sql[end].isLetter())
        ++end;
    const QStringView word = QStringView(sql).mid(i, end - i);
    for (const QStringView dml : {u"insert", u"update", u"delete", u"replace"}) {
        if (word.compare(dml, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A probe reads the statement as a derived table. The line break keeps a
// trailing comment from hiding the closing parenthesis.
QString derivedTable(QString sql)
{
    sql = sql.trimmed();
    while (sql.endsWith(u';'))
        sql = sql.chopped(1).trimmed();
    return u"("_s + sql + u"\n) portalyx_probe"_s;
}

ColumnInfo sqliteColumnInfo(const QString& declaredType)
{
    static const QRegularExpression sizedText(
        u"^(?:text|varchar|char|nvarchar|nchar|character varying|character)\\s*\\(\\s*(\\d+)\\s*\\)$"_s);
    ColumnInfo info;
    info.declaredType = declaredType.trimmed().toLower();
    info.isLongInteger = info.declaredType == u"long"_s || info.declaredType == u"int"_s
        || info.declaredType == u"integer"_s;
    const QRegularExpressionMatch m = sizedText.match(info.declaredType);
    if (m.hasMatch())
        info.textSize = m.captured(1).toInt();
    return info;
}

} // namespace

struct Connection::Private
{
    QString name = u"portalyx-db-"_s + QString::number(++connectionCounter);
    QSqlDatabase db;
    ConnectionParams params;
    DbStatistics stats;
    int transactionDepth = 0;
    StatementObserver observer;
    // Reopens the connection through open() after the link was lost.
    Connection* self = nullptr;
    // SQLite: the file that was opened, to notice it moved away or replaced.
    ConnectionLink::FileIdentity file;
    // The link broke; the next statement outside a transaction opens it again.
    bool lost = false;
    // Opening it again failed since it was lost: the user has been told.
    bool outageReported = false;
    // Locks held by the session (a workstations' lock on PostgreSQL): a new
    // session would not hold them, so a lost link is not opened again meanwhile.
    int sessionLocks = 0;

    // Whether the work under way depends on this very session.
    bool pinned() const { return transactionDepth > 0 || sessionLocks > 0; }

    void observe(const QString& sql, const QVariantList& values = {}) const
    {
        if (observer)
            observer(sql, values);
    }

    bool isOpen() const { return db.isValid() && db.isOpen(); }

    void requireOpen() const
    {
        if (!isOpen() && !lost)
            throw DbError(notOpenText);
    }

    // Where the connection leads, for the log (never the password).
    QString where() const
    {
        if (params.backend == Backend::SQLite)
            return params.file;
        return params.host + u':' + QString::number(params.port) + u'/' + params.database;
    }

    bool linkBroken() const { return ConnectionLink::broken(db, params.backend, params.file, file); }

    // The link to the database is gone: the Qt connection is dropped and its
    // parameters kept. A transaction that was open is over on the database's
    // side; its guards unwind without sending anything.
    void markLost()
    {
        if (!lost)
            qCWarning(lcDb).noquote() << u"Se ha perdido la conexión con la base de datos"_s << where();
        lost = true;
        if (db.isValid())
            db.close();
        db = QSqlDatabase();
        if (QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
    }

    // Opens the lost connection again through the same parameters: a few
    // tries over a few seconds the first time; once the user has been told
    // that the database cannot be reached, one try per statement, so that
    // the menu and its timers do not stall at every turn.
    void regain()
    {
        const ConnectionParams again = params;
        const bool alreadyReported = outageReported;
        const qint64 budget = alreadyReported ? 0 : kRegainMs;
        QElapsedTimer clock;
        clock.start();
        QString failure;
        for (;;) {
            try {
                self->open(again);
                qCInfo(lcDb).noquote() << u"Se ha recuperado la conexión con la base de datos"_s << where();
                return;
            } catch (const DbError& e) {
                failure = e.text();
            }
            if (clock.elapsed() + qint64(kRegainPauseMs) > budget)
                break;
            QThread::msleep(kRegainPauseMs);
        }
        lost = true;
        outageReported = true;
        if (!alreadyReported)
            qCWarning(lcDb).noquote() << u"No se puede abrir de nuevo la conexión con la base de datos"_s
                                      << where() << u':' << failure;
        throw DbUnreachable(failure, !alreadyReported);
    }

    // Before a statement. Outside a transaction the link is checked (without
    // a round trip) and opened again when it was lost; inside one, or under a
    // session's lock, a lost link fails the statement: the transaction is
    // already gone whole, the lock already let go.
    void ensureLink()
    {
        if (!lost && (pinned() || ConnectionLink::reaches(db, params.backend, params.file, file)))
            return;
        markLost();
        if (pinned())
            throw DbError(lostText, lostCause);
        regain();
    }

    // Sends one of the caller's statements over a live link. A statement
    // that broke the link is sent again over the reopened one only when it
    // changes nothing (a read) outside a transaction: a write may have been
    // carried out by the server before the link broke, and is never sent twice.
    template<typename Send> auto attempt(bool readOnly, Send sendNow)
    {
        requireOpen();
        ensureLink();
        try {
            return sendNow();
        } catch (const DbError&) {
            if (!linkBroken())
                throw;
            markLost();
            if (!readOnly || pinned())
                throw;
        }
        regain();
        return sendNow();
    }

    // A statement of the layer itself (transaction control, settings): not counted.
    void run(const QString& sql)
    {
        SingleStatement::require(sql, params.backend);
        observe(sql);
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw dbErrorFrom(q.lastError());
    }

    // Switching a file to write-ahead logging needs it to oneself for a
    // moment. While another workstation is writing to a file still in the
    // old journal mode (a new shop, a copy put back), SQLite refuses the
    // switch at once instead of waiting, as waiting could lock both: the
    // switch is tried again for a while before the open fails.
    void useWriteAheadLog()
    {
        const QString sql = u"PRAGMA journal_mode = WAL"_s;
        observe(sql);
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            QSqlQuery q(db);
            if (q.exec(sql))
                return;
            if (q.lastError().nativeErrorCode() != u"5"_s || clock.hasExpired(kWalSwitchWaitMs))
                throw dbErrorFrom(q.lastError());
            QThread::msleep(kWalSwitchPauseMs);
        }
    }

    void runQuietly(const QString& sql) noexcept
    {
        observe(sql);
        QSqlQuery q(db);
        q.exec(sql);
    }

    QVariant scalar(const QString& sql)
    {
        SingleStatement::require(sql, params.backend);
        observe(sql);
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw dbErrorFrom(q.lastError());
        return q.next() ? q.value(0) : QVariant();
    }

    // Sends `sql` with `values` bound positionally and hands the executed query
    // to `use`. On PostgreSQL inside a transaction the statement gets its own
    // savepoint: a failure rolls back to it while the query still exists, so
    // that Qt's clean-up of the prepared statement runs in a usable transaction.
    template<typename Use> auto send(const QString& sql, const QVariantList& values, Use use)
    {
        static const QString savepoint = u"portalyx_statement"_s;
        SingleStatement::require(sql, params.backend);
        const bool guarded = params.backend == Backend::PostgreSQL && transactionDepth > 0;
        if (guarded)
            run(u"SAVEPOINT "_s + savepoint);
        observe(sql, values);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        try {
            bool ok = false;
            if (values.isEmpty()) {
                ok = q.exec(sql);
            } else if (q.prepare(sql)) {
                for (const QVariant& v : values) {
                    // PostgreSQL's driver would cut the statement at the NUL and
                    // report a syntax error; the value is refused whole instead.
                    if (params.backend == Backend::PostgreSQL && v.typeId() == QMetaType::QString
                        && v.toString().contains(QChar(u'\0')))
                        throw DbError(nulText);
                    q.addBindValue(boundValue(v));
                }
                ok = q.exec();
            }
            if (!ok)
                throw dbErrorFrom(q.lastError());
            auto result = use(q);
            if (q.lastError().isValid())
                throw dbErrorFrom(q.lastError());
            if (guarded)
                run(u"RELEASE SAVEPOINT "_s + savepoint);
            return result;
        } catch (const DbError&) {
            if (guarded) {
                runQuietly(u"ROLLBACK TO SAVEPOINT "_s + savepoint);
                runQuietly(u"RELEASE SAVEPOINT "_s + savepoint);
            }
            throw;
        }
    }

    QString nestedSavepoint() const
    {
        return u"portalyx_transaction_"_s + QString::number(transactionDepth - 1);
    }

    void begin()
    {
        requireOpen();
        ensureLink();
        if (transactionDepth > 0)
            run(u"SAVEPOINT portalyx_transaction_"_s + QString::number(transactionDepth));
        else
            run(params.backend == Backend::SQLite ? u"BEGIN IMMEDIATE"_s : u"BEGIN"_s);
        ++transactionDepth;
    }

    void commit()
    {
        requireOpen();
        if (lost)
            throw DbError(lostText, lostCause);
        if (transactionDepth > 1) {
            run(u"RELEASE SAVEPOINT "_s + nestedSavepoint());
            --transactionDepth;
            return;
        }
        observe(u"COMMIT"_s);
        QSqlQuery q(db);
        const bool ok = q.exec(u"COMMIT"_s);
        if (!ok) {
            // SQLite keeps the transaction open when COMMIT fails (a busy reader).
            const DbError error = dbErrorFrom(q.lastError());
            runQuietly(u"ROLLBACK"_s);
            transactionDepth = 0;
            // Whether the server committed before the link broke cannot be
            // known: the error says so, and nothing is sent again.
            if (linkBroken())
                markLost();
            throw error;
        }
        transactionDepth = 0;
    }

    void rollback() noexcept
    {
        if (transactionDepth > 0 && lost) {
            --transactionDepth;
            return;
        }
        if (transactionDepth == 0 || !isOpen())
            return;
        if (transactionDepth > 1) {
            runQuietly(u"ROLLBACK TO SAVEPOINT "_s + nestedSavepoint());
            runQuietly(u"RELEASE SAVEPOINT "_s + nestedSavepoint());
            --transactionDepth;
            return;
        }
        runQuietly(u"ROLLBACK"_s);
        transactionDepth = 0;
    }

    // select * into N from S: the copy gets S's columns with their declared
    // types ("text(50)", "long", "bit"), which the type and size probes read,
    // then S's rows; in one transaction.
    void copySqliteTable(const JetTranslator::SelectInto& copy)
    {
        const auto quoted = SqlNames::quoted;
        QSqlQuery columns(db);
        columns.prepare(u"select name, type from pragma_table_info(?) order by cid"_s);
        columns.addBindValue(copy.source);
        if (!columns.exec())
            throw dbErrorFrom(columns.lastError());
        QStringList definitions;
        while (columns.next())
            definitions.append(quoted(columns.value(0).toString()) + u' ' + columns.value(1).toString());
        if (definitions.isEmpty())
            throw DbError(u"no such table: "_s + copy.source);
        begin();
        try {
            run(u"create table "_s + quoted(copy.table) + u" ("_s + definitions.join(u", "_s) + u')');
            const QString insert = u"insert into "_s + quoted(copy.table) + u' '
                + JetTranslator::translate(copy.select, Backend::SQLite);
            SingleStatement::require(insert, Backend::SQLite);
            observe(insert);
            QSqlQuery q(db);
            if (!q.exec(insert))
                throw dbErrorFrom(q.lastError());
            commit();
        } catch (const DbError&) {
            rollback();
            throw;
        }
    }

    // SQLite cannot change a column's type: the table is rebuilt in one
    // transaction, with foreign key enforcement off while the old table goes.
    void rebuildSqliteColumn(const JetTranslator::AlterColumn& alter)
    {
        const bool foreignKeys = scalar(u"pragma foreign_keys"_s).toInt() == 1;
        if (foreignKeys && transactionDepth > 0)
            throw DbError(u"No se puede cambiar el tipo de la columna "_s + alter.column
                          + u" dentro de una transacción con las claves externas activas."_s);
        if (foreignKeys)
            run(u"pragma foreign_keys = off"_s);
        try {
            begin();
            try {
                SqliteTableRebuild::changeColumnType(
                    db, alter.table, alter.column, JetTranslator::columnType(alter.jetType, Backend::SQLite),
                    foreignKeys);
                commit();
            } catch (const DbError&) {
                rollback();
                throw;
            }
        } catch (const DbError&) {
            if (foreignKeys)
                runQuietly(u"pragma foreign_keys = on"_s);
            throw;
        }
        if (foreignKeys)
            run(u"pragma foreign_keys = on"_s);
    }
};

QString applicationNameFor(const QString& terminal)
{
    constexpr qsizetype kLongest = 63;
    QString name = u"portalyx "_s + terminal;
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f)
            c = u'?';
    }
    return name.left(kLongest);
}

Connection::Connection()
    : d(std::make_unique<Private>())
{
    d->self = this;
}

Connection::~Connection()
{
    close();
}

void Connection::open(const ConnectionParams& params)
{
    close();
    d->params = params;
    if (params.backend == Backend::SQLite) {
        if (params.readOnly && QFileInfo(params.file).isSymLink())
            throw DbError(params.file, {},
                          u"el archivo de la base de datos es un enlace simbólico y no se abre"_s);
        d->db = SqliteFile::open(d->name, params.file, params.readOnly ? u"ro" : u"rw");
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, d->name);
        db.setHostName(params.host);
        db.setPort(params.port);
        db.setDatabaseName(params.database);
        db.setUserName(params.user);
        db.setPassword(params.password);
        db.setConnectOptions(u"connect_timeout=10;application_name="_s
                             + connectionValue(params.applicationName.isEmpty()
                                                   ? applicationNameFor({}).trimmed()
                                                   : params.applicationName));
        if (!db.open()) {
            const QString text = sqlErrorText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(d->name);
            throw DbError(text, {}, u"no se ha podido conectar con el servidor"_s);
        }
        d->db = db;
    }
    try {
        if (params.backend == Backend::SQLite) {
            d->file = ConnectionLink::identify(params.file);
            SqliteText::install(d->db);
            if (!params.readOnly)
                d->useWriteAheadLog();
        } else {
            d->run(u"SET DateStyle TO 'ISO, DMY'"_s);
            if (params.readOnly)
                d->run(u"SET default_transaction_read_only TO on"_s);
        }
    } catch (const DbError&) {
        close();
        throw;
    }
}

void Connection::close()
{
    d->transactionDepth = 0;
    d->lost = false;
    d->outageReported = false;
    d->sessionLocks = 0;
    if (d->db.isValid())
        d->db.close();
    d->db = QSqlDatabase();
    if (QSqlDatabase::contains(d->name))
        QSqlDatabase::removeDatabase(d->name);
}

bool Connection::isOpen() const
{
    // A lost connection stays open for its users: the next statement opens it again.
    return d->isOpen() || d->lost;
}

Backend Connection::backend() const
{
    return d->params.backend;
}

const ConnectionParams& Connection::params() const
{
    return d->params;
}

QString Connection::defaultDatabase() const
{
    d->requireOpen();
    if (d->params.backend == Backend::PostgreSQL)
        return d->params.database;
    const QFileInfo file(d->params.file);
    return file.absolutePath() + u'/' + file.completeBaseName();
}

int Connection::execute(const QString& jetSql, const QVariantList& params)
{
    d->requireOpen();
    ++d->stats.statements;
    const int rows = d->attempt(false, [&] {
        JetTranslator::AlterColumn alter;
        JetTranslator::SelectInto copy;
        if (d->params.backend == Backend::SQLite && JetTranslator::parseAlterColumn(jetSql, alter)) {
            d->rebuildSqliteColumn(alter);
            return 0;
        }
        if (d->params.backend == Backend::SQLite && params.isEmpty()
            && JetTranslator::parseSelectInto(jetSql, copy)) {
            d->copySqliteTable(copy);
            return 0;
        }
        const QString sql = JetTranslator::translate(jetSql, d->params.backend, textParameters(params));
        const bool countsRows = d->params.backend != Backend::SQLite || reportsChangedRows(sql);
        return d->send(sql, params,
                       [&](QSqlQuery& q) { return countsRows ? qMax(0, q.numRowsAffected()) : 0; });
    });
    ++d->stats.writes;
    d->stats.rowsWritten += rows;
    return rows;
}

QueryResult Connection::query(const QString& jetSql, const QVariantList& params) const
{
    d->requireOpen();
    ++d->stats.statements;
    const QString sql = JetTranslator::translate(jetSql, d->params.backend, textParameters(params));
    return d->attempt(true, [&] {
        return d->send(sql, params, [](QSqlQuery& q) {
            const QSqlRecord record = q.record();
            QList<FieldInfo> fields;
            for (int i = 0; i < record.count(); ++i)
                fields.append({record.fieldName(i), record.field(i).metaType()});
            QList<QVariantList> rows;
            while (q.next()) {
                QVariantList row;
                row.reserve(record.count());
                for (int i = 0; i < record.count(); ++i)
                    row.append(q.value(i));
                rows.append(std::move(row));
            }
            return QueryResult(std::move(fields), std::move(rows));
        });
    });
}

bool Connection::opens(const QString& jetSql) const
{
    d->requireOpen();
    ++d->stats.statements;
    const QString sql = u"select * from "_s
        + derivedTable(JetTranslator::translate(jetSql, d->params.backend)) + u" where 1 = 0"_s;
    try {
        return d->attempt(true, [&] { return d->send(sql, {}, [](QSqlQuery&) { return true; }); });
    } catch (const DbError&) {
        // A database out of reach says nothing about the statement.
        if (d->lost)
            throw;
        return false;
    }
}

qint64 Connection::countRows(const QString& jetSql, const QVariantList& params) const
{
    d->requireOpen();
    ++d->stats.statements;
    const QString sql = u"select count(*) from "_s
        + derivedTable(JetTranslator::translate(jetSql, d->params.backend, textParameters(params)));
    return d->attempt(true, [&] {
        return d->send(sql, params, [](QSqlQuery& q) { return q.next() ? q.value(0).toLongLong() : 0; });
    });
}

std::optional<ColumnInfo> Connection::columnInfo(const QString& table, const QString& column) const
{
    d->requireOpen();
    ++d->stats.statements;
    return d->attempt(true, [&] { return columnInfoNow(table, column); });
}

std::optional<ColumnInfo> Connection::columnInfoNow(const QString& table, const QString& column) const
{
    if (d->params.backend == Backend::SQLite) {
        return d->send(u"select type from pragma_table_info(?) where lower(name) = lower(?)"_s,
                       {table, column}, [](QSqlQuery& q) -> std::optional<ColumnInfo> {
                           if (!q.next())
                               return std::nullopt;
                           return sqliteColumnInfo(q.value(0).toString());
                       });
    }
    // Unquoted names are folded to lower case by PostgreSQL; quoted ones may not be.
    // The catalog itself, not the information schema: the same type names and
    // lengths, read in a fraction of the time (the views cost a new session
    // several milliseconds each).
    return d->send(u"select format_type(a.atttypid, null), case when a.atttypid in"
                   " ('varchar'::regtype, 'bpchar'::regtype) and a.atttypmod >= 4 then a.atttypmod - 4 end"
                   " from pg_attribute a join pg_class c on c.oid = a.attrelid"
                   " where c.relnamespace = current_schema()::regnamespace and lower(c.relname) = lower(?)"
                   " and lower(a.attname) = lower(?) and a.attnum > 0 and not a.attisdropped"_s,
                   {table, column}, [](QSqlQuery& q) -> std::optional<ColumnInfo> {
                       if (!q.next())
                           return std::nullopt;
                       ColumnInfo info;
                       info.declaredType = q.value(0).toString();
                       info.isLongInteger = info.declaredType == u"integer"_s;
                       if (!q.value(1).isNull())
                           info.textSize = q.value(1).toInt();
                       return info;
                   });
}

bool Connection::tableExists(const QString& table) const
{
    d->requireOpen();
    ++d->stats.statements;
    const QString sql = d->params.backend == Backend::SQLite
        ? u"select count(*) from sqlite_master where type in ('table', 'view') and lower(name) = lower(?)"_s
        : u"select count(*) from pg_class where relnamespace = current_schema()::regnamespace"
          " and relkind in ('r', 'v', 'f', 'p') and lower(relname) = lower(?)"_s;
    return d->attempt(true, [&] {
        return d->send(sql, {table}, [](QSqlQuery& q) { return q.next() && q.value(0).toLongLong() > 0; });
    });
}

const DbStatistics& Connection::statistics() const
{
    return d->stats;
}

void Connection::resetStatistics()
{
    d->stats = {};
}

void Connection::setStatementObserver(StatementObserver observer)
{
    d->observer = std::move(observer);
}

QSqlDatabase& Connection::database()
{
    // The data layer's own helpers work on the Qt connection directly: a lost
    // one is opened again first.
    if (d->isOpen() || d->lost)
        d->ensureLink();
    return d->db;
}

bool Connection::inTransaction() const
{
    return d->transactionDepth > 0;
}

void Connection::beginTransaction()
{
    d->begin();
}

void Connection::commitTransaction()
{
    d->commit();
}

void Connection::rollbackTransaction() noexcept
{
    d->rollback();
}

void Connection::holdSessionLock()
{
    ++d->sessionLocks;
}

void Connection::dropSessionLock() noexcept
{
    d->sessionLocks = std::max(0, d->sessionLocks - 1);
}

Transaction::Transaction(Connection& connection)
    : m_connection(connection)
{
    m_connection.beginTransaction();
}

Transaction::~Transaction()
{
    if (!m_done)
        m_connection.rollbackTransaction();
}

void Transaction::commit()
{
    m_connection.commitTransaction();
    m_done = true;
}
