#include "gui/FormTimers.h"

#include "common/LogCategories.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

const char* sightName(WindowVisibility::Sight sight)
{
    switch (sight) {
    case WindowVisibility::Sight::Seen:
        return "visible";
    case WindowVisibility::Sight::Covered:
        return "tapada";
    case WindowVisibility::Sight::Minimized:
        return "minimizada";
    case WindowVisibility::Sight::Blanked:
        return "pantalla apagada";
    }
    return "?";
}

} // namespace

FormTimers::FormTimers(QWidget& form, WindowVisibility& visibility)
    : QObject(&form)
    , m_form(form)
    , m_visibility(visibility)
{
    form.installEventFilter(this);
}

FormTimers::~FormTimers()
{
    if (m_window)
        m_visibility.forget(m_window);
}

void FormTimers::setOwnPause(QTimer& timer, std::function<void()> pause, std::function<void()> resume)
{
    const QTimer* key = &timer;
    // A timer replaced by a new one (a strip laid out again) leaves no entry
    // that a later timer at the same address could pick up.
    if (!m_ownPause.contains(key))
        connect(&timer, &QObject::destroyed, this, [this, key] { m_ownPause.remove(key); });
    m_ownPause.insert(key, {std::move(pause), std::move(resume)});
}

bool FormTimers::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_form && event->type() == QEvent::Show && !m_window && m_form.windowHandle()) {
        QWindow& window = *m_form.windowHandle();
        m_window = &window;
        m_visibility.watch(window, [this](WindowVisibility::Sight sight) { onSight(sight); });
    }
    return QObject::eventFilter(watched, event);
}

void FormTimers::onSight(WindowVisibility::Sight sight)
{
    qCDebug(lcMenu) << "ventana" << m_form.objectName() << sightName(sight);
    if (sight == WindowVisibility::Sight::Seen)
        resume();
    else
        pause();
}

void FormTimers::pause()
{
    if (m_paused)
        return;
    m_paused = true;
    for (QTimer* timer : m_form.findChildren<QTimer*>()) {
        if (!timer->isActive())
            continue;
        const auto own = m_ownPause.constFind(timer);
        if (own != m_ownPause.constEnd())
            own->pause();
        else
            timer->stop();
        m_stopped.append(timer);
    }
}

void FormTimers::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    const QList<QPointer<QTimer>> stopped = std::exchange(m_stopped, {});
    for (const QPointer<QTimer>& timer : stopped) {
        // A timer gone meanwhile, or started again by its owner, is left as it is.
        if (!timer || timer->isActive())
            continue;
        const auto own = m_ownPause.constFind(timer.get());
        if (own != m_ownPause.constEnd())
            own->resume();
        else
            timer->start();
    }
}
