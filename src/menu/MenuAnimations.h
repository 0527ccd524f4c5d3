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
// kTravel right of the destination: the slide shows, four steps long.
// Only one button slides at a time.
class ButtonSlide
{
public:
    static constexpr double kStep = 100.0;
    static constexpr double kOverlap = 50.0;
    static constexpr double kTravel = 4 * kStep;

    struct Placement
    {
        QString button;
        double Left = 0;
    };

    // The pointer is over an entry's caption button (CargarBoton). `pictureLeft`
    // and `imageWidth` are the picture button's, `captionLeft` the caption's.
    // A button newly hovered starts at least kTravel right of its
    // destination (buttonLeft; the form puts it there at once). When another
    // button was sliding, returns it with its destination: the form puts it
    // there at once (a slide cut short is completed).
    std::optional<Placement> load(const QString& image, double pictureLeft, double imageWidth,
                                  double captionLeft);

    // One tick (MoverBoton): 100 units to the left, and once the next step
    // would reach or pass the destination, exactly the destination and the
    // timer stops. Returns the sliding button's new left; nothing when the
    // timer is off.
    std::optional<Placement> advance();

    // The form was rescaled by `factor`: positions follow.
    void Escalar(double factor)
    {
        m_left *= factor;
        m_target *= factor;
    }

    bool timerActive() const { return m_active; }
    const QString& BotonDeslizado() const { return m_button; }
    double DestinoBoton() const { return m_target; }
    // The sliding button's left now.
    double buttonLeft() const { return m_left; }

private:
    QString m_button;
    double m_left = 0;
    double m_target = 0;
    bool m_active = false;
};

// The notice panel that slides up from the bottom of Frame4 (tmrAvisos).
class NoticeSlide
{
public:
    static constexpr double kStep = 100.0;
    static constexpr double kMargin = 30.0;

    // Starts a slide in (`showing`) or out from the panel's current top. A
    // slide under way just changes direction and keeps its own position.
    void start(bool showing, double currentTop);

    struct Step
    {
        double Top = 0;
        bool Visible = true;
    };
    // One tick, 100 units towards the resting place: in, Frame4's height less
    // the panel's height less 30; out, Frame4's height, where the panel is
    // hidden. The last step stops exactly there and the timer stops.
    std::optional<Step> advance(double frameHeight, double panelHeight);

    void Escalar(double factor) { m_top *= factor; }

    bool timerActive() const { return m_active; }
    bool MostrandoAviso() const { return m_showing; }

private:
    double m_top = 0;
    bool m_showing = false;
    bool m_active = false;
};
