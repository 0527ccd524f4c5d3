#pragma once

#include "platform/WindowVisibility.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;
class QWidget;
class QWindow;

// Stops every timer of a form while nobody can see the form (another window
// covers it whole, it is minimized, the screen is blanked) and starts again
// those it stopped when the form shows, so that a form out of sight wakes
// nobody. A timer with a pause of its own (the picture strip) is paused and
// resumed through it, so it goes on exactly where it was. The form's window is
// watched from the form's first show.
class FormTimers : public QObject
{
    Q_OBJECT

public:
    FormTimers(QWidget& form, WindowVisibility& visibility);
    ~FormTimers() override;

    // `timer` is stopped by `pause` and started again by `resume` instead of
    // QTimer::stop and QTimer::start.
    void setOwnPause(QTimer& timer, std::function<void()> pause, std::function<void()> resume);

    // Whether the form's timers are stopped because it cannot be seen.
    bool paused() const { return m_paused; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct OwnPause
    {
        std::function<void()> pause;
        std::function<void()> resume;
    };

    void onSight(WindowVisibility::Sight sight);
    void pause();
    void resume();

    QWidget& m_form;
    WindowVisibility& m_visibility;
    const QWindow* m_window = nullptr;
    QHash<const QTimer*, OwnPause> m_ownPause;
    QList<QPointer<QTimer>> m_stopped;
    bool m_paused = false;
};
