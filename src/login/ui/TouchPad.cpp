#include "login/ui/TouchPad.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

using namespace Qt::StringLiterals;

// One key: the palette's button colours (the form's scheme), a darker face
// only while it is held down. No hover or focus look, so nothing on the pad
// tells which key was pressed last.
class PadKey : public QPushButton
{
public:
    PadKey(const QString& label, QWidget* parent)
        : QPushButton(label, parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setAutoDefault(false);
        setAttribute(Qt::WA_Hover, false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor face = palette().color(QPalette::Button);
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = qMax<qreal>(3, frame.height() / 10);
        QPainterPath shape;
        shape.addRoundedRect(frame, radius, radius);
        p.fillPath(shape, isDown() ? face.darker(125) : face);
        p.setPen(QPen(face.darker(150), 1));
        p.drawPath(shape);
        p.setPen(palette().color(QPalette::ButtonText));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

struct TouchPad::Key
{
    enum Kind
    {
        Character,
        Backspace,
        Enter,
        Letters,
        Digits,
        Shift,
    };
    Kind kind;
    QString name; // after "cmdTecla"
    QString label;
    int code = 0; // Qt::Key of a character
    int row = 0;
    int column = 0;
    int span = 1;
};

namespace {

constexpr int kDigitColumns = 5;

// The design rectangle of a key of `span` columns at `row`, `column`.
QRect keyRect(int row, int column, int span)
{
    const int step = TouchPad::kKeySize + TouchPad::kGap;
    return QRect(column * step, row * step, span * step - TouchPad::kGap, TouchPad::kKeySize);
}

} // namespace

TouchPad::TouchPad(QWidget& target, QWidget* parent)
    : QWidget(parent)
    , m_target(&target)
{
    setObjectName(u"TecladoTactil"_s);
    resize(designSize());

    QList<Key> digits;
    const QString order = u"1234567890"_s;
    for (int i = 0; i < order.size(); ++i) {
        const QChar c = order.at(i);
        digits.append(
            {Key::Character, c, c, Qt::Key_0 + c.digitValue(), i / kDigitColumns, i % kDigitColumns});
    }
    digits.append({Key::Backspace, u"Borrar"_s, u"Borrar"_s, 0, 0, kDigitColumns, 2});
    digits.append({Key::Enter, u"Aceptar"_s, u"Aceptar"_s, 0, 1, kDigitColumns, 2});
    digits.append({Key::Letters, u"Letras"_s, u"ABC"_s, 0, 2, 0, 2});

    QList<Key> letters;
    const QStringList rows {u"QWERTYUIOP"_s, u"ASDFGHJKLÑ"_s, u"ZXCVBNM"_s};
    for (int row = 0; row < rows.size(); ++row) {
        const int first = row == 2 ? 2 : 0;
        for (int i = 0; i < rows[row].size(); ++i) {
            const QChar c = rows[row].at(i);
            const int code = c == u'Ñ' ? int(Qt::Key_Ntilde) : int(Qt::Key_A) + (c.unicode() - u'A');
            letters.append({Key::Character, c, c.toLower(), code, row, first + i});
        }
    }
    letters.append({Key::Backspace, u"BorrarLetras"_s, u"Borrar"_s, 0, 0, 10, 2});
    letters.append({Key::Enter, u"AceptarLetras"_s, u"Aceptar"_s, 0, 1, 10, 2});
    letters.append({Key::Shift, u"Mayus"_s, u"Mayús"_s, 0, 2, 0, 2});
    letters.append({Key::Digits, u"Numeros"_s, u"123"_s, 0, 2, 9, 3});

    const auto build = [this](const QList<Key>& keys, QList<PadKey*>& into) {
        for (const Key& k : keys) {
            auto* key = new PadKey(k.label, this);
            key->setObjectName(u"cmdTecla"_s + k.name);
            key->setGeometry(keyRect(k.row, k.column, k.span));
            QFont big = key->font();
            big.setPointSize(k.kind == Key::Character ? 16 : 11);
            big.setBold(true);
            key->setFont(big);
            connect(key, &QPushButton::clicked, this, [this, k] { press(k); });
            into.append(key);
        }
    };
    build(digits, m_digitKeys);
    build(letters, m_letterKeys);
    showLetters(false);
}

QSize TouchPad::designSize()
{
    const int step = kKeySize + kGap;
    return {kColumns * step - kGap, kRows * step - kGap};
}

void TouchPad::showLetters(bool letters)
{
    m_letters = letters;
    for (PadKey* key : std::as_const(m_digitKeys))
        key->setVisible(!letters);
    for (PadKey* key : std::as_const(m_letterKeys))
        key->setVisible(letters);
    setCapitals(false);
}

void TouchPad::setCapitals(bool capitals)
{
    m_capitals = capitals;
    for (PadKey* key : std::as_const(m_letterKeys)) {
        const QString label = key->text();
        if (label.size() == 1)
            key->setText(capitals ? label.toUpper() : label.toLower());
    }
}

QAbstractButton* TouchPad::key(const QString& name) const
{
    return findChild<QAbstractButton*>(name, Qt::FindDirectChildrenOnly);
}

void TouchPad::press(const Key& key)
{
    switch (key.kind) {
    case Key::Character:
        send(key.code, m_capitals ? key.label.toUpper() : key.label,
             m_capitals ? Qt::ShiftModifier : Qt::NoModifier);
        break;
    case Key::Backspace:
        send(Qt::Key_Backspace, QString(), Qt::NoModifier);
        break;
    case Key::Enter:
        send(Qt::Key_Return, u"\r"_s, Qt::NoModifier);
        break;
    case Key::Letters:
        showLetters(true);
        break;
    case Key::Digits:
        showLetters(false);
        break;
    case Key::Shift:
        setCapitals(!m_capitals);
        break;
    }
}

void TouchPad::send(int code, const QString& text, Qt::KeyboardModifiers modifiers)
{
    // The target may go away while it handles the press (the login closes
    // after the right password): the release goes only to a target still there.
    if (!m_target)
        return;
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QCoreApplication::sendEvent(m_target, &press);
    if (!m_target)
        return;
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QCoreApplication::sendEvent(m_target, &release);
}
