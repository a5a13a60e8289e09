// The preview window as the program shows it, on a real X display: every renderer loaded
// from its QML with real files and a real store, in both colour schemes, and driven by real
// pointer and key input next to the pop-up panel.
#include "PreviewFixtures.h"
#include "common/CardKitFixtures.h"
#include "common/EventLoopWaits.h"
#include "common/FakeInput.h"
#include "common/FrameWaits.h"
#include "common/WindowOnScreen.h"
#include "common/WindowsTestMain.h"

#include "app/AppDelegate.h"
#include "app/AppStateForeign.h"
#include "core/AppState.h"
#include "core/AutoPaste/PasteStrategy.h"
#include "core/ByteCountFormatter.h"
#include "core/Clipboard/ClipPasteboardService.h"
#include "core/Settings/SettingsManager.h"
#include "features/ClipPreview/TextClipPreviewModel.h"
#include "features/LookKit/SystemColors.h"
#include "features/ThemeShared/ThemeClipCardLogic.h"
#include "features/ThemeShared/ThemeFamilyViews.h"
#include "platform/FileIcons.h"
#include "platform/SystemSymbols.h"
#include "windows/ClipPreviewPanel.h"
#include "windows/PopupPanel.h"
#include "windows/WindowManager.h"

#include <QApplication>
#include <QClipboard>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <X11/keysym.h>
#include <sys/stat.h>

namespace {

// Counts each paste request instead of pasting anything, so the Return test can check that exactly
// one paste was triggered.
class CountingPasteStrategy final : public PasteStrategy {
public:
    void triggerPaste() override { ++count; }
    // Reset by the test that reads it, because the strategy object is shared by every test.
    int count = 0;
};

// The one preview window that every test reuses; cleanup() hides it between tests.
ClipPreviewPanel &previewWindow()
{
    return ClipPreviewPanel::shared();
}

PopupPanel *panel()
{
    // Null until WindowManager::setUp has built the panel.
    return WindowManager::shared().panel();
}

QQuickItem *find(const QString &name)
{
    // The root is null while the preview is closed, because the window releases its QML then;
    // find() returns null in that case.
    QQuickItem *root = previewWindow().rootObject();
    if (!root)
        return nullptr;
    // findChild searches the QObject tree recursively, so it does not reach list delegates;
    // findAll covers those.
    return root->objectName() == name ? root : root->findChild<QQuickItem *>(name);
}

// The visible items named `name`, in the visual tree (list delegates belong to no QObject parent).
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
{
    // A hidden item ends the search for its whole subtree, so nothing under a hidden parent is
    // returned.
    if (!item->isVisible())
        return;
    if (item->objectName() == name)
        found.append(item);
    // childItems() follows the visual parent, which is the only link list delegates have.
    for (QQuickItem *child : item->childItems())
        collect(child, name, found);
}

QList<QQuickItem *> findAll(const QString &name)
{
    QList<QQuickItem *> found;
    if (QQuickItem *root = previewWindow().rootObject())
        collect(root, name, found);
    // Sorted by scene y, so found[0] is the row nearest the top whatever order the tree had.
    std::sort(found.begin(), found.end(),
              [](QQuickItem *a, QQuickItem *b) { return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y(); });
    return found;
}

QString textOf(const QString &name)
{
    QQuickItem *item = find(name);
    // A missing item yields "<no name>", which makes a failed comparison name the missing item
    // instead of showing an empty string.
    return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(name);
}

bool isShown(const QString &name)
{
    QQuickItem *item = find(name);
    // An item that does not exist counts as not shown.
    return item && item->isVisible();
}

// Colours as 8-bit ARGB text, so float rounding between C++ and QML does not count.
QString colourOf(const QString &name)
{
    QQuickItem *item = find(name);
    // An empty string when the item does not exist.
    return item ? item->property("color").value<QColor>().name(QColor::HexArgb) : QString();
}

QString argb(const QColor &colour)
{
    return colour.name(QColor::HexArgb);
}

QPoint globalPoint(QQuickItem *item, QPointF local)
{
    // Converts an item-local point to scene coordinates, then to screen coordinates, which is what
    // the X input helpers take.
    return previewWindow().mapToGlobal(item->mapToScene(local).toPoint());
}

void pressAt(const QPoint &point, bool down)
{
    // The pointer is moved first so the press lands at `point`; button 1 is then pressed or
    // released through XTest. The input-focus request is a round trip, so the server has handled
    // the fake event before this returns, and its reply is allocated by xcb and has to be freed.
    FakeInput::moveTo(point);
    xcb_test_fake_input(FakeInput::connection(), down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
    std::free(
        xcb_get_input_focus_reply(FakeInput::connection(), xcb_get_input_focus(FakeInput::connection()), nullptr));
}

// Counts the pointer events a window receives, so a test waits for each to arrive.
class MouseMoveCounter : public QObject {
public:
    // Installs itself as an event filter on `window`; destroying the counter removes the filter.
    explicit MouseMoveCounter(QWindow *window) { window->installEventFilter(this); }
    int presses = 0;
    int moves = 0;
    int releases = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        else if (event->type() == QEvent::MouseMove)
            ++moves;
        else if (event->type() == QEvent::MouseButtonRelease)
            ++releases;
        // Returns false so every event still reaches the window after being counted.
        return false;
    }
};

void setScheme(const QString &scheme)
{
    // Changes the stored theme setting, which switches the whole program between light and dark.
    SettingsManager::shared().update([&](AppSettings &settings) { settings.theme = scheme; });
}

// Shows `clip` in the preview and waits until it is on screen with its renderer made.
bool showAndWait(const ClipRecord &clip, const QString &renderer)
{
    // The wait lasts up to 60 seconds and ends once the named renderer exists and has been given a
    // height.
    previewWindow().show(clip);
    if (!staysOnScreen(&previewWindow()))
        return false;
    // Laying out a text of 200,000 characters on one line takes seconds on a busy machine; the
    // wait ends as soon as the view is there.
    return QTest::qWaitFor([&] { return find(renderer) && find(renderer)->height() > 0; }, 60000);
}

} // namespace

class PreviewViewsTest : public QObject {
    Q_OBJECT

private:
    // The application state that the QML and the window manager are connected to in initTestCase.
    AppState m_state;
    // Shared with PasteStrategyProvider, which is how the Return test sees the paste count.
    std::shared_ptr<CountingPasteStrategy> m_pasteStrategy = std::make_shared<CountingPasteStrategy>();
    QTemporaryDir m_dir;
    // Dated one day ahead and inserted into the real store, so the strip lists it first and
    // m_second, 60 seconds older, second.
    ClipRecord m_selectable; // the newest clip of the strip
    ClipRecord m_second;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A file clip of one PNG written to disk now.
    ClipRecord pngFileClip(const QString &name, const QByteArray &bytes, std::optional<qint64> size = {})
    {
        // Writes `bytes` to the temporary directory and records one image/png entry; the recorded
        // size is the byte count unless `size` is given, and passing 0 records zero.
        const QString file = path(name);
        if (!preview::writeFile(file, bytes))
            qFatal("cannot write the test picture");
        return preview::fileClip(
            {preview::fileInfo(file, QStringLiteral("image/png"), size.value_or(qint64(bytes.size())))});
    }

    bool drawn()
    {
        // Needs one new frame within the timeout and a grab that is not null.
        return waitForNextFrame(&previewWindow(), kQuellboxTryTimeoutMs) && !previewWindow().grabWindow().isNull();
    }

private slots:
    void initTestCase()
    {
        // FakeInput drives the X server directly, so the run has to be on the xcb platform.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(m_dir.isValid());
        // Turns off some of the program's log output for the whole run.
        QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false\n"
                                                        "me.kelmor.quellbox.Timing.info=false\n"
                                                        "me.kelmor.quellbox.ImageLoad.critical=false"));
        // Order matters here: the state has to be registered and the theme families built before
        // setUp loads the QML, and the window manager has to be configured with the same state.
        AppStateForeign::setInstance(&m_state);
        ThemeFamilyViews::registerBuiltFamilies();
        WindowManager::shared().configure(&m_state);
        setScheme(QStringLiteral("light"));

        // Newer than anything the other tests store, so the strip shows these two first.
        m_selectable = preview::textClip("Drag across this text to select a part of it.");
        m_selectable.sourceApp = QStringLiteral("Editor");
        m_selectable.createdAt = QDateTime::currentDateTimeUtc().addDays(1);
        m_second = preview::textClip("second clip");
        m_second.createdAt = m_selectable.createdAt.addSecs(-60);
        // Both clips are written to the shared store before the panel loads, so its first page
        // contains them.
        for (ClipRecord *clip : {&m_second, &m_selectable})
            AppDatabase::shared().pool().write([&](db::Connection &db) { clip->insert(db); });

        // The counting paste strategy and the hook that hides the panel are installed before
        // setUp, so the panel that setUp builds uses them.
        PasteStrategyProvider::setCurrent(m_pasteStrategy);
        ClipPasteboardService::setHidePanel([] { WindowManager::shared().hide(); });
        WindowManager::shared().setUp(AppDelegate::contentViewUrl());
        // After setUp the panel has to exist and have loaded its QML.
        QVERIFY(panel() && panel()->rootObject());
        // The strip loads and selects its first clip on its own; while the preview is open a
        // new selection is shown in it, so the tests start once that has happened.
        QTRY_COMPARE(m_state.clips().value(0).uuid, m_selectable.uuid);
        // The strip picks its first clip by itself; the tests wait for that, because a selection
        // made later would replace whatever the preview shows.
        QTRY_COMPARE(m_state.selectedClipId(), std::optional<QString>(m_selectable.uuid));
    }

    void init()
    {
        // Any warning at all during the coming test function fails it; init() runs before each
        // one.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // Parks the pointer at one fixed screen point so that every test starts from the same
        // pointer position.
        FakeInput::moveTo(QPoint(960, 100));
    }

    void cleanup()
    {
        // Both hide() and setShowing(false) are called here, as everywhere the tests close the
        // preview, and the scheme is reset so the next test starts in light.
        previewWindow().hide();
        previewWindow().setShowing(false);
        setScheme(QStringLiteral("light"));
    }

    void cleanupTestCase()
    {
        // The panel can be null here if initTestCase failed before setUp.
        if (panel())
            panel()->hide();
        // Waits for background jobs before the window and models go away.
        QThreadPool::globalInstance()->waitForDone();
    }

    // Each renderer, made from its QML, draws without a single warning in either scheme.
    void everyRendererLoadsWithoutWarnings_data()
    {
        // Every kind crossed with both schemes, twelve rows named like "text, dark".
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("scheme");
        for (const char *scheme : {"light", "dark"}) {
            for (const char *kind : {"text", "image", "single image file", "file list", "no files", "empty text"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(kind, scheme))) << kind << scheme;
        }
    }

    void everyRendererLoadsWithoutWarnings()
    {
        QFETCH(QString, kind);
        QFETCH(QString, scheme);
        setScheme(scheme);
        ClipRecord clip;
        QString renderer;
        if (kind == QLatin1String("text")) {
            // Mixed scripts, an emoji and two lines, so text shaping runs in both schemes.
            clip = preview::textClip("Grüße — 東京 🌤️\nline two");
            renderer = QStringLiteral("TextClipPreviewRenderer");
        } else if (kind == QLatin1String("empty text")) {
            // Empty content, which draws the placeholder state.
            clip = preview::textClip({});
            renderer = QStringLiteral("TextClipPreviewRenderer");
        } else if (kind == QLatin1String("image")) {
            // An image clip stored along with its picture file.
            clip = cardkit::storedImageWithFile(preview::pngBytes(QSize(320, 200)));
            renderer = QStringLiteral("ImageClipPreviewRenderer");
        } else if (kind == QLatin1String("single image file")) {
            clip = pngFileClip(QStringLiteral("photo.png"), preview::pngBytes(QSize(300, 200)));
            renderer = QStringLiteral("SingleImageFilePreviewRenderer");
        } else if (kind == QLatin1String("file list")) {
            clip = preview::fileClip({preview::fileInfo(path(QStringLiteral("a.txt")), QStringLiteral("text/plain")),
                                      preview::fileInfo(QStringLiteral("/gone/b.pdf"), "application/pdf")});
            renderer = QStringLiteral("FileClipPreviewRenderer");
        } else {
            // A file clip with no entries, which draws the empty state of the file list.
            clip = preview::fileClip({});
            renderer = QStringLiteral("FileClipPreviewRenderer");
        }
        // Adds a source icon as base64 PNG, so the metadata bar draws a picture too.
        clip.sourceIcon = QString::fromLatin1(preview::pngBytes(QSize(64, 64), Qt::darkBlue).toBase64());
        QVERIFY(showAndWait(clip, renderer));
        // The loading indicator has to go before a frame is checked, so the renderer's finished
        // state is what gets drawn.
        QTRY_VERIFY(!isShown(QStringLiteral("previewLoading")));
        QVERIFY(drawn());
        // The title's colour has to follow the scheme set above.
        QCOMPARE(colourOf(QStringLiteral("previewTitle")), argb(SystemColors::instance()->secondaryLabel()));
    }

    // Every symbol the preview draws comes from the symbol table, as an icon of the desktop's
    // theme (which the offscreen platform does not search).
    void previewSymbolsHaveIcons_data()
    {
        // The names of all the symbols checked; each becomes its own row.
        QTest::addColumn<QString>("symbol");
        for (const char *symbol :
             {"xmark.circle.fill", "app.dashed", "character.cursor.ibeam", "text.alignleft",
              "photo.badge.exclamationmark", "aspectratio", "doc", "photo", "doc.badge.questionmark", "doc.on.doc"})
            QTest::newRow(symbol) << QString::fromLatin1(symbol);
    }

    void previewSymbolsHaveIcons()
    {
        QFETCH(QString, symbol);
        // A symbol has to map to a non-empty icon name, and that name has to resolve to a source.
        const QString icon = platform::SystemSymbols::iconName(symbol);
        QVERIFY(!icon.isEmpty());
        QVERIFY2(!platform::SystemSymbols::source(icon).isNull(), qPrintable(icon));
    }

    // Closing and at once reopening (Space twice) always brings the preview back, whatever the
    // renderer it showed: the window is mapped again only once the window manager let it go.
    void reopeningAtOnceShowsThePreview()
    {
        // One picture clip written once and reused; even-numbered rounds show it and odd ones show
        // a text, so every reopening also switches the renderer.
        const ClipRecord picture = pngFileClip(QStringLiteral("again.png"), preview::pngBytes(QSize(40, 30)));
        for (int i = 0; i < 20; ++i) {
            QVERIFY(showAndWait(i % 2 ? preview::textClip("again") : picture,
                                i % 2 ? QStringLiteral("TextClipPreviewRenderer")
                                      : QStringLiteral("SingleImageFilePreviewRenderer")));
            // Closed straight after it appears, so the next show follows at once.
            previewWindow().hide();
            previewWindow().setShowing(false);
        }
    }

    // The header, the renderer and the bar share the window: the renderer takes all the height
    // the header, the two dividers and the bar leave, whatever its own content.
    void rendererFillsTheSpaceBetweenTheDividers()
    {
        // A one-character text, so the renderer's height cannot come from its content.
        QVERIFY(showAndWait(preview::textClip("x"), QStringLiteral("TextClipPreviewRenderer")));
        QQuickItem *header = find(QStringLiteral("previewHeader"));
        QQuickItem *renderer = find(QStringLiteral("previewRenderer"));
        // The bar is taken as the great-grandparent of the source-name label.
        QQuickItem *bar = find(QStringLiteral("previewSourceName"))->parentItem()->parentItem()->parentItem();
        QVERIFY(header && renderer && bar);
        // The expected height is the window's fixed height less the header, the bar and fixed
        // amounts; the width has to equal the whole window width.
        QTRY_COMPARE(renderer->height(), ClipPreviewPanel::kHeight - (header->height() + 14 + 10) - bar->height() - 2);
        QCOMPARE(renderer->width(), qreal(ClipPreviewPanel::kWidth));
    }

    void textRenderer()
    {
        // Empty content: "(empty)" in the tertiary colour, nothing counted.
        QVERIFY(showAndWait(preview::textClip({}), QStringLiteral("TextClipPreviewRenderer")));
        // Empty content: the placeholder in the tertiary colour, with both counts at zero.
        QCOMPARE(textOf(QStringLiteral("previewBody")), QStringLiteral("(empty)"));
        QCOMPARE(colourOf(QStringLiteral("previewBody")), argb(SystemColors::instance()->tertiaryLabel()));
        QCOMPARE(textOf(QStringLiteral("previewCharacters")), QStringLiteral("0 characters"));
        QCOMPARE(textOf(QStringLiteral("previewWords")), QStringLiteral("0 words"));

        // A long text wraps at the preview's width and scrolls only vertically.
        QByteArray words;
        // 3000 words "word0" to "word2999", then a 400-letter word, which makes 3001 words.
        for (int i = 0; i < 3000; ++i)
            words += "word" + QByteArray::number(i) + ' ';
        words += QByteArray(400, 'x'); // one word longer than a line
        QVERIFY(showAndWait(preview::textClip(words), QStringLiteral("TextClipPreviewRenderer")));
        QQuickItem *scroll = find(QStringLiteral("previewTextScroll"));
        QQuickItem *body = find(QStringLiteral("previewBody"));
        // The body is narrower than the scroll area by a fixed inset; that width is where the text
        // wraps.
        QTRY_COMPARE(body->width(), scroll->width() - 40);
        // More than ten viewports tall, so the text really wrapped into many lines.
        QVERIFY(body->height() > 10 * scroll->height());
        QCOMPARE(colourOf(QStringLiteral("previewBody")), argb(SystemColors::instance()->label()));
        // No line is wider than the body, not even the 400-letter word, so there is nothing to
        // scroll sideways.
        QCOMPARE(body->property("contentWidth").toReal() <= body->width(), true);
        QCOMPARE(textOf(QStringLiteral("previewWords")), QStringLiteral("3001 words"));
        // Under the limit, the note about the cut stays hidden.
        QVERIFY(!isShown(QStringLiteral("previewTruncation")));
    }

    void overlongTextShowsItsBeginningAndCountsAll()
    {
        // One byte past the layout limit.
        const QByteArray text(TextClipPreviewModel::kLayoutLimit + 1, 'a');
        QVERIFY(showAndWait(preview::textClip(text), QStringLiteral("TextClipPreviewRenderer")));
        // The count arrives later from the background, and the body holds exactly `limit`
        // characters.
        QTRY_COMPARE(textOf(QStringLiteral("previewCharacters")), QStringLiteral("200001 characters"));
        QTRY_COMPARE(textOf(QStringLiteral("previewBody")).size(), TextClipPreviewModel::kLayoutLimit);
        // The note about the cut is shown, with its text, in the tertiary colour.
        QVERIFY(isShown(QStringLiteral("previewTruncation")));
        QCOMPARE(textOf(QStringLiteral("previewTruncation")),
                 QStringLiteral("The rest of this text is not shown in the preview."));
        QCOMPARE(colourOf(QStringLiteral("previewTruncation")), argb(SystemColors::instance()->tertiaryLabel()));
    }

    void textHeldInPartIsPreviewedWhole()
    {
        // Longer than a page of the strip holds: the preview reads the whole text.
        QByteArray text;
        // 5000 words cycling through "word0" to "word9", then "end": 5001 words.
        for (int i = 0; i < 5000; ++i)
            text += "word" + QByteArray::number(i % 10) + ' ';
        text += "end";
        ClipRecord clip = preview::textClip(text);
        clip.textPreview = ClipRecord::previewOfText(QString::fromUtf8(text));
        // Inserts the clip and reads it back through the paged columns, with the content limit as
        // the first parameter, giving the shortened record the strip holds.
        const ClipRecord page = AppDatabase::shared().pool().write([&](db::Connection &db) {
            clip.insert(db);
            return ClipRecord::fromRow(*db.fetchOne(QStringLiteral("SELECT ") + ClipRecord::pagedColumns() +
                                                        QStringLiteral(" FROM clips WHERE uuid = ?"),
                                                    {qint64(ClipRecord::kPagedContentLimit), clip.uuid}));
        });
        // The record has to be marked partial, otherwise the test would show nothing new.
        QVERIFY(page.isContentPartial);
        QVERIFY(showAndWait(page, QStringLiteral("TextClipPreviewRenderer")));
        // The count and the body have to cover the whole text, and the preview's clip has to hold
        // all of its content, not the page.
        QTRY_COMPARE(textOf(QStringLiteral("previewWords")), QStringLiteral("5001 words"));
        QTRY_COMPARE(textOf(QStringLiteral("previewBody")), QString::fromUtf8(text));
        QCOMPARE(previewWindow().clip().content, text);
    }

    // The four states of the image renderer, from what the store holds and what capture wrote.
    void imageRenderer_data()
    {
        // Each row gives a setup key, whether the picture and the footer are shown, and the footer
        // texts expected.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("pictureShown");
        QTest::addColumn<bool>("footerShown");
        QTest::addColumn<QString>("dimensions"); // empty: not shown
        QTest::addColumn<QString>("size");

        // A stored picture with its file: both the picture and the footer.
        QTest::newRow("stored picture") << "file" << true << true << "800 × 600 px"
                                        << "512 bytes";
        // File deleted and no bytes left: no picture, and the footer is hidden too even though
        // metadata is set.
        QTest::newRow("file deleted, no bytes") << "deleted" << false << false << ""
                                                << "";
        // Stored bytes that are not a picture, or that declare 30000 × 30000: the unavailable
        // state, with the footer still shown.
        QTest::newRow("bytes that are no picture") << "garbage" << false << true << "800 × 600 px"
                                                   << "512 bytes";
        QTest::newRow("too large to decode") << "huge" << false << true << "800 × 600 px"
                                             << "512 bytes";
        // Metadata without size_bytes hides only the size label.
        QTest::newRow("metadata without size") << "no size" << true << true << "800 × 600 px"
                                               << "";
        QTest::newRow("no metadata") << "no metadata" << true << true << ""
                                     << "";
    }

    void imageRenderer()
    {
        QFETCH(QString, setup);
        QFETCH(bool, pictureShown);
        QFETCH(bool, footerShown);
        QFETCH(QString, dimensions);
        QFETCH(QString, size);

        // 80 × 60, so the aspect ratio checked below is 4:3.
        const QByteArray png = preview::pngBytes(QSize(80, 60));
        ClipRecord clip;
        if (setup == QLatin1String("garbage") || setup == QLatin1String("huge")) {
            // The clip's bytes are garbage or the oversized header, stored without a picture file.
            clip = cardkit::imageClip(setup == QLatin1String("huge") ? preview::pngHeaderOnly(30000, 30000)
                                                                     : QByteArray("no picture at all"));
            cardkit::storeImageClip(clip, std::nullopt);
        } else {
            // Stored with a file; for "deleted" the file is then removed.
            clip = cardkit::storedImageWithFile(png);
            if (setup == QLatin1String("deleted"))
                QVERIFY(QFile::remove(cardkit::imageFilePath(clip)));
        }
        // Set after storing, so the footer shows what the metadata records (800 × 600) even though
        // the real picture is 80 × 60.
        clip.metadata = ClipRecord::imageMetadata(800, 600, 512);
        if (setup == QLatin1String("no size"))
            clip.metadata = QStringLiteral(R"({"width":800,"height":600,"format":"png"})");
        if (setup == QLatin1String("no metadata"))
            clip.metadata.reset();

        QVERIFY(showAndWait(clip, QStringLiteral("ImageClipPreviewRenderer")));
        QTRY_VERIFY(!isShown(QStringLiteral("previewLoading")));
        QCOMPARE(isShown(QStringLiteral("previewImage")), pictureShown);
        QCOMPARE(isShown(QStringLiteral("previewUnavailable")), !pictureShown);
        QCOMPARE(isShown(QStringLiteral("previewImageFooter")), footerShown);
        if (pictureShown) {
            QQuickItem *picture = find(QStringLiteral("previewImage"));
            QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
            // Fitted into the area with 20 around it, its aspect kept.
            QCOMPARE(picture->property("paintedWidth").toReal() / picture->property("paintedHeight").toReal(),
                     80.0 / 60.0);
        } else {
            // Unavailable pictures are titled "Image unavailable".
            QCOMPARE(find(QStringLiteral("previewUnavailable"))->property("title").toString(),
                     QStringLiteral("Image unavailable"));
        }
        if (footerShown) {
            // Each footer label is shown exactly when its expected text is not empty.
            QCOMPARE(isShown(QStringLiteral("previewDimensions")), !dimensions.isEmpty());
            QCOMPARE(isShown(QStringLiteral("previewSize")), !size.isEmpty());
            if (!dimensions.isEmpty())
                QCOMPARE(textOf(QStringLiteral("previewDimensions")), dimensions);
            if (!size.isEmpty())
                QCOMPARE(textOf(QStringLiteral("previewSize")), size);
        }
        QVERIFY(drawn());
    }

    // Once loaded, an image clip's bytes come from the process-wide cache: a second opening
    // reads the store no more, so it shows even with its file and row gone.
    void secondOpeningTakesTheCachedBytes()
    {
        // A new clip with a new uuid, so the cache cannot already hold it.
        ClipRecord clip = cardkit::storedImageWithFile(preview::pngBytes(QSize(50, 40)));
        QVERIFY(!ThemeClipCardLogic::imageDataCache().contains(clip.uuid));
        QVERIFY(showAndWait(clip, QStringLiteral("ImageClipPreviewRenderer")));
        QTRY_VERIFY(isShown(QStringLiteral("previewImage")));
        QVERIFY(ThemeClipCardLogic::imageDataCache().contains(clip.uuid));

        // Removes both the file and the database row; the second opening can then only succeed
        // from the cache.
        QVERIFY(QFile::remove(cardkit::imageFilePath(clip)));
        AppDatabase::shared().pool().write([&](db::Connection &db) {
            db.execute(QStringLiteral("DELETE FROM clip_images WHERE clip_uuid = ?"), {clip.uuid});
        });
        QVERIFY(showAndWait(clip, QStringLiteral("ImageClipPreviewRenderer")));
        QTRY_VERIFY(isShown(QStringLiteral("previewImage")));
        QTRY_COMPARE(find(QStringLiteral("previewImage"))->property("status").toInt(), 1);
    }

    void singleImageFile()
    {
        // A picture at 144 dots per inch gives its pixels, not half of them.
        const QByteArray png = preview::pngBytes(QSize(640, 480), Qt::darkCyan, 144);
        // 640 × 480 at 144 dpi, recorded with its real byte count.
        ClipRecord clip = pngFileClip(QStringLiteral("screenshot.png"), png);
        QVERIFY(showAndWait(clip, QStringLiteral("SingleImageFilePreviewRenderer")));
        QTRY_VERIFY(isShown(QStringLiteral("previewImage")));
        QCOMPARE(textOf(QStringLiteral("previewFileName")), QStringLiteral("screenshot.png"));
        // The size label is the recorded byte count formatted for files.
        QCOMPARE(textOf(QStringLiteral("previewFileSize")), ByteCountFormatter::fileString(png.size()));
        // The pixel size, not one scaled down by the dots per inch.
        QCOMPARE(textOf(QStringLiteral("previewFileDimensions")), QStringLiteral("640 × 480 px"));
        QVERIFY(isShown(QStringLiteral("previewFileSize")));
        QVERIFY(isShown(QStringLiteral("previewFileDimensions")));

        // Deleted after capture: the name and "File not available"; the footer keeps the name
        // and the recorded size.
        QVERIFY(QFile::remove(path(QStringLiteral("screenshot.png"))));
        // Same clip after the file has gone.
        QVERIFY(showAndWait(clip, QStringLiteral("SingleImageFilePreviewRenderer")));
        QTRY_VERIFY(isShown(QStringLiteral("previewUnavailable")));
        QQuickItem *unavailable = find(QStringLiteral("previewUnavailable"));
        // The title is the file name and the detail "File not available"; the recorded size stays,
        // and the dimensions go because no picture was read.
        QCOMPARE(unavailable->property("title").toString(), QStringLiteral("screenshot.png"));
        QCOMPARE(unavailable->property("detail").toString(), QStringLiteral("File not available"));
        QVERIFY(!isShown(QStringLiteral("previewImage")));
        QVERIFY(isShown(QStringLiteral("previewFileSize")));
        QVERIFY(!isShown(QStringLiteral("previewFileDimensions")));

        // A recorded size of 0: only the name and, once loaded, one "·" with the pixel size.
        QVERIFY(showAndWait(pngFileClip(QStringLiteral("zero.png"), preview::pngBytes(QSize(30, 20)), 0),
                            QStringLiteral("SingleImageFilePreviewRenderer")));
        // A recorded size of 0 hides the size label; the dimensions appear once the picture is
        // loaded.
        QTRY_COMPARE(textOf(QStringLiteral("previewFileDimensions")), QStringLiteral("30 × 20 px"));
        QVERIFY(!isShown(QStringLiteral("previewFileSize")));
    }

    void longFileNameIsCutInTheMiddle()
    {
        // 120 letters plus "-end.png", 128 characters in all.
        const QString name = QString(120, u'n') + QStringLiteral("-end.png");
        QVERIFY(showAndWait(pngFileClip(name, preview::pngBytes(QSize(10, 10))),
                            QStringLiteral("SingleImageFilePreviewRenderer")));
        QTRY_VERIFY(isShown(QStringLiteral("previewFileDimensions")));
        QQuickItem *label = find(QStringLiteral("previewFileName"));
        QVERIFY(label);
        QQuickItem *title = nullptr;
        // Looks for the child text item that has an elide property and holds the whole name.
        for (QQuickItem *item : label->findChildren<QQuickItem *>()) {
            if (item->property("elide").isValid() && item->property("text").toString() == name)
                title = item;
        }
        QVERIFY(title);
        // The name has to be elided on a single line, and the label has to end inside the window.
        QTRY_VERIFY(title->property("truncated").toBool());
        QCOMPARE(title->property("lineCount").toInt(), 1);
        QVERIFY(label->x() + label->width() < ClipPreviewPanel::kWidth);
    }

    // Anything but a regular file of bounded size is unavailable at once, read by nothing.
    void singleImageFileThatCannotBeRead_data()
    {
        // A FIFO, and a header declaring 30000 × 30000.
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("30000 x 30000 header") << "huge";
    }

    void singleImageFileThatCannotBeRead()
    {
        QFETCH(QString, kind);
        const QString file = path(QStringLiteral("unreadable-%1.png").arg(kind));
        // Clears the name first, so mkfifo or the write starts from no file.
        QFile::remove(file);
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else
            QVERIFY(preview::writeFile(file, preview::pngHeaderOnly(30000, 30000)));
        // No size recorded, so the footer has no size to fall back on.
        const ClipRecord clip = preview::fileClip({preview::fileInfo(file, QStringLiteral("image/png"), std::nullopt)});
        QVERIFY(showAndWait(clip, QStringLiteral("SingleImageFilePreviewRenderer")));
        QTRY_VERIFY(isShown(QStringLiteral("previewUnavailable")));
        QCOMPARE(find(QStringLiteral("previewUnavailable"))->property("detail").toString(),
                 QStringLiteral("File not available"));
        // Every thread-pool job has to finish, so no load is left blocked on the FIFO.
        QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
    }

    void fileList()
    {
        // Two real files plus a missing one.
        const QString report = path(QStringLiteral("report.pdf"));
        const QString notes = path(QStringLiteral("notes.txt"));
        QVERIFY(preview::writeFile(report, "%PDF-1.4"));
        QVERIFY(preview::writeFile(notes, "notes"));
        ClipRecord three = preview::fileClip({
            preview::fileInfo(report, QStringLiteral("application/pdf"), 8),
            preview::fileInfo(notes, QStringLiteral("text/plain"), std::nullopt),
            preview::fileInfo(QStringLiteral("/gone/photo.png"), QStringLiteral("image/png"), 4096),
        });
        QVERIFY(showAndWait(three, QStringLiteral("FileClipPreviewRenderer")));
        // Rows are list delegates, so they are found through the visual tree.
        QTRY_COMPARE(findAll(QStringLiteral("fileRow")).size(), 3);
        QCOMPARE(textOf(QStringLiteral("previewFileCount")), QStringLiteral("3 files"));
        QVERIFY(!isShown(QStringLiteral("previewNoFiles")));

        const QList<QQuickItem *> rows = findAll(QStringLiteral("fileRow"));
        const auto part = [](QQuickItem *row, const char *name) {
            return row->findChild<QQuickItem *>(QLatin1String(name));
        };
        QCOMPARE(part(rows[0], "fileRowName")->property("text").toString(), QStringLiteral("report.pdf"));
        QCOMPARE(part(rows[0], "fileRowPath")->property("text").toString(), report);
        QCOMPARE(part(rows[0], "fileRowSize")->property("text").toString(), QStringLiteral("8 bytes"));
        // A present file: icon at full opacity, no "Missing" label, name in the label colour.
        QCOMPARE(part(rows[0], "fileRowIcon")->opacity(), 1.0);
        QVERIFY(!part(rows[0], "fileRowMissing")->isVisible());
        QCOMPARE(part(rows[0], "fileRowName")->property("color").value<QColor>().name(QColor::HexArgb),
                 argb(SystemColors::instance()->label()));
        // No recorded size: the size label is hidden.
        QVERIFY(!part(rows[1], "fileRowSize")->isVisible()); // no size recorded

        QQuickItem *missing = rows[2];
        // A missing file: icon at 0.45 opacity, name in the secondary colour, a "Missing" label,
        // and the recorded size placed above that label.
        QCOMPARE(part(missing, "fileRowIcon")->opacity(), 0.45);
        QCOMPARE(part(missing, "fileRowName")->property("color").value<QColor>().name(QColor::HexArgb),
                 argb(SystemColors::instance()->secondaryLabel()));
        QVERIFY(part(missing, "fileRowMissing")->isVisible());
        QCOMPARE(part(missing, "fileRowMissing")->property("text").toString(), QStringLiteral("Missing"));
        QVERIFY(part(missing, "fileRowSize")->isVisible());
        QVERIFY(part(missing, "fileRowSize")->y() < part(missing, "fileRowMissing")->y());
        // The recorded type's icon, since the file is gone.
        QVERIFY(part(missing, "fileRowIcon")
                    ->property("source")
                    .toString()
                    .endsWith(QLatin1Char('/') + platform::FileIcons::iconNameForType(QStringLiteral("image/png"))));
        // Pins the name the icon path above has to end with.
        QCOMPARE(platform::FileIcons::iconNameForType(QStringLiteral("image/png")), QStringLiteral("image-x-generic"));

        // One file that is no picture: one row, "1 file".
        QVERIFY(showAndWait(preview::fileClip({preview::fileInfo(notes, QStringLiteral("text/plain"))}),
                            QStringLiteral("FileClipPreviewRenderer")));
        QTRY_COMPARE(findAll(QStringLiteral("fileRow")).size(), 1);
        QCOMPARE(textOf(QStringLiteral("previewFileCount")), QStringLiteral("1 file"));

        // No "files" list at all: the empty state, and still a footer.
        ClipRecord listless = preview::fileClip({});
        // Only file_count is set and there is no "files" list: the empty state appears and the
        // count reads 0, so it comes from the list and not from file_count.
        listless.metadata = QStringLiteral(R"({"file_count":2})");
        QVERIFY(showAndWait(listless, QStringLiteral("FileClipPreviewRenderer")));
        QVERIFY(isShown(QStringLiteral("previewNoFiles")));
        QCOMPARE(find(QStringLiteral("previewNoFiles"))->property("title").toString(),
                 QStringLiteral("No file information available"));
        QVERIFY(findAll(QStringLiteral("fileRow")).isEmpty());
        QCOMPARE(textOf(QStringLiteral("previewFileCount")), QStringLiteral("0 files"));
    }

    void metadataBar_data()
    {
        // Each row gives the source app and icon, either possibly absent, the name expected and
        // whether the icon is shown.
        QTest::addColumn<std::optional<QString>>("sourceApp");
        QTest::addColumn<std::optional<QString>>("sourceIcon");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<bool>("iconShown");

        const QString icon = QString::fromLatin1(preview::pngBytes(QSize(64, 64), Qt::darkGreen).toBase64());
        // A name and a valid icon: the icon is shown instead of the symbol.
        QTest::newRow("name and icon") << std::optional<QString>(QStringLiteral("Mail")) << std::optional<QString>(icon)
                                       << "Mail" << true;
        // No source at all: the fallback name and the symbol.
        QTest::newRow("no source") << std::optional<QString>() << std::optional<QString>() << "Unknown App" << false;
        // An empty name stays empty.
        QTest::newRow("empty name") << std::optional<QString>(QString()) << std::optional<QString>() << "" << false;
        // The icon is rejected when its text is not base64, when a newline is inserted after eight
        // characters, or when it decodes to bytes that are not a picture; the symbol is shown in
        // each case.
        QTest::newRow("icon not base64") << std::optional<QString>(QStringLiteral("Terminal"))
                                         << std::optional<QString>(QStringLiteral("not*base64")) << "Terminal" << false;
        QTest::newRow("icon with white space")
            << std::optional<QString>(QStringLiteral("Terminal"))
            << std::optional<QString>(icon.left(8) + QLatin1Char('\n') + icon.mid(8)) << "Terminal" << false;
        QTest::newRow("icon not a picture")
            << std::optional<QString>(QStringLiteral("Terminal"))
            << std::optional<QString>(QString::fromLatin1(QByteArray("plain words").toBase64())) << "Terminal" << false;
    }

    void metadataBar()
    {
        QFETCH(std::optional<QString>, sourceApp);
        QFETCH(std::optional<QString>, sourceIcon);
        QFETCH(QString, shownName);
        QFETCH(bool, iconShown);
        ClipRecord clip = preview::textClip("x");
        clip.sourceApp = sourceApp;
        clip.sourceIcon = sourceIcon;
        // Five seconds old, so the age is given in seconds.
        clip.createdAt = QDateTime::currentDateTimeUtc().addSecs(-5);
        QVERIFY(showAndWait(clip, QStringLiteral("TextClipPreviewRenderer")));
        QCOMPARE(textOf(QStringLiteral("previewSourceName")), shownName);
        QCOMPARE(isShown(QStringLiteral("previewSourceIcon")), iconShown);
        QCOMPARE(isShown(QStringLiteral("previewSourceSymbol")), !iconShown);
        // The symbol item exists even while hidden, always with the same symbol.
        QCOMPARE(find(QStringLiteral("previewSourceSymbol"))->property("symbol").toString(),
                 QStringLiteral("app.dashed"));
        QCOMPARE(textOf(QStringLiteral("previewKindText")), QStringLiteral("Text"));
        // The badge reads "Text" in the accent colour.
        QCOMPARE(colourOf(QStringLiteral("previewKindText")), argb(SystemColors::instance()->accent()));
        QVERIFY(textOf(QStringLiteral("previewAge")).contains(QLatin1String("sec.")));
        QVERIFY(drawn());

        // Pixel probes: the icon drawn in its rounded 16-point square, the badge's capsule
        // tinted with the accent colour.
        const QImage frame = previewWindow().grabWindow();
        // Scene coordinates are multiplied by the device pixel ratio to find the grabbed pixel.
        const qreal ratio = frame.devicePixelRatio();
        const auto pixel = [&](QQuickItem *item, QPointF local) {
            return frame.pixelColor((item->mapToScene(local) * ratio).toPoint());
        };
        if (iconShown) {
            QQuickItem *icon = find(QStringLiteral("previewSourceIcon"));
            QCOMPARE(icon->size(), QSizeF(16, 16));
            // The icon was drawn from a dark green PNG, so its centre has to be mostly green.
            const QColor centre = pixel(icon, QPointF(8, 8));
            QVERIFY2(centre.green() > 90 && centre.red() < 40 && centre.blue() < 40, qPrintable(centre.name()));
            // Near its corner the icon is rounded off, so a background pixel with a high red value
            // shows there.
            const QColor corner = pixel(icon, QPointF(0.2, 0.2));
            QVERIFY2(corner.red() > 100, qPrintable(corner.name())); // rounded off: the background shows
        }
        QQuickItem *badge = find(QStringLiteral("previewKindBadge"));
        // A point inside the capsule's straight part is expected to have blue more than 10 above
        // red.
        const QColor capsule = pixel(badge, QPointF(badge->height() / 2 + 1, 2));
        QVERIFY2(capsule.blue() > capsule.red() + 10, qPrintable(capsule.name()));
        // Just outside the capsule's rounding, red and blue have to be within 10 of each other.
        const QColor outside = pixel(badge, QPointF(0.5, 0.5)); // beyond the capsule's rounding
        QVERIFY2(qAbs(outside.blue() - outside.red()) < 10, qPrintable(outside.name()));
    }

    // The close button closes the preview with a real click; the panel, its keyboard and its
    // selection stay as they were.
    void closeButtonLeavesThePanelAndSelection()
    {
        // The panel has to be visible and active before keys are sent to it.
        WindowManager::shared().show();
        QTRY_VERIFY(panel()->isVisible());
        QTRY_VERIFY(panel()->isActive());
        QTRY_COMPARE(m_state.clips().value(0).uuid, m_selectable.uuid);
        // Right moves the selection to the second clip, and Space opens it in the preview.
        FakeInput::key(XK_Right);
        QTRY_COMPARE(m_state.selectedClipId(), std::optional<QString>(m_second.uuid));
        FakeInput::key(XK_space);
        QTRY_VERIFY(previewWindow().isShowing());
        QVERIFY(staysOnScreen(&previewWindow()));
        QTRY_COMPARE(textOf(QStringLiteral("previewBody")), QStringLiteral("second clip"));

        QQuickItem *close = find(QStringLiteral("closeButton"));
        QVERIFY(close);
        // The pointer is moved over the button first, and the event loop is allowed to go idle
        // before the click.
        const QPoint centre = globalPoint(close, QPointF(close->width() / 2, close->height() / 2));
        FakeInput::moveTo(centre);
        QVERIFY(waitUntilIdle());
        FakeInput::click(centre);
        QTRY_VERIFY(!previewWindow().isShowing());
        QVERIFY(!previewWindow().isVisible());
        // After the delay the window manager needs, the panel has to keep the focus, and the
        // selection has to stay on the second clip.
        QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
        QVERIFY(panel()->isVisible());
        QCOMPARE(QGuiApplication::focusWindow(), panel());
        QCOMPARE(m_state.selectedClipId(), std::optional<QString>(m_second.uuid));
        // Hides the panel again so later tests start without it.
        WindowManager::shared().hide();
        QTRY_VERIFY(!panel()->isVisible());
    }

    // Closed, the preview keeps nothing of its clip; after a long text it also lets go of its
    // graphics, which hold the text's drawn layout.
    void aClosedPreviewKeepsNothingOfItsClip()
    {
        // One byte past kLongTextBytes, which counts as a long text.
        const QByteArray longText(ClipPreviewPanel::kLongTextBytes + 1, 'w');
        QVERIFY(showAndWait(preview::textClip(longText), QStringLiteral("TextClipPreviewRenderer")));
        // For a long text, the window keeps neither its graphics nor its scene graph once closed.
        QVERIFY(!previewWindow().isPersistentGraphics());
        QVERIFY(!previewWindow().isPersistentSceneGraph());
        // Watched from before the close, so an invalidation that happens during it is counted.
        QSignalSpy invalidated(&previewWindow(), &QQuickWindow::sceneGraphInvalidated);
        previewWindow().hide();
        previewWindow().setShowing(false);
        // Closing releases the QML root and empties the window's clip.
        QTRY_VERIFY(!previewWindow().rootObject());
        QVERIFY(previewWindow().clip().uuid.isEmpty());
        QTRY_VERIFY(invalidated.count() > 0);

        // A short text keeps the graphics for the next opening, which is then quicker.
        QVERIFY(showAndWait(preview::textClip("short"), QStringLiteral("TextClipPreviewRenderer")));
        // A short text keeps the graphics for the next opening.
        QVERIFY(previewWindow().isPersistentGraphics());
        previewWindow().hide();
        previewWindow().setShowing(false);
        QTRY_VERIFY(!previewWindow().rootObject());
    }

    // Dragged by its background, the window follows the pointer while the button is down and
    // stays where it was let go: later moves of the pointer leave it, and a click reaches it.
    void draggingTheBackgroundMovesTheWindowUntilRelease()
    {
        QVERIFY(showAndWait(preview::textClip("drag me"), QStringLiteral("TextClipPreviewRenderer")));
        QQuickItem *header = find(QStringLiteral("previewHeader"));
        QVERIFY(header);
        QTRY_VERIFY(header->width() > 0);
        // The centre of the header counts as background, unlike the text.
        const QPoint start = globalPoint(header, QPointF(header->width() / 2, header->height() / 2));
        const QPoint origin = previewWindow().position();

        // Counts the events as they reach the window, so every step can wait for its own.
        MouseMoveCounter moves(&previewWindow());
        pressAt(start, true);
        // Let go whatever happens, so no later test starts with the button down.
        bool released = false;
        // Releases the button when the test leaves early; `released` stops a second release after
        // the normal one.
        const auto letGo = qScopeGuard([&] {
            if (!released)
                pressAt(start, false);
        });
        QTRY_VERIFY(moves.presses == 1);
        // Ten steps of (-15, 9) add up to (-150, 90).
        const QPoint offset(-150, 90);
        // Each step waits until the window has seen at least `step` moves before the next one.
        for (int step = 1; step <= 10; ++step) {
            FakeInput::moveTo(start + offset * step / 10);
            // Each step reaches the window before the next, as a hand's would.
            QTRY_VERIFY(moves.moves >= step);
        }
        // While the button is down, the window moves with the pointer until its position matches
        // the offset.
        QVERIFY(previewWindow().isMovingWithPointer());
        QTRY_COMPARE(previewWindow().position(), origin + offset);
        // Released at the final point.
        pressAt(start + offset, false);
        released = true;
        QTRY_VERIFY(moves.releases == 1);
        QVERIFY(!previewWindow().isMovingWithPointer());

        // The pointer goes on over the window: the window stays put.
        const int before = moves.moves;
        // With the button up, moving the pointer over the window has to leave both the geometry
        // and the position where they were.
        FakeInput::moveTo(start + offset + QPoint(60, 40));
        QTRY_VERIFY(moves.moves > before);
        QTRY_COMPARE(previewWindow().geometry().topLeft(), origin + offset);
        QCOMPARE(previewWindow().position(), origin + offset);

        // Nothing holds the pointer: a click on the close button closes the preview.
        QQuickItem *close = find(QStringLiteral("closeButton"));
        QVERIFY(close);
        // A click on the close button has to close the preview.
        FakeInput::click(globalPoint(close, QPointF(close->width() / 2, close->height() / 2)));
        QTRY_VERIFY(!previewWindow().isShowing());
        QVERIFY(!previewWindow().isVisible());
    }

    // Dragging over the text selects it and does not move the window; the keyboard stays with
    // the panel, whose Return pastes the selected clip (and so closes the preview).
    void draggingSelectsTextWhileReturnPastes()
    {
        // Reset, so the paste count below covers only this test.
        m_pasteStrategy->count = 0;
        WindowManager::shared().show();
        QTRY_VERIFY(panel()->isVisible());
        QTRY_VERIFY(panel()->isActive());
        QTRY_COMPARE(m_state.clips().value(0).uuid, m_selectable.uuid);
        // Up to three Left presses, so the newest clip is selected whatever an earlier test left
        // selected.
        for (int i = 0; i < 3 && m_state.selectedClipId() != m_selectable.uuid; ++i) {
            QVERIFY(FakeInput::typeInto(panel(), XK_Left));
        }
        QTRY_COMPARE(m_state.selectedClipId(), std::optional<QString>(m_selectable.uuid));
        FakeInput::key(XK_space);
        QTRY_VERIFY(previewWindow().isShowing());
        QVERIFY(staysOnScreen(&previewWindow()));
        // The preview has to show the selected clip's full text.
        QTRY_COMPARE(textOf(QStringLiteral("previewBody")), QString::fromUtf8(m_selectable.content));
        QQuickItem *body = find(QStringLiteral("previewBody"));
        QVERIFY(body);
        QTRY_VERIFY(body->height() > 0);
        // Saved so the check below can show the drag did not move the window.
        const QRect frame = previewWindow().geometry();

        // A point just below the body's top padding, inside the first line.
        const qreal line = body->property("topPadding").toReal() + 8;
        // Pressed near the left edge and moved 20 pixels at a time, ending at x = 202.
        pressAt(globalPoint(body, QPointF(2, line)), true);
        for (int step = 1; step <= 10; ++step) {
            FakeInput::moveTo(globalPoint(body, QPointF(2 + step * 20, line)));
            // A hand's pace: a drag that jumps the whole way at once selects nothing between.
            QTest::qWait(10);
        }
        pressAt(globalPoint(body, QPointF(202, line)), false);
        QTRY_VERIFY(!body->property("selectedText").toString().isEmpty());
        // The drag started at the first character, so the selection has to be a prefix of the
        // content.
        QVERIFY(QString::fromUtf8(m_selectable.content).startsWith(body->property("selectedText").toString()));
        // A drag over text selects it and leaves the window where it was.
        QCOMPARE(previewWindow().geometry(), frame);
        QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
        // The keyboard stays with the panel.
        QCOMPARE(QGuiApplication::focusWindow(), panel());

        // Return hides the panel, closes the preview, triggers one paste and puts the clip's text
        // on the clipboard.
        FakeInput::key(XK_Return);
        QTRY_VERIFY(!panel()->isVisible());
        QVERIFY(!previewWindow().isShowing());
        QTRY_COMPARE(m_pasteStrategy->count, 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(m_selectable.content));
    }
};

// Supplies main() for this test class.
QUELLBOX_WINDOWS_TEST_MAIN(PreviewViewsTest)

#include "tst_preview_views.moc"
