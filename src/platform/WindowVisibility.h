#pragma once

#include <functional>

class QWindow;

// Whether anybody can see a top-level window of the program. A window that
// another window covers whole, a minimized (unmapped) one and every window
// while the screen is blanked cannot be seen, so the form can stop its
// animations until it shows again.
class WindowVisibility
{
public:
    enum class Sight
    {
        Seen,
        Covered,
        Minimized,
        Blanked
    };
    using Listener = std::function<void(Sight)>;

    virtual ~WindowVisibility() = default;

    // Reports to `listener` each change of what can be seen of `window` (shown,
    // so that it has its native window) until forget(). Where that cannot be
    // known (no X display, an offscreen window) nothing is reported: the window
    // counts as seen.
    virtual void watch(QWindow& window, Listener listener) = 0;
    // Stops reporting on `window`; it may already be destroyed (only its
    // address is compared).
    virtual void forget(const QWindow* window) = 0;
};
