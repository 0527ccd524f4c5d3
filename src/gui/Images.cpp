#include "gui/Images.h"

#include "common/Error.h"
#include "common/PreloadedImages.h"
#include "common/ProgramPaths.h"
#include "gui/ThemeIconFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QThreadPool>

#include <memory>
#include <mutex>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QPixmap letra(const QString& texto, const QSize& tamano)
{
    QPixmap pixmap(tamano);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF rect(QPointF(1, 1), QSizeF(tamano) - QSizeF(2, 2));
    path.addRoundedRect(rect, rect.width() / 6, rect.height() / 6);
    painter.fillPath(path, QColor(0x3d, 0x6e, 0xa8));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qMax(6, tamano.height() / 2));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, texto.left(1).toUpper());
    return pixmap;
}

// Without a desktop session Qt names no icon theme (or only "hicolor", which
// holds application icons): the coloured Tango theme then gives the pictures,
// with Adwaita for names it lacks.
void elegirTema()
{
    static const bool elegido = [] {
        const QString tema = QIcon::themeName();
        if (tema.isEmpty() || tema == u"hicolor") {
            QIcon::setThemeName(QStringLiteral("Tango"));
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        }
        return true;
    }();
    Q_UNUSED(elegido);
}

void guardarPng(const QImage& imagen, const QString& archivo)
{
    // A folder that cannot be written only costs the next run the drawing.
    QSaveFile destino(archivo);
    if (destino.open(QIODevice::WriteOnly) && imagen.save(&destino, "PNG"))
        destino.commit();
}

// An icon to draw ahead, drawn once by whichever comes first: the thread
// that draws icons ahead or the form that asks for it.
struct Preloaded
{
    IconThemes temas;
    QString nombre;
    QSize tamano;
    QString archivo; // where to store it; "" keeps it for the run only
    QImage imagen; // null: left to Qt
    std::once_flag hecho;

    void Dibujar()
    {
        std::call_once(hecho, [this] {
            imagen = drawThemeIcon(themeIconFile(temas, nombre, std::min(tamano.width(), tamano.height())),
                                   tamano);
            if (!imagen.isNull() && !archivo.isEmpty())
                guardarPng(imagen, archivo);
        });
    }
};

// Rendered theme icons, kept for the run and, when a folder is given, on disk
// between runs: the themes' scalable pictures are large SVG files that take
// several milliseconds each to read and draw, and the menus show some twenty
// of them at sizes no theme has as a bitmap. A stored picture belongs to a
// fingerprint of the themes in use (their names, and the dates of their index
// and cache files, which a package update rewrites) and of Qt's version, so a
// changed theme is drawn afresh; pictures of other fingerprints are removed.
class IconCache
{
public:
    IconCache() { m_thread.setMaxThreadCount(1); }

    void useFolder(const QString& carpeta)
    {
        forgetPreloaded();
        m_folder = carpeta;
        m_memory.clear();
        m_fingerprint.clear();
        // Nothing stored for these themes: icons will be drawn, and looking
        // them up in the themes is most of that work.
        const QString muestra = rutaArchivo(u"x"_s);
        if (!muestra.isEmpty() && QDir(QFileInfo(muestra).path()).isEmpty()) {
            m_stop = false;
            m_thread.start([this, temas = currentIconThemes()] { prepareIconThemes(temas, m_stop); });
        }
    }

    bool contains(const QString& clave)
    {
        if (m_memory.contains(clave) || m_preloaded.contains(clave))
            return true;
        const QString archivo = rutaArchivo(clave);
        return !archivo.isEmpty() && QFileInfo::exists(archivo);
    }

    // Finds and draws the icon in the thread that draws icons ahead, which
    // also stores it in the folder; only thread-safe classes (QImage,
    // QSvgRenderer, QSettings, QSaveFile) are used there.
    void preload(const QString& clave, const QString& nombre, const QSize& tamano)
    {
        auto icono = std::make_shared<Preloaded>();
        icono->temas = currentIconThemes();
        icono->nombre = nombre;
        icono->tamano = tamano;
        icono->archivo = rutaArchivo(clave);
        m_preloaded.insert(clave, icono);
        m_thread.start([this, icono] {
            if (!m_stop)
                icono->Dibujar();
        });
    }

    // The icon drawn ahead for `clave`, kept for the run; none when it was
    // not drawn ahead or its picture could not be named for certain. One the
    // thread has not begun yet is drawn here and now, the same way: the form
    // never waits behind a busy thread.
    std::optional<QPixmap> takePreloaded(const QString& clave)
    {
        const auto it = m_preloaded.find(clave);
        if (it == m_preloaded.end())
            return std::nullopt;
        const std::shared_ptr<Preloaded> icono = *it;
        m_preloaded.erase(it);
        icono->Dibujar();
        if (icono->imagen.isNull())
            return std::nullopt;
        QPixmap pixmap = QPixmap::fromImage(icono->imagen);
        m_memory.insert(clave, pixmap);
        return pixmap;
    }

    std::optional<QPixmap> find(const QString& clave)
    {
        if (const auto it = m_memory.constFind(clave); it != m_memory.cend())
            return *it;
        const QString archivo = rutaArchivo(clave);
        if (archivo.isEmpty())
            return std::nullopt;
        QImage imagen;
        if (!imagen.load(archivo, "PNG"))
            return std::nullopt;
        QPixmap pixmap = QPixmap::fromImage(std::move(imagen));
        pixmap.setDevicePixelRatio(proporcion());
        m_memory.insert(clave, pixmap);
        return pixmap;
    }

    void store(const QString& clave, const QPixmap& pixmap)
    {
        m_memory.insert(clave, pixmap);
        const QString archivo = rutaArchivo(clave);
        if (archivo.isEmpty())
            return;
        guardarPng(pixmap.toImage(), archivo);
    }

    static qreal proporcion() { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; }

private:
    // The thread's work only saves later requests time: a run that ends (or
    // changes folder) does not wait for what it has not begun.
    void forgetPreloaded()
    {
        m_stop = true;
        m_thread.waitForDone();
        m_preloaded.clear();
    }

    // <folder>/<fingerprint>/<key>.png, the fingerprint's folder made (and
    // the others removed) on first use; "" without a usable folder.
    QString rutaArchivo(const QString& clave)
    {
        if (m_folder.isEmpty())
            return {};
        if (m_fingerprint.isEmpty()) {
            m_fingerprint = huellaTemas();
            QDir carpeta(m_folder);
            if (!carpeta.exists(m_fingerprint)) {
                for (const QString& vieja : carpeta.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                    QDir(carpeta.filePath(vieja)).removeRecursively();
            }
            if (!carpeta.mkpath(m_fingerprint)) {
                m_folder.clear();
                return {};
            }
        }
        return m_folder + u'/' + m_fingerprint + u'/' + clave + u".png"_s;
    }

    static QString huellaTemas()
    {
        QByteArray datos = QByteArray(qVersion());
        for (const QString& tema : {QIcon::themeName(), QIcon::fallbackThemeName(), u"hicolor"_s}) {
            datos += '|' + tema.toUtf8();
            for (const QString& ruta : QIcon::themeSearchPaths()) {
                for (const QString& nombre : {u"index.theme"_s, u"icon-theme.cache"_s}) {
                    const QFileInfo info(ruta + u'/' + tema + u'/' + nombre);
                    if (info.exists()) {
                        datos += '|' + info.filePath().toUtf8() + '|'
                            + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '|'
                            + QByteArray::number(info.size());
                    }
                }
            }
        }
        return QString::fromLatin1(
            QCryptographicHash::hash(datos, QCryptographicHash::Sha256).toHex().left(16));
    }

    QString m_folder;
    QString m_fingerprint;
    QHash<QString, QPixmap> m_memory;
    QHash<QString, std::shared_ptr<Preloaded>> m_preloaded;
    std::atomic_bool m_stop = false;
    // One thread: the application's thread keeps the other processor busy
    // building the form, and each further thread costs memory of its own.
    QThreadPool m_thread;
};

IconCache& cacheIconos()
{
    static IconCache cache;
    // Pictures must not outlive the application object: the run's ones go with it.
    static const bool limpieza = [] {
        qAddPostRoutine([] { cacheIconos().useFolder({}); });
        return true;
    }();
    Q_UNUSED(limpieza);
    return cache;
}

} // namespace

void useIconFolder(const QString& carpeta)
{
    elegirTema();
    cacheIconos().useFolder(carpeta);
}

namespace {

QString claveIcono(const QString& nombre, const QSize& tamano)
{
    return u"%1-%2x%3@%4"_s.arg(nombre).arg(tamano.width()).arg(tamano.height()).arg(IconCache::proporcion());
}

} // namespace

void preloadThemeIcon(const QString& nombre, const QSize& tamano)
{
    elegirTema();
    // Drawn ahead only at scale 1, where the theme's choice of picture is
    // the plain one themeIconFile follows.
    if (IconCache::proporcion() != 1.0 || tamano.isEmpty())
        return;
    const QString clave = claveIcono(nombre, tamano);
    if (!cacheIconos().contains(clave))
        cacheIconos().preload(clave, nombre, tamano);
}

QPixmap themeIcon(const QString& nombre, const QSize& tamano, const QString& alternativa)
{
    elegirTema();
    const QString clave = claveIcono(nombre, tamano);
    if (std::optional<QPixmap> anticipado = cacheIconos().takePreloaded(clave))
        return *anticipado;
    if (std::optional<QPixmap> guardado = cacheIconos().find(clave))
        return *guardado;
    const QIcon icono = QIcon::fromTheme(nombre);
    if (!icono.isNull()) {
        const QPixmap pixmap = icono.pixmap(tamano);
        if (!pixmap.isNull()) {
            cacheIconos().store(clave, pixmap);
            return pixmap;
        }
    }
    return letra(alternativa.isEmpty() ? nombre : alternativa, tamano);
}

QPixmap drawnImage(const QString& texto, const QColor& fondo, const QSize& tamano)
{
    QPixmap pixmap(tamano);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, tamano.height());
    gradient.setColorAt(0, fondo.lighter(125));
    gradient.setColorAt(1, fondo.darker(115));
    painter.fillRect(pixmap.rect(), gradient);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qMax(8, tamano.height() / 5));
    painter.setFont(font);
    painter.setPen(fondo.lightness() > 140 ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white));
    painter.drawText(pixmap.rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, texto);
    return pixmap;
}

void setDrawnImage(QLabel& imagen, const QString& texto, const QColor& fondo)
{
    if (imagen.isVisibleTo(imagen.window()) && imagen.pixmap().isNull())
        imagen.setPixmap(drawnImage(texto, fondo, imagen.size()));
}

bool setPhoto(QLabel& imagen, const QString& ruta)
{
    const QPixmap foto = loadImage(ruta);
    if (foto.isNull())
        return false;
    imagen.setPixmap(foto);
    return true;
}

void loadLogo(QLabel& logo, QWidget& porDefecto, const QString& carpetaFotos, const QString& nombre)
{
    if (nombre.isEmpty())
        return;
    QPixmap imagen;
    try {
        imagen = loadImage(ProgramPaths::resolve(carpetaFotos, nombre));
    } catch (const Error&) {
        // A name that leads out of the photos folder is a logo that cannot be loaded.
    }
    if (!imagen.isNull())
        logo.setPixmap(imagen);
    // The default picture goes away under a logo: one with clear parts would
    // show it through.
    logo.setVisible(!imagen.isNull());
    porDefecto.setVisible(imagen.isNull());
}

QPixmap flagImage(const QString& ruta)
{
    return loadImage(ProgramPaths::resolveExisting(ruta));
}
