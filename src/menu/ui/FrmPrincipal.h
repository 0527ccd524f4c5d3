#pragma once

#include "menu/ui/MenuForm.h"

#include <QScopedPointer>

#include <optional>

class MenuNotice;
class AvisoMigracion;
class SlidingHelp;
class SlidingButtons;
class QLabel;
class PictureStrip;
namespace Ui {
class frmPrincipal;
}

// frmPrincipal: the full main menu of every program type except KMO. It
// lays itself out for the program type, runs the picture strip of its left
// column, slides the picture buttons of hovered entries, slides the notice
// panel of Frame4, and offers the colour squares and the maker's links.
// The load sequence runs in the constructor; an error of the access
// component ends it (and the program).
class FrmPrincipal : public MenuForm
{
    Q_OBJECT

public:
    explicit FrmPrincipal(Environment& e);
    ~FrmPrincipal() override;

    void PantallaInicial();
    void PantallaKMO();
    void ColorearMe();

    // The migration notice, the last step of the load: slides in while a
    // migration is on offer.
    void MostrarMigracion();
    AvisoMigracion& migration() { return *m_migration; }

    // Starts sliding a notice panel of Frame4 in (`showing`) or out.
    void slideNotice(QWidget& panel, bool showing);

    PictureStrip& strip() { return *m_strip; }
    SlidingButtons& buttons() { return *m_buttons; }
    MenuNotice& notices() { return *m_notices; }
    SlidingHelp& slidingHelp() { return *m_help; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void prepareStrip();
    void drawDesignPictures();
    void Rescaling(double width, double height, double referenceWidth, double referenceHeight);
    void openLink(QObject* icon);

    QScopedPointer<Ui::frmPrincipal> m_ui;
    PictureStrip* m_strip = nullptr;
    SlidingButtons* m_buttons = nullptr;
    MenuNotice* m_notices = nullptr;
    SlidingHelp* m_help = nullptr;
    AvisoMigracion* m_migration = nullptr;
    // Horizontal factor of the last rescale, from the layout PantallaInicial made.
    double m_factor = 1.0;
};

// The factory registered for Form::Principal.
QWidget* createFrmPrincipal(Environment& e);
