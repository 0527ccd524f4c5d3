#pragma once

#include "components/SuiteUtil.h"

#include <QList>

// A suite utility for tests of forms: plain public state, no database. The
// Choose operations take the next* values (nullopt: the user cancelled) and
// count their calls; a choice replaces the setting in force, as the real one
// does after storing it.
class FakeSuiteUtil : public SuiteUtil
{
public:
    QString TerminalIdentifier() override { return identifier; }
    QString MachineCode() override { return machineCode; }
    std::int16_t ColourSchemeNumber(Connection&) override { return colourScheme; }
    std::int16_t ChooseColourScheme(Connection& connection) override;
    std::int16_t FontSetting(Connection&) override { return fontSetting; }
    std::int16_t ChooseFont(Connection& connection) override;
    double TargetWidth(Connection&) override { return targetWidth; }
    bool ChooseSize(Connection& connection, double& width, double& height) override;
    double TargetHeight(Connection&) override { return targetHeight; }

    QString identifier = QStringLiteral("CAJA1");
    QString machineCode = QStringLiteral("0123456789ABCDEF");
    std::int16_t colourScheme = 0;
    std::int16_t fontSetting = 1;
    double targetWidth = 15360;
    double targetHeight = 11085;

    std::optional<std::int16_t> nextColourScheme;
    std::optional<std::int16_t> nextFontSetting;
    std::optional<QSizeF> nextSize;

    int colourSchemeChoices = 0;
    int fontChoices = 0;
    // The width and height each ChooseSize call received.
    QList<QSizeF> sizeChoicesAsked;
};
