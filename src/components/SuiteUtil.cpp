#include "components/SuiteUtil.h"

#include "common/InstallationSettings.h"
#include "components/ColourScheme.h"
#include "components/FormFont.h"
#include "components/FormScaler.h"
#include "db/Connection.h"
#include "platform/Platform.h"

#include <QCryptographicHash>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

QString sizeText(const QSizeF& twips)
{
    return QString::number(std::lround(twips.width() / kTwipsPerPixel)) + u" x "_s
        + QString::number(std::lround(twips.height() / kTwipsPerPixel));
}

bool sameSize(double width, double height, const QSizeF& size, double tolerance)
{
    return std::fabs(width - size.width()) <= tolerance && std::fabs(height - size.height()) <= tolerance;
}

std::int16_t toInt16(const QVariant& value, std::int16_t fallback)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    if (value.isNull() || !ok || n < std::numeric_limits<std::int16_t>::min()
        || n > std::numeric_limits<std::int16_t>::max())
        return fallback;
    return static_cast<std::int16_t>(n);
}

int indexOfNumber(const QList<ChoiceOption>& options, std::int16_t number)
{
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options.at(i).number == number)
            return int(i);
    }
    return -1;
}

} // namespace

ChoiceRequest sizeRequest(const QSizeF& screenTwips, double currentWidth, double currentHeight)
{
    static const QList<QSize> common = {{800, 600}, {1024, 768}, {1280, 1024}, {1366, 768}, {1920, 1080}};
    ChoiceRequest request;
    request.kind = ChoiceKind::Size;
    request.title = u"Tamaño de las ventanas"_s;
    request.prompt = u"Elija el tamaño de las ventanas del programa (en puntos de pantalla):"_s;
    for (const QSize& pixels : common) {
        const QSizeF twips(pixelsToTwips(pixels.width()), pixelsToTwips(pixels.height()));
        if (twips.width() <= screenTwips.width() && twips.height() <= screenTwips.height())
            request.options.append({sizeText(twips), 0, twips});
    }
    request.options.append({u"Pantalla completa ("_s + sizeText(screenTwips) + u")"_s, 0, screenTwips});
    for (qsizetype i = 0; i < request.options.size(); ++i) {
        if (sameSize(currentWidth, currentHeight, request.options.at(i).size, kTwipsPerPixel)) {
            request.current = int(i);
            break;
        }
    }
    return request;
}

ChoiceRequest fontRequest(std::int16_t currentSetting)
{
    ChoiceRequest request;
    request.kind = ChoiceKind::Font;
    request.title = u"Tipo de letra"_s;
    request.prompt = u"Elija el tipo de letra de las ventanas del programa:"_s;
    for (const FontChoice& choice : fontChoices())
        request.options.append({choice.name, choice.setting, {}});
    request.current = indexOfNumber(request.options, currentSetting);
    return request;
}

ChoiceRequest colourSchemeRequest(std::int16_t currentScheme)
{
    ChoiceRequest request;
    request.kind = ChoiceKind::ColourScheme;
    request.title = u"Colores"_s;
    request.prompt = u"Elija los colores de las ventanas del programa:"_s;
    for (const SchemeColours& scheme : colourSchemes())
        request.options.append({scheme.name, scheme.scheme, {}});
    request.current = indexOfNumber(request.options, currentScheme);
    return request;
}

QString machineCodeFor(const QString& machineId, const QString& hostName)
{
    const QString source = machineId.trimmed().isEmpty() ? u"host:"_s + hostName : machineId.trimmed();
    return QString::fromLatin1(
               QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha256).toHex().left(16))
        .toUpper();
}

TerminalSuiteUtil::TerminalSuiteUtil(Platform& platform, const InstallationSettings& settings,
                                     ChoicePresenter& presenter)
    : m_platform(platform)
    , m_settings(settings)
    , m_presenter(presenter)
{ }

QString terminalIdentifierFor(const Platform& platform, const InstallationSettings& settings)
{
    const QString name = settings.workstationName(platform.workstation.hostName()).trimmed();
    // A computer without a name still needs a stable key for its terminal row.
    return name.isEmpty()
        ? u"EQUIPO-"_s + machineCodeFor(platform.workstation.machineId(), platform.workstation.hostName())
        : name;
}

QString TerminalSuiteUtil::TerminalIdentifier()
{
    return terminalIdentifierFor(m_platform, m_settings);
}

QString TerminalSuiteUtil::MachineCode()
{
    return machineCodeFor(m_platform.workstation.machineId(), m_platform.workstation.hostName());
}

TerminalSuiteUtil::Settings TerminalSuiteUtil::read(Connection& connection)
{
    const QSizeF screen = m_platform.screen.sizeTwips();
    Settings settings;
    settings.width = screen.width();
    settings.height = screen.height() - kNewTerminalHeightMargin;
    const QueryResult row = connection.query(
        u"select Aumento_X, Aumento_Y, Tipo_Letra, id_color from opciones_terminal where identificador = ?"_s,
        {TerminalIdentifier()});
    if (row.isEmpty())
        return settings;
    const QVariant width = row.value(0, u"Aumento_X"_s);
    const QVariant height = row.value(0, u"Aumento_Y"_s);
    if (!width.isNull())
        settings.width = width.toDouble();
    if (!height.isNull())
        settings.height = height.toDouble();
    settings.font = toInt16(row.value(0, u"Tipo_Letra"_s), kDefaultFontSetting);
    settings.scheme = toInt16(row.value(0, u"id_color"_s), kDefaultColourScheme);
    return settings;
}

void TerminalSuiteUtil::store(Connection& connection, const QString& assignments, const QVariantList& values)
{
    QVariantList params = values;
    params.append(TerminalIdentifier());
    connection.execute(u"update opciones_terminal set "_s + assignments + u" where identificador = ?"_s,
                       params);
}

std::int16_t TerminalSuiteUtil::ColourSchemeNumber(Connection& connection)
{
    return read(connection).scheme;
}

std::int16_t TerminalSuiteUtil::chooseNumber(Connection& connection, std::int16_t current,
                                             const ChoiceRequest& request, const QString& column)
{
    const std::optional<int> choice = m_presenter.choose(request);
    if (!choice || *choice < 0 || *choice >= request.options.size())
        return current;
    const std::int16_t chosen = request.options.at(*choice).number;
    if (chosen != current)
        store(connection, column + u" = ?"_s, {int(chosen)});
    return chosen;
}

std::int16_t TerminalSuiteUtil::ChooseColourScheme(Connection& connection)
{
    const std::int16_t current = ColourSchemeNumber(connection);
    return chooseNumber(connection, current, colourSchemeRequest(current), u"id_color"_s);
}

std::int16_t TerminalSuiteUtil::FontSetting(Connection& connection)
{
    return read(connection).font;
}

std::int16_t TerminalSuiteUtil::ChooseFont(Connection& connection)
{
    const std::int16_t current = FontSetting(connection);
    return chooseNumber(connection, current, fontRequest(current), u"Tipo_Letra"_s);
}

double TerminalSuiteUtil::TargetWidth(Connection& connection)
{
    return read(connection).width;
}

bool TerminalSuiteUtil::ChooseSize(Connection& connection, double& targetWidth, double& targetHeight)
{
    const ChoiceRequest request = sizeRequest(m_platform.screen.sizeTwips(), targetWidth, targetHeight);
    const std::optional<int> choice = m_presenter.choose(request);
    if (!choice || *choice < 0 || *choice >= request.options.size())
        return false;
    const QSizeF chosen = request.options.at(*choice).size;
    if (sameSize(targetWidth, targetHeight, chosen, 0.5))
        return false;
    store(connection, u"Aumento_X = ?, Aumento_Y = ?"_s, {chosen.width(), chosen.height()});
    targetWidth = chosen.width();
    targetHeight = chosen.height();
    return true;
}

double TerminalSuiteUtil::TargetHeight(Connection& connection)
{
    return read(connection).height;
}
