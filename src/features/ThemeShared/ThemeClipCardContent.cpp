/*
 * Computes each displayed piece of a clip card from one ClipRecord and a few per-theme settings.
 * setClip stores the record and recomputes the body text and badge eagerly, caching them so their
 * signals fire only on change; source name, accent and copied are read live. The copied mark lives
 * in the shared ThemeCopyMarks, keyed by uuid. The card listens for mark changes and passes on
 * only those for its own clip. copy runs the card's actions and sets the mark.
 */
#include "features/ThemeShared/ThemeClipCardContent.h"

#include "core/AppColorIndex.h"
#include "core/Database/WholeClip.h"
#include "core/DisplayName.h"
#include "core/GraphemeText.h"
#include "features/LookKit/ThemeGeometry.h"
#include "features/LookKit/ThemeText.h"
#include "features/ThemeShared/ThemeClipCardLogic.h"
#include "features/ThemeShared/ThemeCopyMarks.h"

#include <algorithm>

ThemeClipCardContent::ThemeClipCardContent(QObject *parent) : QObject(parent)
{
    // Marks are shared by all cards, so a mark set for a uuid reaches every card showing that
    // clip.
    connect(&ThemeCopyMarks::shared(), &ThemeCopyMarks::markChanged, this, [this](const QString &uuid) {
        if (uuid == m_clip.uuid)
            emit copiedChanged();
    });
    // Builds the badge from the default record and affixes so badgeText agrees with them from the
    // start.
    updateBadgeText();
}

namespace {

// The clip's content as text; a card shows nothing of content that is not UTF-8.
QString contentText(const ClipRecord &clip)
{
    return WholeClip::decodedText(clip).value_or(QString());
}

bool holdsMoreThanWhiteSpace(QStringView text)
{
    // False for an empty view.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isSpace(); });
}

// Whether a text clip's whole text goes on past `shown`, the beginning of `read` (its preview
// or its content), with more than white space.
bool textGoesOnPast(const ClipRecord &clip, const QString &read, const QString &shown)
{
    // First, any text past the shown prefix within what was read: reading "hello world" and
    // showing "hello" leaves " world", which holds more than white space.
    if (holdsMoreThanWhiteSpace(QStringView(read).mid(shown.size())))
        return true;
    // Beyond what was read, only a text clip with a preview can hold more.
    if (clip.clipType != ClipRecord::kTypeText || !clip.textPreview)
        return false;
    // The preview holds only the beginning of the text: the content, or its count, tells the rest.
    if (!clip.isContentPartial) {
        const QString whole = contentText(clip);
        // When the content begins with the shown text, the rest of it decides; otherwise the
        // grapheme counts are compared.
        if (whole.startsWith(shown))
            return holdsMoreThanWhiteSpace(QStringView(whole).mid(shown.size()));
        return GraphemeText::count(whole) > GraphemeText::count(shown);
    }
    // With partial content only the stored count can tell; a missing count is taken as more text.
    return !clip.characterCount || *clip.characterCount > GraphemeText::count(shown);
}

} // namespace

QString ThemeClipCardContent::bodyText(const ClipRecord &clip, int limit)
{
    const QString read = clip.textPreview ? *clip.textPreview : contentText(clip);
    // A negative limit is clamped to zero, giving empty text.
    return GraphemeText::prefix(read, std::max(0, limit));
}

bool ThemeClipCardContent::bodyTextContinues(const ClipRecord &clip, int limit)
{
    const QString read = clip.textPreview ? *clip.textPreview : contentText(clip);
    // Same read and prefix as bodyText, so the two agree on what is shown.
    return textGoesOnPast(clip, read, GraphemeText::prefix(read, std::max(0, limit)));
}

QString ThemeClipCardContent::sourceName(const ClipRecord &clip, NameCase fallbackCase)
{
    if (clip.sourceApp)
        return *clip.sourceApp;
    return fallbackCase == NameCase::Capitalized ? ThemeText::capitalized(clip.clipType)
                                                 : ThemeText::upperCased(clip.clipType);
}

void ThemeClipCardContent::setNameFallbackCase(NameCase fallbackCase)
{
    if (fallbackCase == m_nameFallbackCase)
        return;
    m_nameFallbackCase = fallbackCase;
    emit nameFallbackCaseChanged();
    emit sourceNameChanged();
}

int ThemeClipCardContent::pick(int n) const
{
    // Hashes the uuid, so the choice depends only on the clip and is made anew for a card's new
    // clip once uuid is read again.
    return ThemeGeometry::pickIndex(ThemeGeometry::clipHash(m_clip.uuid), n);
}

void ThemeClipCardContent::setClip(const ClipRecord &clip)
{
    const bool otherClip = clip.uuid != m_clip.uuid;
    // Read before the record is replaced: copied looks up the mark for the current uuid.
    const bool wasCopied = copied();
    m_clip = clip;
    // These go out on every set, even for an equal record; body and badge signal only when they
    // changed.
    emit clipRecordChanged();
    emit sourceNameChanged();
    updateBodyText();
    updateBadgeText();
    // For the same clip, copiedChanged comes from markChanged instead; for another clip it fires
    // only when the two clips' marks differ.
    if (otherClip && copied() != wasCopied)
        emit copiedChanged();
}

void ThemeClipCardContent::setClipVariant(const QVariant &clip)
{
    setClip(clip.value<ClipRecord>());
}

void ThemeClipCardContent::setActions(const ThemeClipCardActions &actions)
{
    // Equality compares the uuid and the coordinator, so handing over the same actions again sends
    // no signal.
    if (actions == m_actions)
        return;
    m_actions = actions;
    emit actionsChanged();
}

void ThemeClipCardContent::setActionsVariant(const QVariant &actions)
{
    setActions(actions.value<ThemeClipCardActions>());
}

void ThemeClipCardContent::setCharacterLimit(int limit)
{
    if (limit == m_characterLimit)
        return;
    m_characterLimit = limit;
    emit characterLimitChanged();
    updateBodyText();
}

void ThemeClipCardContent::setImageBadgeSuffix(const QString &suffix)
{
    if (suffix == m_imageSuffix)
        return;
    m_imageSuffix = suffix;
    emit badgeSuffixChanged();
    updateBadgeText();
}

void ThemeClipCardContent::setTextBadgeSuffix(const QString &suffix)
{
    if (suffix == m_textSuffix)
        return;
    m_textSuffix = suffix;
    emit badgeSuffixChanged();
    updateBadgeText();
}

QString ThemeClipCardContent::sourceName() const
{
    // The one-line form is for drawing; accentIndex uses the name before this step.
    return DisplayName::singleLine(sourceName(m_clip, m_nameFallbackCase));
}

void ThemeClipCardContent::setImageBadgePrefix(const QString &prefix)
{
    if (prefix == m_imagePrefix)
        return;
    m_imagePrefix = prefix;
    emit badgePrefixChanged();
    updateBadgeText();
}

void ThemeClipCardContent::setTextBadgePrefix(const QString &prefix)
{
    if (prefix == m_textPrefix)
        return;
    m_textPrefix = prefix;
    emit badgePrefixChanged();
    updateBadgeText();
}

int ThemeClipCardContent::accentIndex() const
{
    // The stored name: the colour of an application stays its own however its name is drawn.
    return Color::appColorIndex(sourceName(m_clip, m_nameFallbackCase));
}

QColor ThemeClipCardContent::accentColor() const
{
    return Color::appColor(accentIndex());
}

bool ThemeClipCardContent::copied() const
{
    return ThemeCopyMarks::shared().isMarked(m_clip.uuid);
}

void ThemeClipCardContent::copy()
{
    m_actions.onCopy();
    // The mark is set here whatever onCopy did.
    markCopied();
    emit copyRequested();
}

void ThemeClipCardContent::markCopied()
{
    ThemeCopyMarks::shared().mark(m_clip.uuid);
}

void ThemeClipCardContent::updateBodyText()
{
    const QString text = bodyText(m_clip, m_characterLimit);
    const bool continues = bodyTextContinues(m_clip, m_characterLimit);
    // Both values are compared, so a change in the continuation flag alone still signals.
    if (text == m_bodyText && continues == m_bodyTextContinues)
        return;
    m_bodyText = text;
    m_bodyTextContinues = continues;
    emit bodyTextChanged();
}

void ThemeClipCardContent::updateBadgeText()
{
    const auto around = [](const QString &prefix, const QString &suffix) {
        // Each formatter keeps its own copies of the affixes: prefix "L:", an empty suffix and 42
        // give "L:42".
        return [prefix, suffix](qint64 number) { return prefix + QString::number(number) + suffix; };
    };
    const QString text =
        ThemeClipCardLogic::badgeText(m_clip, around(m_imagePrefix, m_imageSuffix), around(m_textPrefix, m_textSuffix));
    if (text == m_badgeText)
        return;
    m_badgeText = text;
    emit badgeTextChanged();
}
