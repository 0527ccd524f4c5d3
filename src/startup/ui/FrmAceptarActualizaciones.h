#pragma once

#include <QDialog>

#include <memory>

struct Environment;

namespace Ui {
class frmAceptarActualizaciones;
}

// The consent form of automatic update searches: the check box switches this
// computer's consent on or off at once; "Aceptar Actualizaciones Automaticas"
// switches it on (and starts a search) when it was off, then closes.
class FrmAceptarActualizaciones : public QDialog
{
    Q_OBJECT

public:
    explicit FrmAceptarActualizaciones(Environment& e, QWidget* parent = nullptr);
    ~FrmAceptarActualizaciones() override;

private:
    void Form_Load();
    void chkActualizaciones_Click(bool checked);
    void Command4_Click();

    Environment& m_e;
    std::unique_ptr<Ui::frmAceptarActualizaciones> m_ui;
};

// Shows the consent form modally; returns when it closed.
// BuscarActualizacionesActivo then holds the consent.
void showAcceptUpdates(Environment& e);
