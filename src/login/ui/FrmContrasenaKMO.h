#pragma once

#include "login/ui/LoginForm.h"

#include <QScopedPointer>

namespace Ui {
class FrmContrasenaKMO;
}

// frmContraseñaKMO, the plain login of the point-of-sale menu: the company's
// name and the flag in a header, the employee panel and the password area in
// the middle, help and exit in a footer.
class FrmContrasenaKMO : public LoginForm
{
    Q_OBJECT

public:
    // Builds the form and runs its load sequence; the caller shows it.
    explicit FrmContrasenaKMO(Environment& e);
    ~FrmContrasenaKMO() override;

    Ui::FrmContrasenaKMO& ui() { return *m_ui; }

protected:
    void PantallaInicial() override;
    void colourOwn() override;

private:
    QScopedPointer<Ui::FrmContrasenaKMO> m_ui;
};

// The factory that the application registers for frmContraseñaKMO.
QWidget* createFrmContrasenaKMO(Environment& e);
