#pragma once

#include "menu/MenuAnimations.h"

#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

// The notice panel that slides up from the bottom of the full menu's large
// lower frame Frame4 and back down out of view (tmrAvisos).
class MenuNotice : public QObject
{
    Q_OBJECT

public:
    explicit MenuNotice(QWidget& frame4);

    // Starts sliding `panel` (a child of Frame4) in or out.
    void slidePanel(QWidget& panel, bool showing);
    // One tick of tmrAvisos.
    void tmrAvisos_Timer();
    void Escalar(double factor) { m_slide.Escalar(factor); }

    QTimer& tmrAvisos() { return *m_timer; }
    QWidget* PanelAviso() const { return m_panel; }
    bool MostrandoAviso() const { return m_slide.MostrandoAviso(); }

private:
    QWidget& m_frame4;
    QPointer<QWidget> m_panel;
    QTimer* m_timer;
    NoticeSlide m_slide;
};
