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
#include <QPointingDevice>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A left click (press and release) delivered straight to the control.
void clickOn(QWidget* control)
{
    QVERIFY(control);
    const QPointF centre(control->width() / 2.0, control->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, centre, control->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &event);
    }
}

void send(QWidget* control, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(control, &event);
}

template<typename T = QWidget> T* child(QWidget& form, const QString& name)
{
    return form.findChild<T*>(name);
}

// Position of a control in 1/1440 inch (the forms load at their design size here).
QPoint twips(QWidget* control)
{
    return control->pos() * 15;
}

// Photo k of the strip is (10 + k) x 5 pixels, so the label shows which one it has.
QStringList createPhotos(const QString& folder, int howMany)
{
    QStringList photos;
    for (int k = 1; k <= howMany; ++k) {
        const QString path = folder + u"/foto%1.png"_s.arg(k);
        QImage image(10 + k, 5, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(path);
        photos.append(path);
    }
    return photos;
}

int photoOf(QWidget& form, const QString& image)
{
    return child<QLabel>(form, image)->pixmap().width() - 10;
}

// Ticks the strip until its front frame changes.
void untilChange(PictureStrip& strip)
{
    const int front = strip.carousel().MarcoDelante();
    for (int i = 0; i < 2000 && strip.carousel().MarcoDelante() == front; ++i)
        strip.tmrImagenes_Timer();
    QVERIFY(strip.carousel().MarcoDelante() != front);
}

// Notes the area that each watched control repaints.
class PaintedArea : public QObject
{
public:
    explicit PaintedArea(std::initializer_list<QWidget*> controls)
    {
        for (QWidget* control : controls)
            control->installEventFilter(this);
    }
    QHash<QString, qint64> area;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                area[object->objectName()] += qint64(r.width()) * r.height();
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
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("subtitle");
        const QString salon
            = u"lblMantenimiento:L810 lblCaja:L1680 lblAgenda:L2550 lblBonos:L3420 lblStock:L4290 "
              u"lblPagos:L5160 lblListados:R810 lblComisiones:R1680 lblConfiguracion:R2550 "
              u"lblNivelesAcceso:R3420 lblAcercade:R4290 Command1:R5160 lblPromociones:-"_s;
        const QString shop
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
        QTest::newRow("PERFUMERIA") << u"PERFUMERIA"_s << shop + u" Command1:R4290"_s
                                    << u"KMO - Perfumería - Droguería"_s;
        QTest::newRow("TALLACOLOR") << u"TALLACOLOR"_s << shop + u" Command1:R4290"_s
                                    << u"Tallas y Colores"_s;
        QTest::newRow("KMO") << u"KMO"_s << shop + u" Command1:R4290"_s << u"KMO - Punto de Venta"_s;
        QTest::newRow("PANADERIA") << u"PANADERIA"_s << shop + u" Command1:-"_s << u"Panaderias - KMO"_s;
        QTest::newRow("ZAPATERIA") << u"ZAPATERIA"_s << shop + u" Command1:-"_s << u"Zapaterias - KMO"_s;
        QTest::newRow("SUPERMERCADO")
            << u"SUPERMERCADO"_s
            << u"lblMantenimiento:L810 lblCaja:L1680 lblStock:L2550 lblPagos:L3420 lblPromociones:L4290 "
               u"lblListados:R810 lblConfiguracion:R1680 lblNivelesAcceso:R2550 lblAcercade:R3420 "
               u"lblAgenda:- Command1:- lblBonos:- lblComisiones:- Command14:- Command16:-"_s
            << u"SUPERMERCADO - KMO"_s;
    }
    void gridByType()
    {
        QFETCH(QString, type);
        QFETCH(QString, grid);
        QFETCH(QString, subtitle);
        TestEnvironment t(Backend::SQLite, type);
        FrmPrincipal menu(t.environment);
        QCOMPARE(child<QLabel>(menu, u"Label4"_s)->text(), subtitle);
        QWidget* gridFrame = child(menu, u"Frame7"_s);
        QVERIFY(gridFrame->isVisibleTo(&menu));
        for (const QString& cell : grid.split(u' ')) {
            const QString text = cell.section(u':', 0, 0);
            const QString place = cell.section(u':', 1);
            const MenuEntry* entry = findEntry(Form::Principal, text);
            QVERIFY2(entry, qPrintable(text));
            QWidget* image = child(menu, QString::fromUtf16(entry->pictureButton));
            QWidget* caption = child(menu, text);
            if (place == u"-"_s) {
                QVERIFY2(image->isHidden() && caption->isHidden(), qPrintable(text));
                continue;
            }
            QVERIFY2(!image->isHidden() && !caption->isHidden(), qPrintable(text));
            const bool left = place.startsWith(u'L');
            const int top = place.mid(1).toInt();
            QCOMPARE(twips(image), QPoint(left ? 390 : 5145, top));
            QCOMPARE(twips(caption), QPoint(left ? 1245 : 6000, top));
        }
    }

    void labelsAndTitles_data() { TestBackends::addColumnAndRows(); }
    void labelsAndTitles()
    {
        PORTALYX_FETCH_BACKEND(backend);
        TestEnvironment t(backend, u"PELUQUERIA"_s);
        t.state.NombreEmpresa = u"Peluquería Sol"_s;
        t.state.FechaActualizacion = u"14/05/2026"_s;
        {
            // No terminal row: an empty terminal name.
            FrmPrincipal menu(t.environment);
            QCOMPARE(child<QLabel>(menu, u"lblUser"_s)->text(), u"Terminal: "_s);
        }
        t.c().execute(u"insert into opciones_terminal (identificador, terminal) values (?, ?)"_s,
                      {u"OTRO"_s, u"9"_s});
        t.c().execute(u"insert into opciones_terminal (identificador, terminal) values (?, ?)"_s,
                      {t.state.IdentificadorTerminal, u"3"_s});
        {
            FrmPrincipal menu(t.environment);
            QCOMPARE(child<QLabel>(menu, u"lblUser"_s)->text(), u"Terminal: 3"_s);
            QCOMPARE(child<QLabel>(menu, u"lblNomEmpresa"_s)->text(), u"Peluquería Sol"_s);
            QCOMPARE(child<QLabel>(menu, u"lblUltAct"_s)->text(), u"Ultima Actualizacion: 14/05/2026"_s);
            QCOMPARE(menu.windowTitle(), u"PELUQUERIA 26.5.1"_s);
        }
        t.state.UsuarioActual = u"Lucía"_s;
        FrmPrincipal menu(t.environment);
        QCOMPARE(child<QLabel>(menu, u"lblUser"_s)->text(), u"Terminal: 3 - Usuario: Lucía"_s);

        t.state.TipoPrograma = ProgramType::Kmo;
        FrmPrincipalKMO kmo(t.environment);
        QCOMPARE(child<QLabel>(kmo, u"lblUser"_s)->text(), u"Apertura: Lucía"_s);
        QCOMPARE(kmo.windowTitle(), u"KMO Punto de Venta 2026 - 26.5.1"_s);
        QCOMPARE(child<QLabel>(kmo, u"lblNomPrograma"_s)->text(), kmo.windowTitle());
        QCOMPARE(child<QLabel>(kmo, u"lblNomProgramaAux"_s)->text(), u"KMO Punto de Venta"_s);
        t.state.UsuarioActual.clear();
        FrmPrincipalKMO director(t.environment);
        QCOMPARE(child<QLabel>(director, u"lblUser"_s)->text(), u"Apertura: Director"_s);
    }

    void logoAndFlag()
    {
        TestEnvironment t(Backend::SQLite);
        QDir().mkpath(t.state.CarpetaFotos);
        QImage(40, 20, QImage::Format_RGB32).save(t.state.CarpetaFotos + u"/logo.png"_s);
        t.state.LogoEmpresa = u"logo.png"_s;
        {
            FrmPrincipal menu(t.environment);
            QVERIFY(!child(menu, u"ImgEmpresa"_s)->isHidden());
            // The default picture goes, as on the login: it would show through a logo's clear parts.
            QVERIFY(child(menu, u"Image1"_s)->isHidden());
            QVERIFY(child(menu, u"Bandera"_s)->isHidden());
        }
        // A missing logo or a name leading out of the folder: the default picture stays.
        for (const QString& logo : {u"falta.png"_s, u"../logo.png"_s}) {
            t.state.LogoEmpresa = logo;
            FrmPrincipal menu(t.environment);
            QVERIFY2(child(menu, u"ImgEmpresa"_s)->isHidden(), qPrintable(logo));
            QVERIFY(!child(menu, u"Image1"_s)->isHidden());
        }
        // The flag moves the colour squares left by its width.
        QImage(27, 22, QImage::Format_RGB32).save(t.folder.path() + u"/chile.png"_s);
        t.state.BanderaPais = t.folder.path() + u"/chile.png"_s;
        t.state.NombrePais = u"Chile"_s;
        FrmPrincipal menu(t.environment);
        QWidget* flag = child(menu, u"Bandera"_s);
        QVERIFY(!flag->isHidden());
        QCOMPARE(flag->toolTip(), u"Chile"_s);
        QCOMPARE(child(menu, u"Frame9"_s)->x(), 910 - flag->width());
    }

    void photoStrip_data()
    {
        QTest::addColumn<int>("photos");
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
        QFETCH(int, photos);
        QFETCH(QList<int>, image7);
        QFETCH(QList<int>, image2);
        TestEnvironment t(Backend::SQLite);
        t.state.FotosCarrusel = createPhotos(t.folder.path(), photos);
        FrmPrincipal menu(t.environment);
        menu.strip().tmrImagenes().stop();
        const auto photo = [&menu](const QString& image) {
            const int n = photoOf(menu, image);
            return n > 0 && n < 10 ? n : -1;
        };
        QWidget* frIMG1 = child(menu, u"frIMG1"_s);
        QWidget* frIMG2 = child(menu, u"frIMG2"_s);
        QCOMPARE(frIMG2->pos(), QPoint(frIMG1->x() + frIMG1->width(), frIMG1->y()));
        QList<int> seen7 {photo(u"Image7"_s)};
        QList<int> seen2 {photo(u"Image2"_s)};
        for (int change = 0; change < 4; ++change) {
            untilChange(menu.strip());
            seen7.append(photo(u"Image7"_s));
            seen2.append(photo(u"Image2"_s));
        }
        QCOMPARE(seen7, image7);
        QCOMPARE(seen2, image2);
        // After four swaps frIMG1 is in front again, at the left edge, and frIMG2 behind it.
        QCOMPARE(frIMG1->x(), 0);
        QCOMPARE(frIMG2->x(), frIMG1->width());
    }

    // Files of the photos folder that are not pictures (a phone's HEIC photo, a
    // text, an empty file) never stop the menu: the frame keeps what it shows.
    void photosThatAreNotImages()
    {
        TestEnvironment t(Backend::SQLite);
        QStringList photos = createPhotos(t.folder.path(), 5);
        const auto write = [&t](const QString& name, const QByteArray& content) {
            QFile file(t.folder.path() + u'/' + name);
            if (file.open(QIODevice::WriteOnly))
                file.write(content);
            return file.fileName();
        };
        photos[1] = write(u"IMG_0001.HEIC"_s,
                          QByteArray("\0\0\0\x18"
                                     "ftypheic",
                                     12));
        photos[2] = write(u"leeme.txt"_s, "Fotos de la tienda");
        photos[3] = write(u"vacia.jpg"_s, {});
        t.state.FotosCarrusel = photos;
        FrmPrincipal menu(t.environment);
        menu.strip().tmrImagenes().stop();
        // Photo 2 cannot be read: the front frame keeps no photo; photo 1 is behind.
        QCOMPARE(photoOf(menu, u"Image2"_s), 1);
        QVERIFY(photoOf(menu, u"Image7"_s) < 1 || photoOf(menu, u"Image7"_s) > 9);
        // Photos 3 and 4 are skipped the same way; photo 5 and then 1 come on.
        for (int change = 0; change < 4; ++change)
            untilChange(menu.strip());
        QCOMPARE(photoOf(menu, u"Image2"_s), 1);
        QCOMPARE(photoOf(menu, u"Image7"_s), 5);
    }

    // The flag's path is matched regardless of letter case, as the login does;
    // a flag file that cannot be read is left out.
    void flagAsInTheLogin()
    {
        TestEnvironment t(Backend::SQLite);
        QDir().mkpath(t.folder.path() + u"/Banderas"_s);
        QImage(27, 22, QImage::Format_RGB32).save(t.folder.path() + u"/Banderas/chile.png"_s);
        t.state.BanderaPais = t.folder.path() + u"/BANDERAS/Chile.PNG"_s;
        t.state.NombrePais = u"Chile"_s;
        {
            FrmPrincipal menu(t.environment);
            QVERIFY(!child(menu, u"Bandera"_s)->isHidden());
            QCOMPARE(child<QLabel>(menu, u"Bandera"_s)->pixmap().width(), 27);
            FrmPrincipalKMO kmo(t.environment);
            QCOMPARE(child<QLabel>(kmo, u"Bandera"_s)->pixmap().width(), 27);
        }
        QFile isEmpty(t.folder.path() + u"/vacia.png"_s);
        QVERIFY(isEmpty.open(QIODevice::WriteOnly));
        isEmpty.close();
        t.state.BanderaPais = isEmpty.fileName();
        FrmPrincipal menu(t.environment);
        QVERIFY(child(menu, u"Bandera"_s)->isHidden());
        QCOMPARE(child(menu, u"Frame9"_s)->x(), 910);
    }

    void pointerOverPhotoStopsTheStrip()
    {
        TestEnvironment t(Backend::SQLite);
        FrmPrincipal menu(t.environment);
        menu.strip().tmrImagenes().stop();
        QWidget* frIMG1 = child(menu, u"frIMG1"_s);
        for (int i = 0; i < 520; ++i)
            menu.strip().tmrImagenes_Timer();
        const int running = frIMG1->x();
        QVERIFY(running < 0); // sliding
        send(child(menu, u"Image7"_s), QEvent::Enter);
        for (int i = 0; i < 1000; ++i)
            menu.strip().tmrImagenes_Timer();
        QCOMPARE(frIMG1->x(), running);
        // Once the pointer leaves, the rest of the pause and the slide goes on.
        send(child(menu, u"Image7"_s), QEvent::Leave);
        QCOMPARE(menu.strip().carousel().PausaCarrusel(), 1);
        for (int i = 0; i < 500; ++i)
            menu.strip().tmrImagenes_Timer();
        QCOMPARE(frIMG1->x(), running);
        menu.strip().tmrImagenes_Timer();
        QCOMPARE(frIMG1->x(), running - 1);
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
        QWidget* frIMG1 = child(menu, u"frIMG1"_s);
        QVERIFY(strip.tmrImagenes().isActive());
        QCOMPARE(strip.tmrImagenes().interval(), 502 * Carousel::kIntervalMs);
        const int x = frIMG1->x();
        strip.onExpiry();
        QCOMPARE(frIMG1->x(), x - 1);
        QCOMPARE(strip.carousel().PausaCarrusel(), Carousel::kMaxPause + 1);
        QCOMPARE(strip.tmrImagenes().interval(), Carousel::kIntervalMs);

        send(child(menu, u"Image7"_s), QEvent::Enter);
        strip.onExpiry();
        QCOMPARE(frIMG1->x(), x - 1);
        QCOMPARE(strip.tmrImagenes().interval(), Carousel::kIntervalMs);
        send(child(menu, u"Image7"_s), QEvent::Leave);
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
        QWidget* frIMG1 = child(menu, u"frIMG1"_s);
        QWidget* frIMG2 = child(menu, u"frIMG2"_s);
        PaintedArea painted(
            {child(menu, u"Frame1"_s), frIMG1, frIMG2, child(menu, u"Image2"_s), child(menu, u"Image7"_s)});
        const int x = frIMG1->x();
        for (int step = 1; step <= 3; ++step) {
            strip.tmrImagenes_Timer();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QCOMPARE(frIMG1->x(), x - 3);
        qint64 total = 0;
        for (qint64 area : std::as_const(painted.area))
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
        QVERIFY(child(menu, u"frIMG1"_s)->isHidden());
        QWidget* kmo1 = child(menu, u"frImgKMO1"_s);
        QWidget* kmo2 = child(menu, u"frImgKMO2"_s);
        QVERIFY(!kmo1->isHidden() && !kmo2->isHidden());
        QVERIFY(!child(menu, u"ImgSUP1"_s)->isHidden());
        QVERIFY(child(menu, u"ImgKMO1"_s)->isHidden());
        menu.strip().tmrImagenes().stop();
        // The menu lets earlier paint requests through while it loads, where a
        // slow build may see a tick of the pause go by: the pointer resting on a
        // photo and leaving it starts the pause again.
        send(child(menu, u"Image2"_s), QEvent::Enter);
        send(child(menu, u"Image2"_s), QEvent::Leave);
        for (int i = 0; i < 510; ++i)
            menu.strip().tmrImagenes_Timer();
        QCOMPARE(kmo1->x(), -9);
        QCOMPARE(kmo2->x(), kmo1->width() - 9);
    }

    void slidingButtons()
    {
        TestEnvironment t(Backend::SQLite);
        t.state.AnimacionesActivas = true;
        FrmPrincipal menu(t.environment);
        QWidget* box = child(menu, u"cmd_Caja"_s);
        QWidget* stock = child(menu, u"cmd_Stock"_s);
        send(child(menu, u"lblCaja"_s), QEvent::Enter);
        QTimer& tmrMovBoton = menu.buttons().tmrMovBoton();
        QVERIFY(tmrMovBoton.isActive());
        QCOMPARE(tmrMovBoton.interval(), 250);
        // The hovered picture starts over its caption, 400 twips right of its
        // destination (410), and slides back 100 twips a tick: a visible slide.
        QCOMPARE(twips(box).x(), 810);
        menu.buttons().MoverBoton();
        QCOMPARE(twips(box).x(), 705); // 710 twips, to the nearest pixel
        // The pointer moving over the same caption does not restart the slide.
        QTest::mouseMove(child(menu, u"lblCaja"_s));
        QCOMPARE(twips(box).x(), 705);
        // "Caja then Stock": the caja picture is put at its destination at once.
        send(child(menu, u"lblStock"_s), QEvent::Enter);
        QCOMPARE(twips(box).x(), 405);
        QCOMPARE(menu.buttons().slide().BotonDeslizado(), u"cmd_Stock"_s);
        QCOMPARE(twips(stock).x(), 810);
        QList<int> steps;
        for (int i = 0; i < 10 && tmrMovBoton.isActive(); ++i) {
            menu.buttons().MoverBoton();
            steps.append(twips(stock).x());
        }
        QCOMPARE(steps, (QList<int> {705, 615, 510, 405}));
        QVERIFY(!tmrMovBoton.isActive());
        // The picture stays clickable over its caption.
        QCOMPARE(stock->y(), child(menu, u"lblStock"_s)->y());
    }

    void withoutAnimationsNothingMoves()
    {
        TestEnvironment t(Backend::SQLite);
        t.state.AnimacionesActivas = false;
        FrmPrincipal menu(t.environment);
        const QPoint box = child(menu, u"cmd_Caja"_s)->pos();
        send(child(menu, u"lblCaja"_s), QEvent::Enter);
        QVERIFY(!menu.buttons().tmrMovBoton().isActive());
        menu.buttons().MoverBoton();
        QCOMPARE(child(menu, u"cmd_Caja"_s)->pos(), box);
    }

    void slidingNotice()
    {
        TestEnvironment t(Backend::SQLite);
        FrmPrincipal menu(t.environment);
        QWidget* frame4 = child(menu, u"Frame4"_s);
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
        t.state.hayMigracion = true;
        FrmPrincipal menu(t.environment);
        QWidget* frame4 = child(menu, u"Frame4"_s);
        QWidget* notice = child(menu, u"frMigracion"_s);
        QCOMPARE(notice->parentWidget(), frame4);
        QCOMPARE(menu.notices().PanelAviso(), notice);
        QVERIFY(menu.notices().tmrAvisos().isActive());
        for (int i = 0; i < 200 && menu.notices().tmrAvisos().isActive(); ++i)
            menu.notices().tmrAvisos_Timer();
        QCOMPARE(notice->y(), frame4->height() - notice->height() - 2);
        QCOMPARE(notice->palette().color(QPalette::Window), colourFromNumber(0x000080FF));
        // Its inner frames: the counts, then the time and the warning.
        QWidget* counts = child(menu, u"Frame5"_s);
        QWidget* warning = child(menu, u"Frame20"_s);
        QVERIFY(counts && warning);
        QCOMPARE(counts->parentWidget(), notice);
        QCOMPARE(warning->parentWidget(), notice);
        QCOMPARE(child(menu, u"lblInfo8"_s)->parentWidget(), counts);
        QCOMPARE(child(menu, u"lblmigracion_1"_s)->parentWidget(), warning);
        QVERIFY(counts->geometry().bottom() < warning->geometry().top());
        QVERIFY(warning->geometry().bottom() < child(menu, u"Command13"_s)->geometry().top());
        for (QWidget* inner : {counts, warning}) {
            QVERIFY(inner->autoFillBackground());
            QCOMPARE(inner->palette().color(QPalette::Window), colourFromNumber(0x0080C0FF));
        }

        child<QAbstractButton>(menu, u"Command12"_s)->click(); // "Recordar mas tarde"
        for (int i = 0; i < 200 && menu.notices().tmrAvisos().isActive(); ++i)
            menu.notices().tmrAvisos_Timer();
        QCOMPARE(notice->y(), frame4->height());
        QVERIFY(notice->isHidden());
        QVERIFY(!t.windows.finished);
    }

    void colourSquares()
    {
        TestEnvironment t(Backend::SQLite);
        t.suite.nextColourScheme = 3;
        t.suite.nextFontSetting = 2;
        FrmPrincipal menu(t.environment);
        // The squares keep their colours whatever the scheme.
        const QColor zoom1 = child(menu, u"fr_Zoom1"_s)->palette().color(QPalette::Window);
        QCOMPARE(zoom1, colourFromNumber(0x00EADBB5));

        clickOn(child(menu, u"fr_Zoom4"_s));
        QCOMPARE(t.suite.colourSchemeChoices + t.suite.fontChoices + int(t.suite.sizeChoicesAsked.size()), 0);

        clickOn(child(menu, u"fr_Zoom3"_s));
        QCOMPARE(t.suite.colourSchemeChoices, 1);
        QCOMPARE(t.state.EsquemaColor, 3);
        QCOMPARE(child(menu, u"fr_Zoom1"_s)->palette().color(QPalette::Window), zoom1);
        QCOMPARE(child(menu, u"frRedesSociales"_s)->palette().color(QPalette::Window), QColor(Qt::white));

        clickOn(child(menu, u"fr_Zoom2"_s));
        QCOMPARE(t.suite.fontChoices, 1);
        QCOMPARE(t.state.TipoLetra, 2);

        // Size: a chosen size rescales the form; the shared reference size stays.
        t.suite.nextSize = QSizeF(12000, 9000);
        clickOn(child(menu, u"fr_Zoom1"_s));
        QCOMPARE(t.suite.sizeChoicesAsked.size(), 1);
        QCOMPARE(t.state.AnchoReferencia, 15360.0);
        QCOMPARE(t.state.AnchoDestino, 12000.0);
        QCOMPARE(menu.width(), 800);
    }

    // At a scale other than the design's, the size square rescales the menu
    // from its current size and leaves the shared reference size alone, so
    // the next menu (after a change of employee) comes out at the chosen size.
    void sizeSquareOutOfScale()
    {
        TestEnvironment t(Backend::SQLite);
        t.state.AnchoDestino = 15360 * 1.5;
        t.state.AltoDestino = 11085 * 1.5;
        FrmPrincipal menu(t.environment);
        QCOMPARE(menu.width(), 1536);
        t.suite.nextSize = QSizeF(15360 * 0.75, 11085 * 0.75);
        clickOn(child(menu, u"fr_Zoom1"_s));
        QCOMPARE(menu.width(), 768);
        QCOMPARE(t.state.AnchoReferencia, 15360.0);
        QCOMPARE(t.state.AltoReferencia, 11085.0);
        FrmPrincipal next(t.environment);
        QCOMPARE(next.width(), 768);
    }

    void links()
    {
        TestEnvironment t(Backend::SQLite);
        FrmPrincipal menu(t.environment);
        QCOMPARE(child(menu, u"googlemas"_s)->toolTip(), u"Añada a quorvex a sus circulos de google +"_s);
        clickOn(child(menu, u"youtube"_s));
        clickOn(child(menu, u"web"_s));
        QCOMPARE(t.fake.shell.opened,
                 (QStringList {t.settings.youtubeAddress(), t.settings.webSiteAddress()}));
        // A page that cannot be opened is not reported and ends nothing.
        t.fake.shell.openSucceeds = false;
        clickOn(child(menu, u"facebook"_s));
        QVERIFY(!t.windows.finished);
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
        t.state.EmpleadoActual = 7;
        FrmPrincipal menu(t.environment);
        QVERIFY(!child(menu, u"lblStock"_s)->isEnabled());
        QVERIFY(child(menu, u"cmd_Stock"_s)->isEnabled());

        MessageBox::setNextAnswer(MessageAnswer::Ok);
        child<QAbstractButton>(menu, u"cmd_Stock"_s)->click();
        QCOMPARE(MessageBox::lastTitle(), u"Permiso denegado"_s);
        QCOMPARE(MessageBox::lastText(), u"El Terminal:  no tiene permisos para entrar en este modulo"_s);
        QVERIFY(t.launcher.started.isEmpty());

        child<QAbstractButton>(menu, u"cmd_Caja"_s)->click();
        child<QAbstractButton>(menu, u"Command14"_s)->click(); // clinical history: no access test
        QCOMPARE(t.launcher.started.size(), 2);
        QCOMPARE(t.launcher.started[0].executable, u"modCobroSpa.exe"_s);
        QCOMPARE(t.launcher.started[0].caption, u"Caja"_s);
        QCOMPARE(t.launcher.started[1].executable, u"modFichaClinica.exe"_s);
    }

    // A finger's tap on a touch screen: the picture and caption buttons start
    // their module, a link icon opens its page, "Ayuda" slides the help page in.
    void tapsOnATouchScreen()
    {
        QPointingDevice* screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
        TestEnvironment t(Backend::SQLite, u"SPA"_s);
        t.state.AnimacionesActivas = true;
        FrmPrincipal menu(t.environment);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const auto tap = [&](const QString& name) {
            QWidget* control = child(menu, name);
            QVERIFY2(control && control->isVisible(), qPrintable(name));
            const QPoint centre = control->mapTo(&menu, control->rect().center());
            QTest::touchEvent(&menu, screen).press(0, centre);
            QTest::touchEvent(&menu, screen).release(0, centre);
        };
        tap(u"lblCaja"_s);
        tap(u"cmd_Stock"_s);
        QTRY_COMPARE(t.launcher.started.size(), 2);
        QCOMPARE(t.launcher.started[0].executable, u"modCobroSpa.exe"_s);
        QCOMPARE(t.launcher.started[1].executable, u"modInventario.exe"_s);
        tap(u"youtube"_s);
        QTRY_COMPARE(t.fake.shell.opened, QStringList {t.settings.youtubeAddress()});
        tap(u"cmdAyuda"_s);
        QTRY_VERIFY(menu.findChild<QWidget*>(u"Open1"_s)
                    && menu.findChild<QWidget*>(u"Open1"_s)->isVisible());
    }

    void launchKMO()
    {
        TestEnvironment t(Backend::SQLite, u"KMO"_s);
        t.state.UsuarioActual = u"Marta"_s;
        FrmPrincipalKMO menu(t.environment);
        child(menu, u"lblStock"_s)->setEnabled(false);
        MessageBox::setNextAnswer(MessageAnswer::Ok);
        child<QAbstractButton>(menu, u"cmd_Stock"_s)->click();
        QCOMPARE(MessageBox::lastText(),
                 u"El Apertura: Marta no tiene permisos para entrar en este modulo"_s);
        for (const QString& button : {u"cmd_Agenda"_s, u"cmdAsistencia"_s, u"lblPromociones"_s})
            child<QAbstractButton>(menu, button)->click();
        QCOMPARE(t.launcher.started.size(), 3);
        QCOMPARE(t.launcher.started[0].executable, u"modCitasTienda.exe"_s);
        QCOMPARE(t.launcher.started[0].caption, u"Agenda General"_s);
        QCOMPARE(t.launcher.started[1].executable, u"modSoporte.exe"_s);
        QCOMPARE(t.launcher.started[2].executable, u"modOfertas.exe"_s);
    }

    // Every picture button of the entries shows a picture that fills its
    // square, not a small mark (a theme's "emblem-new" is a dot).
    void entryIcons_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("frmPrincipal") << u"ESTETICA"_s;
        QTest::newRow("frmPrincipalKMO") << u"KMO"_s;
    }
    void entryIcons()
    {
        QFETCH(QString, type);
        // The offscreen platform names no icon folders; the desktop ones do.
        if (QIcon::themeSearchPaths().filter(u"/usr/share/icons"_s).isEmpty())
            QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << u"/usr/share/icons"_s);
        TestEnvironment t(Backend::SQLite, type);
        t.icons.useFolder({});
        if (QIcon::fromTheme(u"help-browser"_s).isNull())
            QSKIP("No icon theme installed (scripts/install-deps.sh installs Tango and Adwaita)");
        QScopedPointer<QWidget> menu(type == u"KMO"_s
                                         ? static_cast<QWidget*>(new FrmPrincipalKMO(t.environment))
                                         : new FrmPrincipal(t.environment));
        const Form form = type == u"KMO"_s ? Form::PrincipalKMO : Form::Principal;
        for (const MenuEntry& entry : menuEntries(form)) {
            if (*entry.captionButton == u'\0')
                continue; // single buttons carry a caption, not a picture
            const QString name = QString::fromUtf16(entry.pictureButton);
            auto* button = child<QAbstractButton>(*menu, name);
            QVERIFY2(button, qPrintable(name));
            const QImage image = button->icon().pixmap(button->iconSize()).toImage();
            QVERIFY2(!image.isNull(), qPrintable(name));
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
            const double covered = double(opaque) / (image.width() * image.height());
            QVERIFY2(covered > 0.2, qPrintable(name + u' ' + QString::number(covered)));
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
        t.state.EmpleadoActual = 7;
        QVERIFY_THROWS_EXCEPTION(Error, FrmPrincipal menu(t.environment));
        FrmPrincipalKMO kmo(t.environment);
        QVERIFY(child(kmo, u"lblStock"_s)->isEnabled());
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
        const auto create = [&]() -> QWidget* {
            return kmo ? static_cast<QWidget*>(new FrmPrincipalKMO(t.environment))
                       : new FrmPrincipal(t.environment);
        };
        const auto updateSearches = [&t] {
            int n = 0;
            for (const auto& p : t.fake.processes.started)
                n += p.program.endsWith(u"modBuscaVersiones.exe"_s) ? 1 : 0;
            return n;
        };
        // The change of employee shows the login and unloads the menu without the exit.
        QScopedPointer<QWidget> menu(create());
        menu->show();
        child<QAbstractButton>(*menu, u"cmd_NivelesAcceso"_s)->click();
        QVERIFY(!menu->isVisible());
        QCOMPARE(t.windows.shown, QList<Form> {kmo ? Form::ContrasenaKMO : Form::Contrasena});
        QVERIFY(!t.windows.finished);
        QCOMPARE(updateSearches(), 0);
        // An activation that still reaches the unloading menu hands nothing over
        // (its hand-over lets events through, which could delete the menu).
        t.state.Multitienda = true;
        const qsizetype startedBefore = t.launcher.started.size();
        send(menu.data(), QEvent::WindowActivate);
        QCOMPARE(t.launcher.started.size(), startedBefore);
        t.state.Multitienda = false;

        // The close box runs the exit: terminal released, update search, program ended.
        menu.reset(create());
        menu->show();
        menu->close();
        QCOMPARE(t.windows.finished, 0);
        QCOMPARE(t.launcher.releasedTerminals, QStringList {t.state.IdentificadorTerminal});
        QCOMPARE(updateSearches(), 1);
    }

    void updatesIndicator()
    {
        TestEnvironment t(Backend::SQLite);
        t.state.BuscarActualizacionesActivo = false;
        t.windows.onConsent = [&t] { t.state.BuscarActualizacionesActivo = true; };
        FrmPrincipal menu(t.environment);
        QWidget* indicator = child(menu, u"Command18"_s);
        QWidget* active = child(menu, u"cmdActiva"_s);
        QCOMPARE(indicator->palette().color(QPalette::Button), colourFromNumber(kUpdateInactiveColour));
        QVERIFY(active->isHidden());
        child<QAbstractButton>(menu, u"Command18"_s)->click();
        QVERIFY(!active->isHidden());
        child<QAbstractButton>(menu, u"cmdActiva"_s)->click();
        QCOMPARE(t.windows.consents, 1);
        QVERIFY(active->isHidden());
        QCOMPARE(indicator->palette().color(QPalette::Button), colourFromNumber(kUpdateActiveColour));
        QCOMPARE(active->palette().color(QPalette::Button), colourFromNumber(kUpdateActiveColour));
    }

    // The receiver is handed over when the menu is first activated and when the
    // user comes back to it from another form of the program; coming back
    // from another application or from a message box hands nothing over.
    void activation()
    {
        TestEnvironment t(Backend::SQLite);
        t.state.Multitienda = true;
        FrmPrincipal menu(t.environment);
        QVERIFY(t.launcher.started.isEmpty());
        QWidget form;
        form.setObjectName(u"frmAceptarActualizaciones"_s);
        QMessageBox box;
        // The windows stay hidden: the offscreen platform would activate shown
        // windows on its own, in an order of its own.
        const auto activate = [](QWidget* window) {
            QApplication::setActiveWindow(window);
            QCoreApplication::processEvents();
        };
        const auto receptions = [&t] {
            return std::count_if(
                t.launcher.started.cbegin(), t.launcher.started.cend(), [](const auto& call) {
                    return call.executable == u"modRecepcionTiendas.exe"_s && call.caption == u"Migracion"_s;
                });
        };
        activate(&menu);
        QCOMPARE(receptions(), 1);
        activate(nullptr);
        activate(&menu);
        activate(&box);
        activate(&menu);
        QCOMPARE(receptions(), 1);
        activate(&form);
        activate(&menu);
        QCOMPARE(receptions(), 2);
    }
};

QTEST_MAIN(TestMenuForms)
#include "tst_menuforms.moc"
