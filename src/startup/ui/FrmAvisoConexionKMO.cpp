#include "startup/ui/FrmAvisoConexionKMO.h"

#include "common/Forms.h"
#include "common/InstallationSettings.h"
#include "common/LogCategories.h"
#include "components/ColourScheme.h"
#include "components/Environment.h"
#include "gui/IconCache.h"
#include "startup/ui/ControlsNotice.h"
#include "ui_FrmAvisoConexionKMO.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QColor kRed = colourFromNumber(0x0000FF);

} // namespace

FrmAvisoConexionKMO::FrmAvisoConexionKMO(Environment& e, QWidget* parent)
    : QDialog(parent)
    , m_e(e)
    , m_ui(std::make_unique<Ui::frmAvisoConexionKMO>())
    , m_tmrAlerta2(new QTimer(this))
{
    m_ui->setupUi(this);
    setFixedSize(size());

    setBackgroundColour(*this, Qt::white);
    setBackgroundColour(*m_ui->fr_SeparacionH1, colourFromNumber(0x94E2E7));
    setBackgroundColour(*m_ui->Frame1, colourFromNumber(0xE0E0E0));
    setBackgroundColour(*m_ui->Frame3, colourFromNumber(0x97D2A9));
    setBackgroundColour(*m_ui->Frame4, Qt::white);
    setBackgroundColour(*m_ui->fr_SeparacionH2, colourFromNumber(0x94E2E7));
    setBackgroundColour(*m_ui->Command3, Qt::white);
    setTextColour(*m_ui->Label3, kRed);

    m_ui->Label2->setText(m_ui->Label2->text() + m_e.settings.supportEmail());

    m_ui->Image1->setPixmap(m_e.icons.icon(u"dialog-warning"_s, m_ui->Image1->size(), u"!"_s));
    m_ui->Command3->setIcon(m_e.icons.icon(u"application-exit"_s, QSize(64, 64), u"Salir"_s));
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
    setTextColour(*m_ui->Label3, nextBlinkColour(textColour(*m_ui->Label3), kRed));
}

void FrmAvisoConexionKMO::Command3_Click()
{
    qCInfo(lcStartup) << "Salida del programa desde el aviso de conexión";
    m_e.windows.endProgram(0);
}
