#include "common/Error.h"
#include "components/WidgetColourScheme.h"
#include "components/WidgetFormFont.h"
#include "components/WidgetFormScaler.h"
#include "db/Connection.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A small form designed at the reference size (1024 x 739 pixels).
struct TestForm
{
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QFrame* frame = new QFrame(form.get());
    QLabel* label = new QLabel(u"Nombre"_s, frame);
    QGroupBox* group = new QGroupBox(u"Datos"_s, form.get());
    QLabel* formLabel = new QLabel(u"Título"_s, form.get());
    QPushButton* button = new QPushButton(u"Aceptar"_s, form.get());

    TestForm()
    {
        form->setObjectName(u"frmPrueba"_s);
        form->resize(1024, 739);
        frame->setObjectName(u"Frame1"_s);
        frame->setGeometry(10, 20, 300, 200);
        label->setObjectName(u"lblNombre"_s);
        label->setGeometry(5, 7, 101, 33);
        group->setObjectName(u"Frame2"_s);
        group->setGeometry(600, 20, 300, 200);
        formLabel->setObjectName(u"lblTitulo"_s);
        formLabel->setGeometry(400, 300, 100, 20);
        button->setObjectName(u"cmdAceptar"_s);
        button->setGeometry(333, 400, 151, 47);
        QFont labelFont = label->font();
        labelFont.setPointSizeF(10);
        label->setFont(labelFont);
        QFont buttonFont = button->font();
        buttonFont.setPointSizeF(12);
        buttonFont.setBold(true);
        button->setFont(buttonFont);
    }
};

} // namespace

class TestFormAppearance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rescaleScalesGeometryAndFonts_data();
    void rescaleScalesGeometryAndFonts();
    void rescaleAgainNeverCompounds();
    void rescaleFromTheFormsCurrentSize();
    void rescaleLeavesChildrenOfSelfScalingWidgets();
    void rescaleRejectsSizesThatAreNotPositive();

    void fontSettingApplied_data();
    void fontSettingApplied();
    void fontSettingsSurviveEachOther();

    void contrastRatioFormula();
    void everySchemeIsReadable();
    void colourNumberTexts_data();
    void colourNumberTexts();
    void tileAndFocusColoursOfSchemes();
    void schemeAppliedToFormFramesAndButtons_data();
    void schemeAppliedToFormFramesAndButtons();

private:
    Connection m_connection; // not opened: these components do not read the database
};

void TestFormAppearance::rescaleScalesGeometryAndFonts_data()
{
    QTest::addColumn<double>("targetWidth");
    QTest::addColumn<double>("targetHeight");
    QTest::addColumn<QSize>("form");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("label"); // inside the frame
    QTest::addColumn<QRect>("button");
    QTest::addColumn<double>("labelPoints");
    QTest::addColumn<double>("buttonPoints");

    QTest::newRow("double") << 30720.0 << 22170.0 << QSize(2048, 1478) << QRect(20, 40, 600, 400)
                            << QRect(10, 14, 202, 66) << QRect(666, 800, 302, 94) << 20.0 << 24.0;
    // Edges are rounded, so sizes follow from the rounded edges.
    QTest::newRow("half") << 7680.0 << 5542.5 << QSize(512, 370) << QRect(5, 10, 150, 100)
                          << QRect(3, 4, 50, 16) << QRect(167, 200, 75, 24) << 5.0 << 6.0;
    // Wider only: fonts follow the smaller factor.
    QTest::newRow("wider") << 23040.0 << 11085.0 << QSize(1536, 739) << QRect(15, 20, 450, 200)
                           << QRect(8, 7, 151, 33) << QRect(500, 400, 226, 47) << 10.0 << 12.0;
}

void TestFormAppearance::rescaleScalesGeometryAndFonts()
{
    QFETCH(double, targetWidth);
    QFETCH(double, targetHeight);
    TestForm t;
    WidgetFormScaler scaler;

    scaler.Rescale(m_connection, *t.form, targetWidth, targetHeight, kReferenceWidth, kReferenceHeight);

    QCOMPARE(scaler.HorizontalFactor(), targetWidth / kReferenceWidth);
    QCOMPARE(scaler.VerticalFactor(), targetHeight / kReferenceHeight);
    QTEST(t.form->size(), "form");
    QTEST(t.frame->geometry(), "frame");
    QTEST(t.label->geometry(), "label");
    QTEST(t.button->geometry(), "button");
    QTEST(t.label->font().pointSizeF(), "labelPoints");
    QTEST(t.button->font().pointSizeF(), "buttonPoints");
}

void TestFormAppearance::rescaleAgainNeverCompounds()
{
    TestForm t;
    TestForm once;
    WidgetFormScaler scaler;
    // An odd factor, so that each rescale rounds.
    scaler.Rescale(m_connection, *once.form, 11111, 7777, kReferenceWidth, kReferenceHeight);

    for (int i = 0; i < 3; ++i)
        scaler.Rescale(m_connection, *t.form, 11111, 7777, kReferenceWidth, kReferenceHeight);
    QCOMPARE(t.form->size(), once.form->size());
    QCOMPARE(t.label->geometry(), once.label->geometry());
    QCOMPARE(t.button->geometry(), once.button->geometry());
    QCOMPARE(t.button->font().pointSizeF(), once.button->font().pointSizeF());

    // Back at the reference size every control is exactly where it was designed.
    scaler.Rescale(m_connection, *t.form, kReferenceWidth, kReferenceHeight, kReferenceWidth,
                   kReferenceHeight);
    QCOMPARE(scaler.HorizontalFactor(), 1.0);
    QCOMPARE(t.form->size(), QSize(1024, 739));
    QCOMPARE(t.frame->geometry(), QRect(10, 20, 300, 200));
    QCOMPARE(t.label->geometry(), QRect(5, 7, 101, 33));
    QCOMPARE(t.button->geometry(), QRect(333, 400, 151, 47));
    QCOMPARE(t.label->font().pointSizeF(), 10.0);
    QCOMPARE(t.button->font().pointSizeF(), 12.0);
}

void TestFormAppearance::rescaleFromTheFormsCurrentSize()
{
    // The size buttons pass the form's current size as the reference.
    TestForm t;
    WidgetFormScaler scaler;
    scaler.Rescale(m_connection, *t.form, 12288, 8868, kReferenceWidth, kReferenceHeight);
    QCOMPARE(t.form->size(), QSize(819, 591));

    scaler.Rescale(m_connection, *t.form, 30720, 22170, pixelsToTwips(t.form->width()),
                   pixelsToTwips(t.form->height()));
    // The factors in force are those from the design.
    QCOMPARE(scaler.HorizontalFactor(), 2.0);
    QCOMPARE(scaler.VerticalFactor(), 2.0);
    QCOMPARE(t.form->size(), QSize(2048, 1478));
    QCOMPARE(t.frame->geometry(), QRect(20, 40, 600, 400));
    QCOMPARE(t.label->geometry(), QRect(10, 14, 202, 66));
    QCOMPARE(t.button->geometry(), QRect(666, 800, 302, 94));
}

void TestFormAppearance::rescaleLeavesChildrenOfSelfScalingWidgets()
{
    TestForm t;
    t.frame->setProperty(WidgetFormScaler::kScalesOwnChildren, true);
    WidgetFormScaler scaler;
    scaler.Rescale(m_connection, *t.form, 30720, 22170, kReferenceWidth, kReferenceHeight);
    QCOMPARE(t.frame->geometry(), QRect(20, 40, 600, 400));
    QCOMPARE(t.label->geometry(), QRect(5, 7, 101, 33));
}

void TestFormAppearance::rescaleRejectsSizesThatAreNotPositive()
{
    TestForm t;
    WidgetFormScaler scaler;
    QVERIFY_THROWS_EXCEPTION(Error, scaler.Rescale(m_connection, *t.form, 15360, 11085, 0, 11085));
    QVERIFY_THROWS_EXCEPTION(Error, scaler.Rescale(m_connection, *t.form, 15360, -1, 15360, 11085));
    QCOMPARE(t.form->size(), QSize(1024, 739));
}

void TestFormAppearance::fontSettingApplied_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("family"); // empty: the desktop's default
    QTest::addColumn<bool>("allBold");

    QTest::newRow("0 desktop") << 0 << QString() << false;
    QTest::newRow("1 new terminals") << 1 << u"DejaVu Sans"_s << false;
    QTest::newRow("2 bold") << 2 << u"DejaVu Sans"_s << true;
    QTest::newRow("3 serif") << 3 << u"DejaVu Serif"_s << false;
    QTest::newRow("unknown") << 99 << QString() << false;
    QTest::newRow("negative") << -1 << QString() << false;
}

void TestFormAppearance::fontSettingApplied()
{
    QFETCH(int, setting);
    QFETCH(QString, family);
    QFETCH(bool, allBold);
    if (family.isEmpty())
        family = QApplication::font().family();
    TestForm t;
    WidgetFormFont font;

    font.Apply(m_connection, *t.form, std::int16_t(setting));

    for (QWidget* w : {t.form.get(), static_cast<QWidget*>(t.frame), static_cast<QWidget*>(t.label),
                       static_cast<QWidget*>(t.group), static_cast<QWidget*>(t.button)})
        QCOMPARE(w->font().family(), family);
    // Each control keeps its own size; the weight is bold for all or each control's own.
    QCOMPARE(t.label->font().pointSizeF(), 10.0);
    QCOMPARE(t.button->font().pointSizeF(), 12.0);
    QCOMPARE(t.label->font().bold(), allBold);
    QCOMPARE(t.button->font().bold(), true);
}

void TestFormAppearance::fontSettingsSurviveEachOther()
{
    TestForm t;
    WidgetFormFont font;
    WidgetFormScaler scaler;

    font.Apply(m_connection, *t.form, 2);
    font.Apply(m_connection, *t.form, 3);
    QCOMPARE(t.label->font().bold(), false); // back to its own weight
    QCOMPARE(t.button->font().bold(), true);

    // A rescale after the font keeps the font; a font after a rescale keeps the size.
    scaler.Rescale(m_connection, *t.form, 30720, 22170, kReferenceWidth, kReferenceHeight);
    QCOMPARE(t.label->font().family(), u"DejaVu Serif"_s);
    QCOMPARE(t.label->font().pointSizeF(), 20.0);
    font.Apply(m_connection, *t.form, 1);
    QCOMPARE(t.label->font().family(), u"DejaVu Sans"_s);
    QCOMPARE(t.label->font().pointSizeF(), 20.0);
}

void TestFormAppearance::contrastRatioFormula()
{
    QCOMPARE(contrastRatio(Qt::black, Qt::white), 21.0);
    QCOMPARE(contrastRatio(Qt::white, Qt::black), 21.0);
    QCOMPARE(contrastRatio(QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56)), 1.0);
    // Known WCAG values: #777777 on white just fails 4.5:1, #767676 passes.
    QVERIFY(qAbs(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white) - 4.48) < 0.01);
    QVERIFY(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white) >= 4.5);
}

void TestFormAppearance::everySchemeIsReadable()
{
    const QList<SchemeColours>& schemes = colourSchemes();
    QVERIFY(schemes.size() >= 5);
    for (qsizetype i = 0; i < schemes.size(); ++i) {
        const SchemeColours& s = schemes.at(i);
        QCOMPARE(s.scheme, i);
        QList<std::tuple<QString, QColor, QColor>> pairs = {
            {u"label on form"_s, s.labelText, s.formBackground},
            {u"label on frame"_s, s.labelText, s.frameBackground},
            {u"button"_s, s.buttonText, s.buttonBackground},
            {u"input with focus"_s, s.inputText, s.focusBackground},
        };
        for (std::size_t tile = 0; tile < s.tiles.size(); ++tile)
            pairs.append({u"tile %1"_s.arg(tile + 1), s.tileText, s.tiles[tile]});
        for (const auto& [what, text, background] : pairs) {
            const double ratio = contrastRatio(text, background);
            QVERIFY2(ratio >= 4.5, qPrintable(u"scheme %1, %2: %3:1"_s.arg(i).arg(what).arg(ratio)));
        }
    }
}

void TestFormAppearance::colourNumberTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour"); // invalid: not a colour number

    QTest::newRow("red") << u"255"_s << QColor(255, 0, 0);
    QTest::newRow("green") << u"65280"_s << QColor(0, 255, 0);
    QTest::newRow("blue") << u"16711680"_s << QColor(0, 0, 255);
    QTest::newRow("mixed") << u"197121"_s << QColor(1, 2, 3);
    QTest::newRow("black") << u"0"_s << QColor(0, 0, 0);
    QTest::newRow("written form") << u"&H000080FF&"_s << QColor(255, 128, 0);
    QTest::newRow("written form lower case") << u"&h00ffffff&"_s << QColor(255, 255, 255);
    QTest::newRow("negative") << u"-1"_s << QColor();
    QTest::newRow("too large") << u"16777216"_s << QColor();
    QTest::newRow("not a number") << u"rojo"_s << QColor();
    QTest::newRow("empty") << QString() << QColor();
}

void TestFormAppearance::colourNumberTexts()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QCOMPARE(colourFromNumberText(text), colour);
    if (colour.isValid() && !text.startsWith(u'&'))
        QCOMPARE(colourNumberText(colour), text);
}

void TestFormAppearance::tileAndFocusColoursOfSchemes()
{
    WidgetColourScheme colours;
    for (std::int16_t scheme : {0, 1, 2, 3, 4}) {
        const SchemeColours& s = schemeColours(scheme);
        const QStringList tiles
            = {colours.TileColour1(m_connection, scheme), colours.TileColour2(m_connection, scheme),
               colours.TileColour3(m_connection, scheme), colours.TileColour4(m_connection, scheme)};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(colourFromNumberText(tiles.at(i)), s.tiles[std::size_t(i)]);
        QCOMPARE(colourFromNumberText(colours.FocusColour(m_connection, scheme)), s.focusBackground);
    }
    // Each scheme looks different; an unknown number gives scheme 0.
    QVERIFY(colours.TileColour1(m_connection, 1) != colours.TileColour1(m_connection, 4));
    QCOMPARE(colours.TileColour3(m_connection, 12), colours.TileColour3(m_connection, 0));
    QCOMPARE(colours.FocusColour(m_connection, -5), colours.FocusColour(m_connection, 0));
}

void TestFormAppearance::schemeAppliedToFormFramesAndButtons_data()
{
    QTest::addColumn<int>("scheme");
    for (int scheme : {0, 1, 2, 3, 4})
        QTest::addRow("scheme %d", scheme) << scheme;
}

void TestFormAppearance::schemeAppliedToFormFramesAndButtons()
{
    QFETCH(int, scheme);
    const SchemeColours& c = schemeColours(std::int16_t(scheme));
    TestForm t;
    auto* square = new QFrame(t.form.get());
    square->setObjectName(u"fr_Zoom1"_s);
    QPalette designed = square->palette();
    designed.setColor(QPalette::Window, colourFromNumberText(u"&H00EADBB5&"_s));
    square->setPalette(designed);
    square->setProperty(WidgetColourScheme::kKeepColours, true);
    WidgetColourScheme colours;
    // A scheme applied earlier is replaced everywhere.
    colours.Apply(*t.form, std::int16_t((scheme + 1) % 5), m_connection);
    colours.Apply(*t.form, std::int16_t(scheme), m_connection);

    QVERIFY(t.form->autoFillBackground());
    QCOMPARE(t.form->palette().color(QPalette::Window), c.formBackground);
    for (QWidget* frame : {static_cast<QWidget*>(t.frame), static_cast<QWidget*>(t.group)}) {
        QVERIFY(frame->autoFillBackground());
        QCOMPARE(frame->palette().color(QPalette::Window), c.frameBackground);
    }
    QCOMPARE(square->palette().color(QPalette::Window), QColor(0xB5, 0xDB, 0xEA));
    QCOMPARE(t.label->palette().color(QPalette::WindowText), c.labelText);
    QCOMPARE(t.formLabel->palette().color(QPalette::WindowText), c.labelText);
    QCOMPARE(t.button->palette().color(QPalette::Button), c.buttonBackground);
    QCOMPARE(t.button->palette().color(QPalette::ButtonText), c.buttonText);
    // A disabled button does not look like an enabled one.
    QVERIFY(t.button->palette().color(QPalette::Disabled, QPalette::ButtonText) != c.buttonText);

    // What is drawn: the form and the frame filled with their colours.
    const QImage image = t.form->grab().toImage();
    QCOMPARE(image.pixelColor(900, 700), c.formBackground);
    QCOMPARE(image.pixelColor(t.frame->x() + 250, t.frame->y() + 150), c.frameBackground);

    // A colour given to one control afterwards holds.
    QPalette own = t.formLabel->palette();
    own.setColor(QPalette::WindowText, Qt::red);
    t.formLabel->setPalette(own);
    QCOMPARE(t.formLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
}

QTEST_MAIN(TestFormAppearance)
#include "tst_formappearance.moc"
