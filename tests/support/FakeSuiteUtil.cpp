#include "FakeSuiteUtil.h"

std::int16_t FakeSuiteUtil::ChooseColourScheme(Connection&)
{
    ++colourSchemeChoices;
    if (nextColourScheme)
        colourScheme = *nextColourScheme;
    return colourScheme;
}

std::int16_t FakeSuiteUtil::ChooseFont(Connection&)
{
    ++fontChoices;
    if (nextFontSetting)
        fontSetting = *nextFontSetting;
    return fontSetting;
}

bool FakeSuiteUtil::ChooseSize(Connection&, double& width, double& height)
{
    sizeChoicesAsked.append(QSizeF(width, height));
    if (!nextSize || (nextSize->width() == width && nextSize->height() == height))
        return false;
    width = nextSize->width();
    height = nextSize->height();
    targetWidth = width;
    targetHeight = height;
    return true;
}
