// Another application's text editor for the paste tests: it opens its windows, takes the
// keyboard, and reports on standard output what reaches it. Each window holds one plain-text
// editor.
//
//   paste-target-window [--windows N] [--name INSTANCE]
//
// --name sets the WM_CLASS instance name (default "paste-target-window").
// Output lines, N being the window's index from 0:
//   ready N WINID         the window is on screen (for the last window: and its request for the
//                         keyboard has gone to the window manager, so an "activate" sent after
//                         this line reaches the window manager after it)
//   focus N               the window's editor has the keyboard
//   blur N                the window's editor lost the keyboard
//   key N MODIFIERS KEY   a key press reached the editor (Qt modifier bits and key code)
//   text N JSON           the editor's whole text changed to this (a JSON array of one string)
// Commands on standard input, one a line:
//   activate N            ask for the keyboard for window N
//   close N               close window N
// The program exits when its standard input closes.
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class Editor : public QPlainTextEdit {
public:
    explicit Editor(int index) : m_index(QByteArray::number(index))
    {
        setWindowTitle(QStringLiteral("Paste target %1").arg(index));
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            const QByteArray json = QJsonDocument(QJsonArray{toPlainText()}).toJson(QJsonDocument::Compact);
            say("text " + m_index + ' ' + json);
        });
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        say("key " + m_index + ' ' + QByteArray::number(int(event->modifiers())) + ' ' +
            QByteArray::number(event->key()));
        QPlainTextEdit::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QPlainTextEdit::focusInEvent(event);
        say("focus " + m_index);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QPlainTextEdit::focusOutEvent(event);
        say("blur " + m_index);
    }

private:
    QByteArray m_index;
};

// Announces a window once it is on screen. The last window first asks for the keyboard: asked
// before it is mapped, Qt would send the request only at the mapping, which could come after a
// test's own "activate" and undo it.
class ReadyAnnouncer : public QObject {
public:
    ReadyAnnouncer(Editor &editor, int index, bool takesKeyboard)
        : m_editor(editor), m_index(QByteArray::number(index)), m_takesKeyboard(takesKeyboard)
    {
        editor.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !m_announced && m_editor.windowHandle()->isExposed()) {
            m_announced = true;
            if (m_takesKeyboard)
                m_editor.activateWindow();
            say("ready " + m_index + ' ' + QByteArray::number(quint64(m_editor.winId())));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Editor &m_editor;
    QByteArray m_index;
    bool m_takesKeyboard;
    bool m_announced = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QByteArray name("paste-target-window");
    int windowCount = 1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--name") == 0)
            name = argv[++i];
        else if (qstrcmp(argv[i], "--windows") == 0)
            windowCount = qBound(1, QByteArray(argv[++i]).toInt(), 8);
    }
    qputenv("RESOURCE_NAME", name);
    QApplication app(argc, argv);

    std::vector<std::unique_ptr<Editor>> editors;
    std::vector<std::unique_ptr<ReadyAnnouncer>> announcers;
    for (int i = 0; i < windowCount; ++i) {
        auto editor = std::make_unique<Editor>(i);
        editor->setGeometry(60 + 40 * i, 60 + 40 * i, 400, 200);
        editor->winId();
        announcers.push_back(std::make_unique<ReadyAnnouncer>(*editor, i, i == windowCount - 1));
        editor->show();
        editors.push_back(std::move(editor));
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, count);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = pending.left(end).trimmed().split(' ');
            pending.remove(0, end + 1);
            const int index = words.value(1).toInt();
            if (index < 0 || index >= int(editors.size()) || !editors[size_t(index)])
                continue;
            if (words.value(0) == "activate") {
                editors[size_t(index)]->raise();
                editors[size_t(index)]->activateWindow();
            } else if (words.value(0) == "close") {
                editors[size_t(index)].reset();
            }
        }
    });
    return app.exec();
}
