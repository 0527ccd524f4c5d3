#include "gui/PictureStrip.h"

#include "components/FormScaler.h"
#include "gui/Images.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

PictureStrip::PictureStrip(QObject& owner, std::array<QWidget*, 2> frames, QStringList photos,
                           PictureReader& pictures, FrameImage image)
    : QObject(&owner)
    , m_frames(frames)
    , m_photos(std::move(photos))
    , m_pictures(pictures)
    , m_image(std::move(image))
    , m_timer(new QTimer(this))
    , m_wait(*m_timer)
{
    m_carousel.emplace(Carousel::Frame {pixelsToTwips(frames[0]->x()), pixelsToTwips(frames[0]->width())},
                       Carousel::Frame {pixelsToTwips(frames[1]->x()), pixelsToTwips(frames[1]->width())},
                       int(m_photos.size()));
    m_timer->setObjectName(u"tmrImagenes"_s);
    connect(m_timer, &QTimer::timeout, this, &PictureStrip::onExpiry);
    scheduleWait();
    m_timer->start();
}

void PictureStrip::holdWhilePointerOn(std::initializer_list<QWidget*> photos)
{
    for (QWidget* photo : photos) {
        photo->setMouseTracking(true);
        photo->installEventFilter(this);
    }
}

void PictureStrip::tmrImagenes_Timer()
{
    if (m_pointerOnPhoto)
        m_carousel->restartPause();
    apply(m_carousel->Tick());
}

void PictureStrip::onExpiry()
{
    // The pointer on a photo restarts the pause at every tick: the wait's
    // earlier ticks would count for nothing.
    if (!m_pointerOnPhoto)
        m_carousel->countPause(m_wait.previousTicks());
    tmrImagenes_Timer();
    scheduleWait();
}

void PictureStrip::pause()
{
    if (!m_timer->isActive())
        return;
    const int gone = (m_timer->interval() - std::max(0, m_timer->remainingTime())) / Carousel::kIntervalMs;
    if (!m_pointerOnPhoto)
        m_carousel->countPause(std::clamp(gone, 0, m_wait.previousTicks()));
    m_timer->stop();
}

void PictureStrip::resume()
{
    scheduleWait();
    m_timer->start();
}

void PictureStrip::CambiarPanel()
{
    apply(m_carousel->CambiarPanel());
    restartWait();
}

void PictureStrip::rescale(double factor)
{
    m_carousel->Escalar(factor);
    for (int i = 0; i < 2; ++i)
        m_carousel->setFixedWidthTwips(i, pixelsToTwips(m_frames[i]->width()));
    placeFrames();
}

void PictureStrip::apply(const Carousel::Step& step)
{
    if (step.photo > 0)
        setPhoto(m_image(step.photoFrame), m_photos.value(step.photo - 1), m_pictures);
    if (step.moved || step.change)
        placeFrames();
}

void PictureStrip::placeFrames()
{
    for (int i = 0; i < 2; ++i)
        m_frames[i]->move(twipsToPixels(m_carousel->frame(i).left), m_frames[i]->y());
}

void PictureStrip::scheduleWait()
{
    m_wait.waitFor(m_pointerOnPhoto ? 1 : m_carousel->ticksUntilMove());
}

void PictureStrip::restartWait()
{
    // The wait is counted from now.
    if (m_timer->isActive()) {
        scheduleWait();
        m_timer->start();
    }
}

bool PictureStrip::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        m_pointerOnPhoto = true;
        m_carousel->restartPause();
        break;
    case QEvent::Leave:
        m_pointerOnPhoto = false;
        // The rest of the pause is waited in one go again, from now.
        restartWait();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
