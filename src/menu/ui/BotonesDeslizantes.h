#pragma once

#include "menu/AnimacionesMenu.h"

#include <QHash>
#include <QObject>

#include <functional>

class QAbstractButton;
class QTimer;
class QWidget;

// The full menu's picture buttons that slide towards their caption button
// when the pointer passes over the caption (tmrMovBoton, 250 ms), only while
// the terminal's animations are on.
class BotonesDeslizantes : public QObject
{
    Q_OBJECT

public:
    // `animaciones` is asked at every pass of the pointer.
    BotonesDeslizantes(QWidget& formulario, std::function<bool()> animaciones);

    // Makes the pointer over `texto` slide `imagen`.
    void Anadir(QAbstractButton& imagen, QAbstractButton& texto);

    void CargarBoton(QAbstractButton& imagen, QAbstractButton& texto);
    // One tick of tmrMovBoton.
    void MoverBoton();
    // The form was rescaled by `factor`.
    void Escalar(double factor) { m_deslizamiento.Escalar(factor); }

    QTimer& tmrMovBoton() { return *m_temporizador; }
    const DeslizamientoBoton& deslizamiento() const { return m_deslizamiento; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Colocar(const DeslizamientoBoton::Colocacion& colocacion);

    std::function<bool()> m_animaciones;
    QTimer* m_temporizador;
    DeslizamientoBoton m_deslizamiento;
    // Caption button -> picture button.
    QHash<QObject*, QAbstractButton*> m_imagenDe;
    QHash<QString, QAbstractButton*> m_porNombre;
};
