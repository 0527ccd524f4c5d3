#pragma once

#include "menu/ui/MenuForm.h"

#include <QScopedPointer>

class SlidingHelp;
namespace Ui {
class frmPrincipalKMO;
}

// frmPrincipalKMO: the reduced main menu of the point-of-sale type KMO.
// Its grid is fixed; an error of the access component is ignored and the
// menu shows with the access state its buttons already have.
class FrmPrincipalKMO : public MenuForm
{
    Q_OBJECT

public:
    explicit FrmPrincipalKMO(Environment& e);
    ~FrmPrincipalKMO() override;

    void PantallaInicial();
    void ColorearMe();

    SlidingHelp& slidingHelp() { return *m_help; }

private:
    QScopedPointer<Ui::frmPrincipalKMO> m_ui;
    SlidingHelp* m_help = nullptr;
};

// The factory registered for Form::PrincipalKMO.
QWidget* createFrmPrincipalKMO(Environment& e);
