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
    if (!m_e.estado.hayMigracion) {
        hide();
        return false;
    }
    cargarRegistrosMigracion();
    m_ui->lblMig1->setText(earlierProgramText(m_e.estado.TipoPrograma));
    m_ui->Label42->setText(estimatedTimeText(m_sales));
    return true;
}

void AvisoMigracion::cargarRegistrosMigracion()
{
    showRecords(loadMigrationRecords(m_e.estado.TipoPrograma, m_e.ajustes));
}

void AvisoMigracion::showRecords(const MigrationRecords& registros)
{
    QLabel* const lineas[] = {m_ui->lblInfo1, m_ui->lblInfo2, m_ui->lblInfo3, m_ui->lblInfo4,
                              m_ui->lblInfo5, m_ui->lblInfo6, m_ui->lblInfo7, m_ui->lblInfo8};
    for (std::size_t i = 0; i < registros.lblInfo.size(); ++i)
        lineas[i]->setText(registros.lblInfo[i]);
    m_sales = registros.ventas;
}

bool AvisoMigracion::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_ui->lblDeshacer && evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        undoMigration(m_e.conexion);
        return true;
    }
    return QFrame::eventFilter(objeto, evento);
}
