#pragma once

#include "core/Database/ClipRecord.h"
#include "features/ThemeShared/ThemeClipCardActions.h"
#include "features/ThemeShared/ThemeClipCollectionCoordinator.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What a theme's card shows of its clip, worked out once for every family: the source name
// (the source application, else the clip's kind upper-cased), the stored source icon, which
// body to draw, the body text cut to the family's number of characters, the size badge with
// the family's suffixes, the name's palette colour, and the copy button's mark, which belongs
// to the clip (not to the card showing it) and lasts 1.5 s after a press. copy() is the card's
// one copy verb: it asks the strip for the copy and sets the mark together.
//
//   nameFallbackCase   how the kind is cased when the clip has no source application:
//                      UpperCase ("TEXT", the default) or Capitalized ("Text")
//   bodyText, bodyTextContinues  the body text, and whether the clip's text goes on past it
//   textBadgePrefix, imageBadgePrefix, textBadgeSuffix, imageBadgeSuffix
//                      written before and after the number of the size badge: a text's
//                      characters ("L:" and "" give "L:42"; the default "42 chars"), an image's
//                      kilobytes ("12 KB"); a file list's badge ("3 files") takes neither
//   pick(n)            a per-clip choice in 0 ..< n (a ribbon, a sticker), stable while the
//                      program runs; a call is not followed by a binding, so a binding that
//                      calls it also reads `uuid` (a reused card then picks for its new clip)
class ThemeClipCardContent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NameCase nameFallbackCase READ nameFallbackCase WRITE setNameFallbackCase NOTIFY nameFallbackCaseChanged)
    Q_PROPERTY(QVariant clipRecord READ clipVariant WRITE setClipVariant NOTIFY clipRecordChanged)
    // The strip's ThemeClipCardActions for the clip (the kit's cell hands them over).
    Q_PROPERTY(QVariant actions READ actionsVariant WRITE setActionsVariant NOTIFY actionsChanged)
    Q_PROPERTY(int characterLimit READ characterLimit WRITE setCharacterLimit NOTIFY characterLimitChanged)
    Q_PROPERTY(QString imageBadgeSuffix READ imageBadgeSuffix WRITE setImageBadgeSuffix NOTIFY badgeSuffixChanged)
    Q_PROPERTY(QString textBadgeSuffix READ textBadgeSuffix WRITE setTextBadgeSuffix NOTIFY badgeSuffixChanged)
    Q_PROPERTY(QString imageBadgePrefix READ imageBadgePrefix WRITE setImageBadgePrefix NOTIFY badgePrefixChanged)
    Q_PROPERTY(QString textBadgePrefix READ textBadgePrefix WRITE setTextBadgePrefix NOTIFY badgePrefixChanged)

    Q_PROPERTY(QString uuid READ uuid NOTIFY clipRecordChanged)
    Q_PROPERTY(QString clipType READ clipType NOTIFY clipRecordChanged)
    Q_PROPERTY(QString sourceName READ sourceName NOTIFY sourceNameChanged)
    Q_PROPERTY(QString sourceIcon READ sourceIcon NOTIFY clipRecordChanged)
    Q_PROPERTY(bool isImage READ isImage NOTIFY clipRecordChanged)
    Q_PROPERTY(bool isFile READ isFile NOTIFY clipRecordChanged)
    Q_PROPERTY(QString bodyText READ bodyText NOTIFY bodyTextChanged)
    Q_PROPERTY(bool bodyTextContinues READ bodyTextContinues NOTIFY bodyTextChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY badgeTextChanged)
    Q_PROPERTY(int accentIndex READ accentIndex NOTIFY sourceNameChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY sourceNameChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)

public:
    enum class NameCase { UpperCase, Capitalized };
    Q_ENUM(NameCase)

    static constexpr int kDefaultCharacterLimit = 300;

    explicit ThemeClipCardContent(QObject *parent = nullptr);

    // The body text of a clip: its stored preview, else its content when that is valid UTF-8,
    // else nothing; cut to `limit` user-perceived characters.
    static QString bodyText(const ClipRecord &clip, int limit);
    // Whether the clip's whole text goes on past its body text with more than white space (the
    // card then marks the end of what it shows with "…"): a text clip's preview holds only the
    // first 300 characters, and the body may be cut shorter still.
    static bool bodyTextContinues(const ClipRecord &clip, int limit);
    // The source application's name as stored, else the clip's kind in the given case.
    static QString sourceName(const ClipRecord &clip, NameCase fallbackCase = NameCase::UpperCase);

    const ClipRecord &clip() const { return m_clip; }
    void setClip(const ClipRecord &clip);
    QVariant clipVariant() const { return QVariant::fromValue(m_clip); }
    void setClipVariant(const QVariant &clip);
    ThemeClipCardActions actions() const { return m_actions; }
    void setActions(const ThemeClipCardActions &actions);
    QVariant actionsVariant() const { return QVariant::fromValue(m_actions); }
    void setActionsVariant(const QVariant &actions);
    NameCase nameFallbackCase() const { return m_nameFallbackCase; }
    void setNameFallbackCase(NameCase fallbackCase);
    int characterLimit() const { return m_characterLimit; }
    void setCharacterLimit(int limit);
    QString imageBadgeSuffix() const { return m_imageSuffix; }
    void setImageBadgeSuffix(const QString &suffix);
    QString textBadgeSuffix() const { return m_textSuffix; }
    void setTextBadgeSuffix(const QString &suffix);
    QString imageBadgePrefix() const { return m_imagePrefix; }
    void setImageBadgePrefix(const QString &prefix);
    QString textBadgePrefix() const { return m_textPrefix; }
    void setTextBadgePrefix(const QString &prefix);

    QString uuid() const { return m_clip.uuid; }
    QString clipType() const { return m_clip.clipType; }
    // As drawn: one line (DisplayName::singleLine).
    QString sourceName() const;
    QString sourceIcon() const { return m_clip.sourceIcon.value_or(QString()); }
    bool isImage() const { return m_clip.clipType == ClipRecord::kTypeImage; }
    bool isFile() const { return m_clip.clipType == ClipRecord::kTypeFile; }
    QString bodyText() const { return m_bodyText; }
    bool bodyTextContinues() const { return m_bodyTextContinues; }
    QString badgeText() const { return m_badgeText; }
    int accentIndex() const;
    QColor accentColor() const;
    bool copied() const;

    // The copy button was pressed: asks the strip to copy the clip (when the card has its
    // actions) and marks it as copied for the next 1.5 s.
    Q_INVOKABLE void copy();
    Q_INVOKABLE int pick(int n) const;
    // Only the mark, for a card drawn outside a strip.
    Q_INVOKABLE void markCopied();

signals:
    void clipRecordChanged();
    void nameFallbackCaseChanged();
    // The shown name and with it its colour.
    void sourceNameChanged();
    void actionsChanged();
    // copy() ran.
    void copyRequested();
    void characterLimitChanged();
    void badgeSuffixChanged();
    void badgePrefixChanged();
    void bodyTextChanged();
    void badgeTextChanged();
    void copiedChanged();

private:
    void updateBodyText();
    void updateBadgeText();

    ClipRecord m_clip;
    ThemeClipCardActions m_actions;
    NameCase m_nameFallbackCase = NameCase::UpperCase;
    int m_characterLimit = kDefaultCharacterLimit;
    QString m_imageSuffix = QStringLiteral(" KB");
    QString m_textSuffix = QStringLiteral(" chars");
    QString m_imagePrefix;
    QString m_textPrefix;
    QString m_bodyText;
    bool m_bodyTextContinues = false;
    QString m_badgeText;
};
