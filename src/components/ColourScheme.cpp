#include "components/ColourScheme.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QColor hex(const char* rgb)
{
    return QColor::fromString(QLatin1StringView(rgb));
}

SchemeColours scheme(std::int16_t number, QString name, const char* form, const char* frame,
                     const char* label, const char* button, std::array<const char*, 4> tiles,
                     const char* focus)
{
    SchemeColours s;
    s.scheme = number;
    s.name = std::move(name);
    s.formBackground = hex(form);
    s.frameBackground = hex(frame);
    s.labelText = hex(label);
    s.buttonBackground = hex(button);
    s.buttonText = Qt::white;
    for (std::size_t i = 0; i < tiles.size(); ++i)
        s.tiles[i] = hex(tiles[i]);
    s.tileText = Qt::white;
    s.focusBackground = hex(focus);
    s.inputText = Qt::black;
    return s;
}

} // namespace

const QList<SchemeColours>& colourSchemes()
{
    static const QList<SchemeColours> schemes = {
        scheme(0, u"Neutro"_s, "#ECEFF3", "#D5DDE8", "#1F2933", "#2F5D8A",
               {"#3A6EA5", "#5B6B80", "#2F7480", "#735A8C"}, "#FFF4B8"),
        scheme(1, u"Cálido"_s, "#FBF1E9", "#F3DCCB", "#3B2118", "#8C3B2E",
               {"#A0442F", "#8A5A2B", "#9C3D5A", "#6E4B3A"}, "#FFE3B3"),
        scheme(2, u"Suave"_s, "#F8EEF3", "#EBD6E2", "#3A1F30", "#7A3E65",
               {"#8E4A78", "#6D5A9C", "#A04A5E", "#5E6F9A"}, "#FFE6F0"),
        scheme(3, u"Verde"_s, "#EAF4F1", "#CFE6DF", "#17332C", "#1F6B5C",
               {"#23735F", "#2C6E80", "#4F7A3A", "#6B6B2A"}, "#E6F7C8"),
        scheme(4, u"Azul clínico"_s, "#F2F7FC", "#D9E8F5", "#13283D", "#1C5A96",
               {"#1F64A8", "#2F7A9E", "#3E5C99", "#4A6B82"}, "#E0F0FF"),
    };
    return schemes;
}

const SchemeColours& schemeColours(std::int16_t scheme)
{
    const QList<SchemeColours>& schemes = colourSchemes();
    return scheme >= 0 && scheme < schemes.size() ? schemes.at(scheme) : schemes.at(0);
}

qint64 colourNumber(const QColor& colour)
{
    return colour.red() + 256 * qint64(colour.green()) + 65536 * qint64(colour.blue());
}

QString colourNumberText(const QColor& colour)
{
    return QString::number(colourNumber(colour));
}

QColor colourFromNumber(qint64 number)
{
    if (number < 0 || number > 0xFFFFFF)
        return {};
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

QColor colourFromNumberText(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    qint64 number = 0;
    if (t.startsWith(u"&H"_s, Qt::CaseInsensitive)) {
        QStringView digits = QStringView(t).mid(2);
        if (digits.endsWith(u'&'))
            digits.chop(1);
        number = digits.toLongLong(&ok, 16);
    } else {
        number = t.toLongLong(&ok, 10);
    }
    return ok ? colourFromNumber(number) : QColor();
}

double relativeLuminance(const QColor& colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
