#pragma once

#include "help/HelpSlide.h"
#include "platform/Platform.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QTextBrowser;
class QTimer;

// The page viewer `Open1`: shows a local HTML help page with a close button.
// Its geometry is set by its owner, in the window's coordinates.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget* parent = nullptr);

    void setPagina(const QString& path) { m_page = path; }
    const QString& Pagina() const { return m_page; }
    // Shows the page named by Pagina(); a missing page shows a short notice in
    // the viewer itself. The page counts as open (Cerrado() false) afterwards.
    void Abrir();
    // True once the user closed the page, until the next Abrir().
    bool Cerrado() const { return m_closed; }
    // What the close button does: marks the page closed and raises Aviso().
    void dismiss();

    QTextBrowser& browser() { return *m_browser; }

Q_SIGNALS:
    // A notice of the viewer: the page was closed (Cerrado() true) or a page
    // was loaded (Cerrado() false).
    void Aviso();

private:
    QTextBrowser* m_browser;
    QString m_page;
    bool m_closed = false;
};

// What differs between the four windows: the page (after the program folder,
// written the suite's way) and the references the viewer is placed against.
// References are read from the live widgets, in pixels of the window given.
struct HelpLayout
{
    using Reference = std::function<int(const QWidget& form)>;

    QString page;
    Reference leftReference;
    Reference heightReference;
    // The menus park the viewer at the screen's height, the logins at their own.
    bool parkAtScreenHeight = false;
    // The parked viewer starts 30 twips left of the reference.
    bool minus30 = false;

    // frmContraseña: right edge of fr_SeparacionV, top of Frame4.
    static HelpLayout Contrasena(const QWidget& frSeparacionV, const QWidget& frame4);
    // frmContraseñaKMO: left and top of fr_Empleados.
    static HelpLayout ContrasenaKMO(const QWidget& frEmpleados);
    // frmPrincipal: right edge of fr_SeparacionV, top of Frame4; parks at the screen's height.
    static HelpLayout Principal(const QWidget& frSeparacionV, const QWidget& frame4);
    // frmPrincipalKMO: its own page; left and top of Frame1; parks at the screen's height.
    static HelpLayout PrincipalKMO(const QWidget& frame1);
};

// The help page that slides into a window. The window creates one with its
// help button and its header separator fr_SeparacionH1 and calls ColocarAyuda()
// once during its load; from then on the button, the timer tmrAyuda and the
// viewer's close are handled here. The viewer Open1 (made when first needed)
// and the timer are children of the window.
//
// The arithmetic is in HelpSlide, in twips of the window as it is now
// (pixels x 15): the step is 100 twips = 6.67 pixels on every scale, and the
// viewer's pixel geometry is rounded from the exact values each tick. The form
// scaler leaves the viewer alone; when the window changes size the viewer is
// placed again here, once the window's controls have their new places.
class SlidingHelp : public QObject
{
    Q_OBJECT

public:
    SlidingHelp(QWidget& form, QAbstractButton& helpButton, QWidget& frSeparacionH1, HelpLayout layout,
                const Platform& platform);

    // Parks the viewer out of view.
    void ColocarAyuda();

    // The viewer, made the first time it is needed (the help button): until
    // then a parked viewer would be a hidden page that every start builds.
    HelpViewer& Open1();
    QTimer& tmrAyuda() { return *m_timer; }
    bool AyudaVisible() const { return m_slide.AyudaVisible(); }
    // Full path of the page, set when the help button is pressed.
    const QString& PaginaAyuda() const { return m_helpPage; }

    // The help button.
    void cmdAyuda_Click();
    // One tick of tmrAyuda (tests drive the slide with it).
    void tmrAyuda_Timer();
    // The viewer's notice.
    void Open1_Aviso();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    double formWidth() const;
    double formHeight() const;
    double target() const;
    void applyPosition();
    void relayout();

    QWidget& m_form;
    QWidget& m_separator;
    HelpLayout m_layout;
    Platform m_platform;
    HelpViewer* m_viewer = nullptr;
    QTimer* m_timer;
    HelpSlide m_slide;
    QString m_helpPage;
    bool m_relayoutPending = false;
};
