#include "gui/Imagenes.h"

#include "common/Error.h"
#include "common/ImagenesAnticipadas.h"
#include "common/ProgramPaths.h"
#include "gui/ArchivoIconoTema.h"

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
struct Anticipado
{
    TemasIconos temas;
    QString nombre;
    QSize tamano;
    QString archivo; // where to store it; "" keeps it for the run only
    QImage imagen; // null: left to Qt
    std::once_flag hecho;

    void Dibujar()
    {
        std::call_once(hecho, [this] {
            imagen = DibujarIconoTema(
                ArchivoIconoTema(temas, nombre, std::min(tamano.width(), tamano.height())), tamano);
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
class CacheIconos
{
public:
    CacheIconos() { m_hilo.setMaxThreadCount(1); }

    void UsarCarpeta(const QString& carpeta)
    {
        OlvidarAnticipados();
        m_carpeta = carpeta;
        m_memoria.clear();
        m_huella.clear();
        // Nothing stored for these themes: icons will be drawn, and looking
        // them up in the themes is most of that work.
        const QString muestra = rutaArchivo(u"x"_s);
        if (!muestra.isEmpty() && QDir(QFileInfo(muestra).path()).isEmpty()) {
            m_parar = false;
            m_hilo.start([this, temas = TemasIconosActuales()] { PrepararTemasIconos(temas, m_parar); });
        }
    }

    bool Tiene(const QString& clave)
    {
        if (m_memoria.contains(clave) || m_anticipados.contains(clave))
            return true;
        const QString archivo = rutaArchivo(clave);
        return !archivo.isEmpty() && QFileInfo::exists(archivo);
    }

    // Finds and draws the icon in the thread that draws icons ahead, which
    // also stores it in the folder; only thread-safe classes (QImage,
    // QSvgRenderer, QSettings, QSaveFile) are used there.
    void Anticipar(const QString& clave, const QString& nombre, const QSize& tamano)
    {
        auto icono = std::make_shared<Anticipado>();
        icono->temas = TemasIconosActuales();
        icono->nombre = nombre;
        icono->tamano = tamano;
        icono->archivo = rutaArchivo(clave);
        m_anticipados.insert(clave, icono);
        m_hilo.start([this, icono] {
            if (!m_parar)
                icono->Dibujar();
        });
    }

    // The icon drawn ahead for `clave`, kept for the run; none when it was
    // not drawn ahead or its picture could not be named for certain. One the
    // thread has not begun yet is drawn here and now, the same way: the form
    // never waits behind a busy thread.
    std::optional<QPixmap> TomarAnticipado(const QString& clave)
    {
        const auto it = m_anticipados.find(clave);
        if (it == m_anticipados.end())
            return std::nullopt;
        const std::shared_ptr<Anticipado> icono = *it;
        m_anticipados.erase(it);
        icono->Dibujar();
        if (icono->imagen.isNull())
            return std::nullopt;
        QPixmap pixmap = QPixmap::fromImage(icono->imagen);
        m_memoria.insert(clave, pixmap);
        return pixmap;
    }

    std::optional<QPixmap> Buscar(const QString& clave)
    {
        if (const auto it = m_memoria.constFind(clave); it != m_memoria.cend())
            return *it;
        const QString archivo = rutaArchivo(clave);
        if (archivo.isEmpty())
            return std::nullopt;
        QImage imagen;
        if (!imagen.load(archivo, "PNG"))
            return std::nullopt;
        QPixmap pixmap = QPixmap::fromImage(std::move(imagen));
        pixmap.setDevicePixelRatio(proporcion());
        m_memoria.insert(clave, pixmap);
        return pixmap;
    }

    void Guardar(const QString& clave, const QPixmap& pixmap)
    {
        m_memoria.insert(clave, pixmap);
        const QString archivo = rutaArchivo(clave);
        if (archivo.isEmpty())
            return;
        guardarPng(pixmap.toImage(), archivo);
    }

    static qreal proporcion() { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; }

private:
    // The thread's work only saves later requests time: a run that ends (or
    // changes folder) does not wait for what it has not begun.
    void OlvidarAnticipados()
    {
        m_parar = true;
        m_hilo.waitForDone();
        m_anticipados.clear();
    }

    // <folder>/<fingerprint>/<key>.png, the fingerprint's folder made (and
    // the others removed) on first use; "" without a usable folder.
    QString rutaArchivo(const QString& clave)
    {
        if (m_carpeta.isEmpty())
            return {};
        if (m_huella.isEmpty()) {
            m_huella = huellaTemas();
            QDir carpeta(m_carpeta);
            if (!carpeta.exists(m_huella)) {
                for (const QString& vieja : carpeta.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                    QDir(carpeta.filePath(vieja)).removeRecursively();
            }
            if (!carpeta.mkpath(m_huella)) {
                m_carpeta.clear();
                return {};
            }
        }
        return m_carpeta + u'/' + m_huella + u'/' + clave + u".png"_s;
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

    QString m_carpeta;
    QString m_huella;
    QHash<QString, QPixmap> m_memoria;
    QHash<QString, std::shared_ptr<Anticipado>> m_anticipados;
    std::atomic_bool m_parar = false;
    // One thread: the application's thread keeps the other processor busy
    // building the form, and each further thread costs memory of its own.
    QThreadPool m_hilo;
};

CacheIconos& cacheIconos()
{
    static CacheIconos cache;
    // Pictures must not outlive the application object: the run's ones go with it.
    static const bool limpieza = [] {
        qAddPostRoutine([] { cacheIconos().UsarCarpeta({}); });
        return true;
    }();
    Q_UNUSED(limpieza);
    return cache;
}

} // namespace

void UsarCarpetaIconos(const QString& carpeta)
{
    elegirTema();
    cacheIconos().UsarCarpeta(carpeta);
}

namespace {

QString claveIcono(const QString& nombre, const QSize& tamano)
{
    return u"%1-%2x%3@%4"_s.arg(nombre)
        .arg(tamano.width())
        .arg(tamano.height())
        .arg(CacheIconos::proporcion());
}

} // namespace

void AnticiparIconoTema(const QString& nombre, const QSize& tamano)
{
    elegirTema();
    // Drawn ahead only at scale 1, where the theme's choice of picture is
    // the plain one ArchivoIconoTema follows.
    if (CacheIconos::proporcion() != 1.0 || tamano.isEmpty())
        return;
    const QString clave = claveIcono(nombre, tamano);
    if (!cacheIconos().Tiene(clave))
        cacheIconos().Anticipar(clave, nombre, tamano);
}

QPixmap IconoTema(const QString& nombre, const QSize& tamano, const QString& alternativa)
{
    elegirTema();
    const QString clave = claveIcono(nombre, tamano);
    if (std::optional<QPixmap> anticipado = cacheIconos().TomarAnticipado(clave))
        return *anticipado;
    if (std::optional<QPixmap> guardado = cacheIconos().Buscar(clave))
        return *guardado;
    const QIcon icono = QIcon::fromTheme(nombre);
    if (!icono.isNull()) {
        const QPixmap pixmap = icono.pixmap(tamano);
        if (!pixmap.isNull()) {
            cacheIconos().Guardar(clave, pixmap);
            return pixmap;
        }
    }
    return letra(alternativa.isEmpty() ? nombre : alternativa, tamano);
}

QPixmap ImagenDibujada(const QString& texto, const QColor& fondo, const QSize& tamano)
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

void PonerImagenDibujada(QLabel& imagen, const QString& texto, const QColor& fondo)
{
    if (imagen.isVisibleTo(imagen.window()) && imagen.pixmap().isNull())
        imagen.setPixmap(ImagenDibujada(texto, fondo, imagen.size()));
}

bool PonerFoto(QLabel& imagen, const QString& ruta)
{
    const QPixmap foto = CargarImagen(ruta);
    if (foto.isNull())
        return false;
    imagen.setPixmap(foto);
    return true;
}

void CargarLogo(QLabel& logo, QWidget& porDefecto, const QString& carpetaFotos, const QString& nombre)
{
    if (nombre.isEmpty())
        return;
    QPixmap imagen;
    try {
        imagen = CargarImagen(ProgramPaths::resolve(carpetaFotos, nombre));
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

QPixmap ImagenBandera(const QString& ruta)
{
    return CargarImagen(ProgramPaths::resolveExisting(ruta));
}
