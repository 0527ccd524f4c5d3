#include "login/ui/PanelEmpleados.h"

#include "common/PictureReader.h"
#include "components/ColourScheme.h"
#include "components/WidgetFormScaler.h"
#include "gui/Images.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Black or white, whichever reads better on `background`.
QColor readableText(const QColor& background)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

QColor validColour(const QColor& color, const QColor& fallback)
{
    return color.isValid() ? color : fallback;
}

} // namespace

// One tile: the photo above, the caption below on the tile's colour. A click,
// Enter or Space picks it; the arrow keys move to the neighbouring tiles.
class EmployeeCard : public QAbstractButton
{
public:
    EmployeeCard(PanelEmpleados& panel, const FichaPanel& card, QWidget* parent)
        : QAbstractButton(parent)
        , m_panel(panel)
        , m_card(card)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setText(card.Texto);
        setAccessibleName(card.Texto);
        setObjectName(u"ficha_"_s + card.Id);
        // A missing or unreadable photo leaves a null pixmap: a drawn figure takes its place.
        if (!card.Imagen.isEmpty())
            m_photo
                = panel.m_pictures ? panel.m_pictures->take(card.Imagen) : PictureReader::read(card.Imagen);
        connect(this, &QAbstractButton::pressed, this, [this] { m_panel.m_dragged = false; });
        connect(this, &QAbstractButton::clicked, this, [this] {
            // A finger that dragged the tiles did not mean to pick one.
            if (!m_panel.m_dragged)
                m_panel.choose(m_card);
        });
    }

    const FichaPanel& card() const { return m_card; }
    bool hasPhoto() const { return !m_photo.isNull(); }

    // The tile colour: the employee's own when the panel uses them, else Color1.
    QColor cardColour() const
    {
        const QColor shared = validColour(m_panel.Color1(), palette().color(QPalette::Button));
        if (!m_panel.UsarColores())
            return shared;
        return validColour(colourFromNumberText(m_card.Color), shared);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);

        const QColor panelBackground = validColour(m_panel.Color2(), palette().color(QPalette::Window));
        const QColor color = cardColour();
        const QRectF bounds = QRectF(rect()).adjusted(3, 3, -3, -3);
        const qreal radio = qMax<qreal>(4, bounds.height() / 16);

        QPainterPath shape;
        shape.addRoundedRect(bounds, radio, radio);
        p.fillPath(shape, isDown() ? color.darker(115) : color);

        // Photo area on top, caption strip below.
        const qreal textHeight = std::round(bounds.height() * 0.26);
        const qreal edge = qMax<qreal>(3, std::round(bounds.width() / 28));
        const QRectF photoArea = bounds.adjusted(edge, edge, -edge, -textHeight);
        p.fillRect(photoArea, validColour(m_panel.Color3(), panelBackground));
        const QSize photoSize = photoArea.size().toSize();
        if (photoSize.width() > 0 && photoSize.height() > 0) {
            if (m_scaled.size() != photoSize)
                m_scaled = scaledPhoto(photoSize);
            p.drawPixmap(photoArea.topLeft(), m_scaled);
        }

        QFont letter = font();
        letter.setPixelSize(qMax(8, qRound(textHeight * 0.5)));
        p.setFont(letter);
        p.setPen(readableText(color));
        const QRectF textArea(bounds.left() + edge, photoArea.bottom(), bounds.width() - 2 * edge,
                              bounds.bottom() - photoArea.bottom());
        p.drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine,
                   QFontMetrics(letter).elidedText(m_card.Texto, Qt::ElideRight, qRound(textArea.width())));

        const QColor outline = validColour(m_panel.Color4(), color.darker(130));
        p.setPen(QPen(outline, 1));
        p.drawPath(shape);

        if (hasFocus()) {
            // The focus ring must stand out against the panel's background.
            QColor ring = m_panel.Color5();
            if (!ring.isValid() || contrastRatio(ring, panelBackground) < 3.0)
                ring = readableText(panelBackground);
            p.setPen(QPen(ring, 3));
            p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), radio + 2, radio + 2);
        }
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!event->isAutoRepeat())
                click();
            return;
        case Qt::Key_Left:
            m_panel.moveFocus(this, -1, 0);
            return;
        case Qt::Key_Right:
            m_panel.moveFocus(this, 1, 0);
            return;
        case Qt::Key_Up:
            m_panel.moveFocus(this, 0, -1);
            return;
        case Qt::Key_Down:
            m_panel.moveFocus(this, 0, 1);
            return;
        default:
            QAbstractButton::keyPressEvent(event);
        }
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QAbstractButton::focusInEvent(event);
        if (m_panel.m_area)
            m_panel.m_area->ensureWidgetVisible(this, 0, 0);
    }

private:
    // The photo filling the area (cropped to keep its proportions), or a
    // drawn picture with the caption's first letter.
    QPixmap scaledPhoto(const QSize& size) const
    {
        if (m_photo.isNull()) {
            const QColor background = validColour(m_panel.Color3(), cardColour()).lighter(110);
            return drawnImage(m_card.Texto.left(1).toUpper(), background, size);
        }
        const QPixmap covered
            = m_photo.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        return covered.copy((covered.width() - size.width()) / 2, (covered.height() - size.height()) / 2,
                            size.width(), size.height());
    }

    PanelEmpleados& m_panel;
    FichaPanel m_card;
    QPixmap m_photo;
    mutable QPixmap m_scaled;
};

PanelEmpleados::PanelEmpleados(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"PanelEmpleados"_s);
    setProperty(WidgetFormScaler::kScalesOwnChildren, true);

    m_area = new QScrollArea(this);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setWidgetResizable(false);
    m_area->setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget;
    m_area->setWidget(m_content);
    m_area->viewport()->setAutoFillBackground(true);
    m_area->setGeometry(rect());

    // A finger drags the tiles (with momentum); a mouse keeps to the scroll bar.
    QScroller::grabGesture(m_area->viewport(), QScroller::TouchGesture);
    connect(QScroller::scroller(m_area->viewport()), &QScroller::stateChanged, this,
            [this](QScroller::State state) {
                if (state == QScroller::Dragging || state == QScroller::Scrolling)
                    m_dragged = true;
            });
}

PanelEmpleados::~PanelEmpleados() = default;

void PanelEmpleados::Preparar()
{
    qDeleteAll(m_cards);
    m_cards.clear();
    m_records.clear();
    m_chosenText.clear();
    m_chosenId.clear();
    placeCards();
}

void PanelEmpleados::CargarFichas(const QList<FichaPanel>& cards)
{
    m_records = cards;
}

void PanelEmpleados::Dibujar()
{
    qDeleteAll(m_cards);
    m_cards.clear();
    QWidget* previous = nullptr;
    for (const FichaPanel& record : std::as_const(m_records)) {
        if (record.isEmpty())
            continue;
        auto* card = new EmployeeCard(*this, record, m_content);
        if (previous)
            setTabOrder(previous, card);
        previous = card;
        card->show();
        m_cards.append(card);
    }
    placeCards();
}

void PanelEmpleados::Escalar(double horizontal, double vertical)
{
    if (!(horizontal > 0) || !(vertical > 0))
        return;
    m_scaleH = horizontal;
    m_scaleV = vertical;
    placeCards();
}

void PanelEmpleados::setUsarColores(bool use)
{
    m_useColours = use;
    for (EmployeeCard* card : std::as_const(m_cards))
        card->update();
}

QList<QWidget*> PanelEmpleados::cards() const
{
    QList<QWidget*> list;
    for (EmployeeCard* card : m_cards)
        list.append(card);
    return list;
}

void PanelEmpleados::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_area->setGeometry(rect());
    placeCards();
}

void PanelEmpleados::setColor(int index, const QColor& color)
{
    m_colours[index] = color;
    if (index == 1) {
        QPalette palette = m_content->palette();
        palette.setColor(QPalette::Window, color);
        m_content->setPalette(palette);
        m_area->viewport()->setPalette(palette);
    }
    for (EmployeeCard* card : std::as_const(m_cards))
        card->update();
}

void PanelEmpleados::choose(const FichaPanel& card)
{
    m_chosenText = card.Texto;
    m_chosenId = card.Id;
    Q_EMIT FichaElegida();
}

QSize PanelEmpleados::cardSize() const
{
    return {qMax(1, qRound(kCardWidth * m_scaleH)), qMax(1, qRound(kCardHeight * m_scaleV))};
}

int PanelEmpleados::columns() const
{
    const int separation = qRound(kSpacing * m_scaleH);
    int width = m_area->width();
    // Leave room for the scroll bar, which appears when the tiles do not fit.
    if (m_area->verticalScrollBar())
        width -= m_area->verticalScrollBar()->sizeHint().width();
    return qMax(1, (width - separation) / (cardSize().width() + separation));
}

void PanelEmpleados::placeCards()
{
    const QSize size = cardSize();
    const int sepH = qRound(kSpacing * m_scaleH);
    const int sepV = qRound(kSpacing * m_scaleV);
    const int perRow = columns();
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        const int row = int(i / perRow);
        const int column = int(i % perRow);
        m_cards[i]->setGeometry(sepH + column * (size.width() + sepH), sepV + row * (size.height() + sepV),
                                size.width(), size.height());
    }
    const int rows = m_cards.isEmpty() ? 0 : int((m_cards.size() + perRow - 1) / perRow);
    // Only as tall as the tiles need, so that the scroll bar shows only when they do not fit.
    const int usedWidth = sepH + perRow * (size.width() + sepH);
    m_content->resize(qMax(usedWidth, m_area->viewport()->width()), sepV + rows * (size.height() + sepV));
}

void PanelEmpleados::moveFocus(EmployeeCard* from, int dx, int dy)
{
    const qsizetype index = m_cards.indexOf(from);
    if (index < 0)
        return;
    const qsizetype target = index + dx + qsizetype(dy) * columns();
    if (target >= 0 && target < m_cards.size())
        m_cards[target]->setFocus(Qt::OtherFocusReason);
}
