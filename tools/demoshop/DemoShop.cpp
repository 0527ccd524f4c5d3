#include "DemoShop.h"

#include "common/Error.h"
#include "db/Connection.h"
#include "db/OdbcDataSources.h"
#include "db/SqlScript.h"
#include "DemoPictures.h"
#include "DemoVolume.h"
#include "startup/NewShop.h"

#include <QColor>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

struct DemoEmployee
{
    int code;
    QString name;
    QString surnames;
    QVariant key; // null: logs in with an empty password
    QVariant color; // Windows colour number &H00BBGGRR&; null: the scheme's default
    bool grantStock;
};

// Windows colour value (blue, green, red bytes) of an RGB colour.
qint64 windowsColour(int r, int g, int b)
{
    return qint64(b) << 16 | qint64(g) << 8 | qint64(r);
}

QString shopName(ProgramType type)
{
    switch (type.kind()) {
    case ProgramType::Peluqueria:
        return u"Peluquería Marisol"_s;
    case ProgramType::Estetica:
    case ProgramType::Spa:
    case ProgramType::Clinicas:
        return u"Centro de Estética Aurora"_s;
    case ProgramType::Supermercado:
        return u"Supermercado La Plaza"_s;
    case ProgramType::Panaderia:
        return u"Panadería El Trigal"_s;
    default:
        return u"Comercial El Puerto"_s;
    }
}

void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw Error(u"No se ha podido crear la carpeta "_s + path);
}

void fillData(Connection& db, const DemoShopOptions& o, const QString& photos)
{
    Transaction t(db);
    db.execute(u"insert into opciones (nombre, logo, pedircontraseña, utilizacolores_empleados, multitienda, "
               u"nombretienda, Direccion, Poblacion, provincia, Cif, telefono) "
               u"values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
               {shopName(o.type), u"logo.png"_s, true, true, u""_s, u""_s, u"Calle Mayor, 12"_s,
                u"Valencia"_s, u"Valencia"_s, u"B12345678"_s, u"963 000 000"_s});
    db.execute(u"insert into configuracionregional (nombre, bandera) values (?, ?)"_s,
               {u"España"_s, QDir(photos).filePath(u"banderas/espana.png"_s)});
    db.execute(u"insert into relaciones_fijas (indice, datoa) values ('Director', ?)"_s, {u"0000"_s});

    const QList<DemoEmployee> employees = {
        {1, u"Lucía"_s, u"Martínez"_s, u"1111"_s, windowsColour(0xd8, 0x4a, 0x7b), true},
        {2, u"Carlos"_s, u"Gómez"_s, u"2222"_s, QVariant(), true},
        {3, u"Marta"_s, u"Ruiz"_s, u"3333"_s, windowsColour(0x2e, 0x7d, 0x32), true},
        {4, u"Javier"_s, u"López"_s, QVariant(), QVariant(), false},
        {5, u"Elena"_s, u"Sánchez"_s, u"5555"_s, QVariant(), true},
    };
    const QList<QColor> portraitColours
        = {QColor(0x7b, 0x4a, 0xd8), QColor(0x1e, 0x88, 0xe5), QColor(0x2e, 0x7d, 0x32),
           QColor(0xef, 0x6c, 0x00), QColor(0xad, 0x14, 0x57)};
    for (const DemoEmployee& e : employees) {
        const QString picture = u"empleado%1.png"_s.arg(e.code);
        DemoPictures::drawEmployee(QDir(photos).filePath(picture), e.name.left(1) + e.surnames.left(1),
                                   portraitColours.at(e.code - 1));
        db.execute(u"insert into Empleados (Codigo, Nombre, Apellidos, imagen, clave, emp_color, baja, "
                   u"mostrar_agenda, posicion) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                   {e.code, e.name, e.surnames, picture, e.key, e.color, false, true, e.code});
    }

    // Access attributes of the main menu's entries, as the suite's installer
    // creates them: administered, so each employee needs a grant.
    const QStringList menuButtons
        = {u"lblCaja"_s,  u"lblAgenda"_s, u"lblStock"_s,      u"lblListados"_s,     u"lblMantenimiento"_s,
           u"lblPagos"_s, u"lblBonos"_s,  u"lblComisiones"_s, u"lblConfiguracion"_s};
    int code = 0;
    for (const QString& form : {u"frmPrincipal"_s, u"frmPrincipalKMO"_s}) {
        for (const QString& button : menuButtons) {
            db.execute(u"insert into Atributos (codigo, Form, form_desc, boton, boton_desc, Administrar) "
                       u"values (?, ?, ?, ?, ?, ?)"_s,
                       {++code, form, u"Menu principal"_s, button, button.mid(3), true});
            for (const DemoEmployee& e : employees) {
                if (button == u"lblStock" && !e.grantStock)
                    continue;
                db.execute(u"insert into AccesosEmpleados (empleado, Form, boton) values (?, ?, ?)"_s,
                           {e.code, form, button});
            }
        }
    }

    const QList<std::pair<QString, double>> products = {
        {u"Champú reparador 250 ml"_s, 8.95}, {u"Mascarilla nutritiva"_s, 12.50},
        {u"Laca fijación fuerte"_s, 6.75},    {u"Aceite de argán"_s, 15.00},
        {u"Cepillo térmico"_s, 19.90},
    };
    int productCode = 0;
    for (const auto& [name, precio] : products)
        db.execute(
            u"insert into PRODUCTOS (codigo, nombre, precio, STOCK, Entrada, Salida) values (?, ?, ?, ?, 0, 0)"_s,
            {++productCode, name, precio, 10 * productCode});
    t.commit();
}

void drawPictures(const DemoShopOptions& o, const QString& photos)
{
    makeFolder(QDir(photos).filePath(u"fotos1"_s));
    makeFolder(QDir(photos).filePath(u"banderas"_s));
    DemoPictures::drawLogo(QDir(photos).filePath(u"logo.png"_s), shopName(o.type));
    DemoPictures::drawSpanishFlag(QDir(photos).filePath(u"banderas/espana.png"_s));
    const QList<std::tuple<QString, QColor, QColor>> strip = {
        {u"Bienvenidos"_s, QColor(0x5c, 0x6b, 0xc0), QColor(0x26, 0xa6, 0x9a)},
        {u"Nuevos tratamientos"_s, QColor(0xad, 0x14, 0x57), QColor(0xf0, 0x62, 0x92)},
        {u"Ofertas de temporada"_s, QColor(0xe6, 0x51, 0x00), QColor(0xff, 0xb3, 0x00)},
        {u"Gracias por su visita"_s, QColor(0x1b, 0x5e, 0x20), QColor(0x66, 0xbb, 0x6a)},
    };
    int n = 0;
    for (const auto& [caption, from, to] : strip)
        DemoPictures::drawStripPhoto(QDir(photos).filePath(u"fotos1/foto%1.png"_s.arg(++n)), caption, from,
                                     to);
}

void writeDataSources(const DemoShopOptions& o, const QString& shopFile, const QString& reportsFile)
{
    const QString odbc = QDir(o.folder).filePath(u"odbc"_s);
    OdbcDataSources::relocateRegistry(odbc);
    bool ok;
    if (o.postgres) {
        const ConnectionParams& p = *o.postgres;
        ok = OdbcDataSources::configureDataSource(
            OdbcDataSources::ConfigSystemDsn, u"PostgreSQL"_s,
            {{u"DSN"_s, u"Quorvex"_s},
             {u"Description"_s, u"Conexión Programa Bratlon"_s},
             {u"Servername"_s, p.host},
             {u"Port"_s, QString::number(p.port)},
             {u"Database"_s, p.database},
             {u"Username"_s, p.user},
             {u"Password"_s, OdbcDataSources::encodedPsqlPassword(p.password)}});
    } else {
        ok = OdbcDataSources::configureDataSource(OdbcDataSources::ConfigSystemDsn, u"SQLite3"_s,
                                                  {{u"DSN"_s, u"Quorvex"_s},
                                                   {u"Description"_s, u"Conexión Programa Bratlon"_s},
                                                   {u"DBQ"_s, shopFile},
                                                   {u"Database"_s, shopFile}});
    }
    ok = ok
        && OdbcDataSources::configureDataSource(OdbcDataSources::ConfigSystemDsn, u"SQLite3"_s,
                                                {{u"DSN"_s, u"Tovrik"_s}, {u"Database"_s, reportsFile}});
    if (!ok)
        throw Error(u"No se han podido escribir los orígenes de datos en "_s + odbc);
    QFile::setPermissions(QDir(odbc).filePath(u"odbc.ini"_s), QFile::ReadOwner | QFile::WriteOwner);
}

void createSqliteFile(const QString& file, bool replace)
{
    if (QFile::exists(file)) {
        if (!replace)
            throw Error(u"Ya existe una tienda de demostración en "_s + file);
        for (const QString& suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(file + suffix);
    }
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) // an empty file is an empty SQLite database
        throw Error(u"No se ha podido crear "_s + file);
}

} // namespace

namespace DemoShop {

QString odbcSysIni(const QString& folder)
{
    return QDir(folder).filePath(u"odbc"_s);
}

QString odbcIni(const QString& folder)
{
    return QDir(folder).filePath(u"odbc/user-odbc.ini"_s);
}

void create(const DemoShopOptions& o)
{
    makeFolder(o.folder);
    const QString photos = QDir(o.folder).filePath(u"fotos"_s);
    makeFolder(photos);

    const QString shopFile = QDir(o.folder).absoluteFilePath(o.type.code() + u".db"_s);
    ConnectionParams params;
    if (o.postgres) {
        params = *o.postgres;
    } else {
        createSqliteFile(shopFile, o.replace);
        params.backend = Backend::SQLite;
        params.file = shopFile;
    }
    Connection db;
    db.open(params);
    SqlScript::runScript(db, baseShopSchema());
    drawPictures(o, photos);
    fillData(db, o, photos);
    if (o.products > 0 || o.invoiceLines > 0)
        DemoVolume::fill(db, o.products, o.invoiceLines);
    db.close();

    const QString reportsFile = QDir(o.folder).absoluteFilePath(u"listados.db"_s);
    createSqliteFile(reportsFile, true);
    ConnectionParams reportsParams;
    reportsParams.file = reportsFile;
    Connection reports;
    reports.open(reportsParams);
    reports.execute(u"create table listadostemporal (list1 text(255) null, list2 text(255) null)"_s);
    reports.close();

    writeDataSources(o, shopFile, reportsFile);
}

} // namespace DemoShop
