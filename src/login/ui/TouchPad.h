#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class PadKey;

// The on-screen pad of the login's password area, for workstations without a
// keyboard: the digits, "Borrar", "Aceptar", and a key that opens the letters
// (with "Mayús" for capitals and "123" back to the digits). Each key sends the
// target the key events a keyboard would, so the target behaves exactly as
// when typed on: Backspace for "Borrar", Return for "Aceptar". The keys take
// no focus, so the target keeps it, and they draw nothing of the last press.
//
// Keys lie on a grid of fixed design pixels; the form scaler scales them with
// the rest of the form.
class TouchPad : public QWidget
{
    Q_OBJECT

public:
    // A key's side in design pixels: 12.7 mm at the design's 96 dots per inch.
    static constexpr int kKeySize = 48;
    static constexpr int kGap = 4;
    static constexpr int kColumns = 12;
    static constexpr int kRows = 3;

    TouchPad(QWidget& target, QWidget* parent);

    // The pad's size in design pixels.
    static QSize designSize();

    bool showsLetters() const { return m_letters; }
    // Shows the letters (small ones first) or the digits.
    void showLetters(bool letters);
    bool capitals() const { return m_capitals; }

    // The key with this object name ("cmdTecla5", "cmdTeclaBorrar", ...).
    QAbstractButton* key(const QString& name) const;

private:
    struct Key;
    void press(const Key& key);
    void send(int code, const QString& text, Qt::KeyboardModifiers modifiers);
    void setCapitals(bool capitals);

    QPointer<QWidget> m_target;
    QList<PadKey*> m_digitKeys;
    QList<PadKey*> m_letterKeys;
    bool m_letters = false;
    bool m_capitals = false;
};
