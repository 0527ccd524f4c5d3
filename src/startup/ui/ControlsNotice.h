#pragma once

#include <QColor>
#include <QList>

#include <functional>

class QObject;
class QWidget;

// Small helpers of the notice and consent forms: colours set through the
// palette (the way the colour scheme sets them, so either can be read back),
// the blink of a headline and controls that act when clicked.

QColor backgroundColour(const QWidget& control);
// Fills the control's background with `color`.
void setBackgroundColour(QWidget& control, const QColor& color);
QColor textColour(const QWidget& control);
void setTextColour(QWidget& control, const QColor& color);

// The next colour of a blinking headline: black, unless it is black already;
// then `alternate`.
QColor nextBlinkColour(const QColor& current, const QColor& alternate);

// Runs `action` when one of `controls` is clicked with the left button (the
// button released over the control that was pressed). The watcher belongs to
// `dueño`. Controls show a pointing hand.
void onPressed(const QList<QWidget*>& controls, QObject& owner, std::function<void()> action);
