/*
 * Prepares a text clip's preview text and its character and word counts. Content of at most
 * kLayoutLimit bytes is decoded and counted at once in setClipRecordVariant. Longer content is
 * decoded, cut with GraphemeText::prefix and counted on a pool thread. The text and the counts are
 * posted back separately, so the text can appear before counting ends. A generation counter drops
 * results meant for a clip that has since been replaced, or for a model that is gone.
 */
#include "features/ClipPreview/TextClipPreviewModel.h"

#include "core/Database/WholeClip.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace {
// Shown instead of the text when the content is empty or not UTF-8.
const QString kEmptyText = QStringLiteral("(empty)");
}

TextClipPreviewModel::Shown TextClipPreviewModel::shownText(const QString &text)
{
    // Every character is at least one UTF-16 unit, so a short text needs no counting.
    if (text.size() <= kLayoutLimit)
        return {text, false};
    // The prefix can be as long as the text: a text a few UTF-16 units over the limit, because of
    // surrogate pairs, may still fit, and is then shown whole and not marked as cut.
    QString prefix = GraphemeText::prefix(text, kLayoutLimit);
    const bool cut = prefix.size() < text.size();
    return {std::move(prefix), cut};
}

QString TextClipPreviewModel::charactersText(qsizetype count)
{
    // One of a thing is singular.
    const char *text = count == 1 ? QT_TRANSLATE_NOOP("TextClipPreviewRenderer", "%1 character")
                                  : QT_TRANSLATE_NOOP("TextClipPreviewRenderer", "%1 characters");
    return QCoreApplication::translate("TextClipPreviewRenderer", text).arg(QString::number(count));
}

QString TextClipPreviewModel::wordsText(qsizetype count)
{
    const char *text = count == 1 ? QT_TRANSLATE_NOOP("TextClipPreviewRenderer", "%1 word")
                                  : QT_TRANSLATE_NOOP("TextClipPreviewRenderer", "%1 words");
    return QCoreApplication::translate("TextClipPreviewRenderer", text).arg(QString::number(count));
}

TextClipPreviewModel::TextClipPreviewModel(QObject *parent) : QObject(parent) {}

QString TextClipPreviewModel::truncationNotice() const
{
    return QCoreApplication::translate("TextClipPreviewRenderer", "The rest of this text is not shown in the preview.");
}

void TextClipPreviewModel::setClipRecordVariant(const QVariant &clip)
{
    m_clip = clip.value<ClipRecord>();
    // Bumped on both paths, so a pending pool result for an earlier long clip is dropped even when
    // the new clip is short.
    const quint64 generation = ++m_generation;
    emit clipRecordChanged();

    // Each character takes at least one byte: content within the limit is short enough to
    // decode and count here.
    if (m_clip.content.size() <= kLayoutLimit) {
        // Content that is not UTF-8 shows the placeholder (show()).
        const std::optional<QString> decoded = WholeClip::decodedText(m_clip);
        // Undecodable content passes an empty Shown, and show() replaces it with the placeholder.
        show(decoded, decoded ? shownText(*decoded) : Shown{});
        setCounts(decoded ? GraphemeText::counts(*decoded) : GraphemeText::Counts{});
        return;
    }

    // Cleared until the pool results arrive, so the previous clip's text and counts do not stay on
    // screen.
    m_text.clear();
    m_isPlaceholder = false;
    m_isTruncated = false;
    m_charactersText.clear();
    m_wordsText.clear();
    emit textChanged();
    emit countsChanged();

    // Results go through the application object: this model may be gone by then.
    QPointer<TextClipPreviewModel> self(this);
    // Wraps one result so it is applied on the application object's thread, and only while this
    // model lives and the generation still matches.
    const auto post = [self, generation](auto &&apply) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, apply = std::move(apply)] {
                if (self && self->m_generation == generation)
                    apply(*self);
            },
            Qt::QueuedConnection);
    };
    // The task captures a copy of the clip, so the pool thread never reads the model itself.
    QThreadPool::globalInstance()->start([clip = m_clip, post] {
        const std::optional<QString> decoded = WholeClip::decodedText(clip);
        Shown shown = decoded ? shownText(*decoded) : Shown{};
        // The text is posted before counting begins; both calls are queued on one object, so they
        // run in this order.
        post([decoded, shown](TextClipPreviewModel &model) { model.show(decoded, shown); });
        const GraphemeText::Counts counts = decoded ? GraphemeText::counts(*decoded) : GraphemeText::Counts{};
        post([counts](TextClipPreviewModel &model) { model.setCounts(counts); });
    });
}

void TextClipPreviewModel::show(const std::optional<QString> &decoded, const Shown &shown)
{
    // Empty decoded text also gets the placeholder.
    m_isPlaceholder = !decoded || decoded->isEmpty();
    m_text = m_isPlaceholder ? kEmptyText : shown.text;
    // The placeholder is never marked as cut.
    m_isTruncated = !m_isPlaceholder && shown.isTruncated;
    emit textChanged();
}

void TextClipPreviewModel::setCounts(const GraphemeText::Counts &counts)
{
    // Each count gets its own singular or plural form, so 1 gives "1 character" and 2 gives "2
    // characters".
    m_charactersText = charactersText(counts.characters);
    m_wordsText = wordsText(counts.words);
    emit countsChanged();
}
