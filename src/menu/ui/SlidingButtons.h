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
    // `animations` is asked at every pass of the pointer.
    SlidingButtons(QWidget& form, std::function<bool()> animations);

    // Makes the pointer over `text` slide `image`.
    void add(QAbstractButton& image, QAbstractButton& text);

    void CargarBoton(QAbstractButton& image, QAbstractButton& text);
    // One tick of tmrMovBoton.
    void MoverBoton();
    // The form was rescaled by `factor`.
    void Escalar(double factor) { m_slide.Escalar(factor); }

    QTimer& tmrMovBoton() { return *m_timer; }
    const ButtonSlide& slide() const { return m_slide; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void place(const ButtonSlide::Placement& placement);

    std::function<bool()> m_animations;
    QTimer* m_timer;
    ButtonSlide m_slide;
    // Caption button -> picture button.
    QHash<QObject*, QAbstractButton*> m_imageOf;
    QHash<QString, QAbstractButton*> m_byName;
};
