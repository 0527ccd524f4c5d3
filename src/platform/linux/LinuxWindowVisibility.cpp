#include "platform/linux/LinuxWindowVisibility.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
template<typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

} // namespace

class LinuxWindowVisibility::Connection
{
public:
    Connection()
    {
        int screenNumber = 0;
        m_xcb = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_xcb))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_xcb));
        for (int i = 0; it.rem > 0 && i < screenNumber; ++i)
            xcb_screen_next(&it);
        if (it.rem == 0)
            return;
        watchScreenSaver(it.data->root);
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_xcb), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                         [this] { readEvents(); });
        m_ok = true;
    }
    ~Connection()
    {
        m_notifier.reset();
        xcb_disconnect(m_xcb);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool ok() const { return m_ok; }

    void watch(QWindow& window, Listener listener)
    {
        const auto id = static_cast<xcb_window_t>(window.winId());
        forget(&window);
        const uint32_t mask = XCB_EVENT_MASK_VISIBILITY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_xcb, id, XCB_CW_EVENT_MASK, &mask);
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(m_xcb, xcb_get_window_attributes(m_xcb, id), nullptr));
        Watched watched {&window, id, std::move(listener)};
        watched.mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        m_watched.push_back(std::move(watched));
        // The form counts the window as seen until told otherwise; events that
        // came with the replies are already queued inside xcb.
        readEvents();
    }

    void forget(const QWindow* window)
    {
        std::erase_if(m_watched, [window](const Watched& w) { return w.address == window; });
    }

private:
    struct Watched
    {
        const QWindow* address;
        xcb_window_t id;
        Listener listener;
        bool mapped = true;
        bool obscured = false;
        Sight reported = Sight::Seen;

        Sight sight(bool blanked) const
        {
            if (blanked)
                return Sight::Blanked;
            if (!mapped)
                return Sight::Minimized;
            return obscured ? Sight::Covered : Sight::Seen;
        }
    };

    void watchScreenSaver(xcb_window_t root)
    {
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_xcb, &xcb_screensaver_id);
        if (!extension || !extension->present)
            return;
        m_saverEvent = extension->first_event + XCB_SCREENSAVER_NOTIFY;
        xcb_screensaver_select_input(m_xcb, root, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
        Reply<xcb_screensaver_query_info_reply_t> info(
            xcb_screensaver_query_info_reply(m_xcb, xcb_screensaver_query_info(m_xcb, root), nullptr));
        m_blanked = info && info->state == XCB_SCREENSAVER_STATE_ON;
    }

    Watched* find(xcb_window_t id)
    {
        const auto it
            = std::find_if(m_watched.begin(), m_watched.end(), [id](const Watched& w) { return w.id == id; });
        return it == m_watched.end() ? nullptr : &*it;
    }

    void readEvents()
    {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(m_xcb)) {
            Reply<xcb_generic_event_t> event(raw);
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_VISIBILITY_NOTIFY) {
                const auto* e = reinterpret_cast<xcb_visibility_notify_event_t*>(raw);
                if (Watched* w = find(e->window))
                    w->obscured = e->state == XCB_VISIBILITY_FULLY_OBSCURED;
            } else if (type == XCB_UNMAP_NOTIFY) {
                if (Watched* w = find(reinterpret_cast<xcb_unmap_notify_event_t*>(raw)->window))
                    w->mapped = false;
            } else if (type == XCB_MAP_NOTIFY) {
                if (Watched* w = find(reinterpret_cast<xcb_map_notify_event_t*>(raw)->window))
                    w->mapped = true;
            } else if (m_saverEvent != 0 && type == m_saverEvent) {
                m_blanked = reinterpret_cast<xcb_screensaver_notify_event_t*>(raw)->state
                    == XCB_SCREENSAVER_STATE_ON;
            }
            // Errors (a window destroyed meanwhile) and other events change nothing.
        }
        if (xcb_connection_has_error(m_xcb)) {
            // The X server is gone: nothing more will come.
            m_notifier->setEnabled(false);
            return;
        }
        report();
    }

    // Tells each listener whose window's sight changed; a listener may forget
    // windows, so the list is walked by id.
    void report()
    {
        std::vector<xcb_window_t> ids;
        for (const Watched& w : m_watched)
            ids.push_back(w.id);
        for (xcb_window_t id : ids) {
            Watched* w = find(id);
            if (!w)
                continue;
            const Sight now = w->sight(m_blanked);
            if (now == w->reported)
                continue;
            w->reported = now;
            const Listener listener = w->listener;
            listener(now);
        }
    }

    xcb_connection_t* m_xcb = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<Watched> m_watched;
    uint8_t m_saverEvent = 0;
    bool m_blanked = false;
    bool m_ok = false;
};

LinuxWindowVisibility::LinuxWindowVisibility() = default;
LinuxWindowVisibility::~LinuxWindowVisibility() = default;

void LinuxWindowVisibility::watch(QWindow& window, Listener listener)
{
    // An offscreen window has no X window behind its id.
    if (QGuiApplication::platformName() != u"xcb"_s)
        return;
    if (!m_connection)
        m_connection = std::make_unique<Connection>();
    if (m_connection->ok())
        m_connection->watch(window, std::move(listener));
}

void LinuxWindowVisibility::forget(const QWindow* window)
{
    if (m_connection && m_connection->ok())
        m_connection->forget(window);
}
