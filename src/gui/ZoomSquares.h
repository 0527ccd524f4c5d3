#pragma once

#include <QObject>

#include <array>
#include <functional>

struct Environment;
class QFrame;
class QWidget;

// The four squares at the top right of the full login and the full menu,
// fr_Zoom1 to fr_Zoom4. A left click on fr_Zoom1 asks for the form's size, on
// fr_Zoom2 for the font, on fr_Zoom3 for the colour scheme; fr_Zoom4 does
// nothing. The squares keep their own colours under every scheme.
//
// A chosen size is stored in the terminal's row and becomes the run's target
// size; the form is rescaled from the size it has now. The shared reference
// size stays the design size that every newly loaded form starts from, so
// the next form (after a login or a change of employee) comes out at the
// chosen size too. A chosen font or scheme replaces the run's setting.
class ZoomSquares : public QObject
{
    Q_OBJECT

public:
    // Rescales the form to the run's target size from `currentWidth` x
    // `currentHeight` (twips, the size the form has now).
    using Rescaling = std::function<void(double currentWidth, double currentHeight)>;
    // Colours the form by the run's colour scheme.
    using Colouring = std::function<void()>;

    ZoomSquares(Environment& e, QWidget& form, const std::array<QFrame*, 4>& squares, Rescaling rescale,
                Colouring colouring);

    void fr_Zoom1_Click();
    void fr_Zoom2_Click();
    void fr_Zoom3_Click();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    Environment& m_e;
    QWidget& m_form;
    std::array<QFrame*, 4> m_squares;
    Rescaling m_rescale;
    Colouring m_colouring;
};
