#pragma once

#include "core/Database/ClipRecord.h"
#include "core/GraphemeText.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The text renderer's content: the clip's whole text decoded as UTF-8 ("(empty)" when there
// is none or it is not UTF-8), laid out up to kLayoutLimit characters, and its character and
// word counts. A text that long is decoded and counted on a pool thread: the counts appear
// once known, and the view stays responsive in between.
class TextClipPreviewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant clipRecord READ clipRecordVariant WRITE setClipRecordVariant NOTIFY clipRecordChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool isPlaceholder READ isPlaceholder NOTIFY textChanged)
    Q_PROPERTY(bool isTruncated READ isTruncated NOTIFY textChanged)
    Q_PROPERTY(QString truncationNotice READ truncationNotice CONSTANT)
    Q_PROPERTY(QString charactersText READ charactersText NOTIFY countsChanged)
    Q_PROPERTY(QString wordsText READ wordsText NOTIFY countsChanged)

public:
    // At most this many characters are laid out; the rest is left out of the view.
    static constexpr qsizetype kLayoutLimit = 200000;

    // The text shown and whether it was cut, for content that decodes (else nothing).
    struct Shown {
        QString text;
        bool isTruncated = false;
    };
    static Shown shownText(const QString &text);
    static QString charactersText(qsizetype count);
    static QString wordsText(qsizetype count);

    explicit TextClipPreviewModel(QObject *parent = nullptr);

    QVariant clipRecordVariant() const { return QVariant::fromValue(m_clip); }
    void setClipRecordVariant(const QVariant &clip);

    // "(empty)" while `isPlaceholder`.
    QString text() const { return m_text; }
    bool isPlaceholder() const { return m_isPlaceholder; }
    bool isTruncated() const { return m_isTruncated; }
    QString truncationNotice() const;
    // Empty until the counts are known.
    QString charactersText() const { return m_charactersText; }
    QString wordsText() const { return m_wordsText; }

signals:
    void clipRecordChanged();
    void textChanged();
    void countsChanged();

private:
    void show(const std::optional<QString> &decoded, const Shown &shown);
    void setCounts(const GraphemeText::Counts &counts);

    ClipRecord m_clip;
    quint64 m_generation = 0;
    QString m_text;
    bool m_isPlaceholder = false;
    bool m_isTruncated = false;
    QString m_charactersText;
    QString m_wordsText;
};
