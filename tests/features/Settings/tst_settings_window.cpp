// The settings window and its General tab on a real X display with a window manager, driven
// by real pointer and key input, over the real store, settings, desktop entries and capture
// loop of the test's private home. The user's language is German (LANG=de_DE), so installed
// applications carry their German names.
#include "SettingsFixtures.h"
#include "SettingsWindowFixtures.h"
#include "common/EventLoopWaits.h"

#include "common/ClipboardOwner.h"
#include "common/Contrast.h"
#include "common/OtherApplication.h"
#include "common/OtherApplicationWindow.h"

#include "app/AppDelegate.h"
#include "app/AppStateForeign.h"
#include "core/AppNotifications.h"
#include "core/AppState.h"
#include "core/Autostart/AutostartManager.h"
#include "core/Clipboard/ClipboardMonitor.h"
#include "core/Clipboard/SourceAppTracker.h"
#include "features/LookKit/SystemColors.h"
#include "platform/BackgroundTasks.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "windows/PanelPlacement.h"
#include "windows/UiEngine.h"
#include "windows/WindowManager.h"

#include <QApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QScreen>
#include <QThreadPool>
#include <QTranslator>
#include <QtTest>

#include <X11/keysym.h>

using namespace settings_fixtures;
using namespace settings_window;

namespace {

// Drives the settings window end to end: initTestCase starts a session over the test's AppState,
// installs a test application and sets up WindowManager with the content view. Each test opens the
// window through the fixtures, finds QML items by object name, clicks and types through FakeInput,
// then checks item properties, stored settings, store row counts and grabbed pixels. Every QML
// warning from a resource file fails the running test, and cleanup hides the panel and closes the
// window, finishing pending work, so each test begins with a closed window. kPages holds the
// object names of the five tab pages in tab order, so page(i) finds the page of the i-th tab.
const QStringList kPages = {QStringLiteral("generalSettingsView"), QStringLiteral("themeSettingsView"),
                            QStringLiteral("aiSettingsView"), QStringLiteral("foldersSettingsView"),
                            QStringLiteral("aboutView")};

// Shows the panel and waits until it holds the keyboard, so its activation cannot arrive
// later and take the keyboard from the settings window.
void showPanel()
{
    settings_window::showPanelWithKeyboard();
}

// A missing item yields a placeholder naming it, so a comparison fails with that name instead of
// passing on empty text or dereferencing null.
QString textOf(const char *name)
{
    QQuickItem *item = find(name);
    return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// The visible items below `root` (itself included) whose class is or inherits `className`.
QList<QQuickItem *> visibleItemsOf(QQuickItem *root, const char *className)
{
    QList<QQuickItem *> found;
    if (!root || !root->isVisible())
        return found;
    if (root->inherits(className))
        found.append(root);
    for (QQuickItem *child : root->childItems())
        found += visibleItemsOf(child, className);
    return found;
}

// A string table that knows one word.
class GermanTabs : public QTranslator {
public:
    // Reports itself as not empty, so it is treated as holding translations.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "SettingsTabViewController") == 0 && qstrcmp(source, "General") == 0)
            return QStringLiteral("Allgemein");
        // A null string leaves every other text untranslated, so it shows its source text.
        return {};
    }
};

// Waits until the capture loop has looked at the clipboard's latest change and whatever save
// it started has finished.
bool copyAndWaitUntilConsumed(ClipboardOwner &owner, const QString &text)
{
    // The change count read before copying tells when the copy has reached the clipboard; a failed
    // copy or no change within the timeout returns false at once.
    const qint64 before = platform::Pasteboard::general().changeCount();
    if (!owner.copyText(text) ||
        !QTest::qWaitFor([&] { return platform::Pasteboard::general().changeCount() > before; }, kQuellboxTryTimeoutMs))
        return false;
    // Up to 10 seconds for the monitor's last seen change to equal the clipboard's current one.
    const bool consumed = QTest::qWaitFor(
        [] { return ClipboardMonitor::shared().lastChangeCount() == platform::Pasteboard::general().changeCount(); },
        10000);
    // The change is read and saved off the main thread, one change after another.
    const bool saved = ClipboardMonitor::shared().waitForCaptures(std::chrono::seconds(30));
    // Background tasks are waited for after the captures, so work they started is finished too.
    platform::BackgroundTasks::waitForDone();
    return consumed && saved;
}

} // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT

private:
    // Handed to startSession and read later through clips() to see what the panel holds.
    AppState m_state;
    QString m_fooBarIcon;

    QQuickItem *page(int index) const { return find(kPages.at(index)); }

private slots:
    void initTestCase()
    {
        QVERIFY(settings_window::startSession(m_state));
        // main sets LANG to German before the application starts; this confirms Qt took it.
        QCOMPARE(QLocale().name(), QStringLiteral("de_DE"));
        m_fooBarIcon = installFooBar();
        WindowManager::shared().setUp(AppDelegate::contentViewUrl());
        // The pointer starts from one known place for every test.
        FakeInput::moveTo(QPoint(960, 100));
    }

    void init()
    {
        // Any warning of the QML engine fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
    }

    // Hides the panel only if one exists, then closes the window and lets its work finish, so no
    // test inherits an open window.
    void cleanup()
    {
        if (panel())
            hidePanel();
        closeWindowAndFinishWork();
    }

    // --- the tab host ---

    void fiveTabsInOrderEachWithItsSymbolAndPage()
    {
        openWindow();
        QCOMPARE(window()->title(), QStringLiteral("Settings"));
        QQuickItem *tabs = find("settingsTabs");
        QVERIFY(tabs);
        const QList<QQuickItem *> buttons = tabs->childItems();
        // The buttons are the tab bar's child items in order, so the count and indices depend on
        // it having no other children.
        QCOMPARE(buttons.size(), 5);
        const QStringList labels = {QStringLiteral("General"), QStringLiteral("Themes"), QStringLiteral("AI"),
                                    QStringLiteral("Folders"), QStringLiteral("About")};
        const QStringList symbols = {QStringLiteral("gearshape"), QStringLiteral("swatchpalette"),
                                     QStringLiteral("sparkles"), QStringLiteral("folder"),
                                     QStringLiteral("info.circle")};
        for (int i = 0; i < 5; ++i) {
            QQuickItem *button = buttons.at(i);
            QCOMPARE(button->property("text").toString(), labels.at(i));
            QCOMPARE(button->property("symbol").toString(), symbols.at(i));
            QCOMPARE(button->property("display").toInt(), 3); // AbstractButton.TextUnderIcon
            QCOMPARE(attached(button, "Accessible.name").toString(), labels.at(i));
            QQuickItem *symbol = button->findChild<QQuickItem *>(QStringLiteral("tabSymbol"));
            QVERIFY(symbol);
            QVERIFY(!symbol->property("iconName").toString().isEmpty()); // an icon, not a glyph
            QCOMPARE(attached(symbol, "Accessible.name").toString(), labels.at(i));
            QVERIFY(page(i));
            // Every page exists at 550 × 620 before its tab is first selected.
            QCOMPARE(page(i)->size(), QSizeF(550, 620));
        }
        QVERIFY(buttons.at(0)->property("checked").toBool());
        QVERIFY(page(0)->isVisible());

        // Selecting Themes, then About: one tab checked at a time, the title stays.
        selectTab("themesTab");
        QVERIFY(!buttons.at(0)->property("checked").toBool());
        QVERIFY(page(1)->isVisible());
        selectTab("aboutTab");
        QVERIFY(!buttons.at(1)->property("checked").toBool());
        QVERIFY(page(4)->isVisible());
        QCOMPARE(window()->title(), QStringLiteral("Settings"));
        // Every page lives on; the window keeps its size.
        for (int i = 0; i < 5; ++i)
            QVERIFY(page(i));
        QCOMPARE(window()->size().width(), 550);
        // Back to General: the window reopens on the last chosen tab, and later tests expect
        // General.
        selectTab("generalTab");
    }

    void translatedLabelsReachTheButtonAndItsSymbol()
    {
        openWindow();
        GermanTabs german;
        // The translator is a stack object and Qt does not take it over, so it is removed before
        // the test returns; retranslate() makes the bound texts reread their strings.
        QCoreApplication::installTranslator(&german);
        UiEngine::shared()->retranslate();
        QQuickItem *general = find("generalTab");
        QCOMPARE(general->property("text").toString(), QStringLiteral("Allgemein"));
        QCOMPARE(attached(general, "Accessible.name").toString(), QStringLiteral("Allgemein"));
        QQuickItem *symbol = general->findChild<QQuickItem *>(QStringLiteral("tabSymbol"));
        QCOMPARE(attached(symbol, "Accessible.name").toString(), QStringLiteral("Allgemein"));
        // The translator knows only "General", so Themes keeps its English label.
        QCOMPARE(find("themesTab")->property("text").toString(), QStringLiteral("Themes"));
        QCoreApplication::removeTranslator(&german);
        UiEngine::shared()->retranslate();
        QCOMPARE(general->property("text").toString(), QStringLiteral("General"));
    }

    void pagesAppearWithTheirTabAndTheWindow()
    {
        openWindow();
        QVERIFY(page(0)->property("isOnScreen").toBool());
        QSignalSpy generalAppeared(page(0), SIGNAL(appeared()));
        QSignalSpy generalGone(page(0), SIGNAL(disappeared()));
        QSignalSpy foldersAppeared(page(3), SIGNAL(appeared()));
        QSignalSpy foldersGone(page(3), SIGNAL(disappeared()));

        selectTab("foldersTab");
        QCOMPARE(generalGone.count(), 1);
        QCOMPARE(foldersAppeared.count(), 1);

        // Closing hides the page with the window; reopening brings back the same tab.
        QPointer<QQuickItem> content = root();
        closeWindow();
        QCOMPARE(foldersGone.count(), 1);
        openWindow();
        QCOMPARE(root(), content.data());
        // Reopening shows Folders again, the tab last chosen, so General gets no appeared() signal
        // here.
        QCOMPARE(foldersAppeared.count(), 2);
        QVERIFY(find("foldersTab")->property("checked").toBool());
        QCOMPARE(generalAppeared.count(), 0);

        selectTab("generalTab");
        QCOMPARE(generalAppeared.count(), 1);
        QCOMPARE(foldersGone.count(), 2);
    }

    // --- Appearance & Behavior ---

    void alignmentMovesOnlyAVisiblePanel()
    {
        // A 40-pixel dock of another application along the bottom of the screen.
        OtherApplicationWindow dock(QRect(0, 1040, 1920, 40),
                                    {QStringLiteral("--dock-bottom"), QStringLiteral("--no-focus")});
        QVERIFY(dock.waitUntilReady());
        QTRY_COMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1920, 1040));
        // Reset settings start on "Above the Taskbar".
        resetSettings();
        openWindow();
        QQuickItem *picker = find("windowAlignmentPicker");
        QCOMPARE(picker->property("displayText").toString(), QStringLiteral("Above the Taskbar"));
        const int height = WindowManager::panelHeight();

        // Hidden: stored, and the panel neither shows nor moves.
        choose(picker, 1);
        QVERIFY(SettingsManager::shared().settings().alignWithScreenBottom);
        QCOMPARE(picker->property("displayText").toString(), QStringLiteral("Bottom of Screen"));
        QVERIFY(waitUntilIdle());
        QVERIFY(!panel()->isVisible());
        showPanel();
        // The panel sits 8 pixels in from the edges: x 8 and width 1920 − 2 × 8 = 1904, bottom
        // edge 8 above the screen's 1080.
        QCOMPARE(panel()->geometry(), QRect(8, 1080 - 8 - height, 1904, height));

        // Visible: it moves at once, through the frames between. (The choice is made without a
        // click: a click into this window takes the keyboard, and the panel hides then.)
        QSignalSpy moved(panel(), &QWindow::yChanged);
        QVERIFY(QMetaObject::invokeMethod(picker, "chosen", Q_ARG(int, 0)));
        QVERIFY(!SettingsManager::shared().settings().alignWithScreenBottom);
        QCOMPARE(picker->property("displayText").toString(), QStringLiteral("Above the Taskbar"));
        QVERIFY(panel()->isVisible());
        // Above the taskbar the bottom edge is 8 above the available 1040 instead.
        QTRY_COMPARE(panel()->geometry(), QRect(8, 1040 - 8 - height, 1904, height));
        QVERIFY(moved.count() > 2);

        // The shown choice once more: the menu answers, nothing is written.
        const int writes = SettingsManager::shared().writeCount();
        choose(picker, 0);
        QCOMPARE(SettingsManager::shared().writeCount(), writes);
        QCOMPARE(picker->property("displayText").toString(), QStringLiteral("Above the Taskbar"));
    }

    void launchAtLoginSwitchFollowsARefusedRegistration()
    {
        resetSettings();
        const QString folder = QFileInfo(AutostartManager::defaultEntryPath()).absolutePath();
        QDir(folder).removeRecursively();
        // A file where the autostart folder belongs makes the registration fail.
        QVERIFY(writeFile(folder, "a file where the folder must be"));
        openWindow();
        QQuickItem *toggle = find("launchAtLoginSwitch");
        QVERIFY(!toggle->property("checked").toBool());
        click(toggle);
        QVERIFY(waitForInputToSettle(0));
        // The refused registration leaves the switch off and the setting false.
        QVERIFY(!toggle->property("checked").toBool());
        QVERIFY(!SettingsManager::shared().settings().startupAtLogin);

        // With the file gone, registration can succeed: the switch, the setting and the autostart
        // entry all follow it on and off.
        QVERIFY(QFile::remove(folder));
        click(toggle);
        QTRY_VERIFY(toggle->property("checked").toBool());
        QVERIFY(SettingsManager::shared().settings().startupAtLogin);
        QVERIFY(AutostartManager::shared().isEnabled());
        click(toggle);
        QTRY_VERIFY(!toggle->property("checked").toBool());
        QVERIFY(!AutostartManager::shared().isEnabled());
    }

    void accessibilityRowShowsBothFormsAndPollsOnlyWhileShown()
    {
        openWindow();
        AccessibilityMonitor *monitor = generalModel()->accessibilityMonitor();
        bool trusted = false;
        // The trust source reads the local `trusted` by reference, so the test decides the answer;
        // polling every 50 ms makes a change show quickly.
        monitor->setTrustSource([&] { return trusted; });
        monitor->setPollInterval(std::chrono::milliseconds(50));
        selectTab("themesTab");
        // Polling runs only while the General page is shown, not while another tab is.
        QVERIFY(!monitor->isPolling());
        selectTab("generalTab");
        QVERIFY(monitor->isPolling());

        const bool dark = SystemColors::instance()->effectiveDark();
        QTRY_VERIFY(find("accessibilityRequired")->isVisible());
        QVERIFY(!find("accessibilityGranted")->isVisible());
        QVERIFY(find("pasteUnavailableCaption")->isVisible());
        QImage image = grab();
        // The required symbol must show the orange of the current scheme in the grabbed image.
        QVERIFY(showsColour(image, find("requiredSymbol"), SystemColors::color(SystemColors::Name::Orange, dark)));

        trusted = true;
        QTRY_VERIFY(find("accessibilityGranted")->isVisible());
        QVERIFY(!find("accessibilityRequired")->isVisible());
        QVERIFY(!find("pasteUnavailableCaption")->isVisible());
        image = grab();
        QVERIFY(showsColour(image, find("grantedSymbol"), SystemColors::color(SystemColors::Name::Green, dark)));

        // Closed: no polling; reopened: read at once, before any tick.
        closeWindow();
        QVERIFY(!monitor->isPolling());
        trusted = false;
        // With an hour between ticks, a state seen right after reopening must come from a read
        // made on opening.
        monitor->setPollInterval(std::chrono::hours(1));
        openWindow();
        QVERIFY(monitor->isPolling());
        QVERIFY(!monitor->isGranted());
        QTRY_VERIFY(find("accessibilityRequired")->isVisible());
        // The monitor outlives this test, and its trust source holds a reference to a local, so it
        // is cleared and the normal interval restored before returning.
        monitor->setTrustSource({});
        monitor->setPollInterval(AccessibilityMonitor::kPollInterval);
    }

    void whitespaceSwitchStoresItsValue()
    {
        resetSettings();
        openWindow();
        QQuickItem *toggle = find("ignoreWhitespaceSwitch");
        // After a reset the whitespace switch starts on.
        QVERIFY(toggle->property("checked").toBool());
        click(toggle);
        QTRY_VERIFY(!SettingsManager::shared().settings().ignoreGhostClips);
        QVERIFY(!toggle->property("checked").toBool());
        click(toggle);
        QTRY_VERIFY(SettingsManager::shared().settings().ignoreGhostClips);
    }

    // --- Data Management ---

    void limitPickersStoreTheirChoice()
    {
        resetSettings();
        openWindow();
        QQuickItem *maxItems = find("maxItemsPicker");
        QCOMPARE(maxItems->width(), 120.0);
        // 50, the default, is none of the choices: it shows as a first row of its own.
        QCOMPARE(maxItems->property("currentIndex").toInt(), 0);
        QCOMPARE(maxItems->property("displayText").toString(), QStringLiteral("50"));
        QCOMPARE(maxItems->property("count").toInt(), 5);
        choose(maxItems, 2);
        // Index 2 of the five rows is 500; once a listed value is stored, the extra row goes and
        // the count drops to 4.
        QCOMPARE(SettingsManager::shared().settings().maxItems, 500);
        QCOMPARE(maxItems->property("displayText").toString(), QStringLiteral("500"));
        QCOMPARE(maxItems->property("count").toInt(), 4);
        QQuickItem *autoDelete = find("autoDeletePicker");
        QCOMPARE(autoDelete->property("displayText").toString(), QStringLiteral("30 days"));
        choose(autoDelete, 3);
        // "Never", index 3, is stored as 0 days.
        QCOMPARE(SettingsManager::shared().settings().autoDeleteDays, 0);
        QCOMPARE(autoDelete->property("displayText").toString(), QStringLiteral("Never"));
    }

    void removeDuplicatesButtonKeepsTheLiveCopy()
    {
        emptyStore();
        // Four rows go in, ids 4, 9 and 12 holding "h" and 13 holding "x", but the history counts
        // 3, leaving out the one stored with the extra true flag.
        store({{4, QStringLiteral("h")},
               {9, QStringLiteral("h")},
               {12, QStringLiteral("h"), true},
               {13, QStringLiteral("x")}});
        openWindow();
        QTRY_COMPARE(textOf("historySizeText"), QStringLiteral("3"));
        click(find("removeDuplicatesButton"));
        // Only clip 9 of the "h" clips remains, with 13 untouched, and the count falls to 2.
        QTRY_COMPARE(clipIds(), (QList<qint64>{9, 13}));
        QTRY_COMPARE(textOf("historySizeText"), QStringLiteral("2"));
    }

    void clearHistoryAsksFirstAndEmptiesTheOpenPanel()
    {
        emptyStore();
        // A folder is written to show that clearing the history keeps folders.
        pool().write([](db::Connection &db) {
            FolderRecord folder;
            folder.name = QStringLiteral("Work");
            folder.createdAt = QDateTime::currentDateTimeUtc();
            folder.insert(db);
        });
        const QStringList files =
            store({{1, QStringLiteral("a"), false, true}, {2, QStringLiteral("b")}, {3, QStringLiteral("c"), true}});
        // An image in the images folder that belongs to no clip, to show that clearing removes
        // only the clips' own files.
        const QString orphan = QDir(imagesFolder()).filePath(QStringLiteral("not-a-clip.png"));
        QVERIFY(writeFile(orphan, png(Qt::blue)));
        AppNotifications::shared().postClipboardDidChange();
        openWindow();
        QTRY_COMPARE(textOf("historySizeText"), QStringLiteral("2"));
        showPanel();
        QTRY_COMPARE(m_state.clips().size(), 2);

        QObject *clearDialog = dialog("clearHistoryDialog");
        QVERIFY(clearDialog);
        QQuickItem *cancel = inDialog(clearDialog, "dialogCancelButton");
        QQuickItem *confirm = inDialog(clearDialog, "dialogConfirmButton");
        // Waits until the dialog is open and the window active, so the keys that follow reach the
        // dialog.
        const auto openDialog = [&] {
            click(find("clearHistoryButton"));
            QTRY_VERIFY(clearDialog->property("opened").toBool());
            QTRY_VERIFY(window()->isActive());
        };
        // Escape, "Cancel", and Return or Space (which take "Cancel", the default button, that
        // holds the keyboard) leave the store alone; the dialog holds the keyboard meanwhile.
        openDialog();
        QCOMPARE(inDialog(clearDialog, "dialogTitle")->property("text").toString(),
                 QStringLiteral("Clear all history?"));
        FakeInput::key(XK_Escape);
        QTRY_VERIFY(!clearDialog->property("visible").toBool());
        openDialog();
        click(cancel);
        QTRY_VERIFY(!clearDialog->property("visible").toBool());
        // Return, keypad Enter and Space each close the dialog through Cancel, which holds the
        // focus when it opens.
        for (const xcb_keysym_t key : {XK_Return, XK_KP_Enter, XK_space}) {
            openDialog();
            QTRY_VERIFY(cancel->hasActiveFocus());
            FakeInput::key(key);
            QTRY_VERIFY(!clearDialog->property("visible").toBool());
        }
        // Three rows still stored: nothing above cleared the store.
        QCOMPARE(count("clips"), qint64(3));
        // Return stays "Cancel" even with the keyboard on "Clear".
        openDialog();
        FakeInput::key(XK_Tab);
        QTRY_VERIFY(confirm->hasActiveFocus());
        FakeInput::key(XK_Return);
        QTRY_VERIFY(!clearDialog->property("visible").toBool());
        QCOMPARE(count("clips"), qint64(3));

        // "Clear" takes Tab, then Space (or a click); the store empties off the main thread, and
        // the tab and the panel follow once it is done.
        openDialog();
        QTRY_VERIFY(cancel->hasActiveFocus());
        FakeInput::key(XK_Tab);
        QTRY_VERIFY(confirm->hasActiveFocus());
        // Space presses the focused Clear button.
        FakeInput::key(XK_space);
        QTRY_VERIFY(!clearDialog->property("visible").toBool());
        QTRY_COMPARE(textOf("historySizeText"), QStringLiteral("0"));
        QCOMPARE(count("clips"), qint64(0));
        QCOMPARE(count("clip_images"), qint64(0));
        // Clips and their image rows are gone; the one folder stays.
        QCOMPARE(count("folders"), qint64(1));
        QVERIFY(!QFileInfo::exists(QDir(programFolder()).filePath(files.at(0))));
        // The first clip's file is deleted while the unrelated image stays.
        QVERIFY(QFileInfo::exists(orphan));
        QTRY_COMPARE(m_state.clips().size(), 0);
    }

    // The destructive buttons' titles read at 4.5:1 or better against the face they are drawn
    // on, in both schemes, in colours of the named-colour table.
    void destructiveButtonsReadInBothSchemes()
    {
        openWindow();
        QObject *clearDialog = dialog("clearHistoryDialog");
        for (const bool dark : {false, true}) {
            SettingsManager::shared().update(
                [&](AppSettings &s) { s.theme = dark ? QStringLiteral("dark") : QStringLiteral("light"); });
            QCOMPARE(SystemColors::instance()->effectiveDark(), dark);
            const auto expectReadable = [dark](QQuickItem *button) {
                const QImage shown = grab();
                // The sample point lies 4 units in from the button's left edge at mid-height,
                // scaled by the device pixel ratio to a pixel of the grab.
                const QPointF inside = button->mapToScene(QPointF(4, button->height() / 2)) * shown.devicePixelRatio();
                const QColor ground = shown.pixelColor(inside.toPoint());
                const QColor ink =
                    button->property("contentItem").value<QQuickItem *>()->property("color").value<QColor>();
                // The title colour must be the table's destructive text colour and the pixel under
                // it the control background, before the 4.5:1 contrast is checked.
                QCOMPARE(ink.rgba(), SystemColors::color(SystemColors::Name::DestructiveText, dark).rgba());
                QCOMPARE(ground.rgb(), SystemColors::color(SystemColors::Name::ControlBackground, dark).rgb());
                const double ratio = contrast::ratio(ink, ground);
                QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1, %2 scheme: %3:1")
                                                      .arg(button->objectName(), dark ? "dark" : "light")
                                                      .arg(ratio, 0, 'f', 2)));
            };
            expectReadable(find("clearHistoryButton"));
            click(find("clearHistoryButton"));
            QTRY_VERIFY(clearDialog->property("opened").toBool());
            expectReadable(inDialog(clearDialog, "dialogConfirmButton"));
            // Escape closes the dialog before the next scheme.
            FakeInput::key(XK_Escape);
            QTRY_VERIFY(!clearDialog->property("visible").toBool());
        }
        // Restores the default theme for later tests.
        resetSettings();
    }

    // At the default font no text of any tab is cut or runs out of its place, and every
    // choice of every picker fits its button and its list.
    void noTextIsCut()
    {
        openWindow();
        for (const char *tab : {"generalTab", "themesTab", "aiTab", "foldersTab", "aboutTab"}) {
            selectTab(tab);
            settle();
            // All visible text items of the current tab; a hidden item's subtree is skipped.
            const QList<QQuickItem *> texts = visibleItemsOf(window()->contentItem(), "QQuickText");
            QVERIFY(!texts.isEmpty());
            for (QQuickItem *text : texts) {
                const QString shown = text->property("text").toString();
                QVERIFY2(!text->property("truncated").toBool(),
                         qPrintable(QStringLiteral("%1: \"%2\" is cut").arg(QLatin1String(tab), shown)));
                // Only text that neither wraps (wrap mode 0) nor elides can run past its width
                // unnoticed; 1 unit of slack allows for rounding.
                if (text->property("wrapMode").toInt() == 0 && text->property("elide").toInt() == Qt::ElideNone)
                    QVERIFY2(
                        text->property("contentWidth").toReal() <= text->width() + 1,
                        qPrintable(QStringLiteral("%1: \"%2\" runs out of its place").arg(QLatin1String(tab), shown)));
            }
            for (QQuickItem *picker : visibleItemsOf(window()->contentItem(), "QQuickComboBox")) {
                auto *face = picker->property("contentItem").value<QQuickItem *>();
                // The room for a choice is the face's width less its left and right padding.
                const qreal room =
                    face->width() - face->property("leftPadding").toReal() - face->property("rightPadding").toReal();
                click(picker);
                QObject *popup = picker->property("popup").value<QObject *>();
                QTRY_VERIFY(popup->property("opened").toBool());
                settle();
                int choices = 0;
                for (QQuickItem *row :
                     visibleItemsOf(popup->property("contentItem").value<QQuickItem *>(), "QQuickText")) {
                    // Only texts inside an item delegate are choices; other texts in the popup are
                    // skipped.
                    if (!row->parentItem() || !row->parentItem()->inherits("QQuickItemDelegate"))
                        continue;
                    ++choices;
                    const QString choice = row->property("text").toString();
                    QVERIFY2(!row->property("truncated").toBool(), qPrintable(choice + QStringLiteral(" is cut")));
                    QVERIFY2(row->implicitWidth() <= room + 1,
                             qPrintable(QStringLiteral("%1 does not fit %2").arg(choice, picker->objectName())));
                }
                // The number of choices checked must equal the picker's count, so no row escapes
                // the check.
                QCOMPARE(choices, picker->property("count").toInt());
                FakeInput::key(XK_Escape);
                QTRY_VERIFY(!popup->property("visible").toBool());
            }
        }
        selectTab("generalTab");
    }

    // --- Ignored Applications ---

    void addedApplicationCarriesItsLocalizedNameAndIsIgnored()
    {
        resetSettings();
        openWindow();
        // With reset settings no application is ignored and the empty note shows.
        QCOMPARE(textOf("noIgnoredApplications"), QStringLiteral("No applications ignored."));
        QVERIFY(find("noIgnoredApplications")->isVisible());

        QObject *picker = dialog("applicationPickerDialog");
        QVERIFY(picker);
        QQuickItem *addButton = inDialog(picker, "dialogConfirmButton");
        click(find("addApplicationButton"));
        QTRY_VERIFY(picker->property("opened").toBool());
        // The add button stays disabled until a row is chosen.
        QVERIFY(!addButton->isEnabled()); // nothing chosen yet
        QQuickItem *list = inDialog(picker, "applicationList");
        QVERIFY(list);
        QQuickItem *fooRow = nullptr;
        // The assignment inside the wait keeps the row once it appears; the double parentheses
        // mark it as meant.
        QTRY_VERIFY((fooRow = itemNamed(list, QStringLiteral("Foo Balken"))));
        QQuickItem *icon = fooRow->findChild<QQuickItem *>(QStringLiteral("applicationIcon"));
        QVERIFY(icon && icon->isVisible());
        QVERIFY(showsColour(grab(), icon, QColor(0xE0, 0x10, 0x10)));
        click(fooRow);
        QTRY_VERIFY(addButton->isEnabled());
        click(addButton);
        QTRY_VERIFY(!picker->property("visible").toBool());
        // The stored entry is the German name the installed application carries.
        QCOMPARE(SettingsManager::shared().settings().ignoredApps, QStringList{QStringLiteral("Foo Balken")});

        // The row: its name and the entry's icon.
        QTRY_VERIFY(find("ignoredApplication"));
        QCOMPARE(textOf("ignoredApplicationName"), QStringLiteral("Foo Balken"));
        QVERIFY(!find("noIgnoredApplications")->isVisible());
        QQuickItem *rowIcon = find("ignoredApplication")->findChild<QQuickItem *>(QStringLiteral("applicationIcon"));
        QVERIFY(rowIcon && rowIcon->isVisible());
        QVERIFY(showsColour(grab(), rowIcon, QColor(0xE0, 0x10, 0x10)));

        // Adding it again adds nothing.
        click(find("addApplicationButton"));
        QTRY_VERIFY(picker->property("opened").toBool());
        QTRY_VERIFY((fooRow = itemNamed(list, QStringLiteral("Foo Balken"))));
        click(fooRow);
        // Waiting for the window and the list to hold the keyboard makes Return reach the list,
        // which confirms like the add button.
        QTRY_VERIFY(window()->isActive());
        QTRY_VERIFY(list->hasActiveFocus());
        FakeInput::key(XK_Return);
        QTRY_VERIFY(!picker->property("visible").toBool());
        // Confirming the same application again leaves a single entry.
        QCOMPARE(SettingsManager::shared().settings().ignoredApps, QStringList{QStringLiteral("Foo Balken")});

        // A copy made in a window of the application is not captured; one made elsewhere is.
        emptyStore();
        // Both capture services start only here, after the store was emptied.
        SourceAppTracker::shared().start();
        ClipboardMonitor::shared().start();
        ClipboardOwner owner;
        OtherApplication foo(QStringLiteral("FooBar"));
        OtherApplication editor(QStringLiteral("Editor"));
        QVERIFY(foo.activate(QStringLiteral("Foo Balken")));
        QVERIFY(copyAndWaitUntilConsumed(owner, QStringLiteral("a secret from Foo")));
        // A copy made while the ignored application's window is active is not stored.
        QCOMPARE(count("clips"), qint64(0));
        QVERIFY(editor.activate(QStringLiteral("Editor")));
        QVERIFY(copyAndWaitUntilConsumed(owner, QStringLiteral("a note")));
        // A copy made in another application's window is stored.
        QCOMPARE(count("clips"), qint64(1));
        owner.stopAll();

        // The trash removes the entry.
        openWindow();
        click(find("removeIgnoredApplication"));
        QTRY_VERIFY(SettingsManager::shared().settings().ignoredApps.isEmpty());
        QTRY_VERIFY(find("noIgnoredApplications")->isVisible());
    }

    void missingApplicationShowsTheAppSymbol()
    {
        SettingsManager::shared().update([](AppSettings &s) { s.ignoredApps = {QStringLiteral("Not Installed")}; });
        openWindow();
        QTRY_VERIFY(find("ignoredApplication"));
        QQuickItem *row = find("ignoredApplication");
        // With no installed entry under that name, the icon is hidden and the generic "app" symbol
        // shows in the scheme's secondary label colour.
        QVERIFY(!row->findChild<QQuickItem *>(QStringLiteral("applicationIcon"))->isVisible());
        QQuickItem *symbol = row->findChild<QQuickItem *>(QStringLiteral("applicationSymbol"));
        QVERIFY(symbol->isVisible());
        QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("app"));
        QCOMPARE(symbol->property("color").value<QColor>(),
                 SystemColors::color(SystemColors::Name::SecondaryLabel, SystemColors::instance()->effectiveDark()));
        resetSettings();
    }

    // --- the whole window, light and dark ---

    void everyTabDrawsInBothSchemesWithoutWarnings()
    {
        // When the variable names a folder, each scheme's General tab is also saved there as an
        // image.
        const QString shots = QString::fromLocal8Bit(qgetenv("QUELLBOX_SETTINGS_SHOTS"));
        SettingsManager::shared().update([](AppSettings &s) {
            s.ignoredApps = {QStringLiteral("Foo Balken"), QStringLiteral("Not Installed")};
        });
        emptyStore();
        store({{1, QStringLiteral("a")}, {2, QStringLiteral("b")}});
        openWindow();
        for (const QString &scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            SettingsManager::shared().update([&](AppSettings &s) { s.theme = scheme; });
            QCOMPARE(SystemColors::instance()->effectiveDark(), scheme == QLatin1String("dark"));
            for (const char *tab : {"themesTab", "aiTab", "foldersTab", "aboutTab", "generalTab"}) {
                selectTab(tab);
                // Selecting and grabbing each tab draws it, so a QML warning while drawing fails
                // the test through init's rule.
                QVERIFY(!grab().isNull());
            }
            QTRY_COMPARE(textOf("historySizeText"), QStringLiteral("2"));
            QVERIFY(waitUntilIdle());
            const QImage image = grab();
            // A pixel near the left edge at height 100 must be the window background of the
            // scheme.
            QCOMPARE(image.pixelColor(2, 100),
                     SystemColors::color(SystemColors::Name::WindowBackground, scheme == QLatin1String("dark")));
            if (!shots.isEmpty())
                QVERIFY(image.save(QDir(shots).filePath(QStringLiteral("general-%1.png").arg(scheme))));
        }
        resetSettings();
    }
};

int main(int argc, char **argv)
{
    // A German desktop: Qt takes the locale from these variables.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANGUAGE"})
        qunsetenv(name);
    // LANG is set before the application is constructed, so Qt reads it when it builds the locale.
    qputenv("LANG", "de_DE.UTF-8");
    QApplication application(argc, argv);
    SettingsWindowTest test;
    // Records the source folder, so the test can find data files relative to it.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings_window.moc"
