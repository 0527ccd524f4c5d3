#include "startup/ui/FrmAvisoConexion.h"

#include "common/Forms.h"
#include "common/InstallationSettings.h"
#include "common/LogCategories.h"
#include "components/ActionGuard.h"
#include "components/ColourScheme.h"
#include "components/Environment.h"
#include "components/FormTranslator.h"
#include "db/Connection.h"
#include "gui/IconCache.h"
#include "startup/ui/ControlsNotice.h"
#include "startup/ui/FrmAvisoConexionKMO.h"
#include "ui_FrmAvisoConexion.h"

#include <QTimer>

using namespace Qt::StringLiterals;

FrmAvisoConexion::FrmAvisoConexion(Environment& e, QWidget* parent)
    : QDialog(parent)
    , m_e(e)
    , m_ui(std::make_unique<Ui::frmAvisoConexion>())
    , m_tmrAlerta2(new QTimer(this))
{
    m_ui->setupUi(this);
    setFixedSize(size());

    setBackgroundColour(*m_ui->fr_SeparacionH1, colourFromNumber(0x0000C0));
    setBackgroundColour(*m_ui->Frame4, Qt::white);
    setBackgroundColour(*m_ui->Frame3, Qt::white);
    setTextColour(*m_ui->Label3, backgroundColour(*m_ui->fr_SeparacionH1));
    setTextColour(*m_ui->Label7, colourFromNumber(0xC00000));
    setTextColour(*m_ui->Label9, colourFromNumber(0xC00000));
    setBackgroundColour(*m_ui->Command3, Qt::white);

    m_ui->Image1->setPixmap(m_e.icons.icon(u"dialog-warning"_s, m_ui->Image1->size(), u"!"_s));
    m_ui->imgMasInfo_3->setPixmap(m_e.icons.icon(u"help-browser"_s, m_ui->imgMasInfo_3->size(), u"?"_s));
    m_ui->imgMasInfo_4->setPixmap(m_e.icons.icon(u"help-browser"_s, m_ui->imgMasInfo_4->size(), u"?"_s));
    m_ui->Command3->setIcon(m_e.icons.icon(u"application-exit"_s, QSize(48, 48), u"Salir"_s));
    m_ui->Command3->setIconSize(QSize(48, 48));

    onPressed({m_ui->Label6, m_ui->Label7, m_ui->imgMasInfo_3}, *this,
              [this] { openHelp(m_e.settings.smartScreenHelpAddress()); });
    onPressed({m_ui->Label2, m_ui->Label9, m_ui->imgMasInfo_4}, *this,
              [this] { openHelp(m_e.settings.antivirusHelpAddress()); });
    connect(m_ui->Command1, &QPushButton::clicked, this,
            guarded(m_e.messages, lcStartup, [this] { Command1_Click(); }));
    connect(m_ui->Command3, &QPushButton::clicked, this, &FrmAvisoConexion::Command3_Click);

    m_tmrAlerta2->setObjectName(u"tmrAlerta2"_s);
    m_tmrAlerta2->setInterval(300);
    connect(m_tmrAlerta2, &QTimer::timeout, this, &FrmAvisoConexion::tmrAlerta2_Timer);
    m_tmrAlerta2->start();
}

FrmAvisoConexion::~FrmAvisoConexion() = default;

void FrmAvisoConexion::tmrAlerta2_Timer()
{
    setTextColour(*m_ui->Label3,
                  nextBlinkColour(textColour(*m_ui->Label3), backgroundColour(*m_ui->fr_SeparacionH1)));
}

// Developer button, never visible: stores the form's texts for translation.
// The notice usually appears without a database, so it needs an open one.
void FrmAvisoConexion::Command1_Click()
{
    if (m_e.conn.isOpen())
        m_e.components.translator.HarvestCaptions(m_e.conn, *this);
}

void FrmAvisoConexion::Command3_Click()
{
    qCInfo(lcStartup) << "Salida del programa desde el aviso de conexión";
    m_e.windows.endProgram(0);
}

// The page opens in the default browser and the notice stays; a page that
// cannot be opened is ignored.
void FrmAvisoConexion::openHelp(const QString& direction)
{
    m_e.platform.shell.open(direction);
}

void showConnectionNotice(Environment& e, bool kmo)
{
    if (kmo) {
        FrmAvisoConexionKMO notice(e);
        notice.exec();
    } else {
        FrmAvisoConexion notice(e);
        notice.exec();
    }
}
