#pragma once

#include "menu/ui/FormularioMenu.h"

#include <QScopedPointer>

#include <optional>

class AvisoMenu;
class AvisoMigracion;
class AyudaDeslizante;
class BotonesDeslizantes;
class QLabel;
class PictureStrip;
namespace Ui {
class frmPrincipal;
}

// frmPrincipal: the full main menu of every program type except KMO. It
// lays itself out for the program type, runs the picture strip of its left
// column, slides the picture buttons of hovered entries, slides the notice
// panel of Frame4, and offers the colour squares and the maker's links.
// The load sequence runs in the constructor; an error of the access
// component ends it (and the program).
class FrmPrincipal : public FormularioMenu
{
    Q_OBJECT

public:
    explicit FrmPrincipal(Entorno& e);
    ~FrmPrincipal() override;

    void PantallaInicial();
    void PantallaKMO();
    void ColorearMe();

    // The migration notice, the last step of the load: slides in while a
    // migration is on offer.
    void MostrarMigracion();
    AvisoMigracion& migracion() { return *m_migracion; }

    // Starts sliding a notice panel of Frame4 in (`mostrando`) or out.
    void DeslizarAviso(QWidget& panel, bool mostrando);

    PictureStrip& tira() { return *m_tira; }
    BotonesDeslizantes& botones() { return *m_botones; }
    AvisoMenu& avisos() { return *m_avisos; }
    AyudaDeslizante& ayuda() { return *m_ayuda; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void PrepararTira();
    void DibujarImagenesDiseno();
    void Reescalar(double ancho, double alto, double anchoReferencia, double altoReferencia);
    void AbrirEnlace(QObject* icono);

    QScopedPointer<Ui::frmPrincipal> m_ui;
    PictureStrip* m_tira = nullptr;
    BotonesDeslizantes* m_botones = nullptr;
    AvisoMenu* m_avisos = nullptr;
    AyudaDeslizante* m_ayuda = nullptr;
    AvisoMigracion* m_migracion = nullptr;
    // Horizontal factor of the last rescale, from the layout PantallaInicial made.
    double m_factor = 1.0;
};

// The factory registered for Formulario::Principal.
QWidget* CrearFrmPrincipal(Entorno& e);
