#include "import/AccessFile.h"

#include "common/LogCategories.h"
#include "import/LibraryOutput.h"
#include "import/LongValues.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <mdbtools.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A memo longer than this (in the file's bytes) is refused rather than held
// in memory whole.
constexpr qint64 memoLimit = qint64 {8} * 1024 * 1024;
// Every value mdbtools converts is at most a 255-character text, a number or a date.
constexpr size_t plainBindSize = 4096;

QString fileText(const QString& path)
{
    return u"«"_s + QFileInfo(path).fileName() + u"»"_s;
}

template<typename T> T* at(GPtrArray* array, unsigned int i)
{
    return static_cast<T*>(g_ptr_array_index(array, i));
}

// What the first bytes of the file say.
enum class Header
{
    NotJet,
    Whole, // a Jet or ACE database of whole pages
    Cut, // a Jet or ACE database that ends inside a page: copied only in part
};

Header readHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Header::NotJet;
    const QByteArray head = file.read(32);
    if (head.size() < 32 || !head.startsWith(QByteArray("\x00\x01\x00\x00", 4))
        || (head.mid(4, 15) != "Standard Jet DB" && head.mid(4, 15) != "Standard ACE DB"))
        return Header::NotJet;
    // Jet 3 pages are 2 KB, later ones 4 KB.
    const qint64 page = head.at(0x14) == 0 ? 2048 : 4096;
    return file.size() % page == 0 ? Header::Whole : Header::Cut;
}

std::optional<AccessColumn::Kind> kindOf(int type)
{
    using K = AccessColumn::Kind;
    switch (type) {
    case MDB_BOOL:
        return K::Boolean;
    case MDB_BYTE:
        return K::Byte;
    case MDB_INT:
        return K::Integer;
    case MDB_LONGINT:
        return K::LongInteger;
    case MDB_MONEY:
        return K::Currency;
    case MDB_FLOAT:
        return K::Single;
    case MDB_DOUBLE:
        return K::Double;
    case MDB_DATETIME:
        return K::DateTime;
    case MDB_BINARY:
        return K::Binary;
    case MDB_TEXT:
        return K::Text;
    case MDB_OLE:
        return K::Ole;
    case MDB_MEMO:
        return K::Memo;
    case MDB_REPID:
        return K::Guid;
    case MDB_NUMERIC:
        return K::Decimal;
    default:
        return std::nullopt;
    }
}

struct TableDef
{
    MdbTableDef* def = nullptr;
    explicit TableDef(MdbTableDef* table)
        : def(table)
    { }
    ~TableDef()
    {
        if (def)
            mdb_free_tabledef(def);
    }
    TableDef(const TableDef&) = delete;
    TableDef& operator=(const TableDef&) = delete;
};

} // namespace

struct AccessFile::Private
{
    QString path;
    MdbHandle* mdb = nullptr;
    QStringList tables;
    LibraryOutput output;
    std::unique_ptr<LongValues> longValues;

    Private() = default;
    Private(const Private&) = delete;
    Private& operator=(const Private&) = delete;
    ~Private()
    {
        if (mdb) {
            LibraryOutput::Catch quiet(output);
            mdb_close(mdb);
        }
    }

    QString tableError(const QString& table, const QString& what) const
    {
        return u"El archivo "_s + fileText(path) + u", tabla «"_s + table + u"»: "_s + what;
    }

    // mdbtools prints what it did not expect in the file and reads on: the
    // first line of it goes to the log, and the file counts as damaged there.
    void requireQuietLibrary(const QString& table)
    {
        const QByteArray printed = output.take();
        if (printed.isEmpty())
            return;
        QString line = QString::fromUtf8(printed).section(u'\n', 0, 0).left(120);
        for (QChar& c : line) {
            if (!c.isPrint())
                c = u'?';
        }
        qCWarning(lcImport).noquote() << "mdbtools leyendo" << QFileInfo(path).fileName()
                                      << (table.isEmpty() ? QString() : u"tabla "_s + table) << ":" << line;
        const QString what = u"está dañado: la lectura ha encontrado datos que no tienen sentido."_s;
        throw ImportError(table.isEmpty() ? u"El archivo "_s + fileText(path) + u' ' + what
                                          : tableError(table, what));
    }

    MdbTableDef* readTable(const QString& name)
    {
        for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
            auto* entry = at<MdbCatalogEntry>(mdb->catalog, i);
            if (entry->object_type == MDB_TABLE && QString::fromUtf8(entry->object_name) == name) {
                MdbTableDef* table = nullptr;
                bool columns = false;
                {
                    LibraryOutput::Catch quiet(output);
                    table = mdb_read_table(entry);
                    columns = table && mdb_read_columns(table);
                }
                if (!table || !columns) {
                    if (table)
                        mdb_free_tabledef(table);
                    output.take();
                    throw ImportError(tableError(name,
                                                 u"no se puede leer la definición de la tabla: el archivo "
                                                 u"está dañado."_s));
                }
                TableDef guard(table);
                requireQuietLibrary(name);
                guard.def = nullptr;
                return table;
            }
        }
        throw ImportError(tableError(name, u"la tabla no existe."_s));
    }

    // The file's list of objects is itself a table, read here before
    // mdbtools reads it: every row it says it holds must be there, or tables
    // would go missing without a word, and every long value in it (the
    // objects' properties, which mdbtools follows without a bound) must be whole.
    void requireWholeCatalog(const QString& unreadable)
    {
        MdbCatalogEntry objects = {};
        objects.mdb = mdb;
        objects.object_type = MDB_TABLE;
        objects.table_pg = 2;
        qstrncpy(objects.object_name, "MSysObjects", sizeof objects.object_name);
        qint64 declared = -1;
        qint64 read = 0;
        QString fault;
        {
            LibraryOutput::Catch quiet(output);
            if (MdbTableDef* table = mdb_read_table(&objects)) {
                TableDef guard(table);
                std::vector<MdbColumn*> longColumns;
                if (mdb_read_columns(table)) {
                    declared = table->num_rows;
                    for (unsigned int i = 0; i < table->num_cols; ++i) {
                        auto* col = at<MdbColumn>(table->columns, i);
                        if (col->col_type == MDB_OLE || col->col_type == MDB_MEMO)
                            longColumns.push_back(col);
                    }
                }
                mdb_rewind_table(table);
                while (fault.isEmpty() && read <= declared && mdb_fetch_row(table)) {
                    ++read;
                    for (MdbColumn* col : longColumns) {
                        const int start = col->cur_value_start;
                        const int length = col->cur_value_len;
                        if (length == 0)
                            continue;
                        if (start < 0 || length < 0 || start + length > mdb->fmt->pg_size)
                            fault = u"un valor sale de su página"_s;
                        else if (!longValues->read(mdb->pg_buf + start, length,
                                                   std::numeric_limits<qint64>::max(), fault))
                            break;
                    }
                }
            }
        }
        if (declared < 0) {
            output.take();
            throw ImportError(unreadable);
        }
        requireQuietLibrary({});
        if (!fault.isEmpty())
            throw ImportError(u"El archivo "_s + fileText(path) + u" está dañado en su lista de objetos ("_s
                              + fault + u")."_s);
        if (read != declared)
            throw ImportError(u"El archivo "_s + fileText(path)
                              + u" está dañado: su lista de objetos dice tener "_s + QString::number(declared)
                              + u" y se han podido leer "_s + QString::number(read) + u'.');
    }
};

AccessFile::AccessFile(const QString& path)
    : d(std::make_unique<Private>())
{
    d->path = path;
    const QFileInfo info(path);
    if (!info.exists())
        throw ImportError(u"El archivo "_s + fileText(path) + u" no existe."_s);
    if (!info.isFile() || !info.isReadable())
        throw ImportError(u"El archivo "_s + fileText(path) + u" no se puede leer."_s);
    const Header header = readHeader(path);
    if (header == Header::NotJet)
        throw ImportError(u"El archivo "_s + fileText(path)
                          + u" no es una base de datos de Access (.mdb o .accdb)."_s);
    if (header == Header::Cut)
        throw ImportError(u"El archivo "_s + fileText(path)
                          + u" está incompleto o dañado: termina a mitad de una página."_s);
    {
        LibraryOutput::Catch quiet(d->output);
        d->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    }
    d->output.take();
    if (!d->mdb)
        throw ImportError(u"El archivo "_s + fileText(path)
                          + u" es de una versión de Access que no se puede leer, o está dañado."_s);
    mdb_set_boolean_fmt_numbers(d->mdb);
    d->longValues = std::make_unique<LongValues>(path, static_cast<int>(d->mdb->fmt->pg_size),
                                                 d->mdb->fmt->row_count_offset);
    // An encrypted file (a password-protected ACE file) gives no readable catalog.
    const QString unreadable = u"No se puede leer la lista de tablas del archivo "_s + fileText(path)
        + u": está cifrado con contraseña o dañado."_s;
    d->requireWholeCatalog(unreadable);
    bool catalog = false;
    {
        LibraryOutput::Catch quiet(d->output);
        catalog = mdb_read_catalog(d->mdb, MDB_TABLE) && d->mdb->num_catalog > 0;
    }
    d->requireQuietLibrary({});
    if (!catalog)
        throw ImportError(unreadable);
    for (unsigned int i = 0; i < d->mdb->num_catalog; ++i) {
        auto* entry = at<MdbCatalogEntry>(d->mdb->catalog, i);
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            d->tables.append(QString::fromUtf8(entry->object_name));
    }
}

AccessFile::~AccessFile() = default;

const QString& AccessFile::path() const
{
    return d->path;
}

QString AccessFile::formatName() const
{
    switch (d->mdb->f->jet_version) {
    case MDB_VER_JET3:
        return u"Jet 3 (Access 97)"_s;
    case MDB_VER_JET4:
        return u"Jet 4 (Access 2000-2003)"_s;
    case MDB_VER_ACCDB_2007:
        return u"ACE 12 (Access 2007)"_s;
    case MDB_VER_ACCDB_2010:
        return u"ACE 14 (Access 2010)"_s;
    case MDB_VER_ACCDB_2013:
        return u"ACE 15 (Access 2013)"_s;
    case MDB_VER_ACCDB_2016:
        return u"ACE 16 (Access 2016)"_s;
    default:
        return u"ACE (Access 2019 o posterior)"_s;
    }
}

QStringList AccessFile::tableNames() const
{
    return d->tables;
}

AccessTable AccessFile::table(const QString& name)
{
    TableDef def(d->readTable(name));
    MdbTableDef* t = def.def;
    AccessTable table;
    table.name = name;
    table.declaredRows = t->num_rows;
    const bool jet3 = d->mdb->f->jet_version == MDB_VER_JET3;
    for (unsigned int i = 0; i < t->num_cols; ++i) {
        auto* col = at<MdbColumn>(t->columns, i);
        AccessColumn column;
        column.name = QString::fromUtf8(col->name);
        const auto kind = kindOf(col->col_type);
        if (!kind) {
            const QString what = col->col_type == MDB_COMPLEX
                ? u"es un campo de datos adjuntos o de varios valores, que no se puede importar."_s
                : u"es de un tipo de datos que no se puede importar (código "_s
                    + QString::number(col->col_type) + u")."_s;
            throw ImportError(d->tableError(name, u"la columna «"_s + column.name + u"» "_s + what));
        }
        column.kind = *kind;
        // Jet 4 and later store text in UTF-16: the size is in bytes there.
        column.size = column.kind == AccessColumn::Kind::Text && !jet3 ? col->col_size / 2 : col->col_size;
        column.precision = col->col_prec;
        column.scale = col->col_scale;
        column.autoNumber = col->is_long_auto;
        const char* required = mdb_col_get_prop(col, "Required");
        column.required = required && QByteArray(required).compare("yes", Qt::CaseInsensitive) == 0;
        if (const char* value = mdb_col_get_prop(col, "DefaultValue"))
            column.defaultValue = QString::fromUtf8(value);
        table.columns.append(column);
    }
    {
        LibraryOutput::Catch quiet(d->output);
        mdb_read_indices(t);
    }
    d->requireQuietLibrary(name);
    if (t->indices) {
        for (unsigned int i = 0; i < t->num_idxs && i < t->indices->len; ++i) {
            auto* idx = at<MdbIndex>(t->indices, i);
            if (idx->index_type == 2) // the far side of a relationship, not an index of its own
                continue;
            AccessIndex index;
            index.name = QString::fromUtf8(idx->name);
            index.primaryKey = idx->index_type == 1;
            index.unique = index.primaryKey || (idx->flags & MDB_IDX_UNIQUE);
            bool usable = idx->num_keys > 0;
            for (unsigned int k = 0; k < idx->num_keys && k < MDB_MAX_IDX_COLS; ++k) {
                const int position = idx->key_col_num[k] - 1;
                usable = usable && position >= 0 && position < table.columns.size();
                index.columns.append(position);
                index.descending.append(idx->key_col_order[k] == MDB_DESC);
            }
            if (usable)
                table.indexes.append(index);
        }
    }
    // The table's definition page keeps the last number its autonumber gave,
    // four bytes after the row count.
    ssize_t page = 0;
    {
        LibraryOutput::Catch quiet(d->output);
        page = mdb_read_pg(d->mdb, t->entry->table_pg);
    }
    d->requireQuietLibrary(name);
    if (page == d->mdb->fmt->pg_size)
        table.lastAutoNumber
            = static_cast<qint32>(mdb_get_int32(d->mdb->pg_buf, d->mdb->fmt->tab_num_rows_offset + 4));
    return table;
}

qint64 AccessFile::readRows(const AccessTable& table, const std::function<void(const QVariantList&)>& row)
{
    TableDef def(d->readTable(table.name));
    MdbTableDef* t = def.def;
    mdb_set_bind_size(d->mdb, plainBindSize);
    if (static_cast<qsizetype>(t->num_cols) != table.columns.size())
        throw ImportError(d->tableError(table.name, u"la definición de la tabla ha cambiado al leerla."_s));
    const qsizetype columns = table.columns.size();
    std::vector<std::vector<char>> buffers(columns);
    std::vector<int> lengths(columns, 0);
    using K = AccessColumn::Kind;
    for (qsizetype i = 0; i < columns; ++i) {
        // Numbers, dates, binary data and long values are read from the
        // row's bytes (no round trip through text, every digit kept, long
        // values through their bounded chain): only the other kinds are
        // bound to a buffer that mdbtools fills with text.
        const K kind = table.columns[i].kind;
        if (kind == K::Byte || kind == K::Integer || kind == K::LongInteger || kind == K::Single
            || kind == K::Double || kind == K::DateTime || kind == K::Binary || kind == K::Memo
            || kind == K::Ole)
            continue;
        buffers[i].assign(plainBindSize, '\0');
        mdb_bind_column(t, static_cast<int>(i) + 1, buffers[i].data(), &lengths[i]);
    }
    {
        LibraryOutput::Catch quiet(d->output);
        mdb_rewind_table(t);
    }
    const bool jet3 = d->mdb->f->jet_version == MDB_VER_JET3;
    const auto damaged = [&](const AccessColumn& column, const QString& fault) {
        return ImportError(d->tableError(
            table.name, u"está dañado en la columna «"_s + column.name + u"» ("_s + fault + u")."_s));
    };

    qint64 rows = 0;
    QVariantList values(columns);
    for (;;) {
        int fetched = 0;
        {
            LibraryOutput::Catch quiet(d->output);
            fetched = mdb_fetch_row(t);
        }
        d->requireQuietLibrary(table.name);
        if (!fetched)
            break;
        // A damaged page chain can hand out rows without end.
        if (rows >= table.declaredRows)
            throw ImportError(d->tableError(table.name,
                                            u"está dañado: la tabla tiene más filas de las que dice "
                                            u"tener ("_s
                                                + QString::number(table.declaredRows) + u")."_s));
        for (qsizetype i = 0; i < columns; ++i) {
            auto* col = at<MdbColumn>(t->columns, static_cast<unsigned int>(i));
            const AccessColumn& column = table.columns[i];
            const char* text = buffers[i].data();
            QVariant& value = values[i];
            if (column.kind == K::Boolean) {
                value = qint64(text[0] == '1' ? -1 : 0);
                continue;
            }
            // Null. mdbtools hands a zero-length text or memo over the same
            // way, and it is kept as Null too (as mdb-export shows it).
            const bool bound = !buffers[i].empty();
            if (col->cur_value_len == 0 || (bound && lengths[i] == 0)) {
                value = QVariant();
                continue;
            }
            const int start = col->cur_value_start;
            const int length = col->cur_value_len;
            if (start < 0 || length < 0 || start + length > d->mdb->fmt->pg_size)
                throw damaged(column, u"el valor sale de su página"_s);
            const unsigned char* field = d->mdb->pg_buf + start;
            switch (column.kind) {
            case K::Byte:
                value = qint64(field[0]);
                break;
            case K::Integer:
                value = qint64(static_cast<qint16>(mdb_get_int16(d->mdb->pg_buf, start)));
                break;
            case K::LongInteger:
                value = qint64(static_cast<qint32>(mdb_get_int32(d->mdb->pg_buf, start)));
                break;
            case K::DateTime: {
                struct tm parts = {};
                mdb_date_to_tm(mdb_get_double(d->mdb->pg_buf, start), &parts);
                value = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900,
                                          parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                                          parts.tm_sec);
                break;
            }
            case K::Single:
                value = double(mdb_get_single(d->mdb->pg_buf, start));
                break;
            case K::Double:
                value = mdb_get_double(d->mdb->pg_buf, start);
                break;
            case K::Binary:
                value = QByteArray(reinterpret_cast<const char*>(field), length);
                break;
            case K::Ole:
            case K::Memo: {
                const bool memo = column.kind == K::Memo;
                if (memo && length >= 4 && (mdb_get_int32(d->mdb->pg_buf, start) & 0x3fffffff) > memoLimit)
                    throw ImportError(
                        d->tableError(table.name,
                                      u"un texto largo de la columna «"_s + column.name
                                          + u"» pasa de 8 MB y no se puede importar entero."_s));
                QString fault;
                const std::optional<QByteArray> bytes = d->longValues->read(
                    field, length, memo ? memoLimit : std::numeric_limits<qint64>::max(), fault);
                if (!bytes)
                    throw damaged(column, fault);
                if (bytes->isEmpty())
                    value = QVariant();
                else if (memo)
                    value = memoText(*bytes, jet3);
                else
                    value = *bytes;
                break;
            }
            default: // text, currency, decimal, GUID: as mdbtools writes them
                value = QString::fromUtf8(text, lengths[i]);
                break;
            }
        }
        row(values);
        ++rows;
    }
    return rows;
}
