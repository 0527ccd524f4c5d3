#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <optional>

class Connection;
class InstallationSettings;
struct Platform;

// Identity of the workstation and the terminal's display settings: target
// form size (1/1440-inch units), font setting and colour-scheme number. The
// settings live in the terminal's opciones_terminal row (Aumento_X, Aumento_Y,
// Tipo_Letra, id_color), found by identificador = TerminalIdentifier().
class SuiteUtil
{
public:
    virtual ~SuiteUtil() = default;

    // The workstation's identifier, the key of its rows in opciones_terminal.
    virtual QString TerminalIdentifier() = 0;
    // A second identity text of this computer, stable between runs.
    virtual QString MachineCode() = 0;
    virtual std::int16_t ColourSchemeNumber(Connection& connection) = 0;
    // Lets the user pick a colour scheme; returns the scheme in force afterwards.
    virtual std::int16_t ChooseColourScheme(Connection& connection) = 0;
    virtual std::int16_t FontSetting(Connection& connection) = 0;
    // Lets the user pick a font setting; returns the setting in force afterwards.
    virtual std::int16_t ChooseFont(Connection& connection) = 0;
    virtual double TargetWidth(Connection& connection) = 0;
    // Lets the user pick a target size; width and height come in as the sizes
    // in force and go out as the chosen ones. True when the size changed.
    virtual bool ChooseSize(Connection& connection, double& targetWidth, double& targetHeight) = 0;
    virtual double TargetHeight(Connection& connection) = 0;
};

// What one of the Choose operations asks the user.
enum class ChoiceKind
{
    Size,
    Font,
    ColourScheme,
};

struct ChoiceOption
{
    QString text;
    // Font setting or colour-scheme number; for sizes the size in 1/1440-inch units.
    std::int16_t number = 0;
    QSizeF size;

    bool operator==(const ChoiceOption&) const = default;
};

struct ChoiceRequest
{
    ChoiceKind kind = ChoiceKind::Size;
    QString title;
    QString prompt;
    QList<ChoiceOption> options;
    int current = -1; // the option in force, -1 when none of them
};

// Shows a choice to the user (the GUI with a dialog, tests with a fake).
class ChoicePresenter
{
public:
    virtual ~ChoicePresenter() = default;
    // The index of the option taken; nullopt when the user cancelled.
    virtual std::optional<int> choose(const ChoiceRequest& request) = 0;
};

// The display settings of a terminal without a row, as a new terminal gets them
// (height: the screen height less 350, room for the desktop's panel).
inline constexpr std::int16_t kDefaultColourScheme = 0;
inline constexpr std::int16_t kDefaultFontSetting = 1;
inline constexpr double kNewTerminalHeightMargin = 350.0;

// What the Choose operations offer. Sizes: the common screen sizes that fit on
// the screen, then "Pantalla completa" (the screen's own size); the option in
// force is the one within a pixel of the current size.
ChoiceRequest sizeRequest(const QSizeF& screenTwips, double currentWidth, double currentHeight);
ChoiceRequest fontRequest(std::int16_t currentSetting);
ChoiceRequest colourSchemeRequest(std::int16_t currentScheme);

// SHA-256 of the machine id (of the host name when the machine id is unknown),
// first 16 hexadecimal digits, upper case.
QString machineCodeFor(const QString& machineId, const QString& hostName);

// The workstation's identifier: the installation's workstation name when one
// is set, else the host name; "EQUIPO-" and the machine code for a computer
// without a name.
QString terminalIdentifierFor(const Platform& platform, const InstallationSettings& settings);

// The suite utility over the platform and the shop database. The identifier is
// the installation's workstation name when one is set, else the host name.
class TerminalSuiteUtil : public SuiteUtil
{
public:
    TerminalSuiteUtil(Platform& platform, const InstallationSettings& settings, ChoicePresenter& presenter);

    QString TerminalIdentifier() override;
    QString MachineCode() override;
    std::int16_t ColourSchemeNumber(Connection& connection) override;
    std::int16_t ChooseColourScheme(Connection& connection) override;
    std::int16_t FontSetting(Connection& connection) override;
    std::int16_t ChooseFont(Connection& connection) override;
    double TargetWidth(Connection& connection) override;
    bool ChooseSize(Connection& connection, double& targetWidth, double& targetHeight) override;
    double TargetHeight(Connection& connection) override;

private:
    struct Settings
    {
        double width = 0;
        double height = 0;
        std::int16_t font = kDefaultFontSetting;
        std::int16_t scheme = kDefaultColourScheme;
    };
    Settings read(Connection& connection);
    void store(Connection& connection, const QString& assignments, const QVariantList& values);
    // Offers `request` and stores the chosen number in `column` when it changed.
    std::int16_t chooseNumber(Connection& connection, std::int16_t current, const ChoiceRequest& request,
                              const QString& column);

    Platform& m_platform;
    const InstallationSettings& m_settings;
    ChoicePresenter& m_presenter;
};
