#pragma once

#include <QLoggingCategory>

#include <exception>
#include <utility>

// Logs a failure that ignoreFailure lets go, with the reason, as a warning.
void logIgnoredFailure(const QLoggingCategory& category, const char* why, const std::exception& failure);

// The one way to let a failure go, for a step the program can do without:
// runs `action`; a `Failure` it throws goes no further, and is logged on
// `category` with `why`, the reason the step may fail without harm. Returns
// whether the action ran to its end. Any other exception travels on.
template<typename Failure = std::exception, typename Action>
bool ignoreFailure(const QLoggingCategory& category, const char* why, Action&& action)
{
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const Failure& failure) {
        logIgnoredFailure(category, why, failure);
        return false;
    }
}
