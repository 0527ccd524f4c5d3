#pragma once

#include "login/ui/FormularioLogin.h"

#include <QScopedPointer>

namespace Ui {
class FrmContrasenaKMO;
}

// frmContraseñaKMO, the plain login of the point-of-sale menu: the company's
// name and the flag in a header, the employee panel and the password area in
// the middle, help and exit in a footer.
class FrmContrasenaKMO : public FormularioLogin
{
    Q_OBJECT

public:
    // Builds the form and runs its load sequence; the caller shows it.
    explicit FrmContrasenaKMO(Entorno& e);
    ~FrmContrasenaKMO() override;

    Ui::FrmContrasenaKMO& ui() { return *m_ui; }

protected:
    void PantallaInicial() override;
    void ColorearPropio() override;

private:
    QScopedPointer<Ui::FrmContrasenaKMO> m_ui;
};

// The factory that the application registers for frmContraseñaKMO.
QWidget* CrearFrmContrasenaKMO(Entorno& e);
