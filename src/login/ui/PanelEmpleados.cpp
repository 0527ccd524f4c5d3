#include "login/ui/PanelEmpleados.h"

#include "components/ColourScheme.h"
#include "components/WidgetFormScaler.h"
#include "gui/Images.h"

#include <QAbstractButton>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Black or white, whichever reads better on `fondo`.
QColor readableText(const QColor& fondo)
{
    const QColor negro(Qt::black);
    const QColor blanco(Qt::white);
    return contrastRatio(negro, fondo) >= contrastRatio(blanco, fondo) ? negro : blanco;
}

QColor validColour(const QColor& color, const QColor& alternativa)
{
    return color.isValid() ? color : alternativa;
}

} // namespace

// One tile: the photo above, the caption below on the tile's colour. A click,
// Enter or Space picks it; the arrow keys move to the neighbouring tiles.
class EmployeeCard : public QAbstractButton
{
public:
    EmployeeCard(PanelEmpleados& panel, const FichaPanel& ficha, QWidget* parent)
        : QAbstractButton(parent)
        , m_panel(panel)
        , m_card(ficha)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setText(ficha.Texto);
        setAccessibleName(ficha.Texto);
        setObjectName(u"ficha_"_s + ficha.Id);
        // A missing or unreadable photo leaves a null pixmap: a drawn figure takes its place.
        if (!ficha.Imagen.isEmpty()) {
            QImageReader lector(ficha.Imagen);
            lector.setAutoTransform(true);
            m_photo = QPixmap::fromImage(lector.read());
        }
        connect(this, &QAbstractButton::clicked, this, [this] { m_panel.elegir(m_card); });
    }

    const FichaPanel& ficha() const { return m_card; }
    bool tieneFoto() const { return !m_photo.isNull(); }

    // The tile colour: the employee's own when the panel uses them, else Color1.
    QColor colorFicha() const
    {
        const QColor comun = validColour(m_panel.Color1(), palette().color(QPalette::Button));
        if (!m_panel.UsarColores())
            return comun;
        return validColour(colourFromNumberText(m_card.Color), comun);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);

        const QColor fondoPanel = validColour(m_panel.Color2(), palette().color(QPalette::Window));
        const QColor color = colorFicha();
        const QRectF marco = QRectF(rect()).adjusted(3, 3, -3, -3);
        const qreal radio = qMax<qreal>(4, marco.height() / 16);

        QPainterPath forma;
        forma.addRoundedRect(marco, radio, radio);
        p.fillPath(forma, isDown() ? color.darker(115) : color);

        // Photo area on top, caption strip below.
        const qreal altoTexto = std::round(marco.height() * 0.26);
        const qreal borde = qMax<qreal>(3, std::round(marco.width() / 28));
        const QRectF zonaFoto = marco.adjusted(borde, borde, -borde, -altoTexto);
        p.fillRect(zonaFoto, validColour(m_panel.Color3(), fondoPanel));
        const QSize tamanoFoto = zonaFoto.size().toSize();
        if (tamanoFoto.width() > 0 && tamanoFoto.height() > 0) {
            if (m_scaled.size() != tamanoFoto)
                m_scaled = fotoEscalada(tamanoFoto);
            p.drawPixmap(zonaFoto.topLeft(), m_scaled);
        }

        QFont letra = font();
        letra.setPixelSize(qMax(8, qRound(altoTexto * 0.5)));
        p.setFont(letra);
        p.setPen(readableText(color));
        const QRectF zonaTexto(marco.left() + borde, zonaFoto.bottom(), marco.width() - 2 * borde,
                               marco.bottom() - zonaFoto.bottom());
        p.drawText(zonaTexto, Qt::AlignCenter | Qt::TextSingleLine,
                   QFontMetrics(letra).elidedText(m_card.Texto, Qt::ElideRight, qRound(zonaTexto.width())));

        const QColor contorno = validColour(m_panel.Color4(), color.darker(130));
        p.setPen(QPen(contorno, 1));
        p.drawPath(forma);

        if (hasFocus()) {
            // The focus ring must stand out against the panel's background.
            QColor anillo = m_panel.Color5();
            if (!anillo.isValid() || contrastRatio(anillo, fondoPanel) < 3.0)
                anillo = readableText(fondoPanel);
            p.setPen(QPen(anillo, 3));
            p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), radio + 2, radio + 2);
        }
    }

    void keyPressEvent(QKeyEvent* evento) override
    {
        switch (evento->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!evento->isAutoRepeat())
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
            QAbstractButton::keyPressEvent(evento);
        }
    }

    void focusInEvent(QFocusEvent* evento) override
    {
        QAbstractButton::focusInEvent(evento);
        if (m_panel.m_area)
            m_panel.m_area->ensureWidgetVisible(this, 0, 0);
    }

private:
    // The photo filling the area (cropped to keep its proportions), or a
    // drawn picture with the caption's first letter.
    QPixmap fotoEscalada(const QSize& tamano) const
    {
        if (m_photo.isNull()) {
            const QColor fondo = validColour(m_panel.Color3(), colorFicha()).lighter(110);
            return drawnImage(m_card.Texto.left(1).toUpper(), fondo, tamano);
        }
        const QPixmap cubierta
            = m_photo.scaled(tamano, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        return cubierta.copy((cubierta.width() - tamano.width()) / 2,
                             (cubierta.height() - tamano.height()) / 2, tamano.width(), tamano.height());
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
}

PanelEmpleados::~PanelEmpleados() = default;

void PanelEmpleados::Preparar()
{
    qDeleteAll(m_cards);
    m_cards.clear();
    m_records.clear();
    m_textoElegido.clear();
    m_idElegido.clear();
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
    QWidget* anterior = nullptr;
    for (const FichaPanel& registro : std::as_const(m_records)) {
        if (registro.isEmpty())
            continue;
        auto* ficha = new EmployeeCard(*this, registro, m_content);
        if (anterior)
            setTabOrder(anterior, ficha);
        anterior = ficha;
        ficha->show();
        m_cards.append(ficha);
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

void PanelEmpleados::setUsarColores(bool usar)
{
    m_usarColores = usar;
    for (EmployeeCard* ficha : std::as_const(m_cards))
        ficha->update();
}

QList<QWidget*> PanelEmpleados::cards() const
{
    QList<QWidget*> lista;
    for (EmployeeCard* ficha : m_cards)
        lista.append(ficha);
    return lista;
}

void PanelEmpleados::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    m_area->setGeometry(rect());
    placeCards();
}

void PanelEmpleados::setColor(int indice, const QColor& color)
{
    m_colours[indice] = color;
    if (indice == 1) {
        QPalette paleta = m_content->palette();
        paleta.setColor(QPalette::Window, color);
        m_content->setPalette(paleta);
        m_area->viewport()->setPalette(paleta);
    }
    for (EmployeeCard* ficha : std::as_const(m_cards))
        ficha->update();
}

void PanelEmpleados::elegir(const FichaPanel& ficha)
{
    m_textoElegido = ficha.Texto;
    m_idElegido = ficha.Id;
    Q_EMIT FichaElegida();
}

QSize PanelEmpleados::cardSize() const
{
    return {qMax(1, qRound(kCardWidth * m_scaleH)), qMax(1, qRound(kCardHeight * m_scaleV))};
}

int PanelEmpleados::columns() const
{
    const int separacion = qRound(kSpacing * m_scaleH);
    int ancho = m_area->width();
    // Leave room for the scroll bar, which appears when the tiles do not fit.
    if (m_area->verticalScrollBar())
        ancho -= m_area->verticalScrollBar()->sizeHint().width();
    return qMax(1, (ancho - separacion) / (cardSize().width() + separacion));
}

void PanelEmpleados::placeCards()
{
    const QSize tamano = cardSize();
    const int sepH = qRound(kSpacing * m_scaleH);
    const int sepV = qRound(kSpacing * m_scaleV);
    const int porFila = columns();
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        const int fila = int(i / porFila);
        const int columna = int(i % porFila);
        m_cards[i]->setGeometry(sepH + columna * (tamano.width() + sepH),
                                sepV + fila * (tamano.height() + sepV), tamano.width(), tamano.height());
    }
    const int filas = m_cards.isEmpty() ? 0 : int((m_cards.size() + porFila - 1) / porFila);
    // Only as tall as the tiles need, so that the scroll bar shows only when they do not fit.
    const int anchoUsado = sepH + porFila * (tamano.width() + sepH);
    m_content->resize(qMax(anchoUsado, m_area->viewport()->width()), sepV + filas * (tamano.height() + sepV));
}

void PanelEmpleados::moveFocus(EmployeeCard* desde, int dx, int dy)
{
    const qsizetype indice = m_cards.indexOf(desde);
    if (indice < 0)
        return;
    const qsizetype destino = indice + dx + qsizetype(dy) * columns();
    if (destino >= 0 && destino < m_cards.size())
        m_cards[destino]->setFocus(Qt::OtherFocusReason);
}
