#include "migration/ui/AvisoMigracion.h"

#include "common/RunState.h"
#include "components/Environment.h"
#include "ui_AvisoMigracion.h"

#include <QMouseEvent>

using namespace Qt::StringLiterals;

AvisoMigracion::AvisoMigracion(Environment& e, QWidget* parent)
    : QFrame(parent)
    , m_e(e)
    , m_ui(new Ui::AvisoMigracion)
{
    m_ui->setupUi(this);
    // Hidden until the menu shows it.
    hide();
    m_ui->lblDeshacer->installEventFilter(this);
    connect(m_ui->Command13, &QPushButton::clicked, this, &AvisoMigracion::migrateInformation);
    connect(m_ui->Command12, &QPushButton::clicked, this, &AvisoMigracion::remindLater);
}

AvisoMigracion::~AvisoMigracion() = default;

bool AvisoMigracion::MostrarMigracion()
{
    if (!m_e.state.hayMigracion) {
        hide();
        return false;
    }
    fillMigrationRecords();
    m_ui->lblMig1->setText(earlierProgramText(m_e.state.TipoPrograma));
    m_ui->Label42->setText(estimatedTimeText(m_sales));
    return true;
}

void AvisoMigracion::fillMigrationRecords()
{
    showRecords(loadMigrationRecords(m_e.state.TipoPrograma, m_e.settings));
}

void AvisoMigracion::showRecords(const MigrationRecords& records)
{
    QLabel* const lines[] = {m_ui->lblInfo1, m_ui->lblInfo2, m_ui->lblInfo3, m_ui->lblInfo4,
                             m_ui->lblInfo5, m_ui->lblInfo6, m_ui->lblInfo7, m_ui->lblInfo8};
    for (std::size_t i = 0; i < records.lblInfo.size(); ++i)
        lines[i]->setText(records.lblInfo[i]);
    m_sales = records.sales;
}

bool AvisoMigracion::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_ui->lblDeshacer && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        undoMigration(m_e.conn);
        return true;
    }
    return QFrame::eventFilter(object, event);
}
