#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Collects the lines the named logging categories write while it lives ("me.kelmor.quellbox.…";
// with no names, every category), from any thread. Lines it does not keep go on to the handler
// that was there before, which it puts back when it goes. One lives at a time.
class LogCapture {
public:
    struct Line {
        QString category;
        QtMsgType type;
        QString text;
    };

    explicit LogCapture(QStringList categories = {}) : m_categories(std::move(categories))
    {
        QMutexLocker locker(&mutex());
        s_active = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        QMutexLocker locker(&mutex());
        s_active = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QList<Line> lines() const
    {
        QMutexLocker locker(&mutex());
        return m_lines;
    }
    // The texts of every kept line, or of those of one type.
    QStringList texts(std::optional<QtMsgType> type = std::nullopt) const
    {
        QStringList result;
        for (const Line &line : lines()) {
            if (!type || line.type == *type)
                result.append(line.text);
        }
        return result;
    }
    // The texts of one category, or of one type in it.
    QStringList texts(const QString &category, std::optional<QtMsgType> type = std::nullopt) const
    {
        QStringList result;
        for (const Line &line : lines()) {
            if (line.category == category && (!type || line.type == *type))
                result.append(line.text);
        }
        return result;
    }

private:
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        QtMessageHandler passOn = nullptr;
        {
            QMutexLocker locker(&mutex());
            if (!s_active)
                return;
            const QString category = QString::fromLatin1(context.category);
            if (s_active->m_categories.isEmpty() || s_active->m_categories.contains(category)) {
                s_active->m_lines.append({category, type, text});
                return;
            }
            passOn = s_active->m_previous;
        }
        if (passOn)
            passOn(type, context, text);
    }

    static inline LogCapture *s_active = nullptr;
    QStringList m_categories;
    QtMessageHandler m_previous = nullptr;
    QList<Line> m_lines;
};
