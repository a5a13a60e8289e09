#include "common/XDisplay.h"
#include "platform/X11ForeignTimeGuard.h"

#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>

using platform::X11ForeignTimeGuard;

namespace {

// A day ahead of the server, as a client that stamps its requests with the Unix time in
// seconds is on a server up for less than a few weeks.
constexpr xcb_timestamp_t kDayMs = 24 * 60 * 60 * 1000;

// A window of Qt's that remembers it was pressed on.
class PressedWindow : public QWindow {
public:
    bool pressed = false;

protected:
    void mousePressEvent(QMouseEvent *) override { pressed = true; }
};

} // namespace

// Another client, on a connection of its own, asking the program's Qt connection for its
// selections with a time far ahead of the server's.
class ForeignTimeGuardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_x = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(m_x));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
        m_requestor = xcb_generate_id(m_x);
        const uint32_t events[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(m_x, XCB_COPY_FROM_PARENT, m_requestor, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, events);
        m_clipboard = atom("CLIPBOARD");
        m_dragSelection = atom("XdndSelection");
        m_property = atom("QUELLBOX_TEST_REPLY");
        m_guard = X11ForeignTimeGuard::install();
        QVERIFY(m_guard);
        m_qtWindow.create();
        stampQt();
    }

    void cleanupTestCase() { xcb_disconnect(m_x); }

    // Qt keeps the time of every request it serves as the server's and takes its next
    // selection with it; the server refuses a time ahead of its own, so every later copy in a
    // text field, and the next drag, would fail.
    void aRequestAheadOfTheServerLeavesQtTakingSelections()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("first"));
        const xcb_window_t qtOwner = owner(m_clipboard);
        QVERIFY(qtOwner != XCB_NONE && qtOwner != m_requestor);

        QVERIFY(ask(m_clipboard, "UTF8_STRING", serverTime() + kDayMs).has_value());

        xcb_set_selection_owner(m_x, m_requestor, m_clipboard, XCB_CURRENT_TIME);
        QCOMPARE(owner(m_clipboard), m_requestor);
        // Qt takes it back with the latest time the server gave it, as after a user's click.
        stampQt();
        clipboard->setText(QStringLiteral("second"));
        QCOMPARE(owner(m_clipboard), qtOwner);
        QCOMPARE(ask(m_clipboard, "UTF8_STRING", XCB_CURRENT_TIME), std::optional<QByteArray>("second"));
    }

    // PCManFM asks for a drag's data with a time of its own. Once a drag has been over a drop
    // target, Qt serves only a request of the drag's own time or one from inside that target
    // (GTK asks from a hidden window of its own), so it would answer nothing and the drop would
    // never be taken. The drag's data answers it, in the types and encodings the drag offers.
    void aDragsDataAnswersARequestAheadOfTheServer()
    {
        const xcb_window_t dropTarget = makeDropTarget(QRect(1200, 600, 200, 200));
        m_qtWindow.setGeometry(QRect(100, 100, 200, 200));
        m_qtWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_qtWindow));

        const QList<QUrl> urls{QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt")),
                               QUrl::fromLocalFile(QStringLiteral("/tmp/ü.txt"))};
        const QString text = QStringLiteral("/tmp/a b.txt\n/tmp/ü.txt");
        auto *data = new QMimeData;
        data->setUrls(urls);
        data->setText(text);
        data->setData(QStringLiteral("application/x-quellbox-clip-uuids"), "uuid-1");
        auto *drag = new QDrag(&m_qtWindow);
        drag->setMimeData(data);
        X11ForeignTimeGuard::serveDrag(data);

        // The drag starts from a press on Qt's window, as a user's does.
        m_input.movePointer(m_qtWindow.geometry().center());
        m_input.pressButton();
        QTRY_VERIFY(m_qtWindow.pressed);

        QHash<QByteArray, std::optional<QByteArray>> answers;
        bool overTarget = false;
        // The drag runs its own loop: move over the target, ask while it runs, then cancel it.
        QTimer::singleShot(0, &m_qtWindow, [&] {
            const QPoint into = QPoint(1300, 700);
            for (const QPoint &step : {QPoint(700, 400), into, into + QPoint(1, 1)})
                m_input.movePointer(step);
            overTarget = QTest::qWaitFor([&] { return positionArrived(dropTarget); }, kQuellboxTryTimeoutMs);
            if (overTarget) {
                const xcb_timestamp_t ahead = serverTime() + kDayMs;
                for (const char *target : {"text/uri-list", "UTF8_STRING", "STRING", "text/plain",
                                           "application/x-quellbox-clip-uuids", "image/png"})
                    answers.insert(target, ask(m_dragSelection, target, ahead));
            }
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&m_qtWindow, &escape);
        });
        drag->exec(Qt::CopyAction, Qt::CopyAction);
        m_input.releaseButton();
        QVERIFY2(overTarget, "The drag never reached the drop target");

        QByteArray uriList;
        for (const QUrl &url : urls)
            uriList += url.toEncoded() + "\r\n";
        QCOMPARE(answers.value("text/uri-list"), std::optional<QByteArray>(uriList));
        QCOMPARE(answers.value("UTF8_STRING"), std::optional<QByteArray>(text.toUtf8()));
        QCOMPARE(answers.value("STRING"), std::optional<QByteArray>(text.toLatin1()));
        QCOMPARE(answers.value("text/plain"), std::optional<QByteArray>(text.toUtf8()));
        QCOMPARE(answers.value("application/x-quellbox-clip-uuids"), std::optional<QByteArray>("uuid-1"));
        // A type the drag does not offer is refused.
        QCOMPARE(answers.value("image/png"), std::optional<QByteArray>());
    }

private:
    // A window of ours that says it takes drops, over nothing else at `area`.
    xcb_window_t makeDropTarget(const QRect &area)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
        const xcb_window_t window = xcb_generate_id(m_x);
        const uint32_t values[] = {1};
        xcb_create_window(m_x, XCB_COPY_FROM_PARENT, window, root, int16_t(area.x()), int16_t(area.y()),
                          uint16_t(area.width()), uint16_t(area.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
        const uint32_t version = 5;
        xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, window, atom("XdndAware"), XCB_ATOM_ATOM, 32, 1, &version);
        xcb_map_window(m_x, window);
        std::free(xcb_get_input_focus_reply(m_x, xcb_get_input_focus(m_x), nullptr));
        return window;
    }

    // Whether the drag has told `target` where it is (the drop target's first message).
    bool positionArrived(xcb_window_t target)
    {
        const xcb_atom_t position = atom("XdndPosition");
        bool arrived = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_x)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
                arrived = arrived || (message->window == target && message->type == position);
            }
            std::free(event);
        }
        return arrived;
    }

    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(m_x, xcb_intern_atom(m_x, false, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    xcb_window_t owner(xcb_atom_t selection)
    {
        xcb_get_selection_owner_reply_t *reply =
            xcb_get_selection_owner_reply(m_x, xcb_get_selection_owner(m_x, selection), nullptr);
        const xcb_window_t result = reply ? reply->owner : xcb_window_t(XCB_NONE);
        std::free(reply);
        return result;
    }

    // An event the server stamps for Qt, which Qt (and the guard) take the server's time from:
    // a property of a window of Qt's, changed by us.
    void stampQt()
    {
        const std::uint32_t before = m_guard->serverTime();
        xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, xcb_window_t(m_qtWindow.winId()), m_property, XCB_ATOM_STRING,
                            8, 1, "x");
        xcb_flush(m_x);
        QTRY_VERIFY(m_guard->serverTime() != before);
    }

    // The server's time now, from a change of a property of our own window.
    xcb_timestamp_t serverTime()
    {
        xcb_change_property(m_x, XCB_PROP_MODE_APPEND, m_requestor, m_property, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(m_x);
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        for (xcb_generic_event_t *event; (event = xcb_wait_for_event(m_x)) != nullptr;) {
            const bool stamp = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                               reinterpret_cast<xcb_property_notify_event_t *>(event)->atom == m_property;
            if (stamp)
                time = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
            std::free(event);
            if (stamp)
                break;
        }
        return time;
    }

    // Asks the selection's owner for `target` at `time`, with Qt's loop running; the answer,
    // or nothing when the owner refused.
    std::optional<QByteArray> ask(xcb_atom_t selection, const char *target, xcb_timestamp_t time)
    {
        xcb_convert_selection(m_x, m_requestor, selection, atom(target), m_property, time);
        xcb_flush(m_x);
        std::optional<xcb_atom_t> answered;
        const bool came = QTest::qWaitFor(
            [&] {
                while (xcb_generic_event_t *event = xcb_poll_for_event(m_x)) {
                    if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY)
                        answered = reinterpret_cast<xcb_selection_notify_event_t *>(event)->property;
                    std::free(event);
                }
                return answered.has_value();
            },
            kQuellboxTryTimeoutMs);
        if (!came || *answered == XCB_NONE)
            return std::nullopt;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_x, xcb_get_property(m_x, true, m_requestor, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr);
        if (!reply)
            return std::nullopt;
        const QByteArray value(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return value;
    }

    xcb_connection_t *m_x = nullptr;
    xcb_window_t m_requestor = XCB_NONE;
    xcb_atom_t m_clipboard = XCB_NONE, m_dragSelection = XCB_NONE, m_property = XCB_NONE;
    X11ForeignTimeGuard *m_guard = nullptr;
    PressedWindow m_qtWindow;
    XDisplay m_input;
};

QTEST_MAIN(ForeignTimeGuardTest)
#include "tst_foreign_time.moc"
