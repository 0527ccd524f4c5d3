#pragma once

#include "migration/MigrationRecords.h"

#include <QFrame>
#include <QScopedPointer>

struct Environment;

namespace Ui {
class AvisoMigracion;
}

// The migration notice frMigracion of the salon menu: what was found of the
// earlier program and how long moving it takes. The menu embeds it (hidden),
// calls MostrarMigracion() as the last step of its load, places it and slides
// it; the two buttons are only signalled, the menu acts on them. Clicking the
// small lblDeshacer resets the migration's progress at once.
class AvisoMigracion : public QFrame
{
    Q_OBJECT

public:
    AvisoMigracion(Environment& e, QWidget* parent = nullptr);
    ~AvisoMigracion() override;

    // Without a pending migration hides the frame and returns false. Otherwise
    // counts the earlier program's data and sets the texts (lblMig1, the
    // lblInfo lines, Label42) and returns true: the menu then places the frame
    // and slides it into view. Throws DbError when the earlier program's source
    // counted as present but cannot be opened.
    bool MostrarMigracion();
    // Counts the earlier program's data and shows the lines.
    void fillMigrationRecords();
    // Shows counted lines (lblInfo1 to lblInfo8) and keeps the sales count.
    void showRecords(const MigrationRecords& records);

    // Sales rows of the earlier program, 0 until counted.
    qint64 sales() const { return m_sales; }

Q_SIGNALS:
    // Command13 "Migrar Informacion".
    void migrateInformation();
    // Command12 "Recordar mas tarde".
    void remindLater();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    Environment& m_e;
    QScopedPointer<Ui::AvisoMigracion> m_ui;
    qint64 m_sales = 0;
};
