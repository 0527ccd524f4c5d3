#include "components/FormFont.h"

using namespace Qt::StringLiterals;

const QList<FontChoice>& fontChoices()
{
    static const QList<FontChoice> choices = {
        {0, u"Letra del escritorio"_s, QString(), false},
        {1, u"DejaVu Sans"_s, u"DejaVu Sans"_s, false},
        {2, u"DejaVu Sans negrita"_s, u"DejaVu Sans"_s, true},
        {3, u"DejaVu Serif"_s, u"DejaVu Serif"_s, false},
        {4, u"DejaVu Serif negrita"_s, u"DejaVu Serif"_s, true},
    };
    return choices;
}

const FontChoice& fontChoice(std::int16_t setting)
{
    const QList<FontChoice>& choices = fontChoices();
    return setting >= 0 && setting < choices.size() ? choices.at(setting) : choices.at(0);
}
