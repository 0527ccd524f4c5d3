#pragma once

#include "login/ui/LoginForm.h"

#include <QScopedPointer>

#include <array>

namespace Ui {
class FrmContrasena;
}
class QFrame;
class QLabel;
class PictureStrip;
struct StripLayout;

// frmContraseña, the full login: the company's logo, the program type's title
// and the sliding pictures on the left, the employee panel and the password
// area on the right, the size, font and colour squares at the top right.
class FrmContrasena : public LoginForm
{
    Q_OBJECT

public:
    // Builds the form and runs its load sequence; the caller shows it.
    explicit FrmContrasena(Environment& e);
    ~FrmContrasena() override;

    Ui::FrmContrasena& ui() { return *m_ui; }

    // The picture strip (tmrImagenes).
    PictureStrip& strip() { return *m_strip; }
    // The frames of the strip: [0] in front at the start, [1] behind it.
    const std::array<QFrame*, 2>& carouselFrames() const { return m_frames; }

protected:
    void PantallaInicial() override;
    void applyFontOnLoad() override;
    void afterScaling(double factorHorizontal) override;

private:
    // The picture strip's controls.
    StripLayout formStrip() const;
    void setDesignPictures();

    QScopedPointer<Ui::FrmContrasena> m_ui;
    PictureStrip* m_strip = nullptr;
    std::array<QFrame*, 2> m_frames {};
    double m_carouselFactor = 1.0;
};

// The factory that the application registers for frmContraseña.
QWidget* createFrmContrasena(Environment& e);
