#include "startup/ui/FrmAvisoConexionKMO.h"

#include "common/Formularios.h"
#include "common/InstallationSettings.h"
#include "components/ColourScheme.h"
#include "components/Entorno.h"
#include "gui/Imagenes.h"
#include "startup/ui/AvisoControles.h"
#include "ui_FrmAvisoConexionKMO.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QColor kRojo = colourFromNumber(0x0000FF);

} // namespace

FrmAvisoConexionKMO::FrmAvisoConexionKMO(Entorno& e, QWidget* parent)
    : QDialog(parent)
    , m_e(e)
    , m_ui(std::make_unique<Ui::frmAvisoConexionKMO>())
    , m_tmrAlerta2(new QTimer(this))
{
    m_ui->setupUi(this);
    setFixedSize(size());

    PonerColorDeFondo(*this, Qt::white);
    PonerColorDeFondo(*m_ui->fr_SeparacionH1, colourFromNumber(0x94E2E7));
    PonerColorDeFondo(*m_ui->Frame1, colourFromNumber(0xE0E0E0));
    PonerColorDeFondo(*m_ui->Frame3, colourFromNumber(0x97D2A9));
    PonerColorDeFondo(*m_ui->Frame4, Qt::white);
    PonerColorDeFondo(*m_ui->fr_SeparacionH2, colourFromNumber(0x94E2E7));
    PonerColorDeFondo(*m_ui->Command3, Qt::white);
    PonerColorDeTexto(*m_ui->Label3, kRojo);

    m_ui->Label2->setText(m_ui->Label2->text() + m_e.ajustes.supportEmail());

    m_ui->Image1->setPixmap(IconoTema(u"dialog-warning"_s, m_ui->Image1->size(), u"!"_s));
    m_ui->Command3->setIcon(IconoTema(u"application-exit"_s, QSize(64, 64), u"Salir"_s));
    m_ui->Command3->setIconSize(QSize(64, 64));
    connect(m_ui->Command3, &QPushButton::clicked, this, &FrmAvisoConexionKMO::Command3_Click);

    m_tmrAlerta2->setObjectName(u"tmrAlerta2"_s);
    m_tmrAlerta2->setInterval(300);
    connect(m_tmrAlerta2, &QTimer::timeout, this, &FrmAvisoConexionKMO::tmrAlerta2_Timer);
    m_tmrAlerta2->start();
}

FrmAvisoConexionKMO::~FrmAvisoConexionKMO() = default;

void FrmAvisoConexionKMO::tmrAlerta2_Timer()
{
    PonerColorDeTexto(*m_ui->Label3, SiguienteColorParpadeo(ColorDeTexto(*m_ui->Label3), kRojo));
}

void FrmAvisoConexionKMO::Command3_Click()
{
    m_e.ventanas.Terminar(0);
}
