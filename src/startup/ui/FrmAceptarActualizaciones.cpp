#include "startup/ui/FrmAceptarActualizaciones.h"

#include "common/InstallationSettings.h"
#include "common/LogCategories.h"
#include "common/ProgramType.h"
#include "common/RunState.h"
#include "components/ActionGuard.h"
#include "components/ColourScheme.h"
#include "components/Environment.h"
#include "components/FormScaler.h"
#include "gui/IconCache.h"
#include "gui/Images.h"
#include "startup/TerminalSettings.h"
#include "startup/ui/ControlsNotice.h"
#include "startup/UpdateSearch.h"
#include "ui_FrmAceptarActualizaciones.h"

using namespace Qt::StringLiterals;

FrmAceptarActualizaciones::FrmAceptarActualizaciones(Environment& e, QWidget* parent)
    : QDialog(parent)
    , m_e(e)
    , m_ui(std::make_unique<Ui::frmAceptarActualizaciones>())
{
    m_ui->setupUi(this);

    // Design colours; the colour scheme applied at load has the last word.
    setTextColour(*m_ui->lb_titulo, Qt::white);
    setBackgroundColour(*m_ui->frMto, colourFromNumber(0x808080));
    setBackgroundColour(*m_ui->Frame8, colourFromNumber(0xE0E0E0));
    setBackgroundColour(*m_ui->Frame9, colourFromNumber(0xF7E7D9));
    setBackgroundColour(*m_ui->Frame2, colourFromNumber(0xF7E7D9));
    setTextColour(*m_ui->Label32, colourFromNumber(0x000080));
    setBackgroundColour(*m_ui->Command1, colourFromNumber(0xFFF5EC));

    // Branding: the maker's panel and the edition's panel.
    m_ui->Image2->setPixmap(m_e.icons.icon(u"software-update-available"_s, m_ui->Image2->size(), u"Q"_s));
    m_ui->Label20->setText(m_e.settings.makerWeb());
    const QString edition = m_e.state.TipoPrograma.editionTitle();
    m_ui->Image4->setPixmap(drawnImage(edition, colourFromNumber(0xF7E7D9), m_ui->Image4->size()));
    m_ui->Label1->setText(edition);
    m_ui->Command1->setIcon(m_e.icons.icon(u"window-close"_s, QSize(64, 64), u"Cerrar"_s));
    m_ui->Command1->setIconSize(QSize(64, 64));

    connect(m_ui->chkActualizaciones, &QCheckBox::clicked, this, [this](bool checked) {
        runAction(m_e.messages, lcStartup, ActionSource::User,
                  [this, checked] { chkActualizaciones_Click(checked); });
    });
    connect(m_ui->Command4, &QPushButton::clicked, this,
            guarded(m_e.messages, lcStartup, [this] { Command4_Click(); }));
    connect(m_ui->Command1, &QPushButton::clicked, this, &QDialog::close);

    Form_Load();
}

FrmAceptarActualizaciones::~FrmAceptarActualizaciones() = default;

void FrmAceptarActualizaciones::Form_Load()
{
    const RunState& state = m_e.state;
    if (state.TipoPrograma.info().kmoEdition) {
        m_ui->lblPrograma->setText(u"Generico"_s);
        m_ui->Frame8->setVisible(false);
        m_ui->Frame1->move(m_ui->Frame8->pos());
        m_ui->Frame1->setVisible(true);
    } else {
        m_ui->lblPrograma->setText(state.TipoPrograma.code());
    }

    m_e.components.colours.Apply(*this, state.EsquemaColor, m_e.conn);
    m_e.components.scaler.Rescale(m_e.conn, *this, state.AnchoDestino, state.AltoDestino,
                                  state.AnchoReferencia, state.AltoReferencia);

    setBackgroundColour(*m_ui->Frame3, Qt::white);
    setBackgroundColour(*m_ui->Frame4, backgroundColour(*m_ui->Frame3));

    // Only the user's click records a change: showing the state writes nothing.
    m_ui->chkActualizaciones->setChecked(state.BuscarActualizacionesActivo);
}

void FrmAceptarActualizaciones::chkActualizaciones_Click(bool checked)
{
    changeUpdateSearch(m_e.conn, m_e.run, checked);
}

void FrmAceptarActualizaciones::Command4_Click()
{
    acceptUpdateSearch(m_e.conn, m_e.run, m_e.components.launcher);
    close();
}

void showAcceptUpdates(Environment& e)
{
    FrmAceptarActualizaciones form(e);
    form.exec();
}
