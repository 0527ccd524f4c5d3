#include "UiDesign.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

struct Node
{
    QString name;
    QRect local; // inside the parent
    int padre = -1;
};

// Reads the <rect> of a geometry property; the reader stands on <rect>.
QRect leerRect(QXmlStreamReader& xml)
{
    int values[4] = {0, 0, 0, 0};
    const QStringList fields = {u"x"_s, u"y"_s, u"width"_s, u"height"_s};
    while (xml.readNextStartElement()) {
        const qsizetype i = fields.indexOf(xml.name().toString());
        if (i >= 0)
            values[i] = xml.readElementText().toInt();
        else
            xml.skipCurrentElement();
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

// Reads one <widget> element (the reader stands on it) and its children into `nodes`.
void leerWidget(QXmlStreamReader& xml, int padre, QList<Node>& nodes)
{
    const int index = int(nodes.size());
    nodes.append({xml.attributes().value(u"name"_s).toString(), {}, padre});
    while (xml.readNextStartElement()) {
        if (xml.name() == u"widget") {
            leerWidget(xml, index, nodes);
        } else if (xml.name() == u"property" && xml.attributes().value(u"name"_s) == u"geometry") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"rect")
                    nodes[index].local = leerRect(xml);
                else
                    xml.skipCurrentElement();
            }
        } else if (xml.name() == u"layout") {
            // Widgets in a layout have no fixed geometry; none of the forms uses one.
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
}

} // namespace

UiDesign::UiDesign(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = u"cannot read the form design "_s + path;
        return;
    }
    QXmlStreamReader xml(&file);
    QList<Node> nodes;
    if (xml.readNextStartElement() && xml.name() == u"ui") {
        while (xml.readNextStartElement()) {
            if (xml.name() == u"widget")
                leerWidget(xml, -1, nodes);
            else
                xml.skipCurrentElement();
        }
    }
    if (xml.hasError() || nodes.isEmpty()) {
        m_error = u"the form design %1 is not readable: %2"_s.arg(path, xml.errorString());
        return;
    }
    m_size = nodes.constFirst().local.size();
    for (qsizetype i = 1; i < nodes.size(); ++i) {
        QRect r = nodes.at(i).local;
        for (int p = nodes.at(i).padre; p > 0; p = nodes.at(p).padre)
            r.translate(nodes.at(p).local.topLeft());
        m_rectangles.insert(nodes.at(i).name, r);
    }
}

std::optional<QRect> UiDesign::rectangle(const QString& name) const
{
    const auto r = m_rectangles.constFind(name);
    if (r == m_rectangles.constEnd())
        return std::nullopt;
    return *r;
}

std::optional<QPoint> UiDesign::point(const QString& name, const QRect& window, QPointF fraction) const
{
    const std::optional<QRect> r = rectangle(name);
    if (!r || m_size.isEmpty() || window.isEmpty())
        return std::nullopt;
    const double fx = double(window.width()) / m_size.width();
    const double fy = double(window.height()) / m_size.height();
    const double x = r->x() + r->width() * fraction.x();
    const double y = r->y() + r->height() * fraction.y();
    return QPoint(window.x() + qRound(x * fx), window.y() + qRound(y * fy));
}
