#include "UiDesign.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

struct Node
{
    QString nombre;
    QRect local; // inside the parent
    int padre = -1;
};

// Reads the <rect> of a geometry property; the reader stands on <rect>.
QRect leerRect(QXmlStreamReader& xml)
{
    int valores[4] = {0, 0, 0, 0};
    const QStringList campos = {u"x"_s, u"y"_s, u"width"_s, u"height"_s};
    while (xml.readNextStartElement()) {
        const qsizetype i = campos.indexOf(xml.name().toString());
        if (i >= 0)
            valores[i] = xml.readElementText().toInt();
        else
            xml.skipCurrentElement();
    }
    return QRect(valores[0], valores[1], valores[2], valores[3]);
}

// Reads one <widget> element (the reader stands on it) and its children into `nodos`.
void leerWidget(QXmlStreamReader& xml, int padre, QList<Node>& nodos)
{
    const int indice = int(nodos.size());
    nodos.append({xml.attributes().value(u"name"_s).toString(), {}, padre});
    while (xml.readNextStartElement()) {
        if (xml.name() == u"widget") {
            leerWidget(xml, indice, nodos);
        } else if (xml.name() == u"property" && xml.attributes().value(u"name"_s) == u"geometry") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"rect")
                    nodos[indice].local = leerRect(xml);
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

UiDesign::UiDesign(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        m_error = u"cannot read the form design "_s + ruta;
        return;
    }
    QXmlStreamReader xml(&archivo);
    QList<Node> nodos;
    if (xml.readNextStartElement() && xml.name() == u"ui") {
        while (xml.readNextStartElement()) {
            if (xml.name() == u"widget")
                leerWidget(xml, -1, nodos);
            else
                xml.skipCurrentElement();
        }
    }
    if (xml.hasError() || nodos.isEmpty()) {
        m_error = u"the form design %1 is not readable: %2"_s.arg(ruta, xml.errorString());
        return;
    }
    m_size = nodos.constFirst().local.size();
    for (qsizetype i = 1; i < nodos.size(); ++i) {
        QRect r = nodos.at(i).local;
        for (int p = nodos.at(i).padre; p > 0; p = nodos.at(p).padre)
            r.translate(nodos.at(p).local.topLeft());
        m_rects.insert(nodos.at(i).nombre, r);
    }
}

std::optional<QRect> UiDesign::rectangulo(const QString& nombre) const
{
    const auto r = m_rects.constFind(nombre);
    if (r == m_rects.constEnd())
        return std::nullopt;
    return *r;
}

std::optional<QPoint> UiDesign::punto(const QString& nombre, const QRect& ventana, QPointF fraccion) const
{
    const std::optional<QRect> r = rectangulo(nombre);
    if (!r || m_size.isEmpty() || ventana.isEmpty())
        return std::nullopt;
    const double fx = double(ventana.width()) / m_size.width();
    const double fy = double(ventana.height()) / m_size.height();
    const double x = r->x() + r->width() * fraccion.x();
    const double y = r->y() + r->height() * fraccion.y();
    return QPoint(ventana.x() + qRound(x * fx), ventana.y() + qRound(y * fy));
}
