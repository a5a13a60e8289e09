// The settings window by keyboard alone, on a real X display with a window manager, driven by
// real key presses (XTest) over the real settings file, store and Secret Service of the test's
// private session: switching tabs, by click or by key, leaves no page that is no longer shown
// holding the keyboard, and so does every other road by which a control stops being shown;
// Tab walks every control of every tab in reading order, each showing a mark while it holds the
// keyboard, in both schemes; the Themes list chooses with its arrows; Escape and Ctrl+W close
// the window unless a dialog or a list of choices takes them first.
#include "SettingsFixtures.h"
#include "SettingsWindowFixtures.h"
#include "common/Contrast.h"
#include "common/EventLoopWaits.h"
#include "common/StoreFixtures.h"
#include "common/StoredApiKey.h"
#include "common/WindowsTestMain.h"

#include "app/AppDelegate.h"
#include "core/AppState.h"
#include "core/Settings/KeychainHelper.h"
#include "features/Settings/AISettingsModel.h"
#include "features/Settings/AboutModel.h"
#include "features/Settings/FoldersSettingsModel.h"
#include "features/Settings/KeyboardShownGuard.h"
#include "features/Settings/ShortcutRecorderModel.h"
#include "features/Settings/ThemeSettingsModel.h"

#include <QDesktopServices>
#include <QFile>
#include <QUuid>
#include <QtTest>

#include <X11/keysym.h>

using namespace settings_fixtures;
using namespace settings_window;

namespace {

const QStringList kTabs = {QStringLiteral("generalTab"), QStringLiteral("themesTab"), QStringLiteral("aiTab"),
                           QStringLiteral("foldersTab"), QStringLiteral("aboutTab")};
const QStringList kPages = {QStringLiteral("generalSettingsView"), QStringLiteral("themeSettingsView"),
                            QStringLiteral("aiSettingsView"), QStringLiteral("foldersSettingsView"),
                            QStringLiteral("aboutView")};
const xcb_keysym_t kDigits[] = {XK_1, XK_2, XK_3, XK_4, XK_5};
const QString kStoredKey = QStringLiteral("sk-stored-before");

// Every control of each tab in reading order, as prepare() leaves the tabs: one ignored
// application; a custom provider with the key revealed; four actions, the first expanded; one
// folder; the About tab's three pages.
const QList<QStringList> kStops = {
    {QStringLiteral("windowAlignmentPicker"), QStringLiteral("launchAtLoginSwitch"),
     QStringLiteral("ignoreWhitespaceSwitch"), QStringLiteral("shortcutRecorder"), QStringLiteral("maxItemsPicker"),
     QStringLiteral("autoDeletePicker"), QStringLiteral("removeDuplicatesButton"), QStringLiteral("clearHistoryButton"),
     QStringLiteral("removeIgnoredApplication"), QStringLiteral("addApplicationButton")},
    {QStringLiteral("themeBox")},
    {QStringLiteral("providerPicker"),      QStringLiteral("apiKeyField"),
     QStringLiteral("revealKeyButton"),     QStringLiteral("modelNameField"),
     QStringLiteral("baseUrlField"),        QStringLiteral("actionHeader"),
     QStringLiteral("deleteActionButton"),  QStringLiteral("actionNameField"),
     QStringLiteral("actionSymbolField"),   QStringLiteral("actionPromptArea"),
     QStringLiteral("actionEnabledSwitch"), QStringLiteral("actionReplaceSwitch"),
     QStringLiteral("actionHeader"),        QStringLiteral("deleteActionButton"),
     QStringLiteral("actionHeader"),        QStringLiteral("deleteActionButton"),
     QStringLiteral("actionHeader"),        QStringLiteral("deleteActionButton"),
     QStringLiteral("addActionButton"),     QStringLiteral("restoreDefaultsButton"),
     QStringLiteral("iconNamesHint")},
    {QStringLiteral("deleteFolderButton"), QStringLiteral("newFolderNameField")},
    {QStringLiteral("aboutLink_Website"), QStringLiteral("aboutLink_Support"),
     QStringLiteral("aboutLink_Privacy Policy")},
};

// Counts the key releases a window receives (repeats aside).
class KeyReleases : public QObject {
public:
    explicit KeyReleases(QObject *window) { window->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            ++count;
        return false;
    }
};

// Receives the addresses the program asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

// Presses the keys in order, lets them go in reverse order, and returns once the settings
// window has had every release, so each press has been handled.
bool press(std::initializer_list<xcb_keysym_t> keysyms)
{
    KeyReleases releases(window());
    pressCombination(keysyms);
    return QTest::qWaitFor([&] { return releases.count >= int(keysyms.size()); }, kQuellboxTryTimeoutMs);
}

QQuickItem *focused()
{
    return window() ? window()->activeFocusItem() : nullptr;
}

QString focusedName()
{
    QQuickItem *item = focused();
    return item ? item->objectName() : QStringLiteral("<nothing>");
}

QQuickItem *page(int index)
{
    return find(kPages.at(index));
}

bool holds(QQuickItem *outer, QQuickItem *item)
{
    for (QQuickItem *it = item; it; it = it->parentItem()) {
        if (it == outer)
            return true;
    }
    return false;
}

AISettingsModel *aiModel()
{
    return root() ? root()->findChild<AISettingsModel *>(QStringLiteral("aiSettingsModel")) : nullptr;
}

QByteArray settingsFile()
{
    QFile file(SettingsManager::shared().filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The scene rectangle of `item` in the image's pixels, grown by `margin` on every side.
QRect pixelsAround(const QImage &image, QQuickItem *item, int margin)
{
    const qreal ratio = image.devicePixelRatio();
    const QRectF scene =
        item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(-margin, -margin, margin, margin);
    return QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect() & image.rect();
}

// How many pixels around `item` changed between the two images by a contrast of 3:1 or more:
// what a mark that comes and goes with the keyboard shows.
int markedPixels(const QImage &with, const QImage &without, QQuickItem *item)
{
    const QRect area = pixelsAround(with, item, 6);
    int marked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (contrast::ratio(with.pixelColor(x, y), without.pixelColor(x, y)) >= 3.0)
                ++marked;
        }
    }
    return marked;
}

} // namespace

class SettingsKeyboardTest : public QObject {
    Q_OBJECT

private:
    AppState m_state;

    // The state kStops describes; the window opened and holding the keyboard. More actions,
    // folders and ignored applications make pages longer than the window.
    void prepare(const QString &scheme = QStringLiteral("light"), int moreActions = 0, int moreFolders = 0,
                 int moreIgnored = 0)
    {
        emptyStore();
        fixtures::insertFolder(pool(), QStringLiteral("A"), 1);
        for (int folder = 0; folder < moreFolders; ++folder)
            fixtures::insertFolder(pool(), QStringLiteral("More %1").arg(folder), folder + 2);
        // Two copies of one text: "Remove Duplicates" would delete one.
        store({{1, QStringLiteral("same")}, {2, QStringLiteral("same")}});
        SettingsManager::shared().setSettings(AppSettings());
        SettingsManager::shared().update([&](AppSettings &s) {
            s.theme = scheme;
            s.ignoredApps = {QStringLiteral("Not Installed")};
            for (int application = 0; application < moreIgnored; ++application)
                s.ignoredApps.append(QStringLiteral("Not Installed %1").arg(application));
            s.aiProvider = QStringLiteral("custom");
            s.aiModel = QStringLiteral("my-model");
            s.aiBaseUrl = QStringLiteral("https://llm.example/v1");
            // Restoring the defaults would give the last its title back.
            s.aiActions[3].title = QStringLiteral("Grammar");
            for (int action = 0; action < moreActions; ++action) {
                AIActionConfig more = s.aiActions[action % 4];
                more.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
                more.title = QStringLiteral("More %1").arg(action);
                s.aiActions.append(more);
            }
        });
        bool stored = false;
        QObject context;
        KeychainHelper::set(kStoredKey, KeychainHelper::kApiKeyAccount, &context, [&](bool) { stored = true; });
        QVERIFY(QTest::qWaitFor([&] { return stored; }, kQuellboxTryTimeoutMs));

        openWindow();
        auto *about = root()->findChild<AboutModel *>(QStringLiteral("aboutModel"));
        QVERIFY(about);
        about->setPages({QStringLiteral("https://quellbox.example/"), QStringLiteral("https://quellbox.example/help"),
                         QStringLiteral("https://quellbox.example/privacy")});
        AISettingsModel *ai = aiModel();
        AIActionListModel *actions = ai->actions();
        for (const AIActionConfig &shown : actions->actions()) {
            if (actions->isExpanded(shown.id))
                actions->toggleExpanded(shown.id);
        }
        actions->toggleExpanded(actions->keys().at(0));
        if (!ai->isKeyRevealed())
            ai->toggleKeyReveal();
        QTRY_VERIFY(ai->isKeyRevealed());
        QCOMPARE(ai->apiKey(), kStoredKey);
        // The store's answer rebuilds the folder rows: a walk begun before it would lose the
        // control it started from.
        auto *folders = root()->findChild<FoldersSettingsModel *>(QStringLiteral("foldersSettingsModel"));
        QSignalSpy reloaded(folders, &FoldersSettingsModel::foldersReloaded);
        folders->reloadFolders();
        QTRY_VERIFY(!reloaded.isEmpty());
        // The window opens on the tab shown last, the About tab's glow among them.
        QVERIFY(waitUntilIdle(Frames::Ignored));
    }

    // Switches to `tab` with Ctrl and its digit; the page shown holds the keyboard.
    void switchByDigit(int tab)
    {
        QVERIFY(press({XK_Control_L, kDigits[tab]}));
        QTRY_VERIFY(page(tab)->isVisible());
        QTRY_VERIFY(holds(page(tab), focused()));
    }

    // Tab from the page itself until the first control comes round again: the names of the
    // controls that held the keyboard, in order, and the controls themselves.
    QStringList walk(int tab, QList<QQuickItem *> *controls = nullptr)
    {
        switchByDigit(tab);
        QStringList names;
        QQuickItem *first = nullptr;
        for (int step = 0; step < 60; ++step) {
            if (!press({XK_Tab}))
                return {QStringLiteral("<a Tab went missing>")};
            (void)waitUntilIdle(Frames::Ignored);
            QQuickItem *item = focused();
            if (!item || !holds(page(tab), item))
                return names << QStringLiteral("<left the page: %1>").arg(focusedName());
            if (item == first)
                return names;
            if (!first)
                first = item;
            names.append(item->objectName());
            if (controls)
                controls->append(item);
        }
        return names << QStringLiteral("<no end>");
    }

    // Turns the wheel over `over`, a notch at a time, until `control` is out of sight, or, with
    // `untilGone`, until its list has let it go.
    void scrollAway(const QPointer<QQuickItem> &control, QQuickItem *over, bool untilGone = false)
    {
        const QPoint point = globalCentre(over);
        FakeInput::moveTo(point);
        for (int notch = 0; notch < 400 && control && (untilGone || KeyboardShownGuard::isShown(control)); ++notch) {
            FakeInput::click(point, 5);
            QVERIFY(waitUntilIdle(Frames::Ignored));
        }
        QVERIFY(untilGone ? control.isNull() : !KeyboardShownGuard::isShown(control));
    }

    // Hides `control` of `tab`, which holds the keyboard, by `road`.
    void hide(int tab, const QPointer<QQuickItem> &control, const QString &road)
    {
        if (road == QLatin1String("tab switched")) {
            click(find(kTabs.at((tab + 1) % 5)));
            QTRY_VERIFY(page((tab + 1) % 5)->isVisible());
        } else if (road == QLatin1String("window closed")) {
            closeWindow();
            QTRY_VERIFY(!window()->isVisible());
            openWindow();
        } else if (road == QLatin1String("scrolled away")) {
            scrollAway(control, tab == 0 ? page(0) : find(tab == 2 ? "aiSettingsForm" : "folderRows"));
        } else if (road == QLatin1String("row made anew")) {
            scrollAway(control, find("aiSettingsForm"), true);
        } else if (road == QLatin1String("hidden by its eye")) {
            click(find("revealKeyButton"));
            QTRY_VERIFY(!aiModel()->isKeyRevealed());
        } else if (road == QLatin1String("provider changed")) {
            // While the field keeps the keyboard: a click on the picker would take it first.
            aiModel()->chooseProvider(0);
            QTRY_VERIFY(!find("baseUrlRow")->isVisible());
        } else if (road == QLatin1String("card collapsed")) {
            click(find("actionHeader"));
            QTRY_VERIFY(!find("actionEditorPlace")->isVisible());
        } else if (road == QLatin1String("card deleted")) {
            const qsizetype before = SettingsManager::shared().settings().aiActions.size();
            click(find("deleteActionButton"));
            QTRY_COMPARE(SettingsManager::shared().settings().aiActions.size(), before - 1);
        } else if (road == QLatin1String("defaults restored")) {
            aiModel()->actions()->restoreDefaults();
        } else if (road == QLatin1String("its dialog answered") || road == QLatin1String("row deleted")) {
            QObject *shown = dialog(tab == 0 ? "clearHistoryDialog" : "deleteFolderDialog");
            QVERIFY(press({XK_space}));
            QTRY_VERIFY(shown->property("opened").toBool());
            click(inDialog(shown, tab == 0 ? "dialogCancelButton" : "dialogConfirmButton"));
            QTRY_VERIFY(!shown->property("visible").toBool());
            if (tab == 3)
                QTRY_COMPARE(count("folders"), 0);
        } else {
            QFAIL(qPrintable(QStringLiteral("no road called %1").arg(road)));
        }
        QVERIFY(waitUntilIdle(Frames::Ignored));
    }

private slots:
    void initTestCase() { QVERIFY(startSessionWithPointerAside(m_state, AppDelegate::contentViewUrl())); }

    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/"))); }

    void cleanup()
    {
        if (panel())
            hidePanel();
        closeWindowAndFinishWork();
    }

    // Ctrl+Tab and Ctrl+Shift+Tab go round the tabs, Ctrl+1 to Ctrl+5 pick one, from wherever
    // the keyboard is: the page itself, a prompt editor. A dialog keeps them. (A recording
    // hot-key recorder keeps them too: see tst_shortcut_recorder.)
    void keysSwitchTabs()
    {
        prepare();
        if (QTest::currentTestFailed())
            return; // nothing to walk without the window
        switchByDigit(0);
        for (int tab = 1; tab <= 5; ++tab) {
            QVERIFY(press({XK_Control_L, XK_Tab}));
            QTRY_VERIFY(page(tab % 5)->isVisible());
            QTRY_VERIFY(holds(page(tab % 5), focused()));
        }
        QVERIFY(press({XK_Control_L, XK_Shift_L, XK_Tab}));
        QTRY_VERIFY(page(4)->isVisible());
        QVERIFY(press({XK_Control_L, XK_Shift_L, XK_Tab}));
        QTRY_VERIFY(page(3)->isVisible());

        // From inside the prompt editor, which keeps plain Tab for moving on.
        switchByDigit(2);
        QQuickItem *prompt = find("actionPromptArea");
        prompt->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(press({XK_Control_L, XK_Tab}));
        QTRY_VERIFY(page(3)->isVisible());
        QVERIFY(!prompt->hasActiveFocus());

        // An open dialog keeps the keys to itself.
        switchByDigit(0);
        click(find("clearHistoryButton"));
        QObject *dialog = root()->findChild<QObject *>(QStringLiteral("clearHistoryDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(press({XK_Control_L, XK_3}));
        QVERIFY(waitUntilIdle());
        QVERIFY(page(0)->isVisible());
        QVERIFY(press({XK_Escape}));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(count("clips"), 2);
    }

    // From every control of every tab in turn: the tab is left (by a click on another tab, by
    // Ctrl+Tab, Ctrl+Shift+Tab or Ctrl and a digit), then keys are typed. Nothing of the page
    // left may take them: the settings file, the keyring, the store and the pages stay as they
    // were, and no page opens anything.
    void typingAfterASwitchEditsNothingLeftBehind()
    {
        prepare();
        if (QTest::currentTestFailed())
            return; // nothing to walk without the window
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        const auto unsetHandler = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });
        auto *folders = root()->findChild<FoldersSettingsModel *>(QStringLiteral("foldersSettingsModel"));
        auto *recorder = root()->findChild<ShortcutRecorderModel *>(QStringLiteral("shortcutRecorderModel"));
        const QString shortcut = recorder->shortcutText();
        const QByteArray file = settingsFile();
        const AppSettings settings = SettingsManager::shared().settings();
        QVERIFY(!file.isEmpty());

        int switches = 0;
        for (int tab = 0; tab < 5; ++tab) {
            const QStringList stops = walk(tab);
            QCOMPARE(stops, kStops.at(tab));
            for (int stop = 0; stop < stops.size(); ++stop) {
                switchByDigit(tab);
                for (int step = 0; step <= stop; ++step)
                    QVERIFY(press({XK_Tab}));
                QTRY_COMPARE(focusedName(), stops.at(stop));
                QQuickItem *left = focused();

                // Four ways to leave, in turn.
                const int way = switches++ % 4;
                const int shown = way == 1 ? (tab + 1) % 5 : way == 2 ? (tab + 4) % 5 : (tab + 1 + stop % 4) % 5;
                if (way == 0)
                    click(find(kTabs.at(shown)));
                else if (way == 1)
                    QVERIFY(press({XK_Control_L, XK_Tab}));
                else if (way == 2)
                    QVERIFY(press({XK_Control_L, XK_Shift_L, XK_Tab}));
                else
                    QVERIFY(press({XK_Control_L, kDigits[shown]}));
                QTRY_VERIFY(page(shown)->isVisible());
                QVERIFY(!page(tab)->isVisible());
                const QString where =
                    QStringLiteral("%1 of %2, then %3").arg(stops.at(stop), kTabs.at(tab), kTabs.at(shown));
                QVERIFY2(!left->hasActiveFocus(), qPrintable(where));
                QVERIFY2(holds(page(shown), focused()), qPrintable(where + QStringLiteral(": ") + focusedName()));

                for (const xcb_keysym_t key : {XK_x, XK_Q, XK_2, XK_BackSpace, XK_space, XK_Return})
                    QVERIFY(press({key}));
                // The About tab's glow swings for as long as it shows.
                QVERIFY2(waitUntilIdle(Frames::Ignored),
                         qPrintable(where + QStringLiteral(", the keyboard at ") + focusedName()));
                QVERIFY2(settingsFile() == file, qPrintable(where));
                QVERIFY2(SettingsManager::shared().settings() == settings, qPrintable(where));
                QVERIFY2(aiModel()->apiKey() == kStoredKey && !aiModel()->hasUnwrittenKey(), qPrintable(where));
                QVERIFY2(folders->newFolderName().isEmpty(), qPrintable(where));
                QVERIFY2(recorder->shortcutText() == shortcut && !recorder->isRecording(), qPrintable(where));
                QVERIFY2(count("clips") == 2 && count("folders") == 1, qPrintable(where));
                QVERIFY2(catcher.urls.isEmpty(), qPrintable(where));
                // No dialog came up either.
                QVERIFY2(!dialog("clearHistoryDialog")->property("visible").toBool(), qPrintable(where));
                QVERIFY2(!dialog("deleteFolderDialog")->property("visible").toBool(), qPrintable(where));
            }
        }
        // The key edited nowhere: closing the window writes nothing to the keyring.
        closeWindowAndFinishWork();
        QVERIFY(waitUntilIdle());
        QCOMPARE(storedKey(), kStoredKey);
    }

    // Every road by which a control holding the keyboard stops being shown, on every tab, then
    // keys typed: none reaches the control. The settings file, the keyring, the store and the
    // pages stay as the road left them, nothing opens, and the keyboard is with something in
    // sight. (typingAfterASwitchEditsNothingLeftBehind switches away from each control of each
    // tab in every way.)
    void typingAfterAControlIsHiddenEditsNothing_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("road");
        const auto row = [](int tab, const char *control, const char *road) {
            QTest::addRow("%s, %s", control, road) << tab << QString::fromLatin1(control) << QString::fromLatin1(road);
        };
        const char *const firstStops[] = {"windowAlignmentPicker", "themeBox", "modelNameField", "newFolderNameField",
                                          "aboutLink_Website"};
        for (int tab = 0; tab < 5; ++tab) {
            row(tab, firstStops[tab], "tab switched");
            row(tab, firstStops[tab], "window closed");
        }
        row(0, "shortcutRecorder", "window closed");
        row(0, "windowAlignmentPicker", "scrolled away");
        row(0, "clearHistoryButton", "its dialog answered");
        row(2, "apiKeyField", "hidden by its eye");
        row(2, "apiKeyField", "window closed");
        row(2, "baseUrlField", "provider changed");
        row(2, "modelNameField", "scrolled away");
        row(2, "actionNameField", "card collapsed");
        row(2, "actionSymbolField", "card collapsed");
        row(2, "actionPromptArea", "card collapsed");
        row(2, "actionEnabledSwitch", "card collapsed");
        row(2, "actionReplaceSwitch", "card collapsed");
        row(2, "actionNameField", "card deleted");
        row(2, "actionPromptArea", "row made anew");
        row(2, "actionNameField", "defaults restored");
        row(2, "actionPromptArea", "window closed");
        row(3, "deleteFolderButton", "scrolled away");
        row(3, "deleteFolderButton", "row deleted");
    }

    void typingAfterAControlIsHiddenEditsNothing()
    {
        QFETCH(int, tab);
        QFETCH(QString, control);
        QFETCH(QString, road);
        const bool scrolled = road == QLatin1String("scrolled away");
        prepare(QStringLiteral("light"), road == QLatin1String("row made anew") ? 60 : 0, tab == 3 && scrolled ? 40 : 0,
                tab == 0 && scrolled ? 20 : 0);
        if (QTest::currentTestFailed())
            return; // nothing to hide without the window
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        const auto unsetHandler = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });
        auto *folders = root()->findChild<FoldersSettingsModel *>(QStringLiteral("foldersSettingsModel"));
        auto *recorder = root()->findChild<ShortcutRecorderModel *>(QStringLiteral("shortcutRecorderModel"));

        switchByDigit(tab);
        const QPointer<QQuickItem> held = find(control);
        QVERIFY(held);
        held->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(held->hasActiveFocus());
        QVERIFY(waitUntilIdle(Frames::Ignored));
        hide(tab, held, road);
        if (QTest::currentTestFailed())
            return;

        // What the road itself changed is what the keys must leave as it is.
        const QByteArray file = settingsFile();
        const AppSettings settings = SettingsManager::shared().settings();
        const QString key = aiModel()->apiKey();
        const QString shortcut = recorder->shortcutText();
        const qint64 clips = count("clips");
        const qint64 folderRows = count("folders");
        for (const xcb_keysym_t typed : {XK_x, XK_Q, XK_2, XK_BackSpace, XK_space, XK_Down, XK_Return})
            QVERIFY(press({typed}));
        QVERIFY(waitUntilIdle(Frames::Ignored));
        const QString where = QStringLiteral("%1, %2; the keyboard at %3").arg(control, road, focusedName());
        QVERIFY2(settingsFile() == file, qPrintable(where));
        QVERIFY2(SettingsManager::shared().settings() == settings, qPrintable(where));
        // Space on the eye, where the key field hands the keyboard as it hides, shows the stored
        // key again (its answer may come only now): shown, not edited.
        const bool revealedAsStored = aiModel()->isKeyRevealed() && aiModel()->apiKey() == kStoredKey;
        QVERIFY2((aiModel()->apiKey() == key || revealedAsStored) && !aiModel()->hasUnwrittenKey(), qPrintable(where));
        QVERIFY2(folders->newFolderName().isEmpty(), qPrintable(where));
        QVERIFY2(recorder->shortcutText() == shortcut && !recorder->isRecording(), qPrintable(where));
        QVERIFY2(count("clips") == clips && count("folders") == folderRows, qPrintable(where));
        QVERIFY2(catcher.urls.isEmpty(), qPrintable(where));
        QVERIFY2(!dialog("clearHistoryDialog")->property("visible").toBool(), qPrintable(where));
        QVERIFY2(!dialog("deleteFolderDialog")->property("visible").toBool(), qPrintable(where));
        QVERIFY2(!held || !held->hasActiveFocus(), qPrintable(where));
        QVERIFY2(KeyboardShownGuard::isShown(focused()), qPrintable(where));
        closeWindowAndFinishWork();
        QVERIFY(waitUntilIdle());
        QCOMPARE(storedKey(), kStoredKey);
    }

    // Escape and Ctrl+W close the window, from the page and from a text field alike; a dialog and
    // an open list of choices take Escape first and close alone.
    void escapeAndControlWCloseTheWindow()
    {
        prepare();
        if (QTest::currentTestFailed())
            return;
        const auto closesBy = [&](std::initializer_list<xcb_keysym_t> keys) {
            if (!window()->isVisible())
                openWindow();
            QVERIFY(window()->isActive());
            pressCombination(keys);
            QTRY_VERIFY(!window()->isVisible());
        };
        switchByDigit(0);
        closesBy({XK_Escape});
        closesBy({XK_Control_L, XK_w});
        openWindow();
        switchByDigit(2);
        find("modelNameField")->forceActiveFocus(Qt::TabFocusReason);
        closesBy({XK_Escape});
        openWindow();
        switchByDigit(2);
        find("actionNameField")->forceActiveFocus(Qt::TabFocusReason);
        closesBy({XK_Control_L, XK_w});

        openWindow();
        switchByDigit(0);
        QObject *clearDialog = dialog("clearHistoryDialog");
        find("clearHistoryButton")->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(press({XK_space}));
        QTRY_VERIFY(clearDialog->property("opened").toBool());
        QVERIFY(press({XK_Escape}));
        QTRY_VERIFY(!clearDialog->property("visible").toBool());
        QVERIFY(window()->isVisible());
        QCOMPARE(count("clips"), 2);

        QQuickItem *picker = find("windowAlignmentPicker");
        picker->forceActiveFocus(Qt::TabFocusReason);
        QObject *choices = picker->property("popup").value<QObject *>();
        QVERIFY(choices);
        QVERIFY(press({XK_space}));
        QTRY_VERIFY(choices->property("opened").toBool());
        QVERIFY(press({XK_Escape}));
        QTRY_VERIFY(!choices->property("visible").toBool());
        QVERIFY(waitUntilIdle());
        QVERIFY(window()->isVisible());
        closesBy({XK_Escape});
    }

    // Tab from each page walks all its controls in reading order and comes round to the first;
    // Shift+Tab walks back. Each control shows a mark while it holds the keyboard, one a user
    // tells from the control without it (a change of 3:1 or more), light and dark.
    void tabWalksEveryControlWithAMark_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("scheme");
        for (const QString &scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            for (int tab = 0; tab < 5; ++tab)
                QTest::addRow("%s %s", qPrintable(kTabs.at(tab)), qPrintable(scheme)) << tab << scheme;
        }
    }

    void tabWalksEveryControlWithAMark()
    {
        QFETCH(int, tab);
        QFETCH(QString, scheme);
        prepare(scheme);
        if (QTest::currentTestFailed())
            return;
        QList<QQuickItem *> controls;
        QCOMPARE(walk(tab, &controls), kStops.at(tab));

        // Back from the first control: the last, then the one before it.
        controls.first()->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(press({XK_Shift_L, XK_Tab}));
        QTRY_COMPARE(focused(), controls.last());
        if (controls.size() > 1) {
            QVERIFY(press({XK_Shift_L, XK_Tab}));
            QTRY_COMPARE(focused(), controls.at(controls.size() - 2));
        }

        for (QQuickItem *control : std::as_const(controls)) {
            control->forceActiveFocus(Qt::TabFocusReason);
            QTRY_VERIFY(control->hasActiveFocus());
            QVERIFY(waitUntilIdle(kTabs.at(tab) == QLatin1String("aboutTab") ? Frames::Ignored : Frames::Counted));
            // In view, so the mark can be seen (a list taller than the page, in part).
            const QRectF place = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
            const QRectF shown = page(tab)->mapRectToScene(QRectF(0, 0, page(tab)->width(), page(tab)->height()));
            QVERIFY2(shown.contains(place) || (place.height() > shown.height() && shown.intersects(place)),
                     qPrintable(control->objectName()));
            const QImage with = grab();
            QMetaObject::invokeMethod(page(tab), "takeKeyboard");
            QTRY_VERIFY(page(tab)->hasActiveFocus());
            const QImage without = grab();
            const int marked = markedPixels(with, without, control);
            QVERIFY2(marked >= 40, qPrintable(QStringLiteral("%1: %2 pixels").arg(control->objectName()).arg(marked)));
        }
    }

    // The Themes list takes the keyboard as one control; its arrows choose the theme above or
    // below, which the panel shows at once while the keyboard stays in the list.
    void themesListChoosesWithItsArrows()
    {
        prepare();
        if (QTest::currentTestFailed())
            return; // nothing to walk without the window
        SettingsManager::shared().update([](AppSettings &s) { s.uiTheme = QStringLiteral("default"); });
        m_state.setUiTheme(QStringLiteral("default"));
        switchByDigit(1);
        QVERIFY(press({XK_Tab}));
        QTRY_COMPARE(focusedName(), QStringLiteral("themeBox"));
        auto *themes = root()->findChild<ThemeSettingsModel *>(QStringLiteral("themeSettingsModel"));

        QVERIFY(press({XK_Down}));
        QTRY_COMPARE(SettingsManager::shared().settings().uiTheme, QStringLiteral("cyberpunk"));
        QCOMPARE(themes->selectedTheme(), QStringLiteral("cyberpunk"));
        QTRY_VERIFY(panel()->isVisible());
        QVERIFY(waitPastDelay(WindowManager::kResignKeyDelayMs));
        QVERIFY(window()->isActive());
        QVERIFY(!panel()->isActive());
        QCOMPARE(focusedName(), QStringLiteral("themeBox"));

        QVERIFY(press({XK_Down}));
        QTRY_COMPARE(SettingsManager::shared().settings().uiTheme, QStringLiteral("hackerterminal"));
        QVERIFY(press({XK_Up}));
        QTRY_COMPARE(SettingsManager::shared().settings().uiTheme, QStringLiteral("cyberpunk"));
        QVERIFY(panel()->isVisible());

        // Down to the last row, which comes into view; there the arrow stops.
        const int rows = int(themes->themes().size());
        for (int step = 0; step < rows; ++step)
            QVERIFY(press({XK_Down}));
        QTRY_COMPARE(SettingsManager::shared().settings().uiTheme, QStringLiteral("decora"));
        QQuickItem *last = find("themeRow_decora");
        QQuickItem *scroller = find("themeScroller");
        QTRY_VERIFY(scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()))
                        .contains(last->mapRectToScene(QRectF(0, 0, last->width(), last->height()))));
        QCOMPARE(m_state.uiTheme(), QStringLiteral("decora"));
        QVERIFY(window()->isActive());

        // Another tab: the panel shown only for the choice goes.
        switchByDigit(0);
        QTRY_VERIFY(!panel()->isVisible());
    }
};

QUELLBOX_WINDOWS_TEST_MAIN(SettingsKeyboardTest)

#include "tst_settings_keyboard.moc"
