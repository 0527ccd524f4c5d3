#pragma once

// The arithmetic of the help page that slides into a main window: where the
// page viewer is parked, where it starts, and where each timer tick moves it.
//
// All lengths are in 1/1440 inch (twips) of the window as it is now, that is
// pixels x 15 whatever scale the window was given: the slide moves the same
// physical 100 units per tick on every scale. The widget side converts the
// live geometry to twips and back (see SlidingHelp).
class HelpSlide
{
public:
    static constexpr double kStep = 100.0;

    struct Position
    {
        double Left = 0;
        double Top = 0;
        double Width = 0;
        double Height = 0;
    };

    // Parks the viewer out of view: top at `parkedHeight` (the window's height on
    // the logins, the screen's height on the menus), left at the left-edge
    // reference (minus 30 when `minus30`), as wide as the window minus the left
    // minus 150. The height is left as it is.
    void place(double parkedHeight, double leftReference, double formWidth, bool minus30);

    // The help button: the page is visible from now on; the viewer covers the
    // window from the left-edge reference to the right and from the height
    // reference down, starts just below the window and the timer runs. Pressing
    // again while shown or sliding starts over from the bottom.
    void showForm(double formWidth, double formHeight, double leftReference, double heightReference);

    // One timer tick. `target` is the bottom edge of the header separator.
    // Up: 100 per tick while above the target, then exactly the target and the
    // timer stops. Down: 100 per tick until at least the window's height, then
    // exactly the window's height and the timer stops. Does nothing when the
    // timer is off.
    void Tick(double target, double formHeight);

    // The window changed size (a rescale): the viewer takes the new width,
    // height and left as when shown, and a page at rest on screen stays at the
    // separator. While sliding the next tick carries on from where it is.
    void adjust(double formWidth, double formHeight, double leftReference, double heightReference,
                double target);

    // The viewer's notice: when the user closed the page the slide turns down
    // (also in the middle of the slide up); a notice of anything else changes
    // nothing.
    void Aviso(bool closed);

    bool AyudaVisible() const { return m_visible; }
    bool timerActive() const { return m_timer; }
    const Position& position() const { return m_position; }

private:
    Position m_position;
    bool m_visible = false;
    bool m_timer = false;
};
