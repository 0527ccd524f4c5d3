#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

class Connection;
class QWidget;

// Colours forms by a numbered colour scheme and gives the scheme's default
// employee tile colours and the background of a focused input box. Colours are
// returned as colour number texts (see colourNumberText).
class ColourScheme
{
public:
    virtual ~ColourScheme() = default;

    virtual void Apply(QWidget& form, std::int16_t scheme, Connection& connection) = 0;
    virtual QString TileColour1(Connection& connection, std::int16_t scheme) = 0;
    virtual QString TileColour2(Connection& connection, std::int16_t scheme) = 0;
    virtual QString TileColour3(Connection& connection, std::int16_t scheme) = 0;
    virtual QString TileColour4(Connection& connection, std::int16_t scheme) = 0;
    virtual QString FocusColour(Connection& connection, std::int16_t scheme) = 0;
};

// The colours of one scheme. Every text colour is readable (WCAG contrast of at
// least 4.5:1) on the backgrounds it is drawn on.
struct SchemeColours
{
    std::int16_t scheme = 0;
    QString name; // shown when the user picks a scheme
    QColor formBackground;
    QColor frameBackground; // frames and group boxes
    QColor labelText; // labels on the form and on frames
    QColor buttonBackground;
    QColor buttonText;
    std::array<QColor, 4> tiles; // default employee tile colours
    QColor tileText; // captions on the tiles
    QColor focusBackground; // input box with the focus
    QColor inputText; // text of input boxes
};

// The schemes, in number order (0, 1, 2, ...): 0 neutral, 1 warm (hair salons),
// 2 soft (beauty centres), 3 green, 4 clinical blue.
const QList<SchemeColours>& colourSchemes();
// The colours of a scheme; an unknown number gives scheme 0.
const SchemeColours& schemeColours(std::int16_t scheme);

// Colour numbers are Windows colour values, &H00BBGGRR&: red + 256 * green +
// 65536 * blue. A colour number text is that value in decimal ("255" is red).
qint64 colourNumber(const QColor& colour);
QString colourNumberText(const QColor& colour);
QColor colourFromNumber(qint64 number); // invalid QColor outside 0 .. 0xFFFFFF
// Reads a decimal colour number text, or the written form "&H00BBGGRR&";
// anything else gives an invalid QColor.
QColor colourFromNumberText(const QString& text);

// WCAG 2 relative luminance and contrast ratio (1 to 21).
double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& a, const QColor& b);
