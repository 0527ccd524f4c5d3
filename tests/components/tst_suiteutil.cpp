#include "common/InstallationSettings.h"
#include "components/ColourScheme.h"
#include "components/FormFont.h"
#include "components/SuiteUtil.h"
#include "components/SuiteUtilDialogs.h"
#include "db/Connection.h"
#include "platform/fake/FakePlatform.h"
#include "SchemaFixture.h"
#include "TestDatabases.h"
#include "TestShop.h"

#include <QListWidget>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Answers each choice with a fixed option and keeps what was asked.
class FakePresenter : public ChoicePresenter
{
public:
    std::optional<int> choose(const ChoiceRequest& request) override
    {
        asked.append(request);
        return answer;
    }

    std::optional<int> answer;
    QList<ChoiceRequest> asked;
};

int optionIndex(const ChoiceRequest& request, std::int16_t number)
{
    for (qsizetype i = 0; i < request.options.size(); ++i) {
        if (request.options.at(i).number == number)
            return int(i);
    }
    return -1;
}

int sizeIndex(const ChoiceRequest& request, int widthPixels, int heightPixels)
{
    for (qsizetype i = 0; i < request.options.size(); ++i) {
        if (request.options.at(i).size == QSizeF(widthPixels * 15.0, heightPixels * 15.0))
            return int(i);
    }
    return -1;
}

} // namespace

class TestSuiteUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void identityIsStableAndDerived();
    void workstationNameFromInstallationSettings();
    void sizeOptionsFitTheScreen_data();
    void sizeOptionsFitTheScreen();

    void readsTheTerminalsRow_data() { TestBackends::addColumnAndRows(); }
    void readsTheTerminalsRow();
    void chooseStoresTheChoiceInTheTerminalsRow_data() { TestBackends::addColumnAndRows(); }
    void chooseStoresTheChoiceInTheTerminalsRow();

    void dialogOffersTheScreenSize();
    void dialogsAnswerThroughTheTestHook_data() { TestBackends::addColumnAndRows(); }
    void dialogsAnswerThroughTheTestHook();

private:
    static void addTerminal(Connection& connection, const QString& id, const QVariantList& settings);
    static QVariantList storedSettings(Connection& connection, const QString& id);
};

// settings: Aumento_X, Aumento_Y, Tipo_Letra, id_color
void TestSuiteUtil::addTerminal(Connection& connection, const QString& id, const QVariantList& settings)
{
    connection.execute(
        u"insert into opciones_terminal (identificador, Aumento_X, Aumento_Y, Tipo_Letra, id_color)"
        " values (?, ?, ?, ?, ?)"_s,
        QVariantList {id} + settings);
}

QVariantList TestSuiteUtil::storedSettings(Connection& connection, const QString& id)
{
    const QueryResult row = connection.query(
        u"select Aumento_X, Aumento_Y, Tipo_Letra, id_color from opciones_terminal where identificador = ?"_s,
        {id});
    if (row.isEmpty())
        return {};
    return {row.value(0, u"Aumento_X"_s).toDouble(), row.value(0, u"Aumento_Y"_s).toDouble(),
            row.value(0, u"Tipo_Letra"_s).toInt(), row.value(0, u"id_color"_s).toInt()};
}

void TestSuiteUtil::identityIsStableAndDerived()
{
    FakePlatform fake;
    Platform platform = fake.platform();
    const InstallationSettings settings;
    FakePresenter presenter;
    TerminalSuiteUtil first(platform, settings, presenter);
    TerminalSuiteUtil second(platform, settings, presenter);

    QCOMPARE(first.TerminalIdentifier(), u"CAJA1"_s);
    QCOMPARE(second.TerminalIdentifier(), first.TerminalIdentifier());
    const QString code = first.MachineCode();
    QCOMPARE(second.MachineCode(), code);
    QVERIFY2(QRegularExpression(u"^[0-9A-F]{16}$"_s).match(code).hasMatch(), qPrintable(code));
    QVERIFY(!fake.workstation.id.contains(code, Qt::CaseInsensitive)); // derived, not the id itself

    // The code follows the machine id, not the name.
    fake.workstation.host = u"OTRO"_s;
    QCOMPARE(first.MachineCode(), code);
    fake.workstation.id = u"0123456789abcdef0123456789abcdef"_s;
    QVERIFY(first.MachineCode() != code);

    // Without a machine id the code comes from the host name and is never empty.
    fake.workstation.id.clear();
    const QString fromHost = first.MachineCode();
    QCOMPARE(fromHost.size(), 16);
    fake.workstation.host = u"CAJA2"_s;
    QVERIFY(first.MachineCode() != fromHost);

    // Nor is the identifier, on a computer without a name.
    fake.workstation.host.clear();
    QVERIFY(!first.TerminalIdentifier().isEmpty());
    QCOMPARE(second.TerminalIdentifier(), first.TerminalIdentifier());
}

void TestSuiteUtil::workstationNameFromInstallationSettings()
{
    QTemporaryDir folder;
    QFile ini(folder.filePath(QString::fromUtf16(InstallationSettings::fileName)));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Equipo]\nNombreEquipo=Mostrador 2\n");
    ini.close();

    FakePlatform fake;
    Platform platform = fake.platform();
    const InstallationSettings settings(folder.path());
    FakePresenter presenter;
    TerminalSuiteUtil suiteUtil(platform, settings, presenter);
    QCOMPARE(suiteUtil.TerminalIdentifier(), u"Mostrador 2"_s);
    const QString code = suiteUtil.MachineCode();
    fake.workstation.host = u"OTRO"_s;
    QCOMPARE(suiteUtil.TerminalIdentifier(), u"Mostrador 2"_s);
    QCOMPARE(suiteUtil.MachineCode(), code);
}

void TestSuiteUtil::sizeOptionsFitTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("1366 x 768") << QSize(1366, 768)
                                << QStringList {u"800 x 600"_s, u"1024 x 768"_s, u"1366 x 768"_s,
                                                u"Pantalla completa (1366 x 768)"_s};
    QTest::newRow("1920 x 1080") << QSize(
        1920, 1080) << QStringList {u"800 x 600"_s,  u"1024 x 768"_s,  u"1280 x 1024"_s,
                                    u"1366 x 768"_s, u"1920 x 1080"_s, u"Pantalla completa (1920 x 1080)"_s};
    QTest::newRow("smaller than all") << QSize(640, 480) << QStringList {u"Pantalla completa (640 x 480)"_s};
}

void TestSuiteUtil::sizeOptionsFitTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QStringList, texts);
    const QSizeF screenTwips(screen.width() * 15.0, screen.height() * 15.0);

    const ChoiceRequest request = sizeRequest(screenTwips, 12000, 9000);
    QStringList offered;
    for (const ChoiceOption& option : request.options)
        offered << option.text;
    QCOMPARE(offered, texts);
    QCOMPARE(request.options.last().size, screenTwips);
    // 12000 x 9000 is 800 x 600, selected where it is offered, within a pixel.
    const int expected = screen.width() >= 800 ? 0 : -1;
    QCOMPARE(request.current, expected);
    QCOMPARE(sizeRequest(screenTwips, 12000, 9000 + 10).current, expected);
    QCOMPARE(sizeRequest(screenTwips, 12000, 9000 + 20).current, -1);
}

void TestSuiteUtil::readsTheTerminalsRow()
{
    PORTALYX_FETCH_BACKEND(backend);
    TestShop shop(backend);
    FakePlatform fake;
    fake.screen.size = QSizeF(1366 * 15.0, 768 * 15.0);
    Platform platform = fake.platform();
    const InstallationSettings settings;
    FakePresenter presenter;
    TerminalSuiteUtil suiteUtil(platform, settings, presenter);

    // No row yet: what a new terminal gets.
    QCOMPARE(suiteUtil.TargetWidth(*shop.connection), 1366 * 15.0);
    QCOMPARE(suiteUtil.TargetHeight(*shop.connection), 768 * 15.0 - 350);
    QCOMPARE(suiteUtil.FontSetting(*shop.connection), std::int16_t(1));
    QCOMPARE(suiteUtil.ColourSchemeNumber(*shop.connection), std::int16_t(0));

    addTerminal(*shop.connection, u"CAJA10"_s, {1.0, 2.0, 4, 2});
    addTerminal(*shop.connection, u"CAJA1"_s, {12000.5, 9000.0, 3, 4});
    QCOMPARE(suiteUtil.TargetWidth(*shop.connection), 12000.5);
    QCOMPARE(suiteUtil.TargetHeight(*shop.connection), 9000.0);
    QCOMPARE(suiteUtil.FontSetting(*shop.connection), std::int16_t(3));
    QCOMPARE(suiteUtil.ColourSchemeNumber(*shop.connection), std::int16_t(4));

    // Empty columns read as a new terminal's values.
    shop.connection->execute(
        u"update opciones_terminal set Aumento_Y = null, Tipo_Letra = null, id_color = null where identificador = ?"_s,
        {u"CAJA1"_s});
    QCOMPARE(suiteUtil.TargetWidth(*shop.connection), 12000.5);
    QCOMPARE(suiteUtil.TargetHeight(*shop.connection), 768 * 15.0 - 350);
    QCOMPARE(suiteUtil.FontSetting(*shop.connection), std::int16_t(1));
    QCOMPARE(suiteUtil.ColourSchemeNumber(*shop.connection), std::int16_t(0));
}

void TestSuiteUtil::chooseStoresTheChoiceInTheTerminalsRow()
{
    PORTALYX_FETCH_BACKEND(backend);
    TestShop shop(backend);
    FakePlatform fake;
    fake.workstation.host = u"PC de O'Brien"_s;
    Platform platform = fake.platform();
    const InstallationSettings settings;
    FakePresenter presenter;
    TerminalSuiteUtil suiteUtil(platform, settings, presenter);
    Connection& connection = *shop.connection;
    addTerminal(connection, u"PC de O'Brien"_s, {15360.0, 11085.0, 1, 3});
    addTerminal(connection, u"CAJA1"_s, {15360.0, 11085.0, 1, 3});
    const QVariantList other = storedSettings(connection, u"CAJA1"_s);

    // Font: the choices of FormFont, the one in force selected.
    presenter.answer = optionIndex(fontRequest(0), 4);
    QCOMPARE(suiteUtil.ChooseFont(connection), std::int16_t(4));
    QCOMPARE(presenter.asked.last().kind, ChoiceKind::Font);
    QCOMPARE(presenter.asked.last().options.size(), fontChoices().size());
    QCOMPARE(presenter.asked.last().current, optionIndex(presenter.asked.last(), 1));
    QCOMPARE(suiteUtil.FontSetting(connection), std::int16_t(4));
    presenter.answer.reset(); // cancelled: the setting in force comes back
    QCOMPARE(suiteUtil.ChooseFont(connection), std::int16_t(4));

    // Colours: the schemes of ColourScheme.
    presenter.answer = optionIndex(colourSchemeRequest(0), 0);
    QCOMPARE(suiteUtil.ChooseColourScheme(connection), std::int16_t(0));
    QCOMPARE(presenter.asked.last().options.size(), colourSchemes().size());
    QCOMPARE(presenter.asked.last().current, optionIndex(presenter.asked.last(), 3));
    QCOMPARE(suiteUtil.ColourSchemeNumber(connection), std::int16_t(0));
    presenter.answer.reset();
    QCOMPARE(suiteUtil.ChooseColourScheme(connection), std::int16_t(0));

    // Size: in and out through the arguments, kept in the row when it changed.
    double width = 15360.0;
    double height = 11085.0;
    presenter.answer = sizeIndex(sizeRequest(fake.screen.size, 0, 0), 800, 600);
    QVERIFY(suiteUtil.ChooseSize(connection, width, height));
    QCOMPARE(width, 12000.0);
    QCOMPARE(height, 9000.0);
    QCOMPARE(storedSettings(connection, u"PC de O'Brien"_s), (QVariantList {12000.0, 9000.0, 4, 0}));
    QCOMPARE(presenter.asked.last().current, -1); // 15360 x 11085 is none of the offered sizes
    QVERIFY(!suiteUtil.ChooseSize(connection, width, height)); // the same size again
    QCOMPARE(presenter.asked.last().current, presenter.answer.value());
    presenter.answer.reset();
    QVERIFY(!suiteUtil.ChooseSize(connection, width, height));
    QCOMPARE(width, 12000.0);
    QCOMPARE(height, 9000.0);

    QCOMPARE(storedSettings(connection, u"CAJA1"_s), other);
}

void TestSuiteUtil::dialogOffersTheScreenSize()
{
    const QSizeF screen(1280 * 15.0, 1024 * 15.0);
    ChoiceListDialog dialog(sizeRequest(screen, 1024 * 15.0, 768 * 15.0));
    QCOMPARE(dialog.windowTitle(), u"Tamaño de las ventanas"_s);
    QListWidget& list = dialog.list();
    QCOMPARE(list.item(list.count() - 1)->text(), u"Pantalla completa (1280 x 1024)"_s);
    QCOMPARE(list.currentItem()->text(), u"1024 x 768"_s);
    QCOMPARE(dialog.selectedIndex(), 1);

    // The font dialog draws each setting in its own font, the colour dialog shows the schemes.
    ChoiceListDialog fonts(fontRequest(2));
    QCOMPARE(fonts.list().count(), fontChoices().size());
    QVERIFY(fonts.list().item(2)->font().bold());
    ChoiceListDialog colours(colourSchemeRequest(7));
    QCOMPARE(colours.list().count(), colourSchemes().size());
    QCOMPARE(colours.selectedIndex(), -1);
    QVERIFY(!colours.list().item(0)->icon().isNull());
}

void TestSuiteUtil::dialogsAnswerThroughTheTestHook()
{
    PORTALYX_FETCH_BACKEND(backend);
    TestShop shop(backend);
    FakePlatform fake;
    Platform platform = fake.platform();
    const InstallationSettings settings;
    WidgetChoicePresenter presenter;
    TerminalSuiteUtil suiteUtil(platform, settings, presenter);
    addTerminal(*shop.connection, u"CAJA1"_s, {15360.0, 11085.0, 1, 3});

    QStringList offered;
    WidgetChoicePresenter::setNextAnswer([&offered](ChoiceListDialog& dialog) -> std::optional<int> {
        for (int i = 0; i < dialog.list().count(); ++i)
            offered << dialog.list().item(i)->text();
        dialog.select(0);
        return dialog.selectedIndex();
    });
    double width = 15360.0;
    double height = 11085.0;
    QVERIFY(suiteUtil.ChooseSize(*shop.connection, width, height));
    QCOMPARE(offered, (QStringList {u"800 x 600"_s, u"1024 x 768"_s, u"Pantalla completa (1024 x 768)"_s}));
    QCOMPARE(width, 12000.0);

    WidgetChoicePresenter::setNextAnswer(std::optional<int>(optionIndex(colourSchemeRequest(0), 2)));
    QCOMPARE(suiteUtil.ChooseColourScheme(*shop.connection), std::int16_t(2));
    WidgetChoicePresenter::setNextAnswer(std::optional<int>());
    QCOMPARE(suiteUtil.ChooseFont(*shop.connection), std::int16_t(1));
    QCOMPARE(storedSettings(*shop.connection, u"CAJA1"_s), (QVariantList {12000.0, 9000.0, 1, 2}));
}

QTEST_MAIN(TestSuiteUtil)
#include "tst_suiteutil.moc"
