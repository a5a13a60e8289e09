// The Classic Mac family as the screen shows it (Xvfb, OpenGL): the card, the title-bar
// stripes, the window container and the folder pills, each drawn alone and probed pixel by
// pixel. Everything is black, white and gray in either scheme, so the scheme matters only
// where a shared piece could bring in its own colours.
#include "common/CopyMarkChecks.h"
#include "common/PixelProbe.h"
#include "common/ThemeFixtures.h"

#include "app/AppStateForeign.h"
#include "core/AppState.h"
#include "features/LookKit/SystemColors.h"
#include "features/ThemeShared/ThemeCopyMarks.h"

#include <QElapsedTimer>
#include <QFontInfo>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(QuellboxPlugin)

using namespace theme;

namespace {

// Behind the card where it shows through: neither white, black nor gray.
const QColor kBackdrop(255, 204, 255);

const char *const kCardWindow = R"(
import QtQuick
import QtQuick.Window
import Quellbox

Window {
    width: 300
    height: 260
    visible: true
    color: "white"

    ClassicMacClipCard {
        objectName: "card"
        x: 40
        y: 30
        width: 200
        height: 180
    }
}
)";

// A 2 × 2 picture, one colour a quarter: red, blue / green, black.
QString quarteredIcon()
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(1, 0, Qt::blue);
    image.setPixelColor(0, 1, Qt::green);
    image.setPixelColor(1, 1, Qt::black);
    return QString::fromLatin1(pngOf(image).toBase64());
}

ClipRecord folderlessText(const QString &text)
{
    return theme::textClip(text);
}

QString longText(int characters)
{
    QString text;
    while (text.size() < characters)
        text += QStringLiteral("lorem ipsum dolor sit amet ");
    return text.left(characters);
}

bool near(const QColor &seen, const QColor &expected, int tolerance = 3)
{
    return std::abs(seen.red() - expected.red()) <= tolerance &&
           std::abs(seen.green() - expected.green()) <= tolerance &&
           std::abs(seen.blue() - expected.blue()) <= tolerance;
}

} // namespace

class ClassicMacTest : public QObject {
    Q_OBJECT

private:
    AppState m_state;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<theme::PixelProbe> m_probe;
    QQuickItem *m_card = nullptr;

    QQuickItem *part(const char *name) const { return theme::item(m_window.get(), QString::fromLatin1(name)); }

    bool open(const QByteArray &qml)
    {
        m_probe.reset();
        m_window.reset(qobject_cast<QQuickWindow *>(theme::load(*m_engine, qml, QStringLiteral("ClassicMac"))));
        if (!m_window || !QTest::qWaitForWindowExposed(m_window.get(), 60000))
            return false;
        m_probe = std::make_unique<theme::PixelProbe>(m_window.get());
        return true;
    }

    bool openCard()
    {
        if (!open(kCardWindow))
            return false;
        m_card = part("card");
        return m_card != nullptr;
    }

    void show(const ClipRecord &clip, bool selected = false)
    {
        m_card->setProperty("clipRecord", QVariant::fromValue(clip));
        m_card->setProperty("isSelected", selected);
    }

    // A card of 400 characters over a backdrop that is neither white, black nor gray.
    bool openLongCardOnBackdrop(bool selected)
    {
        if (!openCard())
            return false;
        m_window->setColor(kBackdrop);
        show(folderlessText(longText(400)), selected);
        return true;
    }

    bool probe(const char *name, QPointF point, const QColor &expected, int tolerance = 3)
    {
        return m_probe->matches(part(name), point, expected, tolerance);
    }

    QColor at(const char *name, QPointF point) const { return m_probe->colourAt(part(name), point); }

    // The pixels of an item's box as the last grab has them.
    QImage pixelsOf(QQuickItem *item, QRectF box = {}) const
    {
        if (box.isNull())
            box = QRectF(0, 0, item->width(), item->height());
        const QPoint from = m_probe->pixelOf(item, box.topLeft());
        const QPoint to = m_probe->pixelOf(item, box.bottomRight());
        return m_probe->image().copy(QRect(from, to - QPoint(1, 1)));
    }

    static int darkest(const QImage &image)
    {
        int low = 255;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                low = std::min(low, qGray(image.pixel(x, y)));
        }
        return low;
    }
    static int brightest(const QImage &image)
    {
        int high = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                high = std::max(high, qGray(image.pixel(x, y)));
        }
        return high;
    }

    QString text(const char *name) const { return part(name)->property("text").toString(); }

private slots:
    void initTestCase()
    {
        theme::failOnAnyWarning();
        QVERIFY2(theme::onPinnedBackend(), "the pixels are pinned on the OpenGL backend");
        AppStateForeign::setInstance(&m_state);
        setSettings(QStringLiteral("classicmac"), QStringLiteral("light"));
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    void init()
    {
        theme::failOnAnyWarning();
        ThemeCopyMarks::shared().setDuration(ThemeCopyMarks::kDefaultDuration);
    }

    void cleanup()
    {
        m_probe.reset();
        m_window.reset();
        m_card = nullptr;
        setSettings(QStringLiteral("classicmac"), QStringLiteral("light"));
        m_state.setFolders({});
        m_state.setSelectedFolderId(std::nullopt);
        m_state.setDragTargetFolderId(std::nullopt);
    }

    void cleanupTestCase() { m_engine.reset(); }

    // The title is the source application, else the kind capitalised; a present but empty
    // source gives an empty title. Anything but "image" and "file", exactly, is text.
    void titles_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("showsText");

        ClipRecord capitalType = folderlessText(QStringLiteral("kind with a capital"));
        capitalType.clipType = QStringLiteral("Image");
        QTest::newRow("text without source") << folderlessText(QStringLiteral("a")) << QStringLiteral("Text") << true;
        QTest::newRow("image without source") << theme::imageClip() << QStringLiteral("Image") << false;
        QTest::newRow("file without source")
            << theme::fileClip({QStringLiteral("a.txt")}) << QStringLiteral("File") << false;
        QTest::newRow("empty source") << theme::textClip(QStringLiteral("a"), QString()) << QString() << true;
        QTest::newRow("source application") << theme::textClip(QStringLiteral("a"), QStringLiteral("gnome-terminal"))
                                            << QStringLiteral("gnome-terminal") << true;
        QTest::newRow("\"Image\" with a capital is text") << capitalType << QStringLiteral("Image") << true;
    }
    void titles()
    {
        QFETCH(ClipRecord, clip);
        QFETCH(QString, title);
        QFETCH(bool, showsText);

        QVERIFY(openCard());
        show(clip);
        QCOMPARE(text("cardSourceName"), title);
        QCOMPARE(part("cardText")->isVisible(), showsText);
        // "Geneva" is DejaVu Sans, which has no medium weight: the title draws in its regular.
        const QFont font = part("cardSourceName")->property("font").value<QFont>();
        QCOMPARE(font.pixelSize(), 14);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(QFontInfo(font).styleName(), QStringLiteral("Book"));
        for (const char *name : {"cardText", "cardBadgeText", "cardCopyLabelText"})
            QCOMPARE(QFontInfo(part(name)->property("font").value<QFont>()).family(), QStringLiteral("DejaVu Sans"));
    }

    // A readable icon stands 14 × 14 at the left inset with the name 8 after it; without one
    // nothing takes its place and the name starts at the inset.
    void sourceIcon_data()
    {
        QTest::addColumn<QString>("base64");
        QTest::addColumn<bool>("shown");
        QTest::newRow("PNG") << quarteredIcon() << true;
        QTest::newRow("base64 of bytes that are no image")
            << QString::fromLatin1(QByteArray("hello").toBase64()) << false;
        QTest::newRow("not base64") << QStringLiteral("not base64!") << false;
    }
    void sourceIcon()
    {
        QFETCH(QString, base64);
        QFETCH(bool, shown);

        QVERIFY(openCard());
        ClipRecord clip = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        clip.sourceIcon = base64;
        show(clip);
        QQuickItem *icon = part("cardSourceIcon");
        QCOMPARE(icon->isVisible(), shown);
        QTRY_COMPARE(part("cardSourceName")->mapToItem(part("cardTitleBar"), QPointF()).x(), shown ? 30.0 : 8.0);
        if (!shown)
            return;
        QCOMPARE(icon->mapToItem(part("cardTitleBar"), QPointF()), QPointF(8, 5));
        QCOMPARE(QSizeF(icon->width(), icon->height()), QSizeF(14, 14));
        // Stretched without smoothing: each icon pixel is a hard 7 × 7 square. (The software
        // renderer lets 1/255 of what lies behind through each layer the card is drawn in.)
        const int sharp = drawsInSoftware() ? 2 : 0;
        QVERIFY(m_probe->grab());
        QVERIFY2(probe("cardSourceIcon", {6.5, 6.5}, Qt::red, sharp), qPrintable(m_probe->message()));
        QVERIFY2(probe("cardSourceIcon", {7.5, 6.5}, Qt::blue, sharp), qPrintable(m_probe->message()));
        QVERIFY2(probe("cardSourceIcon", {6.5, 7.5}, Qt::green, sharp), qPrintable(m_probe->message()));
        QVERIFY2(probe("cardSourceIcon", {7.5, 7.5}, Qt::black, sharp), qPrintable(m_probe->message()));
    }

    void badges_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("badge");

        ClipRecord image = theme::imageClip();
        image.metadata = ClipRecord::imageMetadata(64, 48, 12 * 1000 + 400);
        QTest::newRow("42 characters") << folderlessText(longText(42)) << QStringLiteral("42CHR");
        QTest::newRow("400 characters count their stored 300")
            << folderlessText(longText(400)) << QStringLiteral("300CHR");
        QTest::newRow("12 kilobytes") << image << QStringLiteral("12KB");
    }
    void badges()
    {
        QFETCH(ClipRecord, clip);
        QFETCH(QString, badge);
        QVERIFY(openCard());
        show(clip);
        QCOMPARE(text("cardBadgeText"), badge);
    }

    // A selected card shows its title bar and content 4 inside the frame in the first frame
    // drawn after the change, the sheet white between; nothing animates.
    void selectionInsetShowsAtOnce()
    {
        QVERIFY(openCard());
        show(folderlessText(QStringLiteral("select me")));
        QVERIFY(m_probe->grab());
        QVERIFY2(probe("card", {0.5, 12.5}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(probe("card", {1.5, 12.5}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("card", {100.5, 23.5}, Qt::black), qPrintable(m_probe->message())); // title bar's foot
        QCOMPARE(part("cardBody")->property("color").value<QColor>(), QColor(Qt::white));
        QCOMPARE(part("cardNameGround")->property("color").value<QColor>().alpha(), 0);

        m_card->setProperty("isSelected", true);
        QVERIFY(m_probe->grab());
        for (const QPointF &frame : {QPointF(0.5, 12.5), QPointF(100.5, 0.5), QPointF(199.5, 12.5)})
            QVERIFY2(probe("card", frame, Qt::black), qPrintable(m_probe->message()));
        for (const qreal between : {1.5, 2.5, 3.5}) {
            QVERIFY2(probe("card", {between, 12.5}, Qt::white), qPrintable(m_probe->message()));
            QVERIFY2(probe("card", {100.5, between}, Qt::white), qPrintable(m_probe->message()));
            QVERIFY2(probe("card", {200 - between, 12.5}, Qt::white), qPrintable(m_probe->message()));
        }
        QVERIFY2(probe("card", {4.5, 12.5}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(probe("card", {100.5, 4.5}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(probe("card", {195.5, 12.5}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(probe("card", {100.5, 27.5}, Qt::black), qPrintable(m_probe->message()));
        QCOMPARE(part("cardBody")->property("color").value<QColor>().alpha(), 0);
        QCOMPARE(part("cardNameGround")->property("color").value<QColor>(), QColor(Qt::white));
    }

    // The gray shadow falls 1 right and 1 down, blurred by 1, selected or not: nothing left of
    // or above the card.
    void shadowIsGrayOneRightOneDown_data() { addSelectionRows(); }
    void shadowIsGrayOneRightOneDown()
    {
        QFETCH(bool, selected);
        QVERIFY(openCard());
        show(folderlessText(QStringLiteral("shadow")), selected);
        QVERIFY(m_probe->grab());
        const QColor gray = SystemColors::color(SystemColors::Name::Gray, false);
        // Right of the card, and below what is left of it at the foot: a selected card's frame
        // beside the band, an idle card's badge.
        QQuickItem *badge = part("cardBadge");
        const QRectF badgeBox = badge->mapRectToItem(m_card, QRectF(0, 0, badge->width(), badge->height()));
        const QPointF below = selected ? QPointF(1.5, 180.5) : QPointF(badgeBox.center().x(), badgeBox.bottom() + 0.5);
        for (const QPointF &point : {QPointF(200.5, 90.5), below}) {
            const QColor seen = at("card", point);
            QVERIFY2(std::abs(seen.red() - seen.green()) <= 2 && seen.blue() >= seen.red() &&
                         seen.red() >= gray.red() - 4 && seen.red() <= 235,
                     qPrintable(QStringLiteral("%1 at (%2, %3); saved as %4")
                                    .arg(seen.name())
                                    .arg(point.x())
                                    .arg(point.y())
                                    .arg(m_probe->save())));
        }
        QVERIFY(at("card", {201.5, 90.5}).red() > at("card", {200.5, 90.5}).red());
        QVERIFY2(probe("card", {203.5, 90.5}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("card", {-0.5, 90.5}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("card", {100.5, -0.5}, Qt::white), qPrintable(m_probe->message()));
    }

    // "OK" in white on black for 1.5 s after a press, then "CPY" in black on white again.
    void copyShowsOkForOneAndAHalfSeconds()
    {
        QVERIFY(openCard());
        show(folderlessText(QStringLiteral("copy me")));
        QQuickItem *label = part("cardCopyLabel");
        QVERIFY(m_probe->grab());
        QCOMPARE(text("cardCopyLabelText"), QStringLiteral("CPY"));
        QVERIFY2(probe("cardCopyLabel", {1.5, 1.5}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY(darkest(pixelsOf(label, QRectF(4, 2, label->width() - 8, label->height() - 4))) < 60);

        QQuickItem *button = part("cardCopyButton");
        const auto press = [&] { theme::pressAtCentre(m_window.get(), button); };
        theme::holdCopyMarks();
        press();
        QVERIFY(m_card->property("copied").toBool());
        QVERIFY(m_probe->grab());
        QCOMPARE(text("cardCopyLabelText"), QStringLiteral("OK"));
        QVERIFY2(probe("cardCopyLabel", {1.5, 1.5}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(probe("cardCopyLabel", {0.5, 1.5}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY(brightest(pixelsOf(label, QRectF(4, 2, label->width() - 8, label->height() - 4))) > 200);

        theme::verifyKitTimerEndsCopyMark(m_card, press);
        QTRY_VERIFY(!m_card->property("copied").toBool());
        QVERIFY(m_probe->grab());
        QCOMPARE(text("cardCopyLabelText"), QStringLiteral("CPY"));
        QVERIFY2(probe("cardCopyLabel", {1.5, 1.5}, Qt::white), qPrintable(m_probe->message()));
    }

    // A coloured picture shows in greys, its contrast raised by half about the middle.
    void imageIsGreyWithRaisedContrast()
    {
        QVERIFY(openCard());
        show(theme::imageClip(QSize(64, 48))); // dark cyan: (0, 128, 128)
        QQuickItem *picture = nullptr;
        QTRY_VERIFY((picture = part("cardPicture")) && picture->isVisible() && picture->width() > 0);
        const double luma = (0.7152 + 0.0722) * 128 / 255.0;
        const int grey = qRound(255 * ((luma - 0.5) * 1.5 + 0.5));
        QTRY_VERIFY2(m_probe->grab() && near(at("cardPicture", {picture->width() / 2, picture->height() / 2}),
                                             QColor(grey, grey, grey)),
                     qPrintable(describe(at("cardPicture", {picture->width() / 2, picture->height() / 2}))));
        const QColor seen = at("cardPicture", {picture->width() / 2, picture->height() / 2});
        QCOMPARE(seen.red(), seen.green());
        QCOMPARE(seen.green(), seen.blue());
    }

    // Text and sheet end where the band begins: inside it only what lies behind the card shows,
    // except the frame and the badge, whole.
    void longTextIsCutAboveTheBadge_data() { addSelectionRows(); }
    void longTextIsCutAboveTheBadge()
    {
        QFETCH(bool, selected);
        QVERIFY(openLongCardOnBackdrop(selected));
        const QRectF band = m_card->property("band").toRectF();
        QCOMPARE(band, selected ? QRectF(4, 160, 192, 20) : QRectF(0, 164, 200, 20));
        QVERIFY(m_probe->grab());

        QQuickItem *badge = part("cardBadge");
        const QRectF badgeBox = badge->mapRectToItem(m_card, QRectF(0, 0, badge->width(), badge->height()));
        // Inside the frame, past the shadow the cut edge and the badge cast.
        const QRectF clear = band.adjusted(3, 3, 0, 0).intersected(QRectF(1, 1, 198, 178));
        for (int y = int(clear.top()); y < int(clear.bottom()); ++y) {
            for (int x = int(clear.left()); x < int(clear.right()); ++x) {
                if (badgeBox.adjusted(-1, -1, 3, 3).contains(QPointF(x + 0.5, y + 0.5)))
                    continue;
                QVERIFY2(probe("card", {x + 0.5, y + 0.5}, kBackdrop), qPrintable(m_probe->message()));
            }
        }
        // The badge: its border all round and its text.
        QVERIFY2(probe("cardBadge", {0.5, badge->height() / 2}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(probe("cardBadge", {badge->width() - 0.5, badge->height() / 2}, Qt::black),
                 qPrintable(m_probe->message()));
        QVERIFY2(probe("cardBadge", {badge->width() / 2, 0.5}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(probe("cardBadge", {badge->width() / 2, badge->height() - 0.5}, Qt::black),
                 qPrintable(m_probe->message()));
        QVERIFY2(probe("cardBadge", {1.5, 1.5}, Qt::white), qPrintable(m_probe->message()));
        QCOMPARE(badgeBox.bottom(), 180 - (selected ? 4 : 0) - 8.0);
        QCOMPARE(badgeBox.left(), (selected ? 4 : 0) + 8.0);
        QVERIFY(darkest(pixelsOf(badge, QRectF(4, 2, badge->width() - 8, badge->height() - 4))) < 60);
        // A selected card's sheet shows white between its frame and its inset content, beside
        // the band too.
        if (selected) {
            QVERIFY2(probe("card", {2.5, band.y() - 4}, Qt::white), qPrintable(m_probe->message()));
            QVERIFY2(probe("card", {2.5, band.y() + 8}, Qt::white), qPrintable(m_probe->message()));
        }
    }

    // The 1-point frame is black all round, idle and selected: over the content's white ground
    // at the sides and across the cut at the foot.
    void frameIsWhole_data() { addSelectionRows(); }
    void frameIsWhole()
    {
        QFETCH(bool, selected);
        QVERIFY(openLongCardOnBackdrop(selected));
        QVERIFY(m_probe->grab());
        for (int i = 0; i < 200; ++i) {
            for (const QPointF &point : {QPointF(i + 0.5, 0.5), QPointF(i + 0.5, 179.5)})
                QVERIFY2(probe("card", point, Qt::black), qPrintable(m_probe->message()));
        }
        for (int i = 0; i < 180; ++i) {
            for (const QPointF &point : {QPointF(0.5, i + 0.5), QPointF(199.5, i + 0.5)})
                QVERIFY2(probe("card", point, Qt::black), qPrintable(m_probe->message()));
        }
    }

    // A text of 40 lines shows whole lines down to just above the badge, the last ending in
    // "…"; nothing of it shows between there and the cut, beside the badge.
    void longTextEndsAboveTheBadge_data() { addSelectionRows(); }
    void longTextEndsAboveTheBadge()
    {
        QFETCH(bool, selected);
        QVERIFY(openCard());
        QStringList lines;
        for (int i = 1; i <= 40; ++i)
            lines << QStringLiteral("line %1").arg(i);
        show(folderlessText(lines.join(QLatin1Char('\n'))), selected);
        QQuickItem *textItem = part("cardText");
        QTRY_VERIFY(textItem->property("shownLineCount").toInt() > 3);
        QVERIFY(textItem->property("truncated").toBool());
        QVERIFY(theme::item(textItem, QStringLiteral("clipTextLabel"))->property("truncated").toBool());

        QQuickItem *badge = part("cardBadge");
        const QRectF badgeBox = badge->mapRectToItem(m_card, QRectF(0, 0, badge->width(), badge->height()));
        const qreal textFoot = textItem->mapToItem(m_card, QPointF(0, textItem->property("shownHeight").toReal())).y();
        QVERIFY2(textFoot <= badgeBox.top(), qPrintable(QStringLiteral("%1 %2").arg(textFoot).arg(badgeBox.top())));

        // White from below the last line down to the cut, right of the badge.
        QVERIFY(m_probe->grab());
        const qreal inset = selected ? 4 : 0;
        const QRectF below(badgeBox.right() + 3, std::ceil(textFoot) + 1, 200 - inset - 2 - (badgeBox.right() + 3),
                           m_card->property("band").toRectF().top() - std::ceil(textFoot) - 1);
        QVERIFY(below.height() > 10);
        QVERIFY2(darkest(pixelsOf(m_card, below)) > 240, qPrintable(m_probe->save()));
    }

    // The files of a file clip read black on the white card in the dark scheme too.
    void fileNamesAreBlackInEitherScheme_data() { theme::addSchemeRows(); }
    void fileNamesAreBlackInEitherScheme()
    {
        QFETCH(QString, scheme);
        setSettings(QStringLiteral("classicmac"), scheme);
        QVERIFY(openCard());
        show(theme::fileClip({QStringLiteral("report.pdf"), QStringLiteral("notes.txt")}));
        QQuickItem *name = nullptr;
        QTRY_VERIFY(!visualChildren(m_card, QStringLiteral("fileName")).isEmpty() &&
                    (name = visualChildren(m_card, QStringLiteral("fileName")).first())->width() > 0);
        QVERIFY(m_probe->grab());
        const int ink = darkest(pixelsOf(name, QRectF(0, 0, name->property("contentWidth").toReal(), name->height())));
        QVERIFY2(ink < 60, qPrintable(QString::number(ink)));
        QVERIFY2(probe("cardBody", {100, 100}, Qt::white), qPrintable(m_probe->message()));
    }

    // One-point lines every 2 from the top, each filling its whole point, the first too: black
    // and white rows, all equally thick at any whole scale (the run at scale 2 probes both
    // device rows of each point).
    void titleBarStripes_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("11 high") << 11;
        QTest::newRow("10 high") << 10;
    }
    void titleBarStripes()
    {
        QFETCH(int, height);
        QVERIFY(open("import QtQuick\nimport QtQuick.Window\nimport Quellbox\n"
                     "Window { width: 200; height: 60; visible: true; color: \"white\"\n"
                     "ClassicMacTitleBarStripes { objectName: \"stripes\"; x: 20; y: 20; width: 100; height: " +
                     QByteArray::number(height) + " } }"));
        QVERIFY(m_probe->grab());
        for (int row = -2; row < height + 2; ++row) {
            const bool line = row >= 0 && row < height && row % 2 == 0;
            for (const qreal x : {0.5, 50.5, 99.5}) {
                for (const qreal within : {0.25, 0.75})
                    QVERIFY2(probe("stripes", {x, row + within}, line ? Qt::black : Qt::white),
                             qPrintable(m_probe->message()));
            }
        }
        QVERIFY2(probe("stripes", {100.5, 0.5}, Qt::white), qPrintable(m_probe->message()));
    }

    // The window: 248 high from the container's top, its 20-point title bar with the close box
    // and the stripes, the content between the title bar and the bottom border. With room
    // around it (a compositor) it stands 2 in from the left and right with a hard black shadow
    // 2 right and 2 down; without, it fills the container and nothing around it shows.
    void windowContainer_data()
    {
        QTest::addColumn<bool>("clearAround");
        QTest::newRow("clear around") << true;
        QTest::newRow("filling the panel") << false;
    }
    void windowContainer()
    {
        QFETCH(bool, clearAround);
        QVERIFY(open(R"(
import QtQuick
import QtQuick.Window
import Quellbox

Window {
    width: 900
    height: 270
    visible: true
    color: Qt.rgba(1, 0.8, 1, 1)

    ClassicMacThemeContainer {
        objectName: "container"
        width: 900
        clearAround: )" +
                     QByteArray(clearAround ? "true" : "false") +
                     R"(
    }
}
)"));
        QQuickItem *container = part("container");
        QCOMPARE(container->height(), 248.0);
        const qreal left = clearAround ? 2 : 0;
        const qreal width = clearAround ? 896 : 900;
        QQuickItem *content = container->property("contentItem").value<QQuickItem *>();
        QCOMPARE(content->mapToItem(container, QPointF()), QPointF(left, 20));
        QCOMPARE(content->width(), width);
        // Between the title bar and the bottom border.
        QCOMPARE(content->height(), 248.0 - 20 - 1);
        QVERIFY(m_probe->grab());
        const auto expect = [this](QPointF point, const QColor &colour) {
            return m_probe->matches(part("container"), point, colour);
        };
        const qreal right = left + width; // past the window's right edge
        // Left: the border and the white window, clear padding before them when there is room.
        if (clearAround)
            QVERIFY2(expect({1.5, 100.5}, kBackdrop), qPrintable(m_probe->message()));
        QVERIFY2(expect({left + 0.5, 100.5}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(expect({left + 1.5, 100.5}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(expect({right - 0.5, 100.5}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(expect({right - 1.5, 100.5}, Qt::white), qPrintable(m_probe->message()));
        // 248 high, the border at its foot and top.
        QVERIFY2(expect({100.5, 0.5}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(expect({100.5, 246.5}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(expect({100.5, 247.5}, Qt::black), qPrintable(m_probe->message()));
        if (clearAround) {
            // The shadow's 2 columns from 2 down, its 2 rows below from 4 in.
            QVERIFY2(expect({898.5, 1.5}, kBackdrop), qPrintable(m_probe->message()));
            QVERIFY2(expect({899.5, 2.5}, Qt::black), qPrintable(m_probe->message()));
            QVERIFY2(expect({100.5, 249.5}, Qt::black), qPrintable(m_probe->message()));
            QVERIFY2(expect({100.5, 250.5}, kBackdrop), qPrintable(m_probe->message()));
            QVERIFY2(expect({3.5, 248.5}, kBackdrop), qPrintable(m_probe->message()));
            QVERIFY2(expect({4.5, 248.5}, Qt::black), qPrintable(m_probe->message()));
        } else {
            QVERIFY2(expect({100.5, 248.5}, kBackdrop), qPrintable(m_probe->message()));
            QVERIFY2(expect({899.5, 0.5}, Qt::black), qPrintable(m_probe->message()));
        }
        // The title bar's foot at 19, the content from 20 (between the close box and the stripes).
        QVERIFY2(expect({left + 24.5, 18.5}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(expect({left + 24.5, 19.5}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(expect({left + 24.5, 20.5}, Qt::white), qPrintable(m_probe->message()));

        // The close box: 13 × 13 from 8 in and 3 down, its 5 × 5 centre black.
        QQuickItem *closeBox = part("windowCloseBox");
        QCOMPARE(closeBox->mapToItem(container, QPointF()), QPointF(left + 8, 3));
        for (int i = 0; i < 13; ++i) {
            for (int j = 0; j < 13; ++j) {
                const bool edge = i == 0 || j == 0 || i == 12 || j == 12;
                const bool centre = i >= 4 && i <= 8 && j >= 4 && j <= 8;
                QVERIFY2(m_probe->matches(closeBox, {i + 0.5, j + 0.5}, edge || centre ? Qt::black : Qt::white),
                         qPrintable(m_probe->message()));
            }
        }
        QVERIFY2(m_probe->matches(closeBox, {13.5, 6.5}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(m_probe->matches(closeBox, {6.5, -0.5}, Qt::white), qPrintable(m_probe->message()));

        // The stripes: 6 after the close box to 8 before the end, rows 4, 6, … 14 of the bar.
        QQuickItem *stripes = part("windowTitleStripes");
        QCOMPARE(stripes->mapToItem(container, QPointF()), QPointF(left + 27, 4));
        QCOMPARE(stripes->width(), width - 27 - 8);
        for (int row = 3; row <= 15; ++row) {
            const bool line = row >= 4 && row <= 14 && row % 2 == 0;
            QVERIFY2(expect({400.5, row + 0.5}, line ? Qt::black : Qt::white), qPrintable(m_probe->message()));
        }
        QVERIFY2(expect({left + 26.5, 4.5}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(expect({left + 27.5, 4.5}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(expect({right - 8.5, 4.5}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(expect({right - 7.5, 4.5}, Qt::white), qPrintable(m_probe->message()));
    }

    // The pills on the bar, as the screen shows them.
    void pills()
    {
        const FolderWithCount work = theme::folderWithCount(7, QStringLiteral("work"), 12);
        const FolderWithCount empty = theme::folderWithCount(8, QStringLiteral("empty"));
        QVERIFY(open(R"(
import QtQuick
import QtQuick.Window
import Quellbox

Window {
    width: 900
    height: 60
    visible: true
    color: "#808080"

    ClassicMacControlBarView {
        objectName: "bar"
        y: 10
        width: 900
        height: implicitHeight
    }
}
)"));
        QQuickItem *bar = part("bar");
        QCOMPARE(bar->height(), 28.0);
        QQuickItem *system = nullptr;
        QTRY_VERIFY((system = part("allFolderPill")));
        QVERIFY(!part("folderPill"));
        QCOMPARE(system->property("label").toString(), QStringLiteral("System"));
        QVERIFY(!theme::item(system, QStringLiteral("folderPillCount"))->isVisible());

        // A pill's fill, border, shadow and the lightest or darkest of its text.
        struct Look {
            QColor fill, line;
            bool lightText;
        };
        const auto looksAs = [this](QQuickItem *pill, const Look &look) -> bool {
            if (!m_probe->grab())
                return false;
            const qreal w = pill->width(), h = pill->height();
            if (!m_probe->matches(pill, {2.5, 2.5}, look.fill) || !m_probe->matches(pill, {0.5, h / 2}, look.line) ||
                !m_probe->matches(pill, {w / 2, h - 0.5}, look.line) ||
                !m_probe->matches(pill, {w + 0.5, h / 2}, look.line) ||
                !m_probe->matches(pill, {w / 2, h + 0.5}, look.line) ||
                !m_probe->matches(pill, {-0.5, h / 2}, QColor("#808080")))
                return false;
            QQuickItem *name = theme::item(pill, QStringLiteral("folderPillName"));
            const QImage ink = pixelsOf(name);
            return look.lightText ? brightest(ink) > 200 && darkest(ink) < 60 : darkest(ink) < 60;
        };
        // Selected while no folder is chosen: black, white text.
        QVERIFY2(looksAs(system, {Qt::black, Qt::black, true}), qPrintable(m_probe->message()));
        QCOMPARE(QFontInfo(theme::item(system, QStringLiteral("folderPillName"))->property("font").value<QFont>())
                     .styleName(),
                 QStringLiteral("Bold"));

        m_state.setFolders({work, empty});
        QList<QQuickItem *> folderPills;
        QTRY_COMPARE((folderPills = visualChildren(bar, QStringLiteral("folderPill"))).size(), 2);
        const auto leftOf = [bar](QQuickItem *pill) { return pill->mapToItem(bar, QPointF()).x(); };
        std::sort(folderPills.begin(), folderPills.end(),
                  [&leftOf](QQuickItem *a, QQuickItem *b) { return leftOf(a) < leftOf(b); });
        QQuickItem *workPill = folderPills[0];
        QQuickItem *emptyPill = folderPills[1];
        QCOMPARE(theme::item(workPill, QStringLiteral("folderPillName"))->property("text").toString(),
                 QStringLiteral("work"));
        QQuickItem *count = theme::item(workPill, QStringLiteral("folderPillCount"));
        QVERIFY(count->isVisible());
        QCOMPARE(count->property("text").toString(), QStringLiteral("[12]"));
        QVERIFY(!theme::item(emptyPill, QStringLiteral("folderPillCount"))->isVisible());
        QTRY_COMPARE(leftOf(emptyPill) - (leftOf(workPill) + workPill->width()), 12.0);

        // Idle: white, black text, black border and shadow; regular weight.
        QVERIFY2(looksAs(workPill, {Qt::white, Qt::black, false}), qPrintable(m_probe->message()));
        QCOMPARE(QFontInfo(theme::item(workPill, QStringLiteral("folderPillName"))->property("font").value<QFont>())
                     .styleName(),
                 QStringLiteral("Book"));

        // A clip dragged over it: the negative, black with white text, border and shadow.
        m_state.setDragTargetFolderId(7);
        QVERIFY2(looksAs(workPill, {Qt::black, Qt::white, true}), qPrintable(m_probe->message()));
        QVERIFY2(looksAs(system, {Qt::black, Qt::black, true}), qPrintable(m_probe->message()));
        // Over the selected pill: white with black text (the border and shadow turn white).
        m_state.setSelectedFolderId(7);
        QVERIFY2(looksAs(workPill, {Qt::white, Qt::white, false}), qPrintable(m_probe->message()));
        // "System", now idle, is never a drop target.
        QVERIFY2(looksAs(system, {Qt::white, Qt::black, false}), qPrintable(m_probe->message()));
        m_state.setDragTargetFolderId(std::nullopt);
        QVERIFY2(looksAs(workPill, {Qt::black, Qt::black, true}), qPrintable(m_probe->message()));
        QVERIFY2(looksAs(emptyPill, {Qt::white, Qt::black, false}), qPrintable(m_probe->message()));
    }
};

QTEST_MAIN(ClassicMacTest)
#include "tst_classicmac.moc"
