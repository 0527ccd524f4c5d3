// portalyx-captura <file.png>: saves a picture of the whole screen of the X
// display named by DISPLAY. Used by the demo on machines without a desktop.

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("uso: portalyx-captura <archivo.png>\n", stderr);
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fputs("No hay pantalla X a la que conectar (DISPLAY).\n", stderr);
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_screen_t* screen = it.data;
    const auto w = screen->width_in_pixels;
    const auto h = screen->height_in_pixels;
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, w, h, ~0u),
                            nullptr),
        &std::free);
    if (!reply || reply->depth < 24) {
        std::fputs("No se ha podido leer la imagen de la pantalla.\n", stderr);
        xcb_disconnect(c);
        return 1;
    }
    // 24/32-bit visuals store pixels as 32-bit words, blue in the lowest byte.
    const QImage image(xcb_get_image_data(reply.get()), w, h, QImage::Format_RGB32);
    const bool saved = image.save(QString::fromLocal8Bit(argv[1]), "PNG");
    xcb_disconnect(c);
    if (!saved) {
        std::fprintf(stderr, "No se ha podido guardar %s\n", argv[1]);
        return 1;
    }
    return 0;
}
