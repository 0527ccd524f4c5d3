#pragma once

#include <QDialog>

#include <memory>

struct Environment;
class QTimer;

namespace Ui {
class frmAvisoConexionKMO;
}

// The connection failure notice of the point-of-sale type KMO: the two usual
// causes, a note with the maker's support e-mail, and the exit button. The
// headline blinks between black and red. No database work; design size.
class FrmAvisoConexionKMO : public QDialog
{
    Q_OBJECT

public:
    explicit FrmAvisoConexionKMO(Environment& e, QWidget* parent = nullptr);
    ~FrmAvisoConexionKMO() override;

private:
    void tmrAlerta2_Timer();
    void Command3_Click();

    Environment& m_e;
    std::unique_ptr<Ui::frmAvisoConexionKMO> m_ui;
    QTimer* m_tmrAlerta2;
};
