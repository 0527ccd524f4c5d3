#pragma once

#include "gui/Carousel.h"
#include "gui/CarouselWait.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

class PictureReader;
class QLabel;
class QTimer;
class QWidget;

// The sliding picture strip (tmrImagenes) of the login and the menu, over the
// two frames that the program type shows. Photos are read only at a swap, into
// the frame that has just gone behind. During the pause the timer waits once
// for the whole pause instead of waking at every tick, so an idle form costs
// almost nothing. The menu also keeps the pause from running out while the
// pointer rests on a photo (holdWhilePointerOn).
class PictureStrip : public QObject
{
    Q_OBJECT

public:
    // Which label shows the photo of a frame of the pair.
    using FrameImage = std::function<QLabel&(int frame)>;

    // `frames[0]` is in front at the start. The strip's timer, a child named
    // tmrImagenes, runs from now on. Photos are read through `pictures`.
    PictureStrip(QObject& owner, std::array<QWidget*, 2> frames, QStringList photos, PictureReader& pictures,
                 FrameImage image);

    // While the pointer is on one of `photos`, the pause starts again at every
    // tick.
    void holdWhilePointerOn(std::initializer_list<QWidget*> photos);

    // One tick of tmrImagenes.
    void tmrImagenes_Timer();
    // An expiry of tmrImagenes: the ticks its wait stood for, then the next wait.
    void onExpiry();
    // Stops the timer (the form cannot be seen): the ticks its wait has gone
    // through count as pause, as they would at its expiry.
    void pause();
    // Starts the timer again from where pause() left the strip.
    void resume();
    // Swaps the frames at once; the pause starts again from now.
    void CambiarPanel();
    // The frames were rescaled by `factor` since the strip last placed them.
    void rescale(double factor);

    QTimer& tmrImagenes() { return *m_timer; }
    const Carousel& carousel() const { return *m_carousel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(const Carousel::Step& step);
    void placeFrames();
    // Sets the timer's next wait from the strip's state, counted from now.
    void scheduleWait();
    void restartWait();

    std::array<QWidget*, 2> m_frames;
    QStringList m_photos;
    PictureReader& m_pictures;
    FrameImage m_image;
    QTimer* m_timer;
    CarouselWait m_wait;
    std::optional<Carousel> m_carousel;
    bool m_pointerOnPhoto = false;
};
