// A plain window of another process, for the pop-up panel's tests: it opens at the given
// place, prints "ready" once it is on screen, and exits when its standard input closes.
//   outside-click-window X Y WIDTH HEIGHT [--no-focus] [--dock-bottom]
// --no-focus: the window never takes the keyboard, so a click into it moves no focus.
// --dock-bottom: a dock that reserves its height at the bottom of the screen (_NET_WM_STRUT).
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, std::strlen(name), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : XCB_NONE;
    free(reply);
    return result;
}

class Window : public QRasterWindow {
public:
    bool announced = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(QRect(QPoint(), size()), QColor(0x44, 0x88, 0x44));
    }
    void exposeEvent(QExposeEvent *event) override
    {
        QRasterWindow::exposeEvent(event);
        if (isExposed() && !announced) {
            announced = true;
            std::printf("ready %llu\n", static_cast<unsigned long long>(winId()));
            std::fflush(stdout);
        }
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return 2;
    const QRect geometry(args.at(1).toInt(), args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt());

    Window window;
    window.setGeometry(geometry);
    if (args.contains(QStringLiteral("--no-focus")))
        window.setFlag(Qt::WindowDoesNotAcceptFocus);
    if (args.contains(QStringLiteral("--dock-bottom"))) {
        window.setFlag(Qt::FramelessWindowHint);
        window.create();
        auto *x11 = app.nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *connection = x11->connection();
        const xcb_window_t id = window.winId();
        const xcb_atom_t dock = atom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, &dock);
        const uint32_t strut[12] = {0,
                                    0,
                                    0,
                                    uint32_t(geometry.height()),
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    uint32_t(geometry.x()),
                                    uint32_t(geometry.x() + geometry.width() - 1)};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_STRUT_PARTIAL"),
                            XCB_ATOM_CARDINAL, 32, 12, strut);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL,
                            32, 4, strut);
        xcb_flush(connection);
    }
    window.show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    return app.exec();
}
