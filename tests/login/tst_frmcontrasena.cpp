#include "components/ColourScheme.h"
#include "gui/Carousel.h"
#include "gui/FormTimers.h"
#include "gui/PictureStrip.h"
#include "login/ui/FrmContrasena.h"
#include "login/ui/FrmContrasenaKMO.h"
#include "login/ui/PanelEmpleados.h"
#include "TestEnvironment.h"
#include "ui_FrmContrasena.h"
#include "ui_FrmContrasenaKMO.h"

#include <QImage>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A picture file of one colour.
void drawIt(const QString& path, const QColor& color, const QSize& size = {40, 20})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QVERIFY(image.save(path, "PNG"));
}

QColor colourOf(const QLabel* image)
{
    return image->pixmap().toImage().pixelColor(0, 0);
}

// The visible state of a control inside its form (the form itself is not shown).
bool visible(const QWidget* control)
{
    return control->isVisibleTo(control->window());
}

// A shop with three employees and this terminal's row, the environment of a login form.
struct Login
{
    TestEnvironment t;

    explicit Login(Backend backend, const QString& type = u"PELUQUERIA"_s)
        : t(backend, type)
    {
        Connection& c = t.c();
        const QString insertEmployee
            = u"insert into Empleados (Codigo, Nombre, Apellidos, clave, baja, posicion) "
              u"values (?, ?, ?, ?, 0, ?)"_s;
        c.execute(insertEmployee, {1, u"Lucía"_s, u"Gómez"_s, u"1111"_s, 1});
        c.execute(insertEmployee, {2, u"Carlos"_s, u"Ruiz"_s, u"2222"_s, 2});
        c.execute(insertEmployee, {3, u"Marta"_s, u"Sanz"_s, u"3333"_s, 3});
        c.execute(u"insert into opciones_terminal (identificador, empleado) values (?, 7)"_s,
                  {t.state.IdentificadorTerminal});
        t.state.NombreEmpresa = u"Peluquería Lucía"_s;
        t.state.FechaActualizacion = u"14/02/2025"_s;
    }

    QVariant terminalEmployee()
    {
        return t.c()
            .query(u"select empleado from opciones_terminal where identificador = ?"_s,
                   {t.state.IdentificadorTerminal})
            .value(0, u"empleado"_s);
    }
    QString folder(const QString& name) const { return t.folder.filePath(name); }
};

} // namespace

class TestFrmContrasena : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { MessageBox::setNextAnswer(MessageAnswer::Ok); }

    // Out of sight (covered by the suite's programs, the screen blanked) the
    // login wakes nobody: every running timer stops, and the strip goes on
    // from where it was when the form shows again.
    void timersStopWhileUnseen()
    {
        Login l(Backend::SQLite);
        FrmContrasena form(l.t.environment);
        form.show();
        QCOMPARE(l.t.fake.visibility.watched.size(), 1);
        QTimer& strip = form.strip().tmrImagenes();
        QVERIFY(strip.isActive());
        // A few ticks of the pause gone by (the strip may restart its wait
        // while the form settles).
        QTRY_VERIFY_WITH_TIMEOUT(strip.interval() - strip.remainingTime() >= 3 * Carousel::kIntervalMs, 5000);

        l.t.fake.visibility.report(WindowVisibility::Sight::Blanked);
        QVERIFY(form.timers().paused());
        for (const QTimer* timer : form.findChildren<QTimer*>())
            QVERIFY2(!timer->isActive(), qPrintable(timer->objectName()));
        const int gone = form.strip().carousel().PausaCarrusel();
        QVERIFY(gone >= 1);

        l.t.fake.visibility.report(WindowVisibility::Sight::Seen);
        QVERIFY(strip.isActive());
        QCOMPARE(form.strip().carousel().PausaCarrusel(), gone);
        QVERIFY(strip.interval() < 502 * Carousel::kIntervalMs);
    }

    void initialScreenByType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title"); // Label12
        QTest::addColumn<QString>("frontFrame");
        QTest::addColumn<QString>("backFrame");
        QTest::addColumn<QStringList>("visibleImages");
        QTest::addColumn<QStringList>("hiddenImages");

        const QStringList photos {u"Image7"_s, u"Image2"_s};
        QTest::newRow("PELUQUERIA") << u"PELUQUERIA"_s << u"Gestion de Peluquerias"_s << u"frIMG1"_s
                                    << u"frIMG2"_s << photos << QStringList {};
        QTest::newRow("CLINICAS") << u"CLINICAS"_s << u"Gestion de Clinicas de Estetica"_s << u"frIMG1"_s
                                  << u"frIMG2"_s << photos << QStringList {};
        QTest::newRow("KMO") << u"KMO"_s << u"KMO - Punto de Venta"_s << u"frImgKMO1"_s << u"frImgKMO2"_s
                             << QStringList {u"ImgKMO1"_s, u"ImgKMO2"_s}
                             << QStringList {u"ImgSUP1"_s, u"imgPana1"_s};
        QTest::newRow("PERFUMERIA") << u"PERFUMERIA"_s << u"KMO - Perfumeria - Drogueria"_s << u"frImgKMO1"_s
                                    << u"frImgKMO2"_s << QStringList {u"ImgKMO1"_s, u"ImgKMO2"_s}
                                    << QStringList {u"ImgSUP2"_s, u"imgPana2"_s};
        QTest::newRow("SUPERMERCADO") << u"SUPERMERCADO"_s << u"SUPERMERCADO - KMO"_s << u"frImgKMO1"_s
                                      << u"frImgKMO2"_s << QStringList {u"ImgSUP1"_s, u"ImgSUP2"_s}
                                      << QStringList {u"ImgKMO1"_s, u"ImgKMO2"_s, u"imgPana1"_s};
        QTest::newRow("PANADERIA") << u"PANADERIA"_s << u"Panaderias - KMO"_s << u"frImgKMO1"_s
                                   << u"frImgKMO2"_s << QStringList {u"imgPana1"_s, u"imgPana2"_s}
                                   << QStringList {u"ImgKMO1"_s, u"ImgSUP1"_s, u"ImgSUP2"_s};
        QTest::newRow("TALLACOLOR") << u"TALLACOLOR"_s << u"Tallas y Colores - KMO"_s << u"frImgTALLACOLOR1"_s
                                    << u"frImgTALLACOLOR2"_s
                                    << QStringList {u"ImgTALLACOLOR1"_s, u"ImgTALLACOLOR2"_s}
                                    << QStringList {u"imgZapateria"_s};
        QTest::newRow("ZAPATERIA") << u"ZAPATERIA"_s << u"Zapaterias - KMO"_s << u"frImgTALLACOLOR1"_s
                                   << u"frImgTALLACOLOR2"_s
                                   << QStringList {u"imgZapateria"_s, u"ImgTALLACOLOR2"_s}
                                   << QStringList {u"ImgTALLACOLOR1"_s};
        QTest::newRow("otro tipo") << u"RESTAURANTE"_s << u"Gestion de comercios"_s << u"frIMG1"_s
                                   << u"frIMG2"_s << photos << QStringList {};
    }
    void initialScreenByType()
    {
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(QString, frontFrame);
        QFETCH(QString, backFrame);
        QFETCH(QStringList, visibleImages);
        QFETCH(QStringList, hiddenImages);

        Login l(Backend::SQLite, type);
        FrmContrasena form(l.t.environment);
        Ui::FrmContrasena& ui = form.ui();
        QCOMPARE(ui.Label12->text(), title);
        QCOMPARE(ui.lblNomEmpresa->text(), u"Peluquería Lucía"_s);

        // Exactly the pair in use is shown, side by side at the clipping frame's left edge.
        const QFrame* front = form.carouselFrames()[0];
        const QFrame* behind = form.carouselFrames()[1];
        QCOMPARE(front->objectName(), frontFrame);
        QCOMPARE(behind->objectName(), backFrame);
        QCOMPARE(front->x(), 0);
        QCOMPARE(behind->x(), front->width());
        QCOMPARE(behind->y(), front->y());
        for (QFrame* frame :
             {ui.frIMG1, ui.frIMG2, ui.frImgKMO1, ui.frImgKMO2, ui.frImgTALLACOLOR1, ui.frImgTALLACOLOR2})
            QCOMPARE(visible(frame), frame == front || frame == behind);
        for (const QString& name : visibleImages) {
            const auto* image = form.findChild<QLabel*>(name);
            QVERIFY2(visible(image), qPrintable(name));
            QCOMPARE(image->pos(), QPoint(0, 0));
        }
        for (const QString& name : hiddenImages)
            QVERIFY2(!visible(form.findChild<QLabel*>(name)), qPrintable(name));
    }

    void titleAndContacts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("windowTitle");
        QTest::addColumn<bool>("contactKMO");

        QTest::newRow("PELUQUERIA") << u"PELUQUERIA"_s << u"Quorvex - PELUQUERIA - 2025 - 26.5.1"_s << false;
        QTest::newRow("CLINICAS") << u"CLINICAS"_s << u"Quorvex - Clinicas de Estetica - 2025 - 26.5.1"_s
                                  << false;
        QTest::newRow("TALLACOLOR") << u"TALLACOLOR"_s
                                    << u"Quorvex - Tallas y Colores - KMO - 2025 - 26.5.1"_s << false;
        QTest::newRow("KMO") << u"KMO"_s << u"Quorvex - KMO - 2025 - 26.5.1"_s << true;
    }
    void titleAndContacts()
    {
        QFETCH(QString, type);
        QFETCH(QString, windowTitle);
        QFETCH(bool, contactKMO);

        Login l(Backend::SQLite, type);
        FrmContrasena form(l.t.environment);
        QCOMPARE(form.windowTitle(), windowTitle);
        QCOMPARE(form.NombreVentana(), u"Portalyx"_s);
        QCOMPARE(form.objectName(), u"frmContraseña"_s);
        const InstallationSettings& settings = l.t.settings;
        QCOMPARE(form.ui().lblCiudad->text(), settings.makerCity());
        QCOMPARE(form.ui().lblTelefono->text(), contactKMO ? QString() : settings.makerPhone());
        QCOMPARE(form.ui().lblWeb->text(), contactKMO ? settings.kmoWebAddress() : settings.makerWeb());
        // The load registered the program's window for this terminal.
        QCOMPARE(l.t.launcher.registeredWindows,
                 (QList<QPair<QString, QString>> {{u"Portalyx"_s, l.t.state.IdentificadorTerminal}}));
    }

    void flagMovesTheSquares()
    {
        Login loginWithoutFlag(Backend::SQLite);
        FrmContrasena withoutFlag(loginWithoutFlag.t.environment);
        QVERIFY(withoutFlag.ui().Bandera->pixmap().isNull());

        Login loginWithFlag(Backend::SQLite);
        drawIt(loginWithFlag.folder(u"espana.png"_s), Qt::red, {90, 60});
        loginWithFlag.t.state.BanderaPais = loginWithFlag.folder(u"espana.png"_s);
        loginWithFlag.t.state.NombrePais = u"España"_s;
        FrmContrasena withFlag(loginWithFlag.t.environment);
        const QLabel* flag = withFlag.ui().Bandera;
        QCOMPARE(flag->toolTip(), u"España"_s);
        QVERIFY(!flag->pixmap().isNull());
        QVERIFY(flag->width() > 0);
        QCOMPARE(withFlag.ui().Frame9->x(), withoutFlag.ui().Frame9->x() - flag->width());
        // The squares end where the flag begins.
        QCOMPARE(withFlag.ui().Frame9->geometry().right() + 1, flag->x());
    }

    void logo_data()
    {
        QTest::addColumn<QString>("logo");
        QTest::addColumn<bool>("loaded");

        QTest::newRow("logo") << u"logo.png"_s << true;
        QTest::newRow("mayúsculas distintas") << u"LOGO.PNG"_s << true;
        QTest::newRow("no existe") << u"otro.png"_s << false;
        QTest::newRow("no es una imagen") << u"roto.png"_s << false;
        QTest::newRow("fuera de la carpeta") << u"..\\logo.png"_s << false;
        QTest::newRow("sin logo") << QString() << false;
    }
    void logo()
    {
        QFETCH(QString, logo);
        QFETCH(bool, loaded);

        Login l(Backend::SQLite);
        QVERIFY(QDir().mkpath(l.t.state.CarpetaFotos));
        drawIt(l.t.state.CarpetaFotos + u"/logo.png"_s, Qt::blue);
        drawIt(l.folder(u"logo.png"_s), Qt::blue);
        QFile broken(l.t.state.CarpetaFotos + u"/roto.png"_s);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("no es un png");
        broken.close();
        l.t.state.LogoEmpresa = logo;

        FrmContrasena form(l.t.environment);
        QCOMPARE(visible(form.ui().ImgEmpresa), loaded);
        QCOMPARE(visible(form.ui().Image1), !loaded);
        if (loaded)
            QCOMPARE(colourOf(form.ui().ImgEmpresa), QColor(Qt::blue));
        // The drawn default picture, drawn only when no logo hides it.
        QCOMPARE(form.ui().Image1->pixmap().isNull(), loaded);
    }

    void carouselWithThreePhotos()
    {
        Login l(Backend::SQLite);
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            const QString path = l.folder(u"foto%1.png"_s.arg(i + 1));
            drawIt(path, colours[i]);
            l.t.state.FotosCarrusel.append(path);
        }
        FrmContrasena form(l.t.environment);
        form.strip().tmrImagenes().stop();
        Ui::FrmContrasena& ui = form.ui();
        // Photo 2 in front, photo 1 waiting behind.
        QCOMPARE(colourOf(ui.Image7), QColor(Qt::green));
        QCOMPARE(colourOf(ui.Image2), QColor(Qt::red));

        for (int tick = 0; tick < 501; ++tick)
            form.strip().tmrImagenes_Timer();
        QCOMPARE(ui.frIMG1->x(), 0);
        // 15 twips per tick: one pixel at the design scale.
        form.strip().tmrImagenes_Timer();
        QCOMPARE(ui.frIMG1->x(), -1);
        QCOMPARE(ui.frIMG2->x(), ui.frIMG1->width() - 1);

        // Until the front frame has left: it goes behind with photo 3.
        for (int tick = 1; tick < ui.frIMG1->width(); ++tick)
            form.strip().tmrImagenes_Timer();
        QCOMPARE(ui.frIMG2->x(), 0);
        QCOMPARE(ui.frIMG1->x(), ui.frIMG2->width());
        QCOMPARE(colourOf(ui.Image7), QColor(Qt::blue));
        QCOMPARE(form.strip().carousel().PausaCarrusel(), 0);
        // The next swap gives frIMG2 photo 1 again.
        form.strip().CambiarPanel();
        QCOMPARE(colourOf(ui.Image2), QColor(Qt::red));
        QCOMPARE(form.strip().carousel().SiguienteFoto(), 2);
    }

    void sizeFontAndColourSquares()
    {
        Login l(Backend::SQLite);
        FrmContrasena form(l.t.environment);
        form.strip().tmrImagenes().stop();
        Ui::FrmContrasena& ui = form.ui();
        for (int tick = 0; tick < 501 + 100; ++tick)
            form.strip().tmrImagenes_Timer();
        QCOMPARE(ui.frIMG1->x(), -100);

        // Size: the form takes the chosen size, the strip goes on at the new scale,
        // the shared reference size stays the design size.
        l.t.suite.nextSize = QSizeF(15360 * 1.5, 11085 * 1.5);
        QTest::mouseClick(ui.fr_Zoom1, Qt::LeftButton);
        QCOMPARE(l.t.suite.sizeChoicesAsked.size(), 1);
        QCOMPARE(l.t.state.AnchoDestino, 15360 * 1.5);
        QCOMPARE(form.width(), 1536);
        QCOMPARE(ui.frIMG1->x(), -150);
        QCOMPARE(ui.frIMG2->x(), ui.frIMG1->width() - 150);
        QCOMPARE(l.t.state.AnchoReferencia, 15360.0);

        // Font: the setting in memory replaced and applied.
        l.t.suite.nextFontSetting = 3;
        QTest::mouseClick(ui.fr_Zoom2, Qt::LeftButton);
        QCOMPARE(l.t.state.TipoLetra, std::int16_t(3));
        QCOMPARE(ui.lblEmpInfo->font().family(), form.font().family());

        // Colours: the scheme in memory replaced, the form coloured again.
        l.t.suite.nextColourScheme = 2;
        QTest::mouseClick(ui.fr_Zoom3, Qt::LeftButton);
        QCOMPARE(l.t.state.EsquemaColor, std::int16_t(2));
        QCOMPARE(form.ColorFoco(), colourNumberText(schemeColours(2).focusBackground));
        QCOMPARE(ui.fr_Empleados->palette().color(QPalette::Window), schemeColours(2).frameBackground);
        QCOMPARE(ui.panelEmpleados->Color2(), schemeColours(2).frameBackground);
        QCOMPARE(l.t.state.ColoresEmpleados[0], colourNumberText(schemeColours(2).tiles[0]));

        // The fourth square does nothing.
        QTest::mouseClick(ui.fr_Zoom4, Qt::LeftButton);
        QCOMPARE(l.t.suite.sizeChoicesAsked.size(), 1);
        QCOMPARE(l.t.suite.fontChoices, 1);
        QCOMPARE(l.t.suite.colourSchemeChoices, 1);
        QCOMPARE(l.t.settings.makerCity(), ui.lblCiudad->text());
    }

    void closingRunsTheExit_data()
    {
        QTest::addColumn<bool>("kmo");
        QTest::addColumn<bool>("exitButton");
        QTest::newRow("frmContraseña, cierre de ventana") << false << false;
        QTest::newRow("frmContraseña, Salir") << false << true;
        QTest::newRow("frmContraseñaKMO, cierre de ventana") << true << false;
        QTest::newRow("frmContraseñaKMO, Salir") << true << true;
    }
    void closingRunsTheExit()
    {
        QFETCH(bool, kmo);
        QFETCH(bool, exitButton);

        Login l(Backend::SQLite);
        l.t.state.Multitienda = true;
        QScopedPointer<QWidget> form(kmo ? createFrmContrasenaKMO(l.t.environment)
                                         : createFrmContrasena(l.t.environment));
        form->show();
        if (exitButton)
            QTest::mouseClick(form->findChild<QPushButton*>(u"cmd_Salir"_s), Qt::LeftButton);
        else
            QVERIFY(form->close());

        QCOMPARE(l.t.launcher.started.size(), 1);
        QCOMPARE(l.t.launcher.started.at(0).executable, u"modEnvioTiendas.exe"_s);
        QCOMPARE(l.t.launcher.started.at(0).caption, u"Sube Datos"_s);
        QCOMPARE(l.t.launcher.releasedTerminals, QStringList {l.t.state.IdentificadorTerminal});
        QCOMPARE(l.terminalEmployee().toInt(), -1);
        QCOMPARE(l.t.windows.finished, std::optional<int>(0));
        QVERIFY(l.t.windows.shown.isEmpty());
        // Closing after the exit does not run it again.
        form->close();
        QCOMPARE(l.t.launcher.releasedTerminals.size(), 1);
    }

    void fullLogin_data() { TestBackends::addColumnAndRows(); }
    void fullLogin()
    {
        PORTALYX_FETCH_BACKEND(backend);
        Login l(backend);
        QPointer<FrmContrasena> form = new FrmContrasena(l.t.environment);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        Ui::FrmContrasena& ui = form->ui();
        QVERIFY(!visible(ui.txtPW));
        QVERIFY(visible(ui.cmdAdministrador));

        // The director button first, then a tile: each choice empties the box.
        QTest::mouseClick(ui.cmdAdministrador, Qt::LeftButton);
        QCOMPARE(ui.lblEmpInfo->text(), u"Director"_s);
        QCOMPARE(ui.lblClave->text(), u"Clave de Director:"_s);
        QTest::keyClicks(ui.txtPW, u"0000"_s);

        const QList<QWidget*> cards = ui.panelEmpleados->cards();
        QCOMPARE(cards.size(), 3);
        QTest::mouseClick(cards.at(1), Qt::LeftButton);
        QCOMPARE(ui.lblEmpInfo->text(), u"Carlos R"_s);
        QCOMPARE(ui.lblClave->text(), u"Clave de Empleado:"_s);
        for (QWidget* control : {static_cast<QWidget*>(ui.lblEmpInfo), static_cast<QWidget*>(ui.lblClave),
                                 static_cast<QWidget*>(ui.txtPW), static_cast<QWidget*>(ui.cmdAceptarEmp)})
            QVERIFY(visible(control));
        QVERIFY(ui.txtPW->text().isEmpty());

        // Wrong password: the message, the typed text stays, nothing else happens.
        QTest::keyClicks(ui.txtPW, u"2223"_s);
        MessageBox::setNextAnswer(MessageAnswer::Ok);
        QTest::mouseClick(ui.cmdAceptarEmp, Qt::LeftButton);
        QCOMPARE(MessageBox::lastTitle(), u"Contraseña"_s);
        QCOMPARE(MessageBox::lastText(), u"Clave de empleado incorrecta, por favor verifique su clave."_s);
        QCOMPARE(ui.txtPW->text(), u"2223"_s);
        QVERIFY(l.t.windows.shown.isEmpty());
        QVERIFY(form->isVisible());

        // The right password with Enter: the menu opens and the login goes
        // away without the exit.
        ui.txtPW->clear();
        QTest::keyClicks(ui.txtPW, u"2222"_s);
        QTest::keyClick(ui.txtPW, Qt::Key_Return);
        QCOMPARE(l.t.windows.shown, QList<Form> {Form::Principal});
        QCOMPARE(l.t.state.EmpleadoActual, 2);
        QCOMPARE(l.t.state.UsuarioActual, u"Carlos R"_s);
        QCOMPARE(l.terminalEmployee().toInt(), 2);
        QVERIFY(QTest::qWaitFor([&] { return form.isNull(); }, 2000));
        QVERIFY(l.t.launcher.releasedTerminals.isEmpty());
        QVERIFY(!l.t.windows.finished.has_value());
    }

    void thirdWrongPasswordEnds()
    {
        Login l(Backend::SQLite, u"KMO"_s);
        FrmContrasenaKMO form(l.t.environment);
        form.show();
        Ui::FrmContrasenaKMO& ui = form.ui();
        QTest::mouseClick(ui.panelEmpleados->cards().at(0), Qt::LeftButton);
        for (int attempt = 0; attempt < 2; ++attempt) {
            MessageBox::setNextAnswer(MessageAnswer::Ok);
            QTest::keyClicks(ui.txtPW, u"x"_s);
            QTest::mouseClick(ui.cmdAceptarEmp, Qt::LeftButton);
        }
        QVERIFY(form.isVisible());
        // Another choice keeps the count.
        QTest::mouseClick(ui.cmdAdministrador, Qt::LeftButton);
        QTest::keyClicks(ui.txtPW, u"x"_s);
        QTest::mouseClick(ui.cmdAceptarEmp, Qt::LeftButton);

        QVERIFY(!form.isVisible());
        QCOMPARE(l.t.windows.finished, std::optional<int>(0));
        QVERIFY(l.t.windows.shown.isEmpty());
        // No exit steps: the terminal is neither released nor freed.
        QVERIFY(l.t.launcher.releasedTerminals.isEmpty());
        QCOMPARE(l.terminalEmployee().toInt(), 7);
        QCOMPARE(form.passwordCheck().IntentosFallidos(), 3);
    }

    void formKMO()
    {
        Login l(Backend::SQLite, u"KMO"_s);
        drawIt(l.folder(u"bandera.png"_s), Qt::yellow);
        l.t.state.BanderaPais = l.folder(u"bandera.png"_s);
        l.t.state.NombrePais = u"Chile"_s;
        FrmContrasenaKMO form(l.t.environment);
        Ui::FrmContrasenaKMO& ui = form.ui();
        QCOMPARE(form.objectName(), u"frmContraseñaKMO"_s);
        QCOMPARE(form.windowTitle(), u"Quorvex - KMO - 2025 - 26.5.1"_s);
        QCOMPARE(ui.lblNomEmpresa->text(), u"Peluquería Lucía"_s);
        QCOMPARE(ui.Bandera->toolTip(), u"Chile"_s);
        QCOMPARE(colourOf(ui.Bandera), QColor(Qt::yellow));
        QCOMPARE(ui.Label7->text(),
                 u"Nota 1: Las claves de los empleados de prueba y de director estan vacias."_s);
        QCOMPARE(
            ui.Label8->text(),
            u"Nota 2: Si desea activar las contraseñas al entrar al programa recuerde que lo puede hacer "
            u"en Configuracion / Otros / Pedir Contraseña al entrar."_s);
        // The header's and footer's texts take the middle area's colour.
        const QColor background = ui.Frame1->palette().color(QPalette::Window);
        for (QLabel* label : {ui.lblNomEmpresa, ui.Label7, ui.Label8})
            QCOMPARE(label->palette().color(QPalette::WindowText), background);
        QVERIFY(contrastRatio(background, ui.fr_SeparacionH1->palette().color(QPalette::Window)) >= 4.5);
        QCOMPARE(ui.panelEmpleados->cards().size(), 3);
    }

    void passwordWithFocusColour()
    {
        Login l(Backend::SQLite);
        l.t.state.EsquemaColor = 3;
        FrmContrasena form(l.t.environment);
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(form.ui().txtPW, &focus);
        QCOMPARE(form.ui().txtPW->palette().color(QPalette::Base), schemeColours(3).focusBackground);
        QCOMPARE(form.ui().Label7->text(),
                 u"Nota 1: Las claves de los empleados de prueba y de director estan vacias."_s);
    }
};

QTEST_MAIN(TestFrmContrasena)
#include "tst_frmcontrasena.moc"
