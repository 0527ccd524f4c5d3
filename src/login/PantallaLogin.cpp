#include "login/PantallaLogin.h"

#include "common/ProductInfo.h"

using namespace Qt::StringLiterals;

ParCarrusel ParDelTipo(const QString& tipoPrograma)
{
    if (tipoPrograma == u"KMO"_s || tipoPrograma == u"PERFUMERIA"_s || tipoPrograma == u"SUPERMERCADO"_s
        || tipoPrograma == u"PANADERIA"_s)
        return ParCarrusel::KMO;
    if (tipoPrograma == u"TALLACOLOR"_s || tipoPrograma == u"ZAPATERIA"_s)
        return ParCarrusel::TallaColor;
    return ParCarrusel::Fotos;
}

QString TituloTipoLogin(const QString& tipoPrograma)
{
    struct Titulo
    {
        const char16_t* tipo;
        const char16_t* titulo;
    };
    static constexpr Titulo titulos[] = {
        {u"PELUQUERIA", u"Gestion de Peluquerias"},
        {u"ESTETICA", u"Gestion de centros de Estetica"},
        {u"SPA", u"Gestion de centros de SPA"},
        {u"KMO", u"KMO - Punto de Venta"},
        {u"CLINICAS", u"Gestion de Clinicas de Estetica"},
        {u"PERFUMERIA", u"KMO - Perfumeria - Drogueria"},
        {u"TALLACOLOR", u"Tallas y Colores - KMO"},
        {u"SUPERMERCADO", u"SUPERMERCADO - KMO"},
        {u"PANADERIA", u"Panaderias - KMO"},
        {u"ZAPATERIA", u"Zapaterias - KMO"},
    };
    for (const Titulo& t : titulos) {
        if (tipoPrograma == QStringView(t.tipo))
            return QString::fromUtf16(t.titulo);
    }
    return {};
}

QString NombreTipoVentana(const QString& tipoPrograma)
{
    if (tipoPrograma == u"CLINICAS"_s)
        return u"Clinicas de Estetica"_s;
    if (tipoPrograma == u"TALLACOLOR"_s)
        return u"Tallas y Colores - KMO"_s;
    return tipoPrograma;
}

QString TituloVentanaLogin(const QString& tipoPrograma, const QString& fechaActualizacion,
                           const ProductVersion& version)
{
    return QString::fromUtf16(kNombreFabricante) + u" - "_s + NombreTipoVentana(tipoPrograma) + u" - "_s
        + fechaActualizacion.right(4) + u" - "_s + QString::number(version.major) + u'.'
        + QString::number(version.minor) + u'.' + QString::number(version.revision);
}
