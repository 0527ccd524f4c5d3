#include "gui/ThemeIconFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QPainter>
#include <QSet>
#include <QSettings>
#include <QSvgRenderer>

#include <algorithm>
#include <dirent.h>

using namespace Qt::StringLiterals;

namespace {

// A folder of a theme, as its index.theme describes it.
struct ThemeFolder
{
    QString ruta;
    enum Tipo
    {
        Fija,
        Scalable,
        Umbral
    };
    Tipo tipo = Umbral;
    int tamano = 0;
    int minimo = 0;
    int maximo = 0;
    int umbral = 2;
    int escala = 1;

    bool matches(int lado) const
    {
        if (escala != 1)
            return false;
        switch (tipo) {
        case Fija:
            return lado == tamano;
        case Scalable:
            return lado >= minimo && lado <= maximo;
        case Umbral:
            return lado >= tamano - umbral && lado <= tamano + umbral;
        }
        return false;
    }
};

struct Theme
{
    bool valido = false;
    QStringList contenido; // <search path>/<theme> folders that exist
    QList<ThemeFolder> carpetas;
    QStringList padres;
};

Theme leerTemaDeDisco(const IconThemes& temas, const QString& nombre)
{
    Theme tema;
    QString indice;
    for (const QString& ruta : temas.paths) {
        const QString carpeta = QDir(ruta).path() + u'/' + nombre;
        if (QFileInfo(carpeta).isDir())
            tema.contenido << carpeta;
        if (indice.isEmpty() && QFileInfo::exists(carpeta + u"/index.theme"_s))
            indice = carpeta + u"/index.theme"_s;
    }
    tema.valido = !indice.isEmpty();
    if (!tema.valido)
        return tema;
    const QSettings lector(indice, QSettings::IniFormat);
    for (const QString& clave : lector.allKeys()) {
        if (!clave.endsWith(u"/Size"_s))
            continue;
        const int tamano = lector.value(clave).toInt();
        if (tamano == 0)
            continue;
        ThemeFolder c;
        c.ruta = clave.left(clave.size() - 5);
        c.tamano = tamano;
        const QString tipo = lector.value(c.ruta + u"/Type"_s).toString();
        c.tipo = tipo == u"Fixed"_s ? ThemeFolder::Fija
            : tipo == u"Scalable"_s ? ThemeFolder::Scalable
                                    : ThemeFolder::Umbral;
        c.umbral = lector.value(c.ruta + u"/Threshold"_s, 2).toInt();
        c.minimo = lector.value(c.ruta + u"/MinSize"_s, tamano).toInt();
        c.maximo = lector.value(c.ruta + u"/MaxSize"_s, tamano).toInt();
        c.escala = lector.value(c.ruta + u"/Scale"_s, 1).toInt();
        tema.carpetas << c;
    }
    tema.padres = lector.value(u"Icon Theme/Inherits"_s).toStringList();
    tema.padres.removeAll(QString());
    if (tema.padres.isEmpty() && !temas.alternativo.isEmpty())
        tema.padres << temas.alternativo;
    if (!tema.padres.contains(u"hicolor"_s))
        tema.padres << u"hicolor"_s;
    return tema;
}

// Themes read once per run: the threads that draw icons ahead look up the same
// two or three themes.
Theme leerTema(const IconThemes& temas, const QString& nombre)
{
    static QMutex cerrojo;
    static QHash<QString, Theme> leidos;
    const QString clave = nombre + u'|' + temas.alternativo + u'|' + temas.paths.join(u'|');
    {
        const QMutexLocker bloqueo(&cerrojo);
        if (const auto it = leidos.constFind(clave); it != leidos.cend())
            return *it;
    }
    Theme tema = leerTemaDeDisco(temas, nombre);
    const QMutexLocker bloqueo(&cerrojo);
    leidos.insert(clave, tema);
    return tema;
}

// Whether the folder holds the file: each folder is listed once per run, since
// a look-up tries each name in every folder of up to three themes (hundreds).
// An empty `archivo` only lists the folder.
bool existe(const QString& carpeta, const QString& archivo)
{
    static QMutex cerrojo;
    static QHash<QString, QSet<QString>> listadas;
    const QMutexLocker bloqueo(&cerrojo);
    auto it = listadas.find(carpeta);
    if (it == listadas.end()) {
        // Read straight from the directory: most of a theme's folders are
        // missing or small, and QDir's listing costs far more than the
        // reading itself.
        QSet<QString> archivos;
        if (DIR* dir = opendir(QFile::encodeName(carpeta).constData())) {
            while (const dirent* entrada = readdir(dir)) {
                if (entrada->d_name[0] != '.')
                    archivos.insert(QFile::decodeName(entrada->d_name));
            }
            closedir(dir);
        }
        it = listadas.insert(carpeta, archivos);
    }
    return it->contains(archivo);
}

// The pictures a theme has for a name, with the folder each is in. Qt puts
// the bitmaps first, each found one before those found earlier.
struct Found
{
    ThemeFolder carpeta;
    QString ruta;
};
struct FoundFiles
{
    QList<Found> bitmaps;
    QList<Found> svgs;
    bool empty() const { return bitmaps.isEmpty() && svgs.isEmpty(); }
};

// The theme `nombreTema` as Qt takes it: itself, or the fallback theme when
// it has no index.
Theme temaEfectivo(const IconThemes& temas, const QString& nombreTema)
{
    Theme tema = leerTema(temas, nombreTema);
    if (!tema.valido && !temas.alternativo.isEmpty())
        tema = leerTema(temas, temas.alternativo);
    return tema;
}

FoundFiles buscar(const IconThemes& temas, const QString& nombreTema, const QString& icono,
                  QStringList& vistos)
{
    vistos << nombreTema;
    const Theme tema = temaEfectivo(temas, nombreTema);
    if (!tema.valido)
        return {};
    FoundFiles encontrados;
    QString nombre = icono;
    while (encontrados.empty()) {
        for (const QString& contenido : std::as_const(tema.contenido)) {
            for (const ThemeFolder& carpeta : std::as_const(tema.carpetas)) {
                const QString ruta = contenido + u'/' + carpeta.ruta + u'/';
                if (existe(ruta, nombre + u".png"_s))
                    encontrados.bitmaps.prepend({carpeta, ruta + nombre + u".png"_s});
                else if (existe(ruta, nombre + u".svg"_s))
                    encontrados.svgs.append({carpeta, ruta + nombre + u".svg"_s});
            }
        }
        const qsizetype guion = nombre.lastIndexOf(u'-');
        if (!encontrados.empty() || guion < 0)
            break;
        nombre.truncate(guion);
    }
    if (encontrados.empty()) {
        for (const QString& padre : tema.padres) {
            const QString p = padre.trimmed();
            if (!vistos.contains(p))
                encontrados = buscar(temas, p, icono, vistos);
            if (!encontrados.empty())
                break;
        }
    }
    return encontrados;
}

// Reads the themes of the look-up and lists their folders.
void prepare(const IconThemes& temas, const QString& nombreTema, QStringList& vistos,
             const std::atomic_bool& parar)
{
    vistos << nombreTema;
    const Theme tema = temaEfectivo(temas, nombreTema);
    for (const QString& contenido : tema.contenido) {
        for (const ThemeFolder& carpeta : tema.carpetas) {
            if (parar)
                return;
            existe(contenido + u'/' + carpeta.ruta + u'/', QString());
        }
    }
    for (const QString& padre : tema.padres) {
        if (!vistos.contains(padre.trimmed()))
            prepare(temas, padre.trimmed(), vistos, parar);
    }
}

// The one picture of `lista` whose folder matches the size exactly; empty
// when none does or several different ones do.
QString unico(const QList<Found>& lista, int lado)
{
    QString ruta;
    for (const Found& e : lista) {
        if (!e.carpeta.matches(lado))
            continue;
        if (!ruta.isEmpty() && ruta != e.ruta)
            return {};
        ruta = e.ruta;
    }
    return ruta;
}

} // namespace

IconThemes currentIconThemes()
{
    return {QIcon::themeName(), QIcon::fallbackThemeName(), QIcon::themeSearchPaths()};
}

void prepareIconThemes(const IconThemes& temas, const std::atomic_bool& parar)
{
    if (temas.tema.isEmpty())
        return;
    QStringList vistos;
    prepare(temas, temas.tema, vistos, parar);
}

IconFile themeIconFile(const IconThemes& temas, const QString& nombre, int lado)
{
    if (temas.tema.isEmpty() || nombre.isEmpty())
        return {};
    QStringList vistos;
    const FoundFiles encontrados = buscar(temas, temas.tema, nombre, vistos);
    // Qt takes a bitmap of an exactly matching size before any scalable picture.
    const bool algunBitmap = std::any_of(encontrados.bitmaps.cbegin(), encontrados.bitmaps.cend(),
                                         [lado](const Found& e) { return e.carpeta.matches(lado); });
    if (algunBitmap) {
        const QString ruta = unico(encontrados.bitmaps, lado);
        return {ruta, false};
    }
    return {unico(encontrados.svgs, lado), true};
}

QImage drawThemeIcon(const IconFile& archivo, const QSize& tamano)
{
    if (archivo.ruta.isEmpty())
        return {};
    if (!archivo.escalable) {
        // A bitmap is shown at its size, or made smaller to fit. Qt's pixmaps
        // hold it premultiplied before scaling it: the same roundings here.
        QImage imagen(archivo.ruta);
        if (imagen.isNull())
            return {};
        if (imagen.hasAlphaChannel())
            imagen.convertTo(QImage::Format_ARGB32_Premultiplied);
        QSize real = imagen.size();
        if (real.width() > tamano.width() || real.height() > tamano.height())
            real.scale(tamano, Qt::KeepAspectRatio);
        return real == imagen.size() ? imagen
                                     : imagen.scaled(real, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QSvgRenderer dibujo(archivo.ruta);
    if (!dibujo.isValid())
        return {};
    QSize real = dibujo.defaultSize();
    if (!real.isNull())
        real.scale(tamano, Qt::KeepAspectRatio);
    if (real.isEmpty())
        return {};
    QImage imagen(real, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    dibujo.render(&pintor);
    pintor.end();
    return imagen;
}
