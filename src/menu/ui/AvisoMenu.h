#pragma once

#include "menu/AnimacionesMenu.h"

#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

// The notice panel that slides up from the bottom of the full menu's large
// lower frame Frame4 and back down out of view (tmrAvisos).
class AvisoMenu : public QObject
{
    Q_OBJECT

public:
    explicit AvisoMenu(QWidget& frame4);

    // Starts sliding `panel` (a child of Frame4) in or out.
    void Deslizar(QWidget& panel, bool mostrando);
    // One tick of tmrAvisos.
    void tmrAvisos_Timer();
    void Escalar(double factor) { m_deslizamiento.Escalar(factor); }

    QTimer& tmrAvisos() { return *m_temporizador; }
    QWidget* PanelAviso() const { return m_panel; }
    bool MostrandoAviso() const { return m_deslizamiento.MostrandoAviso(); }

private:
    QWidget& m_frame4;
    QPointer<QWidget> m_panel;
    QTimer* m_temporizador;
    DeslizamientoAviso m_deslizamiento;
};
