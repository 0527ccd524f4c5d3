#pragma once

#include <QDialog>

#include <memory>

struct Environment;
class QTimer;

namespace Ui {
class frmAvisoConexion;
}

// The notice shown when the shop database cannot be reached: the usual causes,
// two help pages and one way out, ending the program. The headline blinks
// between black and the colour of the bar under it. The form reads and writes
// no database; it is shown at design size.
class FrmAvisoConexion : public QDialog
{
    Q_OBJECT

public:
    explicit FrmAvisoConexion(Environment& e, QWidget* parent = nullptr);
    ~FrmAvisoConexion() override;

private:
    void tmrAlerta2_Timer();
    void Command1_Click();
    void Command3_Click();
    void openHelp(const QString& direction);

    Environment& m_e;
    std::unique_ptr<Ui::frmAvisoConexion> m_ui;
    QTimer* m_tmrAlerta2;
};

// Shows the connection failure notice modally: frmAvisoConexionKMO when `kmo`,
// otherwise frmAvisoConexion. Returns when the notice was closed by any means
// other than its exit button (which ends the program).
void showConnectionNotice(Environment& e, bool kmo);
