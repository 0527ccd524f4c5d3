#include "components/WidgetFormScaler.h"

#include <QLayout>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// Design values, remembered on each widget the first time it is scaled.
constexpr const char* kDesignGeometry = "portalyxDesignGeometry";
constexpr const char* kDesignPointSize = "portalyxDesignPointSize";
constexpr const char* kDesignPixelSize = "portalyxDesignPixelSize";
// The scale in force on a form (a FormScale).
constexpr const char* kFormScale = "portalyxFormScale";

void rememberDesign(QWidget& widget)
{
    if (widget.property(kDesignGeometry).isValid())
        return;
    widget.setProperty(kDesignGeometry, widget.geometry());
    const QFont font = widget.font();
    if (font.pointSizeF() > 0)
        widget.setProperty(kDesignPointSize, font.pointSizeF());
    else
        widget.setProperty(kDesignPixelSize, font.pixelSize());
}

// Edges are rounded, not sizes, so that controls that touch keep touching.
QRect scaled(const QRect& r, double h, double v)
{
    const int left = qRound(r.x() * h);
    const int top = qRound(r.y() * v);
    const int right = qRound((r.x() + r.width()) * h);
    const int bottom = qRound((r.y() + r.height()) * v);
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

void scaleFont(QWidget& widget, double factor)
{
    QFont font = widget.font(); // keeps the family and weight in force
    const QVariant points = widget.property(kDesignPointSize);
    if (points.isValid())
        font.setPointSizeF(std::max(1.0, points.toDouble() * factor));
    else
        font.setPixelSize(std::max(1, qRound(widget.property(kDesignPixelSize).toInt() * factor)));
    widget.setFont(font);
}

// The controls to scale: every descendant that is not a window of its own,
// without the children of a widget that lays them out itself.
void collect(QWidget& parent, QList<QWidget*>& out)
{
    for (QObject* object : parent.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || child->property(WidgetFormScaler::kPlacedByOwner).toBool())
            continue;
        out.append(child);
        if (!child->property(WidgetFormScaler::kScalesOwnChildren).toBool())
            collect(*child, out);
    }
}

} // namespace

void WidgetFormScaler::Rescale(Connection&, QWidget& form, double targetWidth, double targetHeight,
                               double referenceWidth, double referenceHeight)
{
    const QVariant stored = form.property(kFormScale);
    const std::optional<FormScale> current
        = stored.isValid() ? std::optional<FormScale>(stored.value<FormScale>()) : std::nullopt;
    const FormScale next = nextFormScale(current, targetWidth, targetHeight, referenceWidth, referenceHeight);

    QList<QWidget*> controls;
    collect(form, controls);
    // Everything is remembered before anything changes: a font set on a parent
    // reaches the children that inherit it.
    rememberDesign(form);
    for (QWidget* control : std::as_const(controls))
        rememberDesign(*control);

    const double fontFactor = std::min(next.horizontal, next.vertical);
    const QRect design = form.property(kDesignGeometry).toRect();
    form.resize(qRound(design.width() * next.horizontal), qRound(design.height() * next.vertical));
    scaleFont(form, fontFactor);
    for (QWidget* control : std::as_const(controls)) {
        // A layout places its own widgets.
        const QWidget* parent = control->parentWidget();
        if (!parent || !parent->layout())
            control->setGeometry(
                scaled(control->property(kDesignGeometry).toRect(), next.horizontal, next.vertical));
        scaleFont(*control, fontFactor);
    }

    form.setProperty(kFormScale, QVariant::fromValue(next));
    m_horizontal = next.horizontal;
    m_vertical = next.vertical;
}
