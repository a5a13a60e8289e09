#pragma once

#include "TestWaits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <map>

// Another application's text editor (tests/tools/paste-target-window), open until destroyed:
// it takes the keyboard and tells which keys and which text reached it.
class PasteTarget {
public:
    struct KeyPress {
        int modifiers;
        int key;
    };

    explicit PasteTarget(const QStringList &arguments = {})
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(QUELLBOX_TEST_TOOLS_DIR "/paste-target-window"), arguments);
    }

    ~PasteTarget() { quit(); }

    // Closes the program and waits until it is gone.
    void quit()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; }, 5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }

    qint64 processId() const { return m_process.processId(); }

    // True once window `index` is on screen and, when `focused`, holds the keyboard.
    bool waitFor(int index, bool focused = true)
    {
        return QTest::qWaitFor(
            [&] {
                read();
                return m_ready.count(index) && (!focused || m_focused.contains(index));
            },
            kQuellboxTryTimeoutMs);
    }

    quint32 window(int index)
    {
        read();
        return m_ready.count(index) ? m_ready[index] : 0;
    }

    void send(const QByteArray &command)
    {
        m_process.write(command + '\n');
        m_process.waitForBytesWritten(1000);
    }

    // Forgets the focus events seen so far.
    void clearFocus()
    {
        read();
        m_focused.clear();
    }
    // True once window `index` has lost the keyboard (its program may notice that late).
    bool waitForBlur(int index)
    {
        return QTest::qWaitFor(
            [&] {
                read();
                return m_blurred.contains(index);
            },
            kQuellboxTryTimeoutMs);
    }
    bool hasFocused(int index)
    {
        read();
        return m_focused.contains(index);
    }

    QString text(int index = 0)
    {
        read();
        return m_text.count(index) ? m_text[index] : QString();
    }

    QList<KeyPress> keys(int index = 0)
    {
        read();
        return m_keys.count(index) ? m_keys[index] : QList<KeyPress>();
    }

    // The presses of V that reached window `index`, with their modifiers.
    QList<int> modifiersOfV(int index = 0)
    {
        QList<int> result;
        for (const KeyPress &press : keys(index)) {
            if (press.key == Qt::Key_V)
                result.append(press.modifiers);
        }
        return result;
    }

private:
    void read()
    {
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            const QList<QByteArray> words = line.split(' ');
            const int index = words.value(1).toInt();
            if (words.value(0) == "ready") {
                m_ready[index] = words.value(2).toUInt();
            } else if (words.value(0) == "focus") {
                m_focused.insert(index);
                m_blurred.remove(index);
            } else if (words.value(0) == "blur") {
                m_blurred.insert(index);
            } else if (words.value(0) == "key") {
                m_keys[index].append({words.value(2).toInt(), words.value(3).toInt()});
            } else if (words.value(0) == "text") {
                const qsizetype start = line.indexOf('[');
                m_text[index] = QJsonDocument::fromJson(line.mid(start)).array().at(0).toString();
            }
        }
    }

    QProcess m_process;
    std::map<int, quint32> m_ready;
    QSet<int> m_focused;
    QSet<int> m_blurred;
    std::map<int, QList<KeyPress>> m_keys;
    std::map<int, QString> m_text;
};
