#include "core/GraphemeText.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>

namespace GraphemeText {

namespace {

// ICU's character break iterator, which follows the current Unicode rules for emoji sequences
// and flags. One per thread, made on first use; the text is read in place, never copied.
class CharacterBreaks {
public:
    CharacterBreaks(const QChar *text, qsizetype length)
    {
        UErrorCode status = U_ZERO_ERROR;
        m_text = utext_openUChars(nullptr, reinterpret_cast<const UChar *>(text), int64_t(length), &status);
        UBreakIterator *breaks = iterator();
        if (U_SUCCESS(status) && breaks) {
            ubrk_setUText(breaks, m_text, &status);
            if (U_SUCCESS(status)) {
                m_breaks = breaks;
                ubrk_first(breaks);
            }
        }
        m_length = length;
    }

    ~CharacterBreaks() { utext_close(m_text); }

    CharacterBreaks(const CharacterBreaks &) = delete;
    CharacterBreaks &operator=(const CharacterBreaks &) = delete;

    // The next boundary after the last one, or -1 at the end. Without ICU's iterator (its data
    // missing), each code point counts as one character.
    qsizetype next(const QChar *text)
    {
        if (m_breaks) {
            const int32_t boundary = ubrk_next(m_breaks);
            return boundary == UBRK_DONE ? -1 : qsizetype(boundary);
        }
        if (m_position >= m_length)
            return -1;
        const bool pair =
            text[m_position].isHighSurrogate() && m_position + 1 < m_length && text[m_position + 1].isLowSurrogate();
        m_position += pair ? 2 : 1;
        return m_position;
    }

private:
    static UBreakIterator *iterator()
    {
        struct Close {
            void operator()(UBreakIterator *breaks) const { ubrk_close(breaks); }
        };
        thread_local std::unique_ptr<UBreakIterator, Close> shared = [] {
            UErrorCode status = U_ZERO_ERROR;
            UBreakIterator *breaks = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
            return std::unique_ptr<UBreakIterator, Close>(U_SUCCESS(status) ? breaks : nullptr);
        }();
        return shared.get();
    }

    UText *m_text = nullptr;
    UBreakIterator *m_breaks = nullptr;
    qsizetype m_length = 0;
    qsizetype m_position = 0;
};

} // namespace

qsizetype count(const QString &text)
{
    CharacterBreaks breaks(text.constData(), text.size());
    qsizetype n = 0;
    while (breaks.next(text.constData()) != -1)
        ++n;
    return n;
}

QString prefix(const QString &text, qsizetype maxGraphemes)
{
    if (maxGraphemes <= 0)
        return {};
    // A text no longer than the limit in code units cannot have more characters.
    if (text.size() <= maxGraphemes)
        return text;
    // The iterator reads only as far as the boundaries asked for.
    CharacterBreaks breaks(text.constData(), text.size());
    qsizetype position = 0;
    for (qsizetype n = 0; n < maxGraphemes; ++n) {
        const qsizetype next = breaks.next(text.constData());
        if (next == -1)
            return text;
        position = next;
    }
    return text.left(position);
}

Counts counts(const QString &text)
{
    Counts result;
    CharacterBreaks breaks(text.constData(), text.size());
    qsizetype start = 0;
    bool inWord = false;
    for (qsizetype end = breaks.next(text.constData()); end != -1; end = breaks.next(text.constData())) {
        if (end == start)
            continue;
        ++result.characters;
        const char32_t first = QChar::isHighSurrogate(text.at(start).unicode()) && start + 1 < end
                                   ? QChar::surrogateToUcs4(text.at(start), text.at(start + 1))
                                   : text.at(start).unicode();
        const bool separator = QChar::isSpace(first);
        if (!separator && !inWord)
            ++result.words;
        inWord = !separator;
        start = end;
    }
    return result;
}

} // namespace GraphemeText
