// The Brutalism family as the screen shows it (Xvfb, OpenGL): its card drawn alone and probed
// pixel by pixel, and the whole family in the pop-up panel, driven by real pointer and key
// input: the bar's search, buttons and pills, and the gridded container.
#include "common/FamilyFixtures.h"
#include "common/LookWindow.h"

#include "common/Contrast.h"

#include "core/AppColorIndex.h"
#include "core/AppNotifications.h"
#include "features/LookKit/SystemColors.h"
#include "features/ThemeShared/ThemeClipCardContent.h"
#include "features/ThemeShared/ThemeClipImageLoader.h"

#include <QElapsedTimer>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QtTest>

#include <X11/keysym.h>

#include <memory>

using namespace theme;

namespace {

// The card alone, on white.
const char *const kCardScene = "BrutalismClipCard { objectName: \"card\"; x: 40; y: 30; width: 218; height: 198 }";

const QColor kCream = QColor::fromRgbF(0.96f, 0.94f, 0.88f);
const QColor kYellow = QColor::fromRgbF(1.0f, 0.9f, 0.0f);
const QColor kWhite = Qt::white;
const QColor kBlack = Qt::black;

// `top` at `alpha` over an opaque `bottom`.
QColor over(const QColor &top, qreal alpha, const QColor &bottom)
{
    const auto channel = [alpha](int t, int b) { return qRound(t * alpha + b * (1 - alpha)); };
    return QColor(channel(top.red(), bottom.red()), channel(top.green(), bottom.green()),
                  channel(top.blue(), bottom.blue()));
}

QColor headerColourOf(const QString &name)
{
    return Color::appColor(Color::appColorIndex(name));
}

const char *const kStrip = "BrutalismClipItem";

void setSettings(const QString &scheme)
{
    theme::setSettings(QStringLiteral("brutalism"), scheme);
}

QQuickItem *pillNamed(const QString &name)
{
    return theme::pillNamed(inPanel("BrutalismControlBarView"), name);
}

// How many pixel rows of `box` (in `item`'s coordinates) hold ink: a pixel at least 3:1 off
// `ground`.
int inkHeight(const theme::PixelProbe &probe, QQuickItem *item, const QRectF &box, const QColor &ground)
{
    const QPoint from = probe.pixelOf(item, box.topLeft());
    const QPoint to = probe.pixelOf(item, box.bottomRight());
    int rows = 0;
    for (int y = from.y(); y < to.y(); ++y) {
        for (int x = from.x(); x < to.x(); ++x) {
            if (contrast::ratio(probe.image().pixelColor(x, y), ground) >= 3) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// The strongest contrast any pixel of `item`'s box has against `ground`: its ink's.
double inkContrast(const theme::PixelProbe &probe, QQuickItem *item, const QColor &ground)
{
    double strongest = 1;
    for (int y = 0; y < int(item->height()); ++y) {
        for (int x = 0; x < int(item->width()); ++x)
            strongest = std::max(strongest, contrast::ratio(probe.colourAt(item, QPointF(x + 0.5, y + 0.5)), ground));
    }
    return strongest;
}

} // namespace

class BrutalismTest : public QObject {
    Q_OBJECT

private:
    AppState m_state;
    QList<ClipRecord> m_clips; // newest first
    qint64 m_workId = 0;
    qint64 m_ideasId = 0;
    theme::LookWindow m_cardScene{Qt::white, QStringLiteral("brutalism")};
    QQuickItem *m_card = nullptr;

    // --- the card, alone in a white window ---

    QQuickItem *part(const char *name) const { return partOf(m_card, name); }

    void show(const ClipRecord &clip, bool selected = false)
    {
        m_card->setProperty("clipRecord", QVariant::fromValue(clip));
        m_card->setProperty("isSelected", selected);
    }

    // The card shows `clip` in its settled state and the frame on screen has it.
    bool showSettled(theme::PixelProbe &probe, const ClipRecord &clip, bool selected = false)
    {
        show(clip, selected);
        if (!QTest::qWaitFor(
                [this, selected] { return m_card->property("selection").toReal() == (selected ? 1.0 : 0.0); },
                kQuellboxTryTimeoutMs))
            return false;
        return probe.grab();
    }

    QPoint copyButtonCentre() const
    {
        QQuickItem *button = part("cardCopyButton");
        return button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    }

    bool copied() const { return m_card->property("copied").toBool(); }

    // --- the panel ---

    QQuickItem *list() const { return inPanel(kStrip); }

    // How wide a vertical stroke of `stroke` on cream is at `item`'s left edge, from how far each
    // pixel across it has moved from cream towards the stroke's colour.
    static qreal strokeWidthAcross(const theme::PixelProbe &probe, QQuickItem *item, qreal y, const QColor &stroke)
    {
        const QPoint edge = probe.pixelOf(item, QPointF(0, y));
        const QImage &image = probe.image();
        qreal width = 0;
        for (int x = edge.x() - 4; x <= edge.x() + 4; ++x) {
            const int green = image.pixelColor(x, edge.y()).green();
            width += qreal(kCream.green() - green) / (kCream.green() - stroke.green());
        }
        return width;
    }

    // "Work" (no clips) and "Ideas" (the two newest clips), made once.
    void ensureFolders()
    {
        if (m_workId != 0)
            return;
        m_workId = theme::storeFolder(QStringLiteral("Work"), 1);
        m_ideasId = theme::storeFolder(QStringLiteral("Ideas"), 2);
        AppDatabase::shared().pool().write([&](db::Connection &db) {
            for (int i : {0, 1}) {
                ClipRecord clip = m_clips[i];
                clip.folderId = m_ideasId;
                clip.update(db);
            }
        });
        AppNotifications::shared().postClipboardDidChange();
        QTRY_COMPARE(m_state.folders().size(), 2);
    }

private slots:
    void initTestCase()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/|\\.qml")));
        theme::startFamilySession(m_state, QStringLiteral("brutalism"));
        if (QTest::currentTestFailed())
            return;

        m_clips = theme::storeOldestFirst({theme::textClip(QStringLiteral("gamma grape")),
                                           theme::textClip(QStringLiteral("beta banana"), QStringLiteral("Mail")),
                                           theme::textClip(QStringLiteral("alpha apple"), QStringLiteral("Safari"))});

        QVERIFY(m_cardScene.show(kCardScene, 320, 260));
        m_card = m_cardScene.part("card");
        QVERIFY(m_card);

        QVERIFY(theme::setUpPanel());
        QTRY_VERIFY(inPanel("BrutalismThemeView"));
        QVERIFY(list());
    }

    void init() { theme::beginCase(m_state); }

    void cleanup()
    {
        m_state.setShowFolderRename(false);
        theme::endCase(m_state, QStringLiteral("brutalism"));
    }

    void cleanupTestCase()
    {
        m_cardScene.close();
        theme::endSession();
    }

    // --- the card ---

    // The name is the source as stored (the kind upper-cased without one), shown upper-cased;
    // the letter box holds its first character; the header takes the colour of the stored name.
    // Name and letter are black, but white on the deep colours (blue, red, violet), where black
    // reads at 2.1 to 4.4:1.
    void nameLetterAndHeaderColour_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QColor>("header");
        QTest::addColumn<QColor>("ink");

        QTest::newRow("no source: blue") << theme::textClip(QStringLiteral("a")) << QStringLiteral("TEXT")
                                         << QStringLiteral("T") << headerColourOf(QStringLiteral("TEXT")) << kWhite;
        QTest::newRow("empty source: hue 0") << theme::textClip(QStringLiteral("a"), QString()) << QString()
                                             << QString() << QColor::fromHsvF(0, 1, 0.9f) << kWhite;
        QTest::newRow("colour of the stored case")
            << theme::textClip(QStringLiteral("a"), QStringLiteral("mail")) << QStringLiteral("MAIL")
            << QStringLiteral("M") << headerColourOf(QStringLiteral("mail")) << kWhite;
        QTest::newRow("first character is a cluster: yellow")
            << theme::textClip(QStringLiteral("a"), QStringLiteral("éclair").normalized(QString::NormalizationForm_D))
            << QStringLiteral("ÉCLAIR").normalized(QString::NormalizationForm_D)
            << QStringLiteral("É").normalized(QString::NormalizationForm_D)
            << headerColourOf(QStringLiteral("éclair").normalized(QString::NormalizationForm_D)) << kBlack;
        QTest::newRow("letter upper-cased in full")
            << theme::textClip(QStringLiteral("a"), QStringLiteral("ßeta")) << QStringLiteral("SSETA")
            << QStringLiteral("SS") << headerColourOf(QStringLiteral("ßeta")) << kWhite;
    }

    void nameLetterAndHeaderColour()
    {
        QFETCH(ClipRecord, clip);
        QFETCH(QString, shownName);
        QFETCH(QString, letter);
        QFETCH(QColor, header);
        QFETCH(QColor, ink);

        theme::PixelProbe probe(m_cardScene.window());
        QVERIFY(showSettled(probe, clip));
        QCOMPARE(part("cardSourceName")->property("text").toString(), shownName);
        QCOMPARE(part("cardLetter")->property("text").toString(), letter);
        QCOMPARE(part("cardSourceName")->property("color").value<QColor>(), ink);
        QCOMPARE(part("cardLetter")->property("color").value<QColor>(), ink);
        QVERIFY(part("cardLetterBox")->isVisible());
        QVERIFY(!part("cardSourceIcon")->isVisible());
        QCOMPARE(QQmlProperty::read(part("cardSourceName"), QStringLiteral("font.weight")).toInt(), int(QFont::Black));
        QCOMPARE(part("cardHeader")->height(), 30.0);

        QVERIFY2(probe.matches(m_card, {110, 4}, header), qPrintable(probe.message()));
        // The letter box's corner: black at 0.12 over the header.
        QVERIFY2(probe.matches(part("cardLetterBox"), {1, 1}, over(kBlack, 0.12, header)), qPrintable(probe.message()));
        QCOMPARE(part("cardLetterBox")->width(), 16.0);
        QCOMPARE(part("cardLetterBox")->height(), 16.0);
    }

    // Two clips of one source share their header colour.
    void oneSourceOneColour()
    {
        theme::PixelProbe probe(m_cardScene.window());
        QVERIFY(showSettled(probe, theme::textClip(QStringLiteral("one"), QStringLiteral("Terminal"))));
        const QColor first = probe.colourAt(m_card, {110, 4});
        QVERIFY(showSettled(probe, theme::textClip(QStringLiteral("two"), QStringLiteral("Terminal"))));
        QCOMPARE(probe.colourAt(m_card, {110, 4}), first);
        QVERIFY2(probe.matches(m_card, {110, 4}, headerColourOf(QStringLiteral("Terminal"))),
                 qPrintable(probe.message()));
    }

    // The same clip with new text or a new source shows them at once: nothing is kept because the
    // uuid and the selection stayed the same.
    void followsItsClipsChanges()
    {
        theme::PixelProbe probe(m_cardScene.window());
        ClipRecord clip = theme::textClip(QStringLiteral("before"), QStringLiteral("Mail"));
        QVERIFY(showSettled(probe, clip));
        clip.textPreview = QStringLiteral("after");
        clip.content = QByteArrayLiteral("after");
        clip.sourceApp = QStringLiteral("Terminal");
        QVERIFY(showSettled(probe, clip));
        QCOMPARE(part("cardText")->property("text").toString(), QStringLiteral("after"));
        QCOMPARE(part("cardSourceName")->property("text").toString(), QStringLiteral("TERMINAL"));
        QCOMPARE(partOf(part("cardBadge"), "cardBadgeText")->property("text").toString(), QStringLiteral("5 CHARS"));
        QVERIFY2(probe.matches(m_card, {110, 4}, headerColourOf(QStringLiteral("Terminal"))),
                 qPrintable(probe.message()));
    }

    // A readable icon is drawn 13 × 13 in place of the letter box; anything else gives the box.
    void sourceIconOrLetterBox()
    {
        theme::PixelProbe probe(m_cardScene.window());
        ClipRecord clip = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        clip.sourceIcon = QString::fromLatin1(theme::pngBytes(QSize(64, 64), Qt::red).toBase64());
        QVERIFY(showSettled(probe, clip));
        QQuickItem *icon = part("cardSourceIcon");
        QTRY_VERIFY(icon->isVisible());
        QVERIFY(!part("cardLetterBox")->isVisible());
        QCOMPARE(icon->width(), 13.0);
        QCOMPARE(icon->height(), 13.0);
        QVERIFY(probe.grab());
        QVERIFY2(probe.matches(icon, {6.5, 6.5}, Qt::red), qPrintable(probe.message()));

        clip.uuid = ClipRecord::makeUuid();
        clip.sourceIcon = QStringLiteral("not base64!");
        QVERIFY(showSettled(probe, clip));
        QVERIFY(!icon->isVisible());
        QVERIFY(part("cardLetterBox")->isVisible());
    }

    // Idle: 1 px of black inside the edge, a hard black shadow at 0.85 moved by (4, 4).
    // Selected, settled: 1.5 px of the header colour, its shadow at 0.9 moved by (5, 5). The
    // look keeps to its fixed colours in either scheme.
    void borderAndShadow_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("selected");
        for (const char *scheme : {"light", "dark"}) {
            QTest::addRow("%s idle", scheme) << QString::fromLatin1(scheme) << false;
            QTest::addRow("%s selected", scheme) << QString::fromLatin1(scheme) << true;
        }
    }

    void borderAndShadow()
    {
        QFETCH(QString, scheme);
        QFETCH(bool, selected);
        setSettings(scheme);

        theme::PixelProbe probe(m_cardScene.window());
        // From the other state, so the look has to move.
        show(theme::textClip(QStringLiteral("border"), QStringLiteral("Safari")), !selected);
        // A frame drawn in that state, so the change below is one the look has to follow.
        QVERIFY(theme::waitForFrame(m_cardScene.window()));
        QVERIFY(showSettled(probe, m_card->property("clipRecord").value<ClipRecord>(), selected));

        const QColor header = headerColourOf(QStringLiteral("Safari"));
        const QColor edge = selected ? header : kBlack;
        const qreal offset = selected ? 5 : 4;
        const QColor shadow = selected ? over(header, 0.9, kWhite) : over(kBlack, 0.85, kWhite);
        const auto check = [&](QPointF point, const QColor &expected) {
            QVERIFY2(probe.matches(m_card, point, expected), qPrintable(probe.message()));
        };
        // Left and bottom edges, in the body.
        check({0.5, 100}, edge);
        check({1.5, 100}, selected ? over(header, 0.5, kCream) : kCream);
        check({2.5, 100}, kCream);
        check({100, 197.5}, edge);
        check({100, 195.5}, kCream);
        // Nothing of the border outside the card.
        check({-0.5, 100}, kWhite);
        // The shadow: solid to its last pixel, white beyond, no fringe.
        check({218 + 0.5, 100}, shadow);
        check({218 + offset - 0.5, 100}, shadow);
        check({218 + offset + 0.5, 100}, kWhite);
        check({100, 198 + offset - 0.5}, shadow);
        check({100, 198 + offset + 0.5}, kWhite);
        check({offset - 0.5, 199}, kWhite);
        check({offset + 0.5, 199}, shadow);
        check({218 + 1, offset - 0.5}, kWhite);
        check({218 + 1, offset + 0.5}, shadow);
    }

    // Border and shadow move together on the way: every frame's width and offset lie on one line.
    void selectionMovesBorderAndShadowTogether()
    {
        show(theme::textClip(QStringLiteral("together"), QStringLiteral("Mail")), false);
        QTRY_COMPARE(m_card->property("selection").toReal(), 0.0);
        QList<QPair<qreal, qreal>> frames;
        m_card->setProperty("isSelected", true);
        const auto record = [&] {
            frames.append({m_card->property("borderWidth").toReal(), m_card->property("shadowOffset").toReal()});
        };
        const QMetaObject::Connection everyFrame =
            connect(m_card->window(), &QQuickWindow::afterAnimating, this, record);
        record();
        QTRY_COMPARE(m_card->property("selection").toReal(), 1.0);
        disconnect(everyFrame);
        QVERIFY(!frames.isEmpty());
        for (const auto &[width, offset] : frames)
            QVERIFY2(qAbs((width - 2) - (offset - 4)) < 1e-9,
                     qPrintable(QStringLiteral("%1 %2").arg(width).arg(offset)));
        QCOMPARE(m_card->property("borderWidth").toReal(), 3.0);
        QCOMPARE(m_card->property("shadowOffset").toReal(), 5.0);
    }

    // The badge: the count with its suffix, on yellow; a kind other than "image" or "file", even
    // "Image", shows as text.
    void badges_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("showsText");

        QTest::newRow("42 characters") << theme::textClip(QString(42, QLatin1Char('x'))) << QStringLiteral("42 CHARS")
                                       << true;
        QTest::newRow("301 characters") << theme::textClip(QString(301, QLatin1Char('y')))
                                        << QStringLiteral("300 CHARS") << true;
        ClipRecord image = theme::imageClip();
        image.metadata = ClipRecord::imageMetadata(64, 48, 12 * 1024);
        QTest::newRow("12 KB image") << image << QStringLiteral("12 KB") << false;
        ClipRecord capitalised = theme::textClip(QStringLiteral("shown as text"));
        capitalised.clipType = QStringLiteral("Image");
        QTest::newRow("kind \"Image\"") << capitalised << QStringLiteral("13 CHARS") << true;
    }

    void badges()
    {
        QFETCH(ClipRecord, clip);
        QFETCH(QString, badge);
        QFETCH(bool, showsText);

        theme::PixelProbe probe(m_cardScene.window());
        QVERIFY(showSettled(probe, clip));
        QQuickItem *box = part("cardBadge");
        QCOMPARE(partOf(box, "cardBadgeText")->property("text").toString(), badge);
        QCOMPARE(part("cardText")->isVisible(), showsText);
        if (showsText) {
            QCOMPARE(part("cardText")->property("text").toString(), ThemeClipCardContent::bodyText(clip, 300));
            // Inter Medium 13, with colour emoji after it.
            const QFont font = part("cardText")->property("font").value<QFont>();
            QCOMPARE(font.families(), (QStringList{QStringLiteral("Inter"), QStringLiteral("Noto Color Emoji")}));
            QCOMPARE(font.weight(), QFont::Medium);
            QCOMPARE(font.pixelSize(), 13);
        }
        QCOMPARE(box->mapToItem(part("cardBody"), QPointF(0, box->height())),
                 QPointF(8, part("cardBody")->height() - 8));
        QVERIFY2(probe.matches(box, {2.5, box->height() / 2}, kYellow), qPrintable(probe.message()));
        QVERIFY2(probe.matches(box, {box->width() - 2.5, 2.5}, kYellow), qPrintable(probe.message()));
        // Black type on it.
        QVERIFY(pixelsLike(probe, partOf(box, "cardBadgeText"), kBlack, 60) > 5);
    }

    // A text longer than the card shows whole lines above the badge, the last ending in "…".
    void longTextEndsAboveTheBadge()
    {
        theme::PixelProbe probe(m_cardScene.window());
        theme::verifyLongTextEndsAboveBadge(probe, m_card,
                                            [&](const ClipRecord &clip) { return showSettled(probe, clip); });
    }

    // The files list keeps dark type on the cream paper in either scheme.
    void filesReadableInEitherScheme_data() { theme::addSchemeRows(); }

    void filesReadableInEitherScheme()
    {
        QFETCH(QString, scheme);
        setSettings(scheme);
        theme::PixelProbe probe(m_cardScene.window());
        QVERIFY(showSettled(probe, theme::fileClip({QStringLiteral("report.pdf"), QStringLiteral("notes.txt")})));
        QQuickItem *files = part("cardFiles");
        QVERIFY(files->isVisible());
        QCOMPARE(files->property("padding").toReal(), 8.0);
        QCOMPARE(partOf(part("cardBadge"), "cardBadgeText")->property("text").toString(), QStringLiteral("2 files"));
        QList<QQuickItem *> names;
        const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                if (child->objectName() == QLatin1String("fileName"))
                    names.append(child);
                collect(child);
            }
        };
        collect(files);
        QCOMPARE(names.size(), 2);
        for (QQuickItem *name : names)
            QVERIFY2(pixelsLike(probe, name, kBlack, 70) > 5, qPrintable(name->property("text").toString()));
    }

    // "✓" on black at 0.15 from a press until 1.5 s after the first of two presses, then "COPY"
    // on the header's own colour again.
    void copyMarkLastsFromTheFirstPress()
    {
        theme::PixelProbe probe(m_cardScene.window());
        QVERIFY(showSettled(probe, theme::textClip(QStringLiteral("copy me"), QStringLiteral("Safari"))));
        const QColor header = headerColourOf(QStringLiteral("Safari"));
        QQuickItem *label = part("cardCopyLabel");
        QCOMPARE(partOf(label, "cardCopyLabelText")->property("text").toString(), QStringLiteral("COPY"));
        QVERIFY2(probe.matches(label, {2.5, 3.5}, header), qPrintable(probe.message()));

        const auto press = [this] { QTest::mouseClick(m_cardScene.window(), Qt::LeftButton, {}, copyButtonCentre()); };
        theme::holdCopyMarks();
        press();
        QVERIFY(copied());
        QCOMPARE(partOf(label, "cardCopyLabelText")->property("text").toString(), QStringLiteral("✓"));
        QVERIFY(probe.grab());
        QVERIFY2(probe.matches(label, {2.5, 3.5}, over(kBlack, 0.15, header)), qPrintable(probe.message()));

        theme::verifyKitTimerEndsCopyMark(m_card, press, true);
        QVERIFY(!copied());
        QCOMPARE(partOf(label, "cardCopyLabelText")->property("text").toString(), QStringLiteral("COPY"));
        QVERIFY(probe.grab());
        QVERIFY2(probe.matches(label, {2.5, 3.5}, header), qPrintable(probe.message()));
        QCOMPARE(part("cardCopyButton")->property("focusPolicy").toInt(), int(Qt::NoFocus));
    }

    // An image with no readable picture shows "[NO IMAGE]"; a picture carries a 2-pt black
    // stroke centred on its edge.
    void imagePlaceholderAndStroke()
    {
        show(missingImageClip());
        QQuickItem *placeholder = nullptr;
        QTRY_VERIFY((placeholder = part("cardImagePlaceholder")) && placeholder->isVisible());
        QCOMPARE(placeholder->property("text").toString(), QStringLiteral("[NO IMAGE]"));
        QCOMPARE(QQmlProperty::read(placeholder, QStringLiteral("font.weight")).toInt(), int(QFont::Black));
        // The load has come back empty and the placeholder stays.
        auto *loader = part("cardImage")->findChild<ThemeClipImageLoader *>();
        QVERIFY(loader);
        QTRY_VERIFY(!loader->isLoading());
        QVERIFY(placeholder->isVisible());
        QVERIFY(!part("cardPicture"));

        theme::PixelProbe probe(m_cardScene.window());
        show(theme::imageClip(QSize(64, 48)));
        QQuickItem *picture = nullptr;
        QTRY_VERIFY((picture = part("cardPicture")) && picture->property("status").toInt() == 1 /* Image.Ready */);
        QVERIFY(probe.grab());
        QQuickItem *stroke = part("cardPictureStroke");
        const qreal middle = std::floor(stroke->height() / 2) + 0.5;
        const QColor cyan(Qt::darkCyan);
        QVERIFY2(probe.matches(stroke, {-0.5, middle}, kBlack), qPrintable(probe.message()));
        QVERIFY2(probe.matches(stroke, {0.5, middle}, kBlack), qPrintable(probe.message()));
        QVERIFY2(probe.matches(stroke, {2.5, middle}, cyan), qPrintable(probe.message()));
        QVERIFY2(probe.matches(stroke, {-1.5, middle}, kCream), qPrintable(probe.message()));
        QVERIFY2(probe.matches(stroke, {stroke->width() / 2, stroke->height() / 2}, cyan), qPrintable(probe.message()));
    }

    // --- the panel ---

    void panelInit() { theme::beginPanelCase(m_state, kStrip, m_clips.size()); }

    // The container is the metrics' 268 high, ruled every 48 in black at 0.06, with 1.5 px of its
    // 3-pt black border inside the edge.
    void containerGridAndBorder()
    {
        panelInit();
        QCOMPARE(WindowManager::panelHeight(), 268);
        QQuickItem *grid = inPanel("containerGrid");
        QVERIFY(grid);
        QCOMPARE(grid->height(), 268.0);
        QCOMPARE(inPanel("BrutalismThemeView")->height(), 268.0);
        QCOMPARE(inPanel("BrutalismControlBarView")->y(), 8.0);
        QCOMPARE(inPanel("BrutalismControlBarView")->height(), 32.0);

        theme::PixelProbe probe(panel());
        QVERIFY(probe.grab());
        const QColor line = over(kBlack, 0.06, kCream);
        const qreal width = grid->width();
        const auto check = [&](QPointF point, const QColor &expected) {
            QVERIFY2(probe.matches(grid, point, expected), qPrintable(probe.message()));
        };
        // Between the bar (8 … 40) and the strip (from 54).
        check({48.5, 46.5}, line);
        check({47.5, 46.5}, kCream);
        check({49.5, 46.5}, kCream);
        check({300.5, 48.5}, line);
        check({300.5, 47.5}, kCream);
        check({0.5, 46.5}, kBlack);
        check({1.5, 46.5}, over(kBlack, 0.5, kCream));
        check({2.5, 46.5}, kCream);
        check({width - 0.5, 46.5}, kBlack);
        check({width - 1.5, 46.5}, over(kBlack, 0.5, kCream));
        check({300.5, 0.5}, kBlack);
        check({300.5, 1.5}, over(kBlack, 0.5, kCream));
        check({300.5, 267.5}, kBlack);
        hidePanel();
    }

    // The strip is made of Brutalism cards, 218 × 198, 14 apart, newest first.
    void stripShowsBrutalismCards()
    {
        panelInit();
        for (int row = 0; row < m_clips.size(); ++row) {
            QQuickItem *cell = nullptr;
            QTRY_VERIFY((cell = theme::cellAt(list(), row)));
            QQuickItem *card = partOf(cell, "brutalismClipCard");
            QVERIFY(card);
            QCOMPARE(card->property("clipRecord").value<ClipRecord>().uuid, m_clips[row].uuid);
            QCOMPARE(QSizeF(card->width(), card->height()), QSizeF(218, 198));
            if (row == 0)
                QCOMPARE(card->mapToItem(inPanel("containerGrid"), QPointF()).x(), 20.0);
        }
        hidePanel();
    }

    // The toggle opens the 270-pt field with the caret in it; typing filters the list; Escape or
    // "✕" hides the field and empties the query; it opens again empty, with the caret.
    void searchOpensFiltersAndCloses_data() { addSearchCloseRows("close button"); }

    void searchOpensFiltersAndCloses()
    {
        QFETCH(bool, escape);
        panelInit();
        QQuickItem *toggle = inPanel("searchButton");
        QVERIFY(toggle);
        QCOMPARE(QSizeF(toggle->width(), toggle->height()), QSizeF(30, 26));
        // The magnifier on the toggle and in the field is drawn large enough to read: at least
        // 10 pixels of ink high.
        QTRY_COMPARE(toggle->opacity(), 1.0);
        theme::PixelProbe probe(panel());
        QVERIFY(probe.grab());
        // Inside the toggle's 2-point stroke.
        QVERIFY(inkHeight(probe, toggle, QRectF(3, 3, toggle->width() - 6, toggle->height() - 6), kCream) >= 10);
        for (int round = 0; round < 2; ++round) {
            // The prompt stays readable on the cream field in the dark scheme.
            setSettings(round == 0 ? QStringLiteral("light") : QStringLiteral("dark"));
            click(inPanel("searchButton"));
            QTRY_VERIFY(m_state.showSearch());
            QQuickItem *input = nullptr;
            QTRY_VERIFY((input = inPanel("searchInput")) && input->hasActiveFocus());
            QVERIFY(input->property("cursorVisible").toBool());
            QCOMPARE(input->property("text").toString(), QString());
            QVERIFY(inPanel("searchPrompt")->isVisible());
            QCOMPARE(inPanel("searchPrompt")->property("text").toString(), QStringLiteral("SEARCH"));
            QCOMPARE(inPanel("searchPrompt")->property("color").value<QColor>().rgba(),
                     SystemColors::color(SystemColors::Name::Placeholder, false).rgba());
            QCOMPARE(inPanel("searchField")->width(), 270.0);
            QTRY_COMPARE(inPanel("searchGroup")->width(), 270.0);
            QTRY_COMPARE(inPanel("searchField")->opacity(), 1.0);
            QVERIFY(probe.grab());
            QQuickItem *glyph = inPanel("searchGlyph");
            QVERIFY(inkHeight(probe, glyph, QRectF(0, 0, glyph->width(), glyph->height()), kCream) >= 10);

            FakeInput::key(XK_g);
            FakeInput::key(XK_r);
            QTRY_COMPARE(m_state.searchQuery(), QStringLiteral("gr"));
            QTRY_COMPARE(m_state.clips().size(), 1);
            QCOMPARE(m_state.clips().front().uuid, m_clips[2].uuid);
            QVERIFY(!inPanel("searchPrompt")->isVisible());

            theme::closeSearch(m_state, escape, "searchClearButton", m_clips.size(), kStrip);
        }
        hidePanel();
    }

    // With no folders the row holds only "ALL", selected: black with yellow type.
    void withoutFoldersOnlyAllSelected()
    {
        panelInit();
        QVERIFY(m_state.folders().isEmpty());
        QQuickItem *all = nullptr;
        QTRY_VERIFY((all = pillNamed(QStringLiteral("ALL"))));
        QCOMPARE(pillsOf(inPanel("BrutalismControlBarView")).size(), 1);
        QCOMPARE(partOf(all, "folderPillName")->property("text").toString(), QStringLiteral("ALL"));
        QVERIFY(lookOf(all)->isSelected());
        QVERIFY(!partOf(all, "folderPillCount")->isVisible());

        theme::PixelProbe probe(panel());
        QTRY_COMPARE(all->property("selection").toReal(), 1.0);
        QVERIFY(probe.grab());
        QVERIFY2(probe.matches(all, {3.5, all->height() / 2}, kBlack), qPrintable(probe.message()));
        QVERIFY(pixelsLike(probe, partOf(all, "folderPillName"), kYellow) > 5);
        QCOMPARE(pixelsLike(probe, partOf(all, "folderPillName"), kCream, 20), 0);
        hidePanel();
    }

    // Folders: names upper-cased; a count box only for a folder with clips, yellow (cream when
    // selected); a press selects with black and yellow and leaves the keyboard where it was.
    void pillsShowFoldersAndSelect()
    {
        ensureFolders();
        panelInit();

        QQuickItem *work = nullptr;
        QQuickItem *ideas = nullptr;
        QTRY_VERIFY((work = pillNamed(QStringLiteral("Work"))) && (ideas = pillNamed(QStringLiteral("Ideas"))));
        QQuickItem *all = pillNamed(QStringLiteral("ALL"));
        QCOMPARE(partOf(work, "folderPillName")->property("text").toString(), QStringLiteral("WORK"));
        QCOMPARE(partOf(ideas, "folderPillName")->property("text").toString(), QStringLiteral("IDEAS"));
        QVERIFY(!partOf(work, "folderPillCount")->isVisible());
        QVERIFY(!partOf(all, "folderPillCount")->isVisible());
        QQuickItem *count = partOf(ideas, "folderPillCount");
        QVERIFY(count->isVisible());
        QCOMPARE(partOf(count, "folderPillCountText")->property("text").toString(), QStringLiteral("2"));
        // 12 apart, left to right.
        QCOMPARE(work->mapToScene(QPointF()).x() - all->mapToScene(QPointF(all->width(), 0)).x(), 12.0);

        theme::PixelProbe probe(panel());
        QVERIFY(probe.grab());
        QVERIFY2(probe.matches(work, {3.5, work->height() / 2}, kCream), qPrintable(probe.message()));
        QVERIFY2(probe.matches(count, {2.5, 2.5}, kYellow), qPrintable(probe.message()));
        QVERIFY(pixelsLike(probe, partOf(work, "folderPillName"), kBlack, 60) > 5);

        click(ideas);
        QTRY_VERIFY(m_state.selectedFolderId() == m_ideasId);
        QTRY_COMPARE(ideas->property("selection").toReal(), 1.0);
        QTRY_COMPARE(all->property("selection").toReal(), 0.0);
        QCOMPARE(panel()->activeFocusItem(), list());
        QVERIFY(probe.grab());
        QVERIFY2(probe.matches(ideas, {3.5, ideas->height() / 2}, kBlack), qPrintable(probe.message()));
        QVERIFY2(probe.matches(count, {2.5, 2.5}, kCream), qPrintable(probe.message()));
        // The count reads on the cream box of the selected pill.
        QVERIFY(inkContrast(probe, partOf(count, "folderPillCountText"), probe.colourAt(count, {2.5, 2.5})) >= 3);
        QVERIFY(pixelsLike(probe, partOf(ideas, "folderPillName"), kYellow) > 5);
        QVERIFY2(probe.matches(all, {3.5, all->height() / 2}, kCream), qPrintable(probe.message()));
        QTRY_COMPARE(m_state.clips().size(), 2);

        click(all);
        QTRY_VERIFY(!m_state.selectedFolderId());
        QCOMPARE(panel()->activeFocusItem(), list());

        // With the search open, a pill leaves the caret in the field.
        m_state.setShowSearch(true);
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = inPanel("searchInput")) && input->hasActiveFocus());
        QTRY_COMPARE(inPanel("searchGroup")->width(), 270.0);
        click(work);
        QTRY_VERIFY(m_state.selectedFolderId() == m_workId);
        // The field keeps the keyboard once the click has done all it does.
        QVERIFY(waitUntilIdle());
        QVERIFY(input->hasActiveFocus());
        m_state.setShowSearch(false);
        for (const char *name : {"searchButton", "newFolderButton", "settingsButton"})
            QCOMPARE(inPanel(name)->property("focusPolicy").toInt(), int(Qt::NoFocus));
        hidePanel();
    }

    // A drag over a folder's pill gives it 3 pt of the system red; "ALL" keeps 2 pt of black.
    void dropTargetBorder_data() { theme::addSchemeRows(); }

    void dropTargetBorder()
    {
        QFETCH(QString, scheme);
        setSettings(scheme);
        ensureFolders();
        panelInit();
        QQuickItem *work = nullptr;
        QTRY_VERIFY((work = pillNamed(QStringLiteral("Work"))));
        QQuickItem *all = pillNamed(QStringLiteral("ALL"));
        const QColor red = SystemColors::color(SystemColors::Name::Red, scheme == QLatin1String("dark"));

        behaviourOf(all)->setDropTargeted(true);
        QVERIFY(!lookOf(all)->isDropTarget());
        behaviourOf(work)->setDropTargeted(true);
        QTRY_VERIFY(lookOf(work)->isDropTarget());
        theme::PixelProbe probe(panel());
        QVERIFY(probe.grab());
        // The Work pill lies wherever the label before it ends, so its edge may cut a pixel: the
        // pixel at the edge is wholly inside the stroke, and the stroke's width is the sum of its
        // coverage across the edge.
        const qreal middle = work->height() / 2;
        QVERIFY2(probe.matches(work, {0, middle}, red), qPrintable(probe.message()));
        QCOMPARE(qRound(strokeWidthAcross(probe, work, middle, red) * 10), 30);
        // "ALL" keeps its 2 pt of black: nothing red on it.
        QQuickItem *allFrame = partOf(all, "folderPillFrame");
        QCOMPARE(allFrame->property("strokeWidth").toReal(), 2.0);
        QCOMPARE(allFrame->property("strokeColor").value<QColor>(), kBlack);
        QCOMPARE(pixelsLike(probe, all, red, 30), 0);

        behaviourOf(work)->setDropTargeted(false);
        behaviourOf(all)->setDropTargeted(false);
        QTRY_VERIFY(!lookOf(work)->isDropTarget());
        QVERIFY(probe.grab());
        QVERIFY2(probe.matches(work, {0, middle}, kBlack), qPrintable(probe.message()));
        QCOMPARE(qRound(strokeWidthAcross(probe, work, middle, kBlack) * 10), 20);
        hidePanel();
    }

    // Rename from the "WORK" pill's menu starts from "Work"; confirming it unchanged keeps
    // "Work" in the store.
    void renameFromTheMenuKeepsTheStoredName()
    {
        ensureFolders();
        panelInit();
        QQuickItem *work = nullptr;
        QTRY_VERIFY((work = pillNamed(QStringLiteral("Work"))));
        theme::renameUnchanged(m_state, work, m_workId, QStringLiteral("Work"));
        QTRY_COMPARE(partOf(pillNamed(QStringLiteral("Work")), "folderPillName")->property("text").toString(),
                     QStringLiteral("WORK"));
        hidePanel();
    }

    // The pointing hand over the copy button and the pills; the bar's buttons keep the arrow.
    void pointingHandOverCopyAndPills()
    {
        ensureFolders();
        panelInit();
        QQuickItem *cell = nullptr;
        QTRY_VERIFY((cell = theme::cellAt(list(), 0)));
        QVERIFY(cursorOver(partOf(cell, "cardCopyButton"), Qt::PointingHandCursor));
        QVERIFY(cursorOver(partOf(cell, "cardBody"), Qt::ArrowCursor));
        QVERIFY(cursorOver(pillNamed(QStringLiteral("Work")), Qt::PointingHandCursor));
        QVERIFY(cursorOver(inPanel("settingsButton"), Qt::ArrowCursor));
        QVERIFY(cursorOver(pillNamed(QStringLiteral("ALL")), Qt::PointingHandCursor));
        QVERIFY(cursorOver(inPanel("newFolderButton"), Qt::ArrowCursor));
        hidePanel();
    }

    void newFolderButtonSize()
    {
        panelInit();
        QQuickItem *button = inPanel("newFolderButton");
        QCOMPARE(QSizeF(button->width(), button->height()), QSizeF(30, 26));
        hidePanel();
    }
};

QTEST_MAIN(BrutalismTest)
#include "tst_brutalism.moc"
