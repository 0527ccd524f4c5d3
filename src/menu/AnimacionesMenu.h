#pragma once

#include <QString>

#include <optional>

// The step logic of the full menu's sliding picture buttons and notice panel.
// Lengths are in 1/1440 inch of the form as it is now (pixels x 15), so the
// steps cover the same distance on every scale; the form converts its live
// geometry to these units and writes the rounded results back.

// A picture button that slides left until it overlaps its caption button by
// 50 units (tmrMovBoton, 250 ms). The designed pictures rest within one step
// of that place, so a hovered picture starts its slide over its caption,
// kRecorrido right of the destination: the slide shows, four steps long.
// Only one button slides at a time.
class DeslizamientoBoton
{
public:
    static constexpr double kPaso = 100.0;
    static constexpr double kSolape = 50.0;
    static constexpr double kRecorrido = 4 * kPaso;

    struct Colocacion
    {
        QString boton;
        double Left = 0;
    };

    // The pointer is over an entry's caption button (CargarBoton). `leftImagen`
    // and `anchoImagen` are the picture button's, `leftTexto` the caption's.
    // A button newly hovered starts at least kRecorrido right of its
    // destination (LeftBoton; the form puts it there at once). When another
    // button was sliding, returns it with its destination: the form puts it
    // there at once (a slide cut short is completed).
    std::optional<Colocacion> Cargar(const QString& imagen, double leftImagen, double anchoImagen,
                                     double leftTexto);

    // One tick (MoverBoton): 100 units to the left, and once the next step
    // would reach or pass the destination, exactly the destination and the
    // timer stops. Returns the sliding button's new left; nothing when the
    // timer is off.
    std::optional<Colocacion> Mover();

    // The form was rescaled by `factor`: positions follow.
    void Escalar(double factor)
    {
        m_left *= factor;
        m_destino *= factor;
    }

    bool TemporizadorActivo() const { return m_activo; }
    const QString& BotonDeslizado() const { return m_boton; }
    double DestinoBoton() const { return m_destino; }
    // The sliding button's left now.
    double LeftBoton() const { return m_left; }

private:
    QString m_boton;
    double m_left = 0;
    double m_destino = 0;
    bool m_activo = false;
};

// The notice panel that slides up from the bottom of Frame4 (tmrAvisos).
class DeslizamientoAviso
{
public:
    static constexpr double kPaso = 100.0;
    static constexpr double kMargen = 30.0;

    // Starts a slide in (`mostrando`) or out from the panel's current top. A
    // slide under way just changes direction and keeps its own position.
    void Iniciar(bool mostrando, double topActual);

    struct Paso
    {
        double Top = 0;
        bool Visible = true;
    };
    // One tick, 100 units towards the resting place: in, Frame4's height less
    // the panel's height less 30; out, Frame4's height, where the panel is
    // hidden. The last step stops exactly there and the timer stops.
    std::optional<Paso> Mover(double altoMarco, double altoPanel);

    void Escalar(double factor) { m_top *= factor; }

    bool TemporizadorActivo() const { return m_activo; }
    bool MostrandoAviso() const { return m_mostrando; }

private:
    double m_top = 0;
    bool m_mostrando = false;
    bool m_activo = false;
};
