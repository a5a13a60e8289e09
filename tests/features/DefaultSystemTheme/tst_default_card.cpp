// The default card as QML draws it, given its clip and states as plain properties: the looks of
// its states, what its header and body show, and the copy button's mark.
#include "common/CopyMarkChecks.h"
#include "common/PixelProbe.h"
#include "common/ThemeFixtures.h"

#include "core/AppColorIndex.h"
#include "core/GraphemeText.h"
#include "core/Settings/SettingsManager.h"
#include "features/LookKit/SystemColors.h"
#include "features/ThemeShared/ThemeCopyMarks.h"

#include <QQmlProperty>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// Links the statically built QML plugin into the test binary, so that the `import Quellbox` line
// in the window source below resolves without searching for a plugin on disk.
Q_IMPORT_QML_PLUGIN(QuellboxPlugin)

using namespace theme;

namespace {

// A 300 by 260 window holding one card at (40, 30). Only the height, 198, is set here, so the
// width that sizeAndScheme checks, 210, comes from the card itself. The pixel probes later add
// offsets to the card's x of 40.
const char *const kCardWindow = R"(
import QtQuick
import QtQuick.Window
import Quellbox

Window {
    width: 300
    height: 260
    visible: true

    DefaultSystemClipCard {
        objectName: "card"
        x: 40
        y: 30
        height: 198
    }
}
)";

} // namespace

// All tests share one engine, one window and one card, created once in initTestCase. State set by
// one test carries into the next, so each test first calls show() with the clip and states it
// relies on.
class DefaultCardTest : public QObject {
    Q_OBJECT

private:
    // Owns the engine that created the window's items.
    std::unique_ptr<QQmlEngine> m_engine;
    // Owns the loaded window; cleanupTestCase releases it before the engine.
    std::unique_ptr<QQuickWindow> m_window;
    // Not owned: the card item inside m_window, found once by its objectName "card".
    QQuickItem *m_card = nullptr;

    // Looks up a named part of the card by objectName, with the card as the root of the search.
    QQuickItem *part(const char *name) const { return theme::item(m_card, QString::fromLatin1(name)); }
    // Uses QQmlProperty rather than QObject::property because QQmlProperty resolves dotted grouped
    // names such as "border.width" or "font.letterSpacing".
    QVariant read(const char *name, const char *property) const
    {
        return QQmlProperty::read(part(name), QString::fromLatin1(property));
    }

    // Sets the clip first and then both states, so a call with only a clip puts the card back to
    // idle, neither selected nor hovered.
    void show(const ClipRecord &clip, bool selected = false, bool hovered = false)
    {
        m_card->setProperty("clipRecord", QVariant::fromValue(clip));
        m_card->setProperty("isSelected", selected);
        m_card->setProperty("isHoveringCard", hovered);
    }

    // Turns a source name into its accent colour through the app's colour index, the same lookup
    // the header strip is expected to use.
    QColor accentOf(const QString &name) const { return Color::appColor(Color::appColorIndex(name)); }

    // Returns the button's centre in scene coordinates, which for the window's content are the
    // window coordinates QTest::mouseClick expects. A 20 by 20 button maps its local point (10,
    // 10).
    QPoint copyButtonCentre() const
    {
        QQuickItem *button = part("cardCopyButton");
        return button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    }

    // Reads the card's own copied flag, which follows the shared copy marks for the clip currently
    // shown.
    bool copied() const { return m_card->property("copied").toBool(); }

private slots:
    // Runs once before all tests. The window must be exposed, waiting up to 60 seconds, before any
    // frame wait, grab or mouse click can work.
    void initTestCase()
    {
        theme::failOnAnyWarning();
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The root object is cast to a window; if the QML failed to load or its root is not a
        // window, the pointer is null and the next check fails the whole run.
        m_window.reset(qobject_cast<QQuickWindow *>(theme::load(*m_engine, kCardWindow, QStringLiteral("Card"))));
        QVERIFY(m_window);
        m_card = theme::item(m_window.get(), QStringLiteral("card"));
        QVERIFY(m_card);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), 60000));
    }

    // Runs before every test function and every data row. The copy-mark duration lives in a shared
    // singleton that outlives each test, so copyMarkBelongsToTheClip's 800 ms setting is undone
    // here.
    void init()
    {
        theme::failOnAnyWarning();
        ThemeCopyMarks::shared().setDuration(ThemeCopyMarks::kDefaultDuration);
    }

    // Drops the window before the engine, because the window's items were created by that engine.
    void cleanupTestCase()
    {
        m_window.reset();
        m_engine.reset();
    }

    // The stroke, shadow and scale of each state once its animation has run; selected wins
    // over the pointer.
    void stateLooks_data()
    {
        // The look column indexes the expected-value tables in stateLooks; the hovered flag is
        // ignored when selected is true.
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<int>("look"); // 0 idle, 1 hovered, 2 selected

        QTest::newRow("idle") << false << false << 0;
        QTest::newRow("pointer over the card") << false << true << 1;
        QTest::newRow("selected") << true << false << 2;
        QTest::newRow("selected under the pointer") << true << true << 2;
    }

    void stateLooks()
    {
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(int, look);

        // Start from the other end, so that every value has to move.
        show(theme::textClip(QStringLiteral("looks"), QStringLiteral("Safari")), look == 0, look != 1);
        // A frame drawn in that state, so the change below is one the look has to follow.
        QVERIFY(theme::waitForFrame(m_window.get()));
        // The states change only after a frame has been drawn in the starting look, so the
        // animation runs from a real starting value.
        m_card->setProperty("isSelected", selected);
        m_card->setProperty("isHoveringCard", hovered);

        // Expected values per look, in order idle, hovered, selected. The selected stroke is the
        // accent of the clip's source, Safari here, and the hovered stroke scales the label
        // colour's own alpha by 0.15.
        const QColor label = SystemColors::color(SystemColors::Name::Label, false);
        const QColor strokes[] = {withAlpha(SystemColors::color(SystemColors::Name::Gray, false), 0.1),
                                  withAlpha(label, label.alphaF() * 0.15), accentOf(QStringLiteral("Safari"))};
        const qreal widths[] = {1, 1, 3};
        const qreal opacities[] = {0.05, 0.1, 0.2};
        const qreal radii[] = {4, 8, 12};
        const qreal offsets[] = {2, 4, 6};
        const qreal scales[] = {1.0, 1.01, 1.03};

        // Scale is compared in thousandths so float noise does not matter: 1.01 becomes 1010, 1.03
        // becomes 1030.
        QTRY_COMPARE(qRound(m_card->scale() * 1000), qRound(scales[look] * 1000));
        // The spring has settled, not just passed its target.
        QVERIFY(theme::waitUntilSteady(
            m_window.get(),
            [this] {
                // All five animated values are watched together; the wait ends only once none of
                // them changes for the given number of frames.
                return QList<qreal>{m_card->scale(), read("cardBorder", "border.width").toReal(),
                                    m_card->property("shadowRadius").toReal(), m_card->property("shadowY").toReal(),
                                    m_card->property("shadowOpacity").toReal()};
            },
            theme::kSpringRestFrames));
        // Checked again after settling, since the QTRY above can pass while the spring is still on
        // its way back from an overshoot.
        QCOMPARE(qRound(m_card->scale() * 1000), qRound(scales[look] * 1000));

        const QColor stroke = read("cardBorder", "border.color").value<QColor>();
        // Stroke colours are compared with a tolerance because two of them carry computed alpha.
        QVERIFY2(closeColors(stroke, strokes[look]), qPrintable(describe(stroke) + " != " + describe(strokes[look])));
        QCOMPARE(read("cardBorder", "border.width").toReal(), widths[look]);
        QCOMPARE(m_card->property("shadowRadius").toReal(), radii[look]);
        QCOMPARE(m_card->property("shadowY").toReal(), offsets[look]);
        QCOMPARE(m_card->property("shadowOpacity").toReal(), opacities[look]);
        // The drawn shadow: black at the state's opacity, blurred by its radius, moved down by its
        // offset and not sideways.
        QQuickItem *shadow = part("cardShadow");
        // The shadow colour's red, green and blue sum to zero only when it is pure black; alpha is
        // compared in hundredths.
        const QColor color = shadow->property("color").value<QColor>();
        QCOMPARE(qRound(color.alphaF() * 100), qRound(opacities[look] * 100));
        QCOMPARE(color.red() + color.green() + color.blue(), 0);
        QCOMPARE(shadow->property("glowRadius").toReal(), radii[look]);
        // The shadow is placed a quarter of its radius above the offset. For the selected look the
        // radius is 12, the inset 3, so its y must be 3 + 6 = 9.
        const qreal inset = radii[look] / 4;
        QCOMPARE(shadow->y() - inset, offsets[look]);
        // Centred horizontally on the card, so the shadow has no sideways offset.
        QCOMPARE(shadow->x() + shadow->width() / 2, m_card->width() / 2);
    }

    // Selecting an idle card must overshoot the target scale of 1.03 before coming to rest there.
    void selectionAnimatesWithASpring()
    {
        show(theme::textClip(QStringLiteral("spring")));
        QVERIFY(theme::waitForFrame(m_window.get()));
        m_card->setProperty("isSelected", true);
        // The spring passes its target before it settles.
        qreal largest = 0;
        // Connected after the state change but before the next frame. afterAnimating fires once
        // per frame after animations have advanced, so every scale the spring passes through is
        // sampled.
        const QMetaObject::Connection everyFrame = connect(m_window.get(), &QQuickWindow::afterAnimating, this,
                                                           [&] { largest = std::max(largest, m_card->scale()); });
        QVERIFY(theme::waitForFrame(m_window.get()));
        QVERIFY(theme::waitUntilSteady(
            m_window.get(), [this] { return m_card->scale(); }, theme::kSpringRestFrames));
        // Disconnected before `largest`, which the lambda captures by reference, goes out of
        // scope.
        disconnect(everyFrame);
        // Above 1.031 means an overshoot of more than one thousandth; the message prints the peak
        // reached.
        QVERIFY2(largest > 1.031, qPrintable(QString::number(largest)));
        QCOMPARE(qRound(m_card->scale() * 1000), 1030);
    }

    // A card the strip shows for another clip takes that clip's look at once.
    void anotherClipStartsFromItsLook()
    {
        // A settled selected card at scale 1.03 is the starting point.
        show(theme::textClip(QStringLiteral("one")), true, false);
        QTRY_COMPARE(qRound(m_card->scale() * 1000), 1030);
        QVERIFY(theme::waitUntilSteady(
            m_window.get(), [this] { return m_card->scale(); }, theme::kSpringRestFrames));
        // Its scale goes straight to the new state's, through no step of the spring between.
        QList<int> scales;
        // Every scale change is recorded in thousandths. A spring would record many values, while
        // a jump records exactly one.
        const QMetaObject::Connection everyChange =
            connect(m_card, &QQuickItem::scaleChanged, this, [&] { scales.append(qRound(m_card->scale() * 1000)); });
        // Clip and state change in one call, the way the strip reuses a card for a different clip.
        show(theme::textClip(QStringLiteral("two")), false, false);
        // Waits for the first change before the steady check, so a wait that ends before anything
        // moved cannot pass.
        QTRY_VERIFY(!scales.isEmpty());
        QVERIFY(theme::waitUntilSteady(
            m_window.get(), [this] { return m_card->scale(); }, theme::kSpringRestFrames));
        disconnect(everyChange);
        // Exactly one change, straight to 1000.
        QCOMPARE(scales, QList<int>{1000});
    }

    void sourceNameAndColour_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("name");
        // White, but black on the light accents, where white reads at 1.5 to 3.6:1.
        QTest::addColumn<QColor>("ink");

        // Safari's accent is one of the light ones, so its ink is black.
        QTest::newRow("source application") << theme::textClip(QStringLiteral("a"), QStringLiteral("Safari"))
                                            << QStringLiteral("Safari") << QColor(Qt::black);
        // A source that is present but empty shows no name and does not fall back to the type
        // label.
        QTest::newRow("present but empty")
            << theme::textClip(QStringLiteral("a"), QString()) << QString() << QColor(Qt::white);
        // With no source at all the name falls back to the clip type; file clips also get black
        // ink, while text and image clips keep white.
        QTest::newRow("text without source")
            << theme::textClip(QStringLiteral("a")) << QStringLiteral("TEXT") << QColor(Qt::white);
        QTest::newRow("image without source") << theme::imageClip() << QStringLiteral("IMAGE") << QColor(Qt::white);
        QTest::newRow("file without source")
            << theme::fileClip({QStringLiteral("a.txt")}) << QStringLiteral("FILE") << QColor(Qt::black);
    }

    // The header strip's colour is checked against accentOf of the shown name, so the fallback
    // labels pick their accents by the same lookup.
    void sourceNameAndColour()
    {
        QFETCH(ClipRecord, clip);
        QFETCH(QString, name);
        QFETCH(QColor, ink);

        show(clip);
        QQuickItem *label = part("cardSourceName");
        QCOMPARE(label->property("text").toString(), name);
        // Upper case comes from font.capitalization, so the text property keeps the name's own
        // case, as compared just above.
        QCOMPARE(QQmlProperty::read(label, QStringLiteral("font.capitalization")).toInt(), int(QFont::AllUppercase));
        QCOMPARE(QQmlProperty::read(label, QStringLiteral("font.letterSpacing")).toReal(), 1.0);
        QCOMPARE(label->property("maximumLineCount").toInt(), 1);
        QCOMPARE(label->property("elide").toInt(), int(Qt::ElideRight));
        QCOMPARE(read("cardHeaderStrip", "color").value<QColor>(), accentOf(name));
        QCOMPARE(label->property("color").value<QColor>(), ink);
        QCOMPARE(part("cardCopySymbol")->property("color").value<QColor>(), ink);
    }

    // A name far too long for the header must be cut to one line that ends in an ellipsis.
    void longSourceNameEndsInAnEllipsis()
    {
        show(theme::textClip(QStringLiteral("a"), QStringLiteral("An Application With A Very Long Name Indeed")));
        QQuickItem *label = part("cardSourceName");
        // truncated is only set once the text has been laid out, so it is polled.
        QTRY_VERIFY(label->property("truncated").toBool());
        QCOMPARE(label->property("lineCount").toInt(), 1);
        // The name stops before the copy button.
        QVERIFY(label->x() + label->width() <= part("cardCopyButton")->x());
    }

    // Only well-formed base64 that decodes to an image shows the icon; each failing row breaks one
    // of these conditions.
    void sourceIcon_data()
    {
        QTest::addColumn<QString>("base64");
        QTest::addColumn<bool>("shown");

        const QByteArray png = theme::pngBytes(QSize(64, 64));
        QTest::newRow("PNG") << QString::fromLatin1(png.toBase64()) << true;
        QTest::newRow("not base64") << QStringLiteral("not base64 at all!") << false;
        // A newline after the eighth character of otherwise valid base64.
        QTest::newRow("line breaks inside")
            << QString::fromLatin1(png.toBase64()).insert(8, QLatin1Char('\n')) << false;
        // Drops the trailing '=' and cuts to one less than the padded length, so the result's
        // length is never a multiple of four.
        QTest::newRow("padding left out")
            << QString::fromLatin1(png.toBase64(QByteArray::OmitTrailingEquals)).left(png.toBase64().size() / 4 * 4 - 1)
            << false;
        // Valid base64 whose bytes are not an image.
        QTest::newRow("text, not an image") << QString::fromLatin1(QByteArray("hello").toBase64()) << false;
        QTest::newRow("empty") << QString() << false;
    }

    void sourceIcon()
    {
        QFETCH(QString, base64);
        QFETCH(bool, shown);

        ClipRecord clip = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        clip.sourceIcon = base64;
        show(clip);
        QQuickItem *icon = part("cardSourceIcon");
        QCOMPARE(icon->property("hasImage").toBool(), shown);
        QCOMPARE(icon->isVisible(), shown);
        QQuickItem *label = part("cardSourceName");
        // The name starts at the header's padding, or after the icon and the spacing.
        QTRY_COMPARE(label->mapToItem(part("cardHeaderStrip"), QPointF()).x(), shown ? 8.0 + 14.0 + 8.0 : 8.0);
        if (shown) {
            QCOMPARE(icon->width(), 14.0);
            QCOMPARE(icon->height(), 14.0);
        }
    }

    void textBody_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("badge");

        // 299 'a's, a thumbs-up with a skin-tone modifier, then 'b': 301 graphemes in 304 UTF-16
        // units. chopped(1) drops only the 'b', so the expected text keeps the two-code-point
        // emoji whole at 300 graphemes.
        const QString long301 = QString(299, QLatin1Char('a')) + QStringLiteral("👍🏽b");
        ClipRecord withPreview = theme::textClip(QStringLiteral("x"));
        withPreview.textPreview = long301;
        QTest::newRow("301 characters in the preview")
            << withPreview << long301.chopped(1) << QStringLiteral("301 chars");

        // Without a preview the badge expects the UTF-8 byte count: 299 + 4 + 4 + 1 = 308, not
        // 301.
        ClipRecord withoutPreview = theme::textClip(long301);
        withoutPreview.textPreview = std::nullopt;
        QTest::newRow("301 characters, no preview")
            << withoutPreview << long301.chopped(1)
            << QString::number(long301.toUtf8().size()) + QStringLiteral(" chars");

        // Six bytes that are not valid UTF-8: nothing is shown and the badge still counts 6.
        ClipRecord notUtf8 = theme::textClip(QStringLiteral("x"));
        notUtf8.textPreview = std::nullopt;
        notUtf8.content = QByteArray("\xff\xfe bad", 6);
        QTest::newRow("no preview, not UTF-8") << notUtf8 << QString() << QStringLiteral("6 chars");

        QTest::newRow("short") << theme::textClip(QStringLiteral("Meeting at 3")) << QStringLiteral("Meeting at 3")
                               << QStringLiteral("12 chars");

        // The preview holds the first 300 characters; the badge counts the whole text.
        const QString text830 = QString(830, QLatin1Char('w'));
        // The preview is built by the record's own helper and the count is set by hand, so the
        // badge must use characterCount, 830, rather than the 300 characters shown.
        ClipRecord counted = theme::textClip(text830);
        counted.textPreview = ClipRecord::previewOfText(text830);
        counted.characterCount = 830;
        QTest::newRow("830 characters counted when kept")
            << counted << QString(300, QLatin1Char('w')) << QStringLiteral("830 chars");
    }

    void textBody()
    {
        QFETCH(ClipRecord, clip);
        QFETCH(QString, shown);
        QFETCH(QString, badge);

        show(clip);
        QQuickItem *text = part("cardText");
        QVERIFY(text->isVisible());
        QCOMPARE(text->property("text").toString(), shown);
        // Also compares grapheme counts, so an emoji cut in the middle of its sequence would fail
        // here.
        QCOMPARE(GraphemeText::count(text->property("text").toString()), GraphemeText::count(shown));
        const QFont font = text->property("font").value<QFont>();
        QCOMPARE(font.families(), (QStringList{QStringLiteral("JetBrains Mono"), QStringLiteral("Noto Color Emoji")}));
        // A 13 px monospace face with a colour emoji face after it for the glyphs it lacks.
        QCOMPARE(font.pixelSize(), 13);
        // No line limit of its own: the lines that do not fit above the fade are not drawn.
        QCOMPARE(text->mapToItem(m_card, QPointF(0, text->height())).y(),
                 part("cardFade")->mapToItem(m_card, QPointF(0, 0)).y());
        QCOMPARE(part("cardBadge")->property("text").toString(), badge);
        QVERIFY(!part("cardImage")->isVisible());
        QVERIFY(!part("cardFiles")->isVisible());
    }

    // A long text shows whole lines only: the last one drawn ends above the fade, and no ink of
    // the text reaches the fade or the badge beside it.
    void longTextShowsWholeLinesAboveTheFade_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void longTextShowsWholeLinesAboveTheFade()
    {
        QFETCH(bool, dark);
        // The scheme is set through the shared settings so the drawn colours follow the row; the
        // end of the test sets it back to "system" for later tests.
        SettingsManager::shared().update([dark](AppSettings &settings) {
            settings.theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        });
        QStringList lines;
        for (int i = 1; i <= 40; ++i)
            lines.append(QStringLiteral("line %1 of forty").arg(i));
        show(theme::textClip(lines.join(QLatin1Char('\n'))));
        QQuickItem *text = part("cardText");
        // Polls until the text has laid out more than three lines, so there is a last line near
        // the fade to check.
        QTRY_VERIFY(text->property("shownLineCount").toInt() > 3);

        const QImage shot = m_window->grabWindow();
        const int fadeTop = qRound(part("cardFade")->mapToScene(QPointF(0, 0)).y());
        const int footBottom = qRound(m_card->mapToScene(QPointF(0, m_card->height())).y());
        // The background is sampled inside the card, 150 px right of its left edge and one row
        // above the fade.
        const QRgb background = shot.pixel(qRound(m_card->x()) + 150, fadeTop - 1);
        // Columns right of the badge, inside the card's padding.
        const int left = qRound(m_card->x()) + 80;
        const int right = qRound(m_card->x() + m_card->width()) - 12;
        // A row counts as inked if any scanned pixel's lightness differs from the background by
        // more than 0.25, which works in both the light and the dark scheme.
        const auto inkedRow = [&](int y) {
            for (int x = left; x < right; ++x) {
                const QRgb pixel = shot.pixel(x, y);
                if (std::abs(QColor(pixel).lightnessF() - QColor(background).lightnessF()) > 0.25)
                    return true;
            }
            return false;
        };
        // shownHeight is the bottom of the last whole line, mapped to window rows to compare with
        // the fade's top.
        const int lastLineBottom = qRound(text->mapToScene(QPointF(0, text->property("shownHeight").toReal())).y());
        QVERIFY(lastLineBottom <= fadeTop);
        // The last whole line is drawn: ink within its height.
        bool lastLineInked = false;
        // Scans the 12 rows just above that bottom for the last line's glyphs.
        for (int y = lastLineBottom - 12; y < lastLineBottom; ++y)
            lastLineInked = lastLineInked || inkedRow(y);
        QVERIFY(lastLineInked);
        // Nothing below it: no half line above the fade's top, none under the fade or the badge.
        for (int y = lastLineBottom; y < footBottom - 4; ++y)
            QVERIFY2(!inkedRow(y), qPrintable(QStringLiteral("ink at row %1 (fade at %2)").arg(y).arg(fadeTop)));
        SettingsManager::shared().update([](AppSettings &settings) { settings.theme = QStringLiteral("system"); });
    }

    // Emoji in a clip's text draw in colour, and a ZWJ sequence as one glyph.
    void emojiDrawInColour()
    {
        // A ZWJ sequence, a space and a single emoji: the helper must report two glyph boxes, one
        // per emoji.
        const QString shownText = QStringLiteral("\U0001F469\u200D\U0001F4BB \u2615");
        show(theme::textClip(shownText));
        QQuickItem *text = part("cardText");
        const QList<QRectF> emojiBoxes = theme::emojiGlyphBoxes(shownText, text->property("font").value<QFont>());
        QCOMPARE(emojiBoxes.size(), 2);

        // One line only, so the boxes from the helper's layout line up with the drawn text from
        // its top-left corner.
        QTRY_VERIFY(text->property("shownLineCount").toInt() == 1);
        const QImage shot = m_window->grabWindow();
        const QPointF origin = text->mapToScene(QPointF(0, 0));
        for (const QRectF &box : emojiBoxes) {
            // Boxes are moved into window coordinates and grown to whole pixels.
            const QRect pixels = box.translated(origin).toAlignedRect();
            int coloured = 0;
            for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
                // Counts pixels with HSV saturation above 0.2 inside each box; more than 5 are
                // needed.
                for (int x = pixels.left(); x <= pixels.right(); ++x)
                    coloured += QColor(shot.pixel(x, y)).hsvSaturationF() > 0.2 ? 1 : 0;
            }
            // A one-colour glyph on the card has no saturated pixel at all.
            QVERIFY2(coloured > 5, qPrintable(QString::number(coloured)));
        }
    }

    // One card switched through a file clip, an image clip and an image with no bytes; each body
    // hides the others.
    void imageAndFileBodies()
    {
        show(threeFilesClip());
        QVERIFY(part("cardFiles")->isVisible());
        QVERIFY(!part("cardText")->isVisible());
        QCOMPARE(part("cardFiles")->property("padding").toReal(), 8.0);
        QCOMPARE(part("cardBadge")->property("text").toString(), QStringLiteral("3 files"));

        show(theme::imageClip());
        QVERIFY(part("cardImage")->isVisible());
        QVERIFY(!part("cardFiles")->isVisible());
        QCOMPARE(part("cardImage")->property("padding").toReal(), 8.0);
        QCOMPARE(part("cardBadge")->property("text").toString(), QStringLiteral("1 KB"));

        // An image whose bytes are nowhere shows the placeholder.
        show(missingImageClip());
        // The placeholder is looked up again on every poll, since it may not exist yet when the
        // clip changes.
        QQuickItem *placeholder = nullptr;
        QTRY_VERIFY((placeholder = part("cardImagePlaceholder")) && placeholder->isVisible());
        QCOMPARE(placeholder->property("text").toString(), QStringLiteral("Image"));
    }

    // The mark shows for the kit's time after the first press; a second press does not make it
    // last.
    void copyMarkLastsFromTheFirstPress()
    {
        const ClipRecord clip = theme::textClip(QStringLiteral("copy me"));
        show(clip);
        // Counts copy requests, which are emitted on every press even while the mark is already
        // showing.
        QSignalSpy requested(m_card, SIGNAL(copyRequested()));
        QCOMPARE(copied(), false);
        QCOMPARE(part("cardCopySymbol")->property("symbol").toString(), QStringLiteral("doc.on.doc"));
        QCOMPARE(part("cardCopySymbol")->property("color").value<QColor>(), QColor(Qt::white));

        const auto press = [this] { QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, copyButtonCentre()); };
        // Called before the first press, ahead of the kit-timer check below.
        theme::holdCopyMarks();
        press();
        QCOMPARE(requested.count(), 1);
        QCOMPARE(copied(), true);
        QCOMPARE(part("cardCopySymbol")->property("symbol").toString(), QStringLiteral("checkmark"));
        QCOMPARE(part("cardCopySymbol")->property("color").value<QColor>(),
                 SystemColors::color(SystemColors::Name::Green, false));
        // While copied, the button's background is black at 10% alpha.
        QCOMPARE(
            part("cardCopyButton")->property("background").value<QQuickItem *>()->property("color").value<QColor>(),
            QColor::fromRgbF(0, 0, 0, 0.1));

        // Two more presses with the kit's duration: the mark goes with the first one's reset, and
        // the second's finds it gone.
        theme::verifyKitTimerEndsCopyMark(m_card, press, true);
        // One press above plus two inside the check.
        QCOMPARE(requested.count(), 3);
        QVERIFY(!copied());
        QCOMPARE(part("cardCopySymbol")->property("symbol").toString(), QStringLiteral("doc.on.doc"));
    }

    // The mark belongs to the clip: the card shown for another clip has none, and shows it
    // again when it comes back to the copied clip while the mark lasts.
    void copyMarkBelongsToTheClip()
    {
        // A short duration so the final QTRY, whose default timeout is five seconds, sees the mark
        // expire; init restores the default.
        ThemeCopyMarks::shared().setDuration(std::chrono::milliseconds(800));
        const ClipRecord first = theme::textClip(QStringLiteral("first"));
        const ClipRecord second = theme::textClip(QStringLiteral("second"));
        show(first);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, copyButtonCentre());
        QVERIFY(copied());

        // The mark follows the clip, so showing another clip on the same card clears the flag and
        // puts back the copy symbol.
        show(second);
        QVERIFY(!copied());
        QCOMPARE(part("cardCopySymbol")->property("symbol").toString(), QStringLiteral("doc.on.doc"));

        // Back on the copied clip within 800 ms the mark shows again, then ends on the shared
        // timer.
        show(first);
        QVERIFY(copied());
        QTRY_VERIFY(!copied());
    }

    // The button takes no keyboard focus and has a fixed 20 by 20 size.
    void copyButtonTakesNoKeyboard()
    {
        QCOMPARE(part("cardCopyButton")->property("focusPolicy").toInt(), int(Qt::NoFocus));
        QCOMPARE(part("cardCopyButton")->width(), 20.0);
        QCOMPARE(part("cardCopyButton")->height(), 20.0);
    }

    void sizeAndScheme()
    {
        show(theme::textClip(QStringLiteral("a")));
        QCOMPARE(m_card->width(), 210.0);
        QCOMPARE(m_card->height(), 198.0);
        QCOMPARE(part("cardHeaderStrip")->height(), 28.0);
        QCOMPARE(read("cardBackground", "radius").toReal(), 16.0);
        // The background is the window background colour for the effective scheme, at 80% alpha,
        // compared with a tolerance.
        QVERIFY(closeColors(read("cardBackground", "color").value<QColor>(),
                            withAlpha(SystemColors::color(SystemColors::Name::WindowBackground,
                                                          SystemColors::instance()->effectiveDark()),
                                      0.8)));
        QCOMPARE(part("cardFade")->height(), 32.0);
        // The badge sits 12 px from the card's left edge, left of the columns the long-text test
        // scans.
        QCOMPARE(part("cardBadge")->x(), 12.0);
        QVERIFY(closeColors(
            part("cardBadge")->property("color").value<QColor>(),
            SystemColors::color(SystemColors::Name::SecondaryLabel, SystemColors::instance()->effectiveDark())));
    }
};

// Creates the application and runs each private slot as a test; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(DefaultCardTest)
#include "tst_default_card.moc"
