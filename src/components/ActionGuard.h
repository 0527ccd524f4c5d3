#pragma once

#include <QLoggingCategory>

#include <functional>
#include <utility>

class MessageService;

// What started an action: the person at the workstation (a click, a key, a
// window closed) or the program on its own (a timer).
enum class ActionSource
{
    User,
    Timer,
};

// One of the program's logging categories (lcMenu, lcLogin, ...).
using LogCategory = const QLoggingCategory& (*)();

// The boundary of every action of a form: a slot, a lambda connected to a
// signal, a timer, an event handler. An error that the action does not trap
// stops here: it is logged on `category`, shown once in Spanish through
// `messages`, and the form stays usable; nothing ends the program. No
// exception travels through Qt's event delivery.
//
// Timers do not pile up message boxes: while the database cannot be reached
// a timer tells the user once (the first time in the outage), and a timer's
// error that comes while the boundary already shows a message is only logged.
//
// True when the action ended without error.
bool runAction(MessageService& messages, LogCategory category, ActionSource source,
               const std::function<void()>& action) noexcept;

// For connect(): a slot that runs `action` at the boundary. `messages` must
// outlive the connection (it is the run's message service).
template<typename Action>
auto guarded(MessageService& messages, LogCategory category, Action action,
             ActionSource source = ActionSource::User)
{
    return [&messages, category, source, action = std::move(action)]() mutable {
        runAction(messages, category, source, [&action] { action(); });
    };
}
