#include "login/TouchPadChoice.h"
#include "login/ui/FrmContrasena.h"
#include "login/ui/FrmContrasenaKMO.h"
#include "login/ui/PanelEmpleados.h"
#include "login/ui/TouchPad.h"
#include "platform/linux/LinuxTouchInput.h"
#include "TestEnvironment.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPointingDevice>
#include <QPushButton>
#include <QScopedPointer>
#include <QTest>

using namespace Qt::StringLiterals;
using Keyboard = InstallationSettings::Keyboard;

namespace {

// A shop with two employees (Lucía 1111, Carlos "Ab1"), a director password
// and this terminal's row; the form's environment with the installation's
// keyboard setting and the workstation's touch screen chosen by the test.
struct TouchLogin
{
    TestEnvironment t;
    QTemporaryDir installation;
    InstallationSettings settings;
    FakeTouchInput fakeTouch;
    Environment environment;

    TouchLogin(const QByteArray& keyboard, bool touchScreen, TouchInput* realTouch = nullptr,
               const QString& type = u"PELUQUERIA"_s)
        : t(Backend::SQLite, type)
        , settings(writeSettings(installation, keyboard))
        , environment {t.run,     t.c(),      platformWith(realTouch ? *realTouch : fakeTouch),
                       settings,  t.messages, t.components,
                       t.windows, t.pictures, t.icons}
    {
        fakeTouch.touchScreen = touchScreen;
        Connection& c = t.c();
        const QString insertEmployee
            = u"insert into Empleados (Codigo, Nombre, Apellidos, clave, baja, posicion) "
              u"values (?, ?, ?, ?, 0, ?)"_s;
        c.execute(insertEmployee, {1, u"Lucía"_s, u"Gómez"_s, u"1111"_s, 1});
        c.execute(insertEmployee, {2, u"Carlos"_s, u"Ruiz"_s, u"Ab1"_s, 2});
        c.execute(u"insert into relaciones_fijas (indice, datoa) values ('Director', '2468')"_s);
        c.execute(u"insert into opciones_terminal (identificador, empleado) values (?, 7)"_s,
                  {t.state.IdentificadorTerminal});
    }

    static QString writeSettings(const QTemporaryDir& folder, const QByteArray& keyboard)
    {
        QFile ini(folder.filePath(u"quorvex.ini"_s));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Puesto]\nTeclado=" + keyboard + "\n");
        return folder.path();
    }

    Platform platformWith(TouchInput& touch)
    {
        const Platform p = t.fake.platform();
        return Platform {p.singleInstance, p.product, p.regionalSettings, p.windows, p.shell,     p.processes,
                         p.clock,          p.screen,  p.workstation,      touch,     p.visibility};
    }

    QVariant terminalEmployee()
    {
        return t.c()
            .query(u"select empleado from opciones_terminal where identificador = ?"_s,
                   {t.state.IdentificadorTerminal})
            .value(0, u"empleado"_s);
    }
};

// The parts of either login form that the pad concerns.
struct ShownLogin
{
    QScopedPointer<LoginForm> form;
    explicit ShownLogin(Environment& e, bool kmo)
        : form(kmo ? static_cast<LoginForm*>(new FrmContrasenaKMO(e)) : new FrmContrasena(e))
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.data()));
    }
    template<typename T> T* control(const QString& name) const { return form->findChild<T*>(name); }
    QLineEdit* txtPW() const { return control<QLineEdit>(u"txtPW"_s); }
    PanelEmpleados* panel() const { return control<PanelEmpleados>(u"PanelEmpleados"_s); }
    TouchPad* pad() const { return form->touchPad(); }
    // Presses the pad's keys named in `keys`, one after the other.
    void press(const QStringList& keys) const
    {
        for (const QString& name : keys) {
            QAbstractButton* key = pad()->key(u"cmdTecla"_s + name);
            QVERIFY2(key && key->isVisible(), qPrintable(name));
            QTest::mouseClick(key, Qt::LeftButton);
        }
    }
};

QStringList keysOf(const QString& code)
{
    QStringList keys;
    for (QChar c : code)
        keys.append(c);
    return keys;
}

// Every named widget of a form with its place, to compare two forms' layouts.
QStringList namedControls(const QWidget& form)
{
    QStringList names;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"_s)) {
            const QRect r = w->geometry();
            names.append(u"%1 %2,%3 %4x%5"_s.arg(w->objectName())
                             .arg(r.x())
                             .arg(r.y())
                             .arg(r.width())
                             .arg(r.height()));
        }
    }
    names.sort();
    return names;
}

} // namespace

// The login's on-screen pad: when it shows, where, and that its keys type
// into the password box as a keyboard does.
class TestTouchPad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { MessageBox::setNextAnswer(MessageAnswer::Ok); }

    void whenShown_data()
    {
        QTest::addColumn<Keyboard>("keyboard");
        QTest::addColumn<bool>("touchScreen");
        QTest::addColumn<bool>("shown");
        QTest::newRow("auto, keyboard only") << Keyboard::Auto << false << false;
        QTest::newRow("auto, touch screen") << Keyboard::Auto << true << true;
        QTest::newRow("tactil without touch screen") << Keyboard::Touch << false << true;
        QTest::newRow("fisico with touch screen") << Keyboard::Physical << true << false;
    }
    void whenShown()
    {
        QFETCH(Keyboard, keyboard);
        QFETCH(bool, touchScreen);
        QFETCH(bool, shown);
        QCOMPARE(showsTouchPad(keyboard, touchScreen), shown);
    }

    // A keyboard workstation gets exactly the designed forms.
    void keyboardWorkstationUnchanged_data()
    {
        QTest::addColumn<bool>("kmo");
        QTest::newRow("frmContraseña") << false;
        QTest::newRow("frmContraseñaKMO") << true;
    }
    void keyboardWorkstationUnchanged()
    {
        QFETCH(bool, kmo);
        TouchLogin keyboardOnly("auto", false);
        ShownLogin plain(keyboardOnly.environment, kmo);
        QVERIFY(!plain.pad());
        QVERIFY(plain.form->findChildren<TouchPad*>().isEmpty());

        TouchLogin touch("auto", true);
        ShownLogin withPad(touch.environment, kmo);
        QVERIFY(withPad.pad());
        QStringList padless = namedControls(*withPad.form);
        padless.removeIf([](const QString& line) {
            return line.startsWith(u"cmdTecla"_s) || line.startsWith(u"TecladoTactil"_s);
        });
        // The same controls; only the tiles and the password area moved.
        const QStringList designed = namedControls(*plain.form);
        QCOMPARE(padless.size(), designed.size());
        for (qsizetype i = 0; i < designed.size(); ++i) {
            const QString name = designed[i].section(u' ', 0, 0);
            QCOMPARE(padless[i].section(u' ', 0, 0), name);
            if (name != u"Frame5" && name != u"fr_Empleados" && name != u"PanelEmpleados")
                QCOMPARE(padless[i], designed[i]);
        }
    }

    // The pad comes with the password box and types into it; four taps and
    // "Aceptar" log Lucía in and open the menu.
    void logInWithThePad_data() { keyboardWorkstationUnchanged_data(); }
    void logInWithThePad()
    {
        QFETCH(bool, kmo);
        TouchLogin l("tactil", false, nullptr, kmo ? u"KMO"_s : u"PELUQUERIA"_s);
        ShownLogin f(l.environment, kmo);
        QVERIFY(f.pad());
        QVERIFY(!f.pad()->isVisible());

        QTest::mouseClick(f.panel()->cards().at(0), Qt::LeftButton);
        QVERIFY(f.pad()->isVisible());
        // The pad lies inside the password area, clear of the tiles.
        const QRect padRect(f.pad()->mapTo(f.form.data(), QPoint()), f.pad()->size());
        const QRect tiles(f.panel()->mapTo(f.form.data(), QPoint()), f.panel()->size());
        QVERIFY(!padRect.intersects(tiles));
        QVERIFY(f.form->rect().contains(padRect));

        f.press({u"1"_s, u"1"_s, u"9"_s, u"Borrar"_s, u"1"_s, u"1"_s});
        QCOMPARE(f.txtPW()->text(), u"1111"_s);
        QCOMPARE(f.txtPW()->displayText(), u"****"_s);
        f.press({u"Aceptar"_s});
        QCOMPARE(l.t.windows.shown, QList<Form> {kmo ? Form::PrincipalKMO : Form::Principal});
        QCOMPARE(l.t.state.EmpleadoActual, 1);
        QCOMPARE(l.terminalEmployee().toInt(), 1);
    }

    // Letters: small ones first, "Mayús" for capitals, "123" back to the
    // digits; the password check stays case-sensitive.
    void lettersAndCapitals()
    {
        TouchLogin l("tactil", false);
        ShownLogin f(l.environment, false);
        QTest::mouseClick(f.panel()->cards().at(1), Qt::LeftButton);
        f.press({u"Letras"_s});
        QVERIFY(f.pad()->showsLetters());
        QVERIFY(!f.pad()->key(u"cmdTecla1"_s)->isVisible());
        f.press({u"A"_s, u"B"_s});
        QCOMPARE(f.txtPW()->text(), u"ab"_s);
        MessageBox::setNextAnswer(MessageAnswer::Ok);
        f.press({u"Numeros"_s, u"1"_s, u"Aceptar"_s});
        QCOMPARE(MessageBox::lastText(), u"Clave de empleado incorrecta, por favor verifique su clave."_s);
        QVERIFY(l.t.windows.shown.isEmpty());

        f.press({u"Borrar"_s, u"Letras"_s, u"BorrarLetras"_s, u"BorrarLetras"_s, u"Mayus"_s, u"A"_s,
                 u"Mayus"_s, u"B"_s, u"Numeros"_s, u"1"_s});
        QCOMPARE(f.txtPW()->text(), u"Ab1"_s);
        f.press({u"Aceptar"_s});
        QCOMPARE(l.t.state.EmpleadoActual, 2);
    }

    // Choosing again shows the digits and an empty box; the pad hides with the box.
    void padFollowsThePasswordBox()
    {
        TouchLogin l("tactil", false);
        ShownLogin f(l.environment, false);
        QTest::mouseClick(f.panel()->cards().at(0), Qt::LeftButton);
        f.press({u"5"_s, u"Letras"_s});
        QTest::mouseClick(f.control<QPushButton>(u"cmdAdministrador"_s), Qt::LeftButton);
        QVERIFY(f.pad()->isVisible());
        QVERIFY(!f.pad()->showsLetters());
        QVERIFY(f.txtPW()->text().isEmpty());
        f.txtPW()->hide();
        QVERIFY(!f.pad()->isVisible());
        f.txtPW()->show();
        QVERIFY(f.pad()->isVisible());
    }

    // Nothing on the pad tells which key was pressed; the keys never take the
    // focus from the box.
    void noEchoOfTheKey()
    {
        TouchLogin l("tactil", false);
        ShownLogin f(l.environment, false);
        QTest::mouseClick(f.panel()->cards().at(0), Qt::LeftButton);
        const QImage before = f.pad()->grab().toImage();
        QAbstractButton* five = f.pad()->key(u"cmdTecla5"_s);
        QTest::mouseMove(five);
        QTest::mouseClick(five, Qt::LeftButton);
        QCOMPARE(f.txtPW()->text(), u"5"_s);
        QCOMPARE(f.pad()->grab().toImage(), before);
        for (const QAbstractButton* key : f.pad()->findChildren<QAbstractButton*>())
            QCOMPARE(key->focusPolicy(), Qt::NoFocus);
    }

    // Keys are at least 12 mm at the design's 96 dpi, and scale with the form.
    void keySize()
    {
        const double twelveMillimetres = 12 / 25.4 * 96;
        TouchLogin l("tactil", false);
        l.t.state.AnchoDestino = l.t.state.AnchoReferencia * 1.5;
        l.t.state.AltoDestino = l.t.state.AltoReferencia * 1.5;
        ShownLogin f(l.environment, false);
        const QAbstractButton* five = f.pad()->key(u"cmdTecla5"_s);
        QVERIFY(TouchPad::kKeySize >= twelveMillimetres);
        QCOMPARE(five->width(), qRound(TouchPad::kKeySize * 1.5));
        QCOMPARE(five->height(), qRound(TouchPad::kKeySize * 1.5));
        QVERIFY(f.pad()->key(u"cmdTeclaAceptar"_s)->width() > five->width());
    }

    // Three wrong codes on the pad end the program as typed ones do; the
    // director logs in through it too.
    void wrongCodesAndDirector()
    {
        {
            TouchLogin l("tactil", false);
            ShownLogin f(l.environment, false);
            QTest::mouseClick(f.panel()->cards().at(0), Qt::LeftButton);
            for (int attempt = 0; attempt < 3; ++attempt) {
                MessageBox::setNextAnswer(MessageAnswer::Ok);
                f.press({u"9"_s, u"Aceptar"_s});
            }
            QVERIFY(!f.form->isVisible());
            QCOMPARE(l.t.windows.finished, std::optional<int>(0));
            QCOMPARE(l.terminalEmployee().toInt(), 7);
        }
        TouchLogin l("tactil", false);
        ShownLogin f(l.environment, false);
        QTest::mouseClick(f.control<QPushButton>(u"cmdAdministrador"_s), Qt::LeftButton);
        f.press(keysOf(u"2468"_s) << u"Aceptar"_s);
        QCOMPARE(l.t.state.EmpleadoActual, -1);
        QCOMPARE(l.t.state.UsuarioActual, u"Director"_s);
        QCOMPARE(l.terminalEmployee().toInt(), -1);
    }

    // On a workstation whose touch screen Qt lists, "auto" gives the pad; a tap
    // on a tile shows it and taps on its keys type.
    void touchScreenInAuto()
    {
        LinuxTouchInput touch;
        QVERIFY(!touch.hasTouchScreen());
        QPointingDevice* screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
        QVERIFY(touch.hasTouchScreen());
        TouchLogin l("auto", false, &touch);
        ShownLogin f(l.environment, false);
        QVERIFY(f.pad());
        QVERIFY(!f.pad()->isVisible());

        const auto tap = [&](QWidget* target) {
            const QPoint centre = target->mapTo(f.form.data(), target->rect().center());
            QTest::touchEvent(f.form.data(), screen).press(0, centre);
            QTest::touchEvent(f.form.data(), screen).release(0, centre);
        };
        tap(f.panel()->cards().at(0));
        QTRY_VERIFY(f.pad()->isVisible());
        QCOMPARE(f.panel()->TextoElegido(), u"Lucía G"_s);
        for (const QString& digit : keysOf(u"1111"_s))
            tap(f.pad()->key(u"cmdTecla"_s + digit));
        QTRY_COMPARE(f.txtPW()->text(), u"1111"_s);
    }
};

QTEST_MAIN(TestTouchPad)
#include "tst_touchpad.moc"
