#pragma once

#include "menu/ui/FormularioMenu.h"

#include <QScopedPointer>

class AyudaDeslizante;
namespace Ui {
class frmPrincipalKMO;
}

// frmPrincipalKMO: the reduced main menu of the point-of-sale type KMO.
// Its grid is fixed; an error of the access component is ignored and the
// menu shows with the access state its buttons already have.
class FrmPrincipalKMO : public FormularioMenu
{
    Q_OBJECT

public:
    explicit FrmPrincipalKMO(Entorno& e);
    ~FrmPrincipalKMO() override;

    void PantallaInicial();
    void ColorearMe();

    AyudaDeslizante& ayuda() { return *m_ayuda; }

private:
    QScopedPointer<Ui::frmPrincipalKMO> m_ui;
    AyudaDeslizante* m_ayuda = nullptr;
};

// The factory registered for Formulario::PrincipalKMO.
QWidget* CrearFrmPrincipalKMO(Entorno& e);
