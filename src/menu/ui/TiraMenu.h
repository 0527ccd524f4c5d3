#pragma once

#include "gui/Carrusel.h"
#include "gui/EsperaCarrusel.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QTimer;
class QWidget;

// The picture strip of the full menu's left column over the two frames of
// the program type (tmrImagenes). The pointer resting on the photos Image2 or
// Image7 keeps the pause from running out. Photos are read only at a swap,
// into the frame that has just gone behind. During the pause the timer waits
// once for the whole pause instead of waking at every tick: an idle menu
// costs almost nothing.
class TiraMenu : public QObject
{
    Q_OBJECT

public:
    // Which label receives the photo for a frame of the pair.
    using ImagenDeMarco = std::function<QLabel&(int marco)>;

    // `marco0` is in front at the start. The strip's timer runs from now on.
    TiraMenu(QWidget& formulario, QWidget& marco0, QWidget& marco1, QStringList fotos, ImagenDeMarco imagen,
             QLabel& image2, QLabel& image7);

    // One tick of tmrImagenes.
    void tmrImagenes_Timer();
    // An expiry of tmrImagenes: the ticks its wait stood for, then the next wait.
    void AlVencer();
    // The form was rescaled by `factor` since the strip last placed its frames.
    void Escalar(double factor);

    QTimer& tmrImagenes() { return *m_temporizador; }
    const Carrusel& carrusel() const { return *m_carrusel; }

    // Loads photo `numero` (1-based) of `fotos` into `imagen`; a file that
    // cannot be read ends the program with a message.
    static void CargarFoto(QLabel& imagen, const QStringList& fotos, int numero);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Colocar();
    // Sets the timer's next wait from the strip's state, counted from now.
    void ProgramarEspera();

    QWidget* m_marcos[2];
    QStringList m_fotos;
    ImagenDeMarco m_imagen;
    QTimer* m_temporizador;
    EsperaCarrusel m_espera;
    std::optional<Carrusel> m_carrusel;
    bool m_punteroSobreFoto = false;
};
