/*
 * Keeps the X11 title of an untitled window empty by overwriting the name properties on the server
 * directly. An event filter owned by the window repeats this after events that may have brought a
 * caption back. Without xcb support in Qt, or on another platform plugin, nothing is changed.
 */
#include "platform/skin/WindowCaption.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace skin {

namespace {

#if QT_CONFIG(xcb)
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto length = static_cast<std::uint16_t>(std::strlen(name));
    // The 0 asks the server to create the atom if it is missing. The call waits for the reply,
    // which is null on failure and otherwise must be released with free().
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, length, name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}
#endif

// Clears the caption the window system holds for a window whose title is empty.
void clearNativeCaption(QWidget* window) {
#if QT_CONFIG(xcb)
    // Without the created check, winId() below would force a native window into existence too
    // early.
    if (!window->windowTitle().isEmpty() || !window->testAttribute(Qt::WA_WState_Created))
        return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* c = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom(c, "_NET_WM_NAME"),
                        atom(c, "UTF8_STRING"), 8, 0, "");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    // xcb only buffers requests, so without the flush the old caption could stay visible.
    xcb_flush(c);
#else
    (void)window;
#endif
}

class EmptyCaptionKeeper : public QObject {
public:
    explicit EmptyCaptionKeeper(QWidget* window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::WindowTitleChange:
            case QEvent::WinIdChange:
                clearNativeCaption(m_window);
                break;
            default:
                break;
            }
        }
        // The event is only observed; returning true would keep it from the window.
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

void keepEmptyCaptionEmpty(QWidget* window) {
    window->installEventFilter(new EmptyCaptionKeeper(window));
    clearNativeCaption(window);
}

} // namespace skin
