#pragma once

#include "login/ui/FormularioLogin.h"

#include <QScopedPointer>

#include <array>

namespace Ui {
class FrmContrasena;
}
class QFrame;
class QLabel;
class PictureStrip;
struct TiraImagenes;

// frmContraseña, the full login: the company's logo, the program type's title
// and the sliding pictures on the left, the employee panel and the password
// area on the right, the size, font and colour squares at the top right.
class FrmContrasena : public FormularioLogin
{
    Q_OBJECT

public:
    // Builds the form and runs its load sequence; the caller shows it.
    explicit FrmContrasena(Entorno& e);
    ~FrmContrasena() override;

    Ui::FrmContrasena& ui() { return *m_ui; }

    // The picture strip (tmrImagenes).
    PictureStrip& tira() { return *m_tira; }
    // The frames of the strip: [0] in front at the start, [1] behind it.
    const std::array<QFrame*, 2>& marcosCarrusel() const { return m_marcos; }

protected:
    void PantallaInicial() override;
    void AplicarFuenteAlCargar() override;
    void TrasEscalar(double factorHorizontal) override;

private:
    // The picture strip's controls.
    TiraImagenes TiraDelFormulario() const;
    void PonerImagenesDiseno();

    QScopedPointer<Ui::FrmContrasena> m_ui;
    PictureStrip* m_tira = nullptr;
    std::array<QFrame*, 2> m_marcos {};
    double m_factorCarrusel = 1.0;
};

// The factory that the application registers for frmContraseña.
QWidget* CrearFrmContrasena(Entorno& e);
