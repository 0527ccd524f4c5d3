#include "platform/linux/LinuxWindowSystem.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
template<typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// A property length, in 32-bit units, beyond any title a window can carry
// (the server sends what there is).
constexpr uint32_t kWholeProperty = 1u << 24;

// One connection to the display with the atoms the look-up needs.
class Display
{
public:
    explicit Display(const QString& name)
    {
        const QByteArray nameBytes = name.toLocal8Bit();
        int screenNumber = 0;
        m_connection = xcb_connect(nameBytes.isEmpty() ? nullptr : nameBytes.constData(), &screenNumber);
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; it.rem > 0 && i < screenNumber; ++i)
            xcb_screen_next(&it);
        if (it.rem == 0)
            return;
        m_root = it.data->root;

        const char* names[] = {"_NET_CLIENT_LIST", "WM_STATE",     "_NET_WM_NAME",
                               "UTF8_STRING",      "WM_PROTOCOLS", "WM_DELETE_WINDOW"};
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (size_t i = 0; i < std::size(names); ++i)
            cookies[i]
                = xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
        xcb_atom_t* atoms[]
            = {&m_netClientList, &m_wmState, &m_netWmName, &m_utf8String, &m_wmProtocols, &m_wmDeleteWindow};
        for (size_t i = 0; i < std::size(names); ++i) {
            Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookies[i], nullptr));
            if (!reply)
                return;
            *atoms[i] = reply->atom;
        }
        m_ok = true;
    }
    ~Display() { xcb_disconnect(m_connection); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool ok() const { return m_ok; }

    // The top-level windows whose title is exactly `title`, in stacking order.
    // An empty title names no window: windows without a title (other
    // programs' included) are never found, and so never closed, by title.
    std::vector<xcb_window_t> windowsTitled(const QString& title)
    {
        std::vector<xcb_window_t> found;
        if (title.isEmpty())
            return found;
        for (xcb_window_t window : topLevelWindows()) {
            if (windowTitle(window) == title)
                found.push_back(window);
        }
        return found;
    }

    bool acceptsDelete(xcb_window_t window)
    {
        const std::vector<uint32_t> protocols = property32(window, m_wmProtocols, XCB_ATOM_ATOM);
        for (uint32_t atom : protocols) {
            if (atom == m_wmDeleteWindow)
                return true;
        }
        return false;
    }

    void sendDelete(xcb_window_t window)
    {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_wmProtocols;
        event.data.data32[0] = m_wmDeleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_connection);
    }

private:
    // The windows a user would call top-level: the window manager's client list when
    // it keeps one; otherwise the windows that carry WM_STATE (clients inside the
    // frames of a reparenting manager), and without any manager the mapped children
    // of the root.
    std::vector<xcb_window_t> topLevelWindows()
    {
        std::vector<uint32_t> clients = property32(m_root, m_netClientList, XCB_ATOM_WINDOW);
        if (!clients.empty())
            return {clients.begin(), clients.end()};

        std::vector<xcb_window_t> windows;
        for (xcb_window_t child : children(m_root)) {
            const size_t before = windows.size();
            findManagedClients(child, 3, windows);
            if (windows.size() == before && isMapped(child))
                windows.push_back(child);
        }
        return windows;
    }

    void findManagedClients(xcb_window_t window, int depth, std::vector<xcb_window_t>& out)
    {
        const std::vector<uint32_t> state = property32(window, m_wmState, m_wmState);
        if (!state.empty()) {
            if (state.front() != kWithdrawnState)
                out.push_back(window);
            return;
        }
        if (depth == 0)
            return;
        for (xcb_window_t child : children(window))
            findManagedClients(child, depth - 1, out);
    }

    std::vector<xcb_window_t> children(xcb_window_t window)
    {
        Reply<xcb_query_tree_reply_t> reply(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!reply)
            return {};
        const xcb_window_t* first = xcb_query_tree_children(reply.get());
        return {first, first + xcb_query_tree_children_length(reply.get())};
    }

    bool isMapped(xcb_window_t window)
    {
        Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    }

    // The whole title, however long: a title cut short could equal a shorter one.
    QString windowTitle(xcb_window_t window)
    {
        auto netName
            = xcb_get_property(m_connection, 0, window, m_netWmName, m_utf8String, 0, kWholeProperty);
        auto wmName = xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY,
                                       0, kWholeProperty);
        Reply<xcb_get_property_reply_t> netReply(xcb_get_property_reply(m_connection, netName, nullptr));
        Reply<xcb_get_property_reply_t> wmReply(xcb_get_property_reply(m_connection, wmName, nullptr));
        if (netReply && netReply->type == m_utf8String && netReply->format == 8)
            return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(netReply.get())),
                                     xcb_get_property_value_length(netReply.get()));
        if (wmReply && wmReply->format == 8) {
            const auto* text = static_cast<const char*>(xcb_get_property_value(wmReply.get()));
            const int length = xcb_get_property_value_length(wmReply.get());
            return wmReply->type == m_utf8String ? QString::fromUtf8(text, length)
                                                 : QString::fromLatin1(text, length);
        }
        return {};
    }

    std::vector<uint32_t> property32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
    {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 65536), nullptr));
        if (!reply || reply->format != 32 || reply->type != type)
            return {};
        // Copied by size rather than from an iterator range: GCC 12 at -O2 sees
        // a false free-nonheap-object fault in the range constructor here.
        const auto count = std::size_t(xcb_get_property_value_length(reply.get())) / 4;
        std::vector<uint32_t> values(count);
        if (count > 0)
            std::memcpy(values.data(), xcb_get_property_value(reply.get()), count * sizeof(uint32_t));
        return values;
    }

    static constexpr uint32_t kWithdrawnState = 0;

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_netClientList = XCB_NONE;
    xcb_atom_t m_wmState = XCB_NONE;
    xcb_atom_t m_netWmName = XCB_NONE;
    xcb_atom_t m_utf8String = XCB_NONE;
    xcb_atom_t m_wmProtocols = XCB_NONE;
    xcb_atom_t m_wmDeleteWindow = XCB_NONE;
    bool m_ok = false;
};

} // namespace

LinuxWindowSystem::LinuxWindowSystem(QString displayName)
    : m_displayName(std::move(displayName))
{ }

bool LinuxWindowSystem::isWindowOpen(const QString& title)
{
    Display display(m_displayName);
    return display.ok() && !display.windowsTitled(title).empty();
}

bool LinuxWindowSystem::closeWindow(const QString& title, std::chrono::milliseconds timeout)
{
    Display display(m_displayName);
    if (!display.ok())
        return false;
    const std::vector<xcb_window_t> windows = display.windowsTitled(title);
    if (windows.empty())
        return false;
    const xcb_window_t window = windows.front();
    if (!display.acceptsDelete(window))
        return false;
    display.sendDelete(window);

    // Done when that window is gone or no longer carries the title.
    const QDeadlineTimer deadline(timeout);
    for (;;) {
        const std::vector<xcb_window_t> still = display.windowsTitled(title);
        if (std::find(still.begin(), still.end(), window) == still.end())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(deadline.remainingTime(), 1, 20)));
    }
}
