#include "gui/Images.h"
#include "gui/PictureStrip.h"
#include "gui/ProgramExit.h"
#include "menu/MenuEntries.h"
#include "menu/ui/FrmPrincipal.h"
#include "menu/ui/FrmPrincipalKMO.h"
#include "menu/ui/MenuNotice.h"
#include "menu/ui/SlidingButtons.h"
#include "TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A left click (press and release) delivered straight to the control.
void clic(QWidget* control)
{
    QVERIFY(control);
    const QPointF centro(control->width() / 2.0, control->height() / 2.0);
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent evento(tipo, centro, control->mapToGlobal(centro), Qt::LeftButton,
                           tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &evento);
    }
}

void enviar(QWidget* control, QEvent::Type tipo)
{
    QEvent evento(tipo);
    QCoreApplication::sendEvent(control, &evento);
}

template<typename T = QWidget> T* hijo(QWidget& form, const QString& nombre)
{
    return form.findChild<T*>(nombre);
}

// Position of a control in 1/1440 inch (the forms load at their design size here).
QPoint twips(QWidget* control)
{
    return control->pos() * 15;
}

// Photo k of the strip is (10 + k) x 5 pixels, so the label shows which one it has.
QStringList crearFotos(const QString& carpeta, int cuantas)
{
    QStringList fotos;
    for (int k = 1; k <= cuantas; ++k) {
        const QString ruta = carpeta + u"/foto%1.png"_s.arg(k);
        QImage imagen(10 + k, 5, QImage::Format_RGB32);
        imagen.fill(Qt::darkGreen);
        imagen.save(ruta);
        fotos.append(ruta);
    }
    return fotos;
}

int fotoDe(QWidget& form, const QString& imagen)
{
    return hijo<QLabel>(form, imagen)->pixmap().width() - 10;
}

// Ticks the strip until its front frame changes.
void hastaCambio(PictureStrip& strip)
{
    const int delante = strip.carousel().MarcoDelante();
    for (int i = 0; i < 2000 && strip.carousel().MarcoDelante() == delante; ++i)
        strip.tmrImagenes_Timer();
    QVERIFY(strip.carousel().MarcoDelante() != delante);
}

// Notes the area that each watched control repaints.
class PaintedArea : public QObject
{
public:
    explicit PaintedArea(std::initializer_list<QWidget*> controles)
    {
        for (QWidget* control : controles)
            control->installEventFilter(this);
    }
    QHash<QString, qint64> area;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint) {
            for (const QRect& r : static_cast<QPaintEvent*>(evento)->region())
                area[objeto->objectName()] += qint64(r.width()) * r.height();
        }
        return false;
    }
};

} // namespace

class TestMenuForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Expected grid per type: caption button, column (L/R) and row top; "-" = hidden.
    void gridByType_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("rejilla");
        QTest::addColumn<QString>("subtitulo");
        const QString salon
            = u"lblMantenimiento:L810 lblCaja:L1680 lblAgenda:L2550 lblBonos:L3420 lblStock:L4290 "
              u"lblPagos:L5160 lblListados:R810 lblComisiones:R1680 lblConfiguracion:R2550 "
              u"lblNivelesAcceso:R3420 lblAcercade:R4290 Command1:R5160 lblPromociones:-"_s;
        const QString tienda
            = u"lblMantenimiento:L810 lblCaja:L1680 lblAgenda:L2550 lblStock:L3420 lblPagos:L4290 "
              u"lblPromociones:L5160 lblListados:R810 lblConfiguracion:R1680 "
              u"lblNivelesAcceso:R2550 lblAcercade:R3420 lblBonos:- lblComisiones:- "
              u"Command14:- Command16:-"_s;
        QTest::newRow("PELUQUERIA") << u"PELUQUERIA"_s << salon + u" Command14:- Command16:-"_s
                                    << u"Gestion de Peluquerias"_s;
        QTest::newRow("RESTAURANTE") << u"RESTAURANTE"_s << salon + u" Command14:- Command16:-"_s
                                     << u"GESTION DE CENTROS DE ESTETICA"_s;
        QTest::newRow("ESTETICA") << u"ESTETICA"_s << salon + u" Command14:L6030 Command16:-"_s
                                  << u"Gestion de centros de Estetica"_s;
        QTest::newRow("SPA") << u"SPA"_s << salon + u" Command14:L6030 Command16:-"_s
                             << u"Gestion de centros de SPA"_s;
        QTest::newRow("CLINICAS") << u"CLINICAS"_s << salon + u" Command14:- Command16:L6030"_s
                                  << u"Gestion de Clinicas de Estetica"_s;
        QTest::newRow("PERFUMERIA") << u"PERFUMERIA"_s << tienda + u" Command1:R4290"_s
                                    << u"KMO - Perfumería - Droguería"_s;
        QTest::newRow("TALLACOLOR") << u"TALLACOLOR"_s << tienda + u" Command1:R4290"_s
                                    << u"Tallas y Colores"_s;
        QTest::newRow("KMO") << u"KMO"_s << tienda + u" Command1:R4290"_s << u"KMO - Punto de Venta"_s;
        QTest::newRow("PANADERIA") << u"PANADERIA"_s << tienda + u" Command1:-"_s << u"Panaderias - KMO"_s;
        QTest::newRow("ZAPATERIA") << u"ZAPATERIA"_s << tienda + u" Command1:-"_s << u"Zapaterias - KMO"_s;
        QTest::newRow("SUPERMERCADO")
            << u"SUPERMERCADO"_s
            << u"lblMantenimiento:L810 lblCaja:L1680 lblStock:L2550 lblPagos:L3420 lblPromociones:L4290 "
               u"lblListados:R810 lblConfiguracion:R1680 lblNivelesAcceso:R2550 lblAcercade:R3420 "
               u"lblAgenda:- Command1:- lblBonos:- lblComisiones:- Command14:- Command16:-"_s
            << u"SUPERMERCADO - KMO"_s;
    }
    void gridByType()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, rejilla);
        QFETCH(QString, subtitulo);
        TestEnvironment t(Backend::SQLite, tipo);
        FrmPrincipal menu(t.environment);
        QCOMPARE(hijo<QLabel>(menu, u"Label4"_s)->text(), subtitulo);
        QWidget* grid = hijo(menu, u"Frame7"_s);
        QVERIFY(grid->isVisibleTo(&menu));
        for (const QString& celda : rejilla.split(u' ')) {
            const QString texto = celda.section(u':', 0, 0);
            const QString lugar = celda.section(u':', 1);
            const MenuEntry* entrada = findEntry(Form::Principal, texto);
            QVERIFY2(entrada, qPrintable(texto));
            QWidget* imagen = hijo(menu, QString::fromUtf16(entrada->botonImagen));
            QWidget* caption = hijo(menu, texto);
            if (lugar == u"-"_s) {
                QVERIFY2(imagen->isHidden() && caption->isHidden(), qPrintable(texto));
                continue;
            }
            QVERIFY2(!imagen->isHidden() && !caption->isHidden(), qPrintable(texto));
            const bool izquierda = lugar.startsWith(u'L');
            const int top = lugar.mid(1).toInt();
            QCOMPARE(twips(imagen), QPoint(izquierda ? 390 : 5145, top));
            QCOMPARE(twips(caption), QPoint(izquierda ? 1245 : 6000, top));
        }
    }

    void labelsAndTitles_data() { TestBackends::addColumnAndRows(); }
    void labelsAndTitles()
    {
        PORTALYX_FETCH_BACKEND(backend);
        TestEnvironment t(backend, u"PELUQUERIA"_s);
        t.estado.NombreEmpresa = u"Peluquería Sol"_s;
        t.estado.FechaActualizacion = u"14/05/2026"_s;
        {
            // No terminal row: an empty terminal name.
            FrmPrincipal menu(t.environment);
            QCOMPARE(hijo<QLabel>(menu, u"lblUser"_s)->text(), u"Terminal: "_s);
        }
        t.c().execute(u"insert into opciones_terminal (identificador, terminal) values (?, ?)"_s,
                      {u"OTRO"_s, u"9"_s});
        t.c().execute(u"insert into opciones_terminal (identificador, terminal) values (?, ?)"_s,
                      {t.estado.IdentificadorTerminal, u"3"_s});
        {
            FrmPrincipal menu(t.environment);
            QCOMPARE(hijo<QLabel>(menu, u"lblUser"_s)->text(), u"Terminal: 3"_s);
            QCOMPARE(hijo<QLabel>(menu, u"lblNomEmpresa"_s)->text(), u"Peluquería Sol"_s);
            QCOMPARE(hijo<QLabel>(menu, u"lblUltAct"_s)->text(), u"Ultima Actualizacion: 14/05/2026"_s);
            QCOMPARE(menu.windowTitle(), u"PELUQUERIA 26.5.1"_s);
        }
        t.estado.UsuarioActual = u"Lucía"_s;
        FrmPrincipal menu(t.environment);
        QCOMPARE(hijo<QLabel>(menu, u"lblUser"_s)->text(), u"Terminal: 3 - Usuario: Lucía"_s);

        t.estado.TipoPrograma = u"KMO"_s;
        FrmPrincipalKMO kmo(t.environment);
        QCOMPARE(hijo<QLabel>(kmo, u"lblUser"_s)->text(), u"Apertura: Lucía"_s);
        QCOMPARE(kmo.windowTitle(), u"KMO Punto de Venta 2026 - 26.5.1"_s);
        QCOMPARE(hijo<QLabel>(kmo, u"lblNomPrograma"_s)->text(), kmo.windowTitle());
        QCOMPARE(hijo<QLabel>(kmo, u"lblNomProgramaAux"_s)->text(), u"KMO Punto de Venta"_s);
        t.estado.UsuarioActual.clear();
        FrmPrincipalKMO director(t.environment);
        QCOMPARE(hijo<QLabel>(director, u"lblUser"_s)->text(), u"Apertura: Director"_s);
    }

    void logoAndFlag()
    {
        TestEnvironment t(Backend::SQLite);
        QDir().mkpath(t.estado.CarpetaFotos);
        QImage(40, 20, QImage::Format_RGB32).save(t.estado.CarpetaFotos + u"/logo.png"_s);
        t.estado.LogoEmpresa = u"logo.png"_s;
        {
            FrmPrincipal menu(t.environment);
            QVERIFY(!hijo(menu, u"ImgEmpresa"_s)->isHidden());
            // The default picture goes, as on the login: it would show through a logo's clear parts.
            QVERIFY(hijo(menu, u"Image1"_s)->isHidden());
            QVERIFY(hijo(menu, u"Bandera"_s)->isHidden());
        }
        // A missing logo or a name leading out of the folder: the default picture stays.
        for (const QString& logo : {u"falta.png"_s, u"../logo.png"_s}) {
            t.estado.LogoEmpresa = logo;
            FrmPrincipal menu(t.environment);
            QVERIFY2(hijo(menu, u"ImgEmpresa"_s)->isHidden(), qPrintable(logo));
            QVERIFY(!hijo(menu, u"Image1"_s)->isHidden());
        }
        // The flag moves the colour squares left by its width.
        QImage(27, 22, QImage::Format_RGB32).save(t.carpeta.path() + u"/chile.png"_s);
        t.estado.BanderaPais = t.carpeta.path() + u"/chile.png"_s;
        t.estado.NombrePais = u"Chile"_s;
        FrmPrincipal menu(t.environment);
        QWidget* bandera = hijo(menu, u"Bandera"_s);
        QVERIFY(!bandera->isHidden());
        QCOMPARE(bandera->toolTip(), u"Chile"_s);
        QCOMPARE(hijo(menu, u"Frame9"_s)->x(), 910 - bandera->width());
    }

    void photoStrip_data()
    {
        QTest::addColumn<int>("fotos");
        // Photo in Image7 (front frame) and Image2 at the start, then after each of four swaps.
        QTest::addColumn<QList<int>>("image7");
        QTest::addColumn<QList<int>>("image2");
        const int d = -1; // the design picture
        QTest::newRow("una") << 1 << QList<int> {d, d, d, d, d} << QList<int> {d, d, d, d, d};
        QTest::newRow("dos") << 2 << QList<int> {2, 2, 2, 2, 2} << QList<int> {1, 1, 1, 1, 1};
        // Each swap loads the next photo into the frame that has just gone behind.
        QTest::newRow("cinco") << 5 << QList<int> {2, 3, 3, 5, 5} << QList<int> {1, 1, 4, 4, 1};
    }
    void photoStrip()
    {
        QFETCH(int, fotos);
        QFETCH(QList<int>, image7);
        QFETCH(QList<int>, image2);
        TestEnvironment t(Backend::SQLite);
        t.estado.FotosCarrusel = crearFotos(t.carpeta.path(), fotos);
        FrmPrincipal menu(t.environment);
        menu.strip().tmrImagenes().stop();
        const auto foto = [&menu](const QString& imagen) {
            const int n = fotoDe(menu, imagen);
            return n > 0 && n < 10 ? n : -1;
        };
        QWidget* frIMG1 = hijo(menu, u"frIMG1"_s);
        QWidget* frIMG2 = hijo(menu, u"frIMG2"_s);
        QCOMPARE(frIMG2->pos(), QPoint(frIMG1->x() + frIMG1->width(), frIMG1->y()));
        QList<int> vistos7 {foto(u"Image7"_s)};
        QList<int> vistos2 {foto(u"Image2"_s)};
        for (int cambio = 0; cambio < 4; ++cambio) {
            hastaCambio(menu.strip());
            vistos7.append(foto(u"Image7"_s));
            vistos2.append(foto(u"Image2"_s));
        }
        QCOMPARE(vistos7, image7);
        QCOMPARE(vistos2, image2);
        // After four swaps frIMG1 is in front again, at the left edge, and frIMG2 behind it.
        QCOMPARE(frIMG1->x(), 0);
        QCOMPARE(frIMG2->x(), frIMG1->width());
    }

    // Files of the photos folder that are not pictures (a phone's HEIC photo, a
    // text, an empty file) never stop the menu: the frame keeps what it shows.
    void photosThatAreNotImages()
    {
        TestEnvironment t(Backend::SQLite);
        QStringList fotos = crearFotos(t.carpeta.path(), 5);
        const auto escribir = [&t](const QString& nombre, const QByteArray& contenido) {
            QFile archivo(t.carpeta.path() + u'/' + nombre);
            if (archivo.open(QIODevice::WriteOnly))
                archivo.write(contenido);
            return archivo.fileName();
        };
        fotos[1] = escribir(u"IMG_0001.HEIC"_s,
                            QByteArray("\0\0\0\x18"
                                       "ftypheic",
                                       12));
        fotos[2] = escribir(u"leeme.txt"_s, "Fotos de la tienda");
        fotos[3] = escribir(u"vacia.jpg"_s, {});
        t.estado.FotosCarrusel = fotos;
        FrmPrincipal menu(t.environment);
        menu.strip().tmrImagenes().stop();
        // Photo 2 cannot be read: the front frame keeps no photo; photo 1 is behind.
        QCOMPARE(fotoDe(menu, u"Image2"_s), 1);
        QVERIFY(fotoDe(menu, u"Image7"_s) < 1 || fotoDe(menu, u"Image7"_s) > 9);
        // Photos 3 and 4 are skipped the same way; photo 5 and then 1 come on.
        for (int cambio = 0; cambio < 4; ++cambio)
            hastaCambio(menu.strip());
        QCOMPARE(fotoDe(menu, u"Image2"_s), 1);
        QCOMPARE(fotoDe(menu, u"Image7"_s), 5);
    }

    // The flag's path is matched regardless of letter case, as the login does;
    // a flag file that cannot be read is left out.
    void flagAsInTheLogin()
    {
        TestEnvironment t(Backend::SQLite);
        QDir().mkpath(t.carpeta.path() + u"/Banderas"_s);
        QImage(27, 22, QImage::Format_RGB32).save(t.carpeta.path() + u"/Banderas/chile.png"_s);
        t.estado.BanderaPais = t.carpeta.path() + u"/BANDERAS/Chile.PNG"_s;
        t.estado.NombrePais = u"Chile"_s;
        {
            FrmPrincipal menu(t.environment);
            QVERIFY(!hijo(menu, u"Bandera"_s)->isHidden());
            QCOMPARE(hijo<QLabel>(menu, u"Bandera"_s)->pixmap().width(), 27);
            FrmPrincipalKMO kmo(t.environment);
            QCOMPARE(hijo<QLabel>(kmo, u"Bandera"_s)->pixmap().width(), 27);
        }
        QFile isEmpty(t.carpeta.path() + u"/vacia.png"_s);
        QVERIFY(isEmpty.open(QIODevice::WriteOnly));
        isEmpty.close();
        t.estado.BanderaPais = isEmpty.fileName();
        FrmPrincipal menu(t.environment);
        QVERIFY(hijo(menu, u"Bandera"_s)->isHidden());
        QCOMPARE(hijo(menu, u"Frame9"_s)->x(), 910);
    }

    void pointerOverPhotoStopsTheStrip()
    {
        TestEnvironment t(Backend::SQLite);
        FrmPrincipal menu(t.environment);
        menu.strip().tmrImagenes().stop();
        QWidget* frIMG1 = hijo(menu, u"frIMG1"_s);
        for (int i = 0; i < 520; ++i)
            menu.strip().tmrImagenes_Timer();
        const int enMarcha = frIMG1->x();
        QVERIFY(enMarcha < 0); // sliding
        enviar(hijo(menu, u"Image7"_s), QEvent::Enter);
        for (int i = 0; i < 1000; ++i)
            menu.strip().tmrImagenes_Timer();
        QCOMPARE(frIMG1->x(), enMarcha);
        // Once the pointer leaves, the rest of the pause and the slide goes on.
        enviar(hijo(menu, u"Image7"_s), QEvent::Leave);
        QCOMPARE(menu.strip().carousel().PausaCarrusel(), 1);
        for (int i = 0; i < 500; ++i)
            menu.strip().tmrImagenes_Timer();
        QCOMPARE(frIMG1->x(), enMarcha);
        menu.strip().tmrImagenes_Timer();
        QCOMPARE(frIMG1->x(), enMarcha - 1);
    }

    // The idle menu wakes once per pause, not at every tick: the timer's wait
    // covers the whole pause, then ticks while the pair slides; the pointer on
    // a photo brings the tick back, and after it leaves the rest of the pause
    // is again one wait.
    void stripWaitsThePauseAtOnce()
    {
        TestEnvironment t(Backend::SQLite);
        FrmPrincipal menu(t.environment);
        PictureStrip& strip = menu.strip();
        QWidget* frIMG1 = hijo(menu, u"frIMG1"_s);
        QVERIFY(strip.tmrImagenes().isActive());
        QCOMPARE(strip.tmrImagenes().interval(), 502 * Carousel::kIntervalMs);
        const int x = frIMG1->x();
        strip.onExpiry();
        QCOMPARE(frIMG1->x(), x - 1);
        QCOMPARE(strip.carousel().PausaCarrusel(), Carousel::kMaxPause + 1);
        QCOMPARE(strip.tmrImagenes().interval(), Carousel::kIntervalMs);

        enviar(hijo(menu, u"Image7"_s), QEvent::Enter);
        strip.onExpiry();
        QCOMPARE(frIMG1->x(), x - 1);
        QCOMPARE(strip.tmrImagenes().interval(), Carousel::kIntervalMs);
        enviar(hijo(menu, u"Image7"_s), QEvent::Leave);
        QCOMPARE(strip.tmrImagenes().interval(), 501 * Carousel::kIntervalMs);
        strip.onExpiry();
        QCOMPARE(frIMG1->x(), x - 2);
    }

    // A step of the strip repaints only the column it uncovers, not the
    // whole strip: the frames keep their pixels as they slide.
    void stripRepaintsOnlyWhatChanges()
    {
        TestEnvironment t(Backend::SQLite);
        FrmPrincipal menu(t.environment);
        PictureStrip& strip = menu.strip();
        strip.tmrImagenes().stop();
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        for (int i = 0; i <= Carousel::kMaxPause; ++i)
            strip.tmrImagenes_Timer();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QWidget* frIMG1 = hijo(menu, u"frIMG1"_s);
        QWidget* frIMG2 = hijo(menu, u"frIMG2"_s);
        PaintedArea pintada(
            {hijo(menu, u"Frame1"_s), frIMG1, frIMG2, hijo(menu, u"Image2"_s), hijo(menu, u"Image7"_s)});
        const int x = frIMG1->x();
        for (int paso = 1; paso <= 3; ++paso) {
            strip.tmrImagenes_Timer();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QCOMPARE(frIMG1->x(), x - 3);
        qint64 total = 0;
        for (qint64 area : std::as_const(pintada.area))
            total += area;
        QVERIFY(total > 0);
        // Three steps of one pixel: at most a column of the strip's height per
        // step, for each frame and its photo.
        QVERIFY2(total <= 3 * 2 * 2 * frIMG1->height(), qPrintable(u"%1 píxeles repintados"_s.arg(total)));
    }

    void shopsStrip()
    {
        TestEnvironment t(Backend::SQLite, u"SUPERMERCADO"_s);
        FrmPrincipal menu(t.environment);
        QVERIFY(hijo(menu, u"frIMG1"_s)->isHidden());
        QWidget* kmo1 = hijo(menu, u"frImgKMO1"_s);
        QWidget* kmo2 = hijo(menu, u"frImgKMO2"_s);
        QVERIFY(!kmo1->isHidden() && !kmo2->isHidden());
        QVERIFY(!hijo(menu, u"ImgSUP1"_s)->isHidden());
        QVERIFY(hijo(menu, u"ImgKMO1"_s)->isHidden());
        menu.strip().tmrImagenes().stop();
        // The menu lets earlier paint requests through while it loads, where a
        // slow build may see a tick of the pause go by: the pointer resting on a
        // photo and leaving it starts the pause again.
        enviar(hijo(menu, u"Image2"_s), QEvent::Enter);
        enviar(hijo(menu, u"Image2"_s), QEvent::Leave);
        for (int i = 0; i < 510; ++i)
            menu.strip().tmrImagenes_Timer();
        QCOMPARE(kmo1->x(), -9);
        QCOMPARE(kmo2->x(), kmo1->width() - 9);
    }

    void slidingButtons()
    {
        TestEnvironment t(Backend::SQLite);
        t.estado.AnimacionesActivas = true;
        FrmPrincipal menu(t.environment);
        QWidget* caja = hijo(menu, u"cmd_Caja"_s);
        QWidget* stock = hijo(menu, u"cmd_Stock"_s);
        enviar(hijo(menu, u"lblCaja"_s), QEvent::Enter);
        QTimer& tmrMovBoton = menu.buttons().tmrMovBoton();
        QVERIFY(tmrMovBoton.isActive());
        QCOMPARE(tmrMovBoton.interval(), 250);
        // The hovered picture starts over its caption, 400 twips right of its
        // destination (410), and slides back 100 twips a tick: a visible slide.
        QCOMPARE(twips(caja).x(), 810);
        menu.buttons().MoverBoton();
        QCOMPARE(twips(caja).x(), 705); // 710 twips, to the nearest pixel
        // The pointer moving over the same caption does not restart the slide.
        QTest::mouseMove(hijo(menu, u"lblCaja"_s));
        QCOMPARE(twips(caja).x(), 705);
        // "Caja then Stock": the caja picture is put at its destination at once.
        enviar(hijo(menu, u"lblStock"_s), QEvent::Enter);
        QCOMPARE(twips(caja).x(), 405);
        QCOMPARE(menu.buttons().slide().BotonDeslizado(), u"cmd_Stock"_s);
        QCOMPARE(twips(stock).x(), 810);
        QList<int> pasos;
        for (int i = 0; i < 10 && tmrMovBoton.isActive(); ++i) {
            menu.buttons().MoverBoton();
            pasos.append(twips(stock).x());
        }
        QCOMPARE(pasos, (QList<int> {705, 615, 510, 405}));
        QVERIFY(!tmrMovBoton.isActive());
        // The picture stays clickable over its caption.
        QCOMPARE(stock->y(), hijo(menu, u"lblStock"_s)->y());
    }

    void withoutAnimationsNothingMoves()
    {
        TestEnvironment t(Backend::SQLite);
        t.estado.AnimacionesActivas = false;
        FrmPrincipal menu(t.environment);
        const QPoint caja = hijo(menu, u"cmd_Caja"_s)->pos();
        enviar(hijo(menu, u"lblCaja"_s), QEvent::Enter);
        QVERIFY(!menu.buttons().tmrMovBoton().isActive());
        menu.buttons().MoverBoton();
        QCOMPARE(hijo(menu, u"cmd_Caja"_s)->pos(), caja);
    }

    void slidingNotice()
    {
        TestEnvironment t(Backend::SQLite);
        FrmPrincipal menu(t.environment);
        QWidget* frame4 = hijo(menu, u"Frame4"_s);
        auto* panel = new QFrame(frame4);
        panel->setGeometry(0, frame4->height(), 400, 300);
        menu.slideNotice(*panel, true);
        QTimer& tmrAvisos = menu.notices().tmrAvisos();
        QVERIFY(tmrAvisos.isActive());
        for (int i = 0; i < 200 && tmrAvisos.isActive(); ++i)
            menu.notices().tmrAvisos_Timer();
        QVERIFY(!tmrAvisos.isActive());
        QCOMPARE(panel->y(), frame4->height() - 300 - 2); // 30 twips above the bottom
        QVERIFY(!panel->isHidden());
        menu.slideNotice(*panel, false);
        for (int i = 0; i < 200 && tmrAvisos.isActive(); ++i)
            menu.notices().tmrAvisos_Timer();
        QVERIFY(!tmrAvisos.isActive());
        QCOMPARE(panel->y(), frame4->height());
        QVERIFY(panel->isHidden());
    }

    void migrationNotice()
    {
        TestEnvironment t(Backend::SQLite, u"PELUQUERIA"_s);
        t.estado.hayMigracion = true;
        FrmPrincipal menu(t.environment);
        QWidget* frame4 = hijo(menu, u"Frame4"_s);
        QWidget* aviso = hijo(menu, u"frMigracion"_s);
        QCOMPARE(aviso->parentWidget(), frame4);
        QCOMPARE(menu.notices().PanelAviso(), aviso);
        QVERIFY(menu.notices().tmrAvisos().isActive());
        for (int i = 0; i < 200 && menu.notices().tmrAvisos().isActive(); ++i)
            menu.notices().tmrAvisos_Timer();
        QCOMPARE(aviso->y(), frame4->height() - aviso->height() - 2);
        QCOMPARE(aviso->palette().color(QPalette::Window), colourFromNumber(0x000080FF));

        hijo<QAbstractButton>(menu, u"Command12"_s)->click(); // "Recordar mas tarde"
        for (int i = 0; i < 200 && menu.notices().tmrAvisos().isActive(); ++i)
            menu.notices().tmrAvisos_Timer();
        QCOMPARE(aviso->y(), frame4->height());
        QVERIFY(aviso->isHidden());
        QVERIFY(!t.ventanas.terminado);
    }

    void colourSquares()
    {
        TestEnvironment t(Backend::SQLite);
        t.suite.nextColourScheme = 3;
        t.suite.nextFontSetting = 2;
        FrmPrincipal menu(t.environment);
        // The squares keep their colours whatever the scheme.
        const QColor zoom1 = hijo(menu, u"fr_Zoom1"_s)->palette().color(QPalette::Window);
        QCOMPARE(zoom1, colourFromNumber(0x00EADBB5));

        clic(hijo(menu, u"fr_Zoom4"_s));
        QCOMPARE(t.suite.colourSchemeChoices + t.suite.fontChoices + int(t.suite.sizeChoicesAsked.size()), 0);

        clic(hijo(menu, u"fr_Zoom3"_s));
        QCOMPARE(t.suite.colourSchemeChoices, 1);
        QCOMPARE(t.estado.EsquemaColor, 3);
        QCOMPARE(hijo(menu, u"fr_Zoom1"_s)->palette().color(QPalette::Window), zoom1);
        QCOMPARE(hijo(menu, u"frRedesSociales"_s)->palette().color(QPalette::Window), QColor(Qt::white));

        clic(hijo(menu, u"fr_Zoom2"_s));
        QCOMPARE(t.suite.fontChoices, 1);
        QCOMPARE(t.estado.TipoLetra, 2);

        // Size: a chosen size rescales the form; the shared reference size stays.
        t.suite.nextSize = QSizeF(12000, 9000);
        clic(hijo(menu, u"fr_Zoom1"_s));
        QCOMPARE(t.suite.sizeChoicesAsked.size(), 1);
        QCOMPARE(t.estado.AnchoReferencia, 15360.0);
        QCOMPARE(t.estado.AnchoDestino, 12000.0);
        QCOMPARE(menu.width(), 800);
    }

    // At a scale other than the design's, the size square rescales the menu
    // from its current size and leaves the shared reference size alone, so
    // the next menu (after a change of employee) comes out at the chosen size.
    void sizeSquareOutOfScale()
    {
        TestEnvironment t(Backend::SQLite);
        t.estado.AnchoDestino = 15360 * 1.5;
        t.estado.AltoDestino = 11085 * 1.5;
        FrmPrincipal menu(t.environment);
        QCOMPARE(menu.width(), 1536);
        t.suite.nextSize = QSizeF(15360 * 0.75, 11085 * 0.75);
        clic(hijo(menu, u"fr_Zoom1"_s));
        QCOMPARE(menu.width(), 768);
        QCOMPARE(t.estado.AnchoReferencia, 15360.0);
        QCOMPARE(t.estado.AltoReferencia, 11085.0);
        FrmPrincipal siguiente(t.environment);
        QCOMPARE(siguiente.width(), 768);
    }

    void links()
    {
        TestEnvironment t(Backend::SQLite);
        FrmPrincipal menu(t.environment);
        QCOMPARE(hijo(menu, u"googlemas"_s)->toolTip(), u"Añada a quorvex a sus circulos de google +"_s);
        clic(hijo(menu, u"youtube"_s));
        clic(hijo(menu, u"web"_s));
        QCOMPARE(t.fake.shell.opened, (QStringList {t.ajustes.youtubeAddress(), t.ajustes.webSiteAddress()}));
        // A page that cannot be opened is not reported and ends nothing.
        t.fake.shell.openSucceeds = false;
        clic(hijo(menu, u"facebook"_s));
        QVERIFY(!t.ventanas.terminado);
    }

    void launchAndPermissions_data() { TestBackends::addColumnAndRows(); }
    void launchAndPermissions()
    {
        PORTALYX_FETCH_BACKEND(backend);
        TestEnvironment t(backend, u"SPA"_s);
        // Employee 7 may use the cash register but not the stock.
        t.c().execute(u"insert into Atributos (codigo, Form, boton, Administrar) values (1, 'frmPrincipal', "
                      u"'lblStock', -1)"_s);
        t.c().execute(u"insert into Atributos (codigo, Form, boton, Administrar) values (2, 'frmPrincipal', "
                      u"'lblCaja', -1)"_s);
        t.c().execute(u"insert into AccesosEmpleados (empleado, Form, boton) values (7, 'frmPrincipal', "
                      u"'lblCaja')"_s);
        t.estado.EmpleadoActual = 7;
        FrmPrincipal menu(t.environment);
        QVERIFY(!hijo(menu, u"lblStock"_s)->isEnabled());
        QVERIFY(hijo(menu, u"cmd_Stock"_s)->isEnabled());

        MessageBox::setNextAnswer(MessageAnswer::Ok);
        hijo<QAbstractButton>(menu, u"cmd_Stock"_s)->click();
        QCOMPARE(MessageBox::lastTitle(), u"Permiso denegado"_s);
        QCOMPARE(MessageBox::lastText(), u"El Terminal:  no tiene permisos para entrar en este modulo"_s);
        QVERIFY(t.lanzador.started.isEmpty());

        hijo<QAbstractButton>(menu, u"cmd_Caja"_s)->click();
        hijo<QAbstractButton>(menu, u"Command14"_s)->click(); // clinical history: no access test
        QCOMPARE(t.lanzador.started.size(), 2);
        QCOMPARE(t.lanzador.started[0].executable, u"modCobroSpa.exe"_s);
        QCOMPARE(t.lanzador.started[0].caption, u"Caja"_s);
        QCOMPARE(t.lanzador.started[1].executable, u"modFichaClinica.exe"_s);
    }

    void launchKMO()
    {
        TestEnvironment t(Backend::SQLite, u"KMO"_s);
        t.estado.UsuarioActual = u"Marta"_s;
        FrmPrincipalKMO menu(t.environment);
        hijo(menu, u"lblStock"_s)->setEnabled(false);
        MessageBox::setNextAnswer(MessageAnswer::Ok);
        hijo<QAbstractButton>(menu, u"cmd_Stock"_s)->click();
        QCOMPARE(MessageBox::lastText(),
                 u"El Apertura: Marta no tiene permisos para entrar en este modulo"_s);
        for (const QString& boton : {u"cmd_Agenda"_s, u"cmdAsistencia"_s, u"lblPromociones"_s})
            hijo<QAbstractButton>(menu, boton)->click();
        QCOMPARE(t.lanzador.started.size(), 3);
        QCOMPARE(t.lanzador.started[0].executable, u"modCitasTienda.exe"_s);
        QCOMPARE(t.lanzador.started[0].caption, u"Agenda General"_s);
        QCOMPARE(t.lanzador.started[1].executable, u"modSoporte.exe"_s);
        QCOMPARE(t.lanzador.started[2].executable, u"modOfertas.exe"_s);
    }

    // Every picture button of the entries shows a picture that fills its
    // square, not a small mark (a theme's "emblem-new" is a dot).
    void entryIcons_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("frmPrincipal") << u"ESTETICA"_s;
        QTest::newRow("frmPrincipalKMO") << u"KMO"_s;
    }
    void entryIcons()
    {
        QFETCH(QString, tipo);
        // The offscreen platform names no icon folders; the desktop ones do.
        if (QIcon::themeSearchPaths().filter(u"/usr/share/icons"_s).isEmpty())
            QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << u"/usr/share/icons"_s);
        useIconFolder({});
        if (QIcon::fromTheme(u"help-browser"_s).isNull())
            QSKIP("No icon theme installed (scripts/install-deps.sh installs Tango and Adwaita)");
        TestEnvironment t(Backend::SQLite, tipo);
        QScopedPointer<QWidget> menu(tipo == u"KMO"_s
                                         ? static_cast<QWidget*>(new FrmPrincipalKMO(t.environment))
                                         : new FrmPrincipal(t.environment));
        const Form form = tipo == u"KMO"_s ? Form::PrincipalKMO : Form::Principal;
        for (const MenuEntry& entrada : menuEntries(form)) {
            if (*entrada.botonTexto == u'\0')
                continue; // single buttons carry a caption, not a picture
            const QString nombre = QString::fromUtf16(entrada.botonImagen);
            auto* boton = hijo<QAbstractButton>(*menu, nombre);
            QVERIFY2(boton, qPrintable(nombre));
            const QImage imagen = boton->icon().pixmap(boton->iconSize()).toImage();
            QVERIFY2(!imagen.isNull(), qPrintable(nombre));
            int opacos = 0;
            for (int y = 0; y < imagen.height(); ++y)
                for (int x = 0; x < imagen.width(); ++x)
                    opacos += qAlpha(imagen.pixel(x, y)) > 128 ? 1 : 0;
            const double cubierto = double(opacos) / (imagen.width() * imagen.height());
            QVERIFY2(cubierto > 0.2, qPrintable(nombre + u' ' + QString::number(cubierto)));
        }
    }

    // A control looked up by a name the form lacks is the program's error, naming it.
    void absentControl()
    {
        TestEnvironment t(Backend::SQLite);
        FrmPrincipal menu(t.environment);
        try {
            menu.buttonEnabled(u"cmd_NoExiste"_s);
            QFAIL("a missing control was not reported");
        } catch (const Error& error) {
            QCOMPARE(error.text(), u"El formulario frmPrincipal no tiene el control cmd_NoExiste."_s);
        }
        // A control of another kind is missing too: lblUser is a label, not a button.
        QVERIFY_THROWS_EXCEPTION(Error, menu.buttonText(u"lblUser"_s));
    }

    // An access component that fails ends the full menu's load; the reduced menu ignores it.
    void accessError()
    {
        TestEnvironment t(Backend::SQLite, u"KMO"_s);
        t.c().execute(u"drop table AccesosEmpleados"_s);
        t.c().execute(u"drop table Atributos"_s);
        t.estado.EmpleadoActual = 7;
        QVERIFY_THROWS_EXCEPTION(Error, FrmPrincipal menu(t.environment));
        FrmPrincipalKMO kmo(t.environment);
        QVERIFY(hijo(kmo, u"lblStock"_s)->isEnabled());
    }

    void closing_data()
    {
        QTest::addColumn<bool>("kmo");
        QTest::newRow("frmPrincipal") << false;
        QTest::newRow("frmPrincipalKMO") << true;
    }
    void closing()
    {
        QFETCH(bool, kmo);
        TestEnvironment t(Backend::SQLite, kmo ? u"KMO"_s : u"PELUQUERIA"_s);
        const auto crear = [&]() -> QWidget* {
            return kmo ? static_cast<QWidget*>(new FrmPrincipalKMO(t.environment))
                       : new FrmPrincipal(t.environment);
        };
        const auto actualizaciones = [&t] {
            int n = 0;
            for (const auto& p : t.fake.processes.started)
                n += p.program.endsWith(u"modBuscaVersiones.exe"_s) ? 1 : 0;
            return n;
        };
        // The change of employee shows the login and unloads the menu without the exit.
        QScopedPointer<QWidget> menu(crear());
        menu->show();
        hijo<QAbstractButton>(*menu, u"cmd_NivelesAcceso"_s)->click();
        QVERIFY(!menu->isVisible());
        QCOMPARE(t.ventanas.mostrados, QList<Form> {kmo ? Form::ContrasenaKMO : Form::Contrasena});
        QVERIFY(!t.ventanas.terminado);
        QCOMPARE(actualizaciones(), 0);
        // An activation that still reaches the unloading menu hands nothing over
        // (its hand-over lets events through, which could delete the menu).
        t.estado.Multitienda = true;
        const qsizetype iniciados = t.lanzador.started.size();
        enviar(menu.data(), QEvent::WindowActivate);
        QCOMPARE(t.lanzador.started.size(), iniciados);
        t.estado.Multitienda = false;

        // The close box runs the exit: terminal released, update search, program ended.
        menu.reset(crear());
        menu->show();
        menu->close();
        QCOMPARE(t.ventanas.terminado, 0);
        QCOMPARE(t.lanzador.releasedTerminals, QStringList {t.estado.IdentificadorTerminal});
        QCOMPARE(actualizaciones(), 1);
    }

    void updatesIndicator()
    {
        TestEnvironment t(Backend::SQLite);
        t.estado.BuscarActualizacionesActivo = false;
        t.ventanas.onConsent = [&t] { t.estado.BuscarActualizacionesActivo = true; };
        FrmPrincipal menu(t.environment);
        QWidget* indicador = hijo(menu, u"Command18"_s);
        QWidget* activa = hijo(menu, u"cmdActiva"_s);
        QCOMPARE(indicador->palette().color(QPalette::Button), colourFromNumber(kUpdateInactiveColour));
        QVERIFY(activa->isHidden());
        hijo<QAbstractButton>(menu, u"Command18"_s)->click();
        QVERIFY(!activa->isHidden());
        hijo<QAbstractButton>(menu, u"cmdActiva"_s)->click();
        QCOMPARE(t.ventanas.consentimientos, 1);
        QVERIFY(activa->isHidden());
        QCOMPARE(indicador->palette().color(QPalette::Button), colourFromNumber(kUpdateActiveColour));
        QCOMPARE(activa->palette().color(QPalette::Button), colourFromNumber(kUpdateActiveColour));
    }

    // The receiver is handed over when the menu is first activated and when the
    // user comes back to it from another form of the program; coming back
    // from another application or from a message box hands nothing over.
    void activation()
    {
        TestEnvironment t(Backend::SQLite);
        t.estado.Multitienda = true;
        FrmPrincipal menu(t.environment);
        QVERIFY(t.lanzador.started.isEmpty());
        QWidget form;
        form.setObjectName(u"frmAceptarActualizaciones"_s);
        QMessageBox caja;
        // The windows stay hidden: the offscreen platform would activate shown
        // windows on its own, in an order of its own.
        const auto activar = [](QWidget* ventana) {
            QApplication::setActiveWindow(ventana);
            QCoreApplication::processEvents();
        };
        const auto recepciones = [&t] {
            return std::count_if(t.lanzador.started.cbegin(), t.lanzador.started.cend(),
                                 [](const auto& llamada) {
                                     return llamada.executable == u"modRecepcionTiendas.exe"_s
                                         && llamada.caption == u"Migracion"_s;
                                 });
        };
        activar(&menu);
        QCOMPARE(recepciones(), 1);
        activar(nullptr);
        activar(&menu);
        activar(&caja);
        activar(&menu);
        QCOMPARE(recepciones(), 1);
        activar(&form);
        activar(&menu);
        QCOMPARE(recepciones(), 2);
    }
};

QTEST_MAIN(TestMenuForms)
#include "tst_menuforms.moc"
