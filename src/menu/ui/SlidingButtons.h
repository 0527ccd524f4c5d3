#pragma once

#include "menu/MenuAnimations.h"

#include <QHash>
#include <QObject>

#include <functional>

class QAbstractButton;
class QTimer;
class QWidget;

// The full menu's picture buttons that slide towards their caption button
// when the pointer passes over the caption (tmrMovBoton, 250 ms), only while
// the terminal's animations are on.
class SlidingButtons : public QObject
{
    Q_OBJECT

public:
    // `animaciones` is asked at every pass of the pointer.
    SlidingButtons(QWidget& form, std::function<bool()> animaciones);

    // Makes the pointer over `texto` slide `imagen`.
    void add(QAbstractButton& imagen, QAbstractButton& texto);

    void CargarBoton(QAbstractButton& imagen, QAbstractButton& texto);
    // One tick of tmrMovBoton.
    void MoverBoton();
    // The form was rescaled by `factor`.
    void Escalar(double factor) { m_slide.Escalar(factor); }

    QTimer& tmrMovBoton() { return *m_timer; }
    const ButtonSlide& slide() const { return m_slide; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void place(const ButtonSlide::Placement& colocacion);

    std::function<bool()> m_animations;
    QTimer* m_timer;
    ButtonSlide m_slide;
    // Caption button -> picture button.
    QHash<QObject*, QAbstractButton*> m_imageOf;
    QHash<QString, QAbstractButton*> m_byName;
};
