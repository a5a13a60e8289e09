// The AI settings tab on a real X display with a window manager, driven by real pointer and
// key input, over the real settings file and the Secret Service (gnome-keyring) of the test's
// private session; one case runs in a child process on a bus with no Secret Service at all.
#include "SettingsFixtures.h"
#include "SettingsWindowFixtures.h"
#include "common/SmallDisk.h"
#include "common/StoredApiKey.h"
#include "common/WindowsTestMain.h"

#include "common/KeyringPromptStandIn.h"
#include "common/PrivateSessionBus.h"

#include "app/AppStateForeign.h"
#include "core/AppState.h"
#include "core/Settings/KeychainHelper.h"
#include "features/LookKit/SystemColors.h"
#include "features/Settings/AISettingsModel.h"
#include "features/ThemeShared/ClipCardInteraction.h"
#include "platform/SystemSymbols.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextOption>
#include <QtTest>

#include <X11/keysym.h>

#include <cstdio>

using namespace settings_fixtures;
using namespace settings_window;

namespace {

const char *const kWithoutSecretService = "QUELLBOX_TEST_WITHOUT_SECRET_SERVICE";
const char *const kWithPromptingKeyring = "QUELLBOX_TEST_WITH_PROMPTING_KEYRING";
const QString kBullets(16, QChar(0x2022));

const AppSettings &settings()
{
    return SettingsManager::shared().settings();
}

AISettingsModel *aiModel()
{
    return root() ? root()->findChild<AISettingsModel *>(QStringLiteral("aiSettingsModel")) : nullptr;
}

QJsonObject storedFile()
{
    QFile file(SettingsManager::shared().filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject storedAction(int index)
{
    return storedFile().value(QStringLiteral("aiActions")).toArray().at(index).toObject();
}

// The action cards shown, in list order (a card just added may not have its place yet).
QList<QQuickItem *> cards()
{
    QList<QQuickItem *> found =
        visibleBelow(window() ? window()->contentItem() : nullptr, QStringLiteral("actionCard"));
    std::sort(found.begin(), found.end(),
              [](QQuickItem *a, QQuickItem *b) { return a->property("index").toInt() < b->property("index").toInt(); });
    return found;
}

QStringList cardTitles()
{
    return textsOf(cards(), "title");
}

// Every item named `name` below `item` in the visual tree, shown or not.
int madeBelow(QQuickItem *item, const QString &name)
{
    int made = 0;
    for (QQuickItem *child : item->childItems())
        made += (child->objectName() == name ? 1 : 0) + madeBelow(child, name);
    return made;
}

// The card that holds `item`; nullptr when none does.
QQuickItem *cardOf(QQuickItem *item)
{
    while (item && item->objectName() != QLatin1String("actionCard"))
        item = item->parentItem();
    return item;
}

// Presses the keys and waits until the settings window has had every release.
void pressAndWait(std::initializer_list<xcb_keysym_t> keysyms)
{
    int releases = 0;
    struct Counter : QObject {
        int *count;
        explicit Counter(int *c) : count(c) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
                ++*count;
            return false;
        }
    } counter(&releases);
    window()->installEventFilter(&counter);
    pressCombination(keysyms);
    QVERIFY(QTest::qWaitFor([&] { return releases >= int(keysyms.size()); }, kQuellboxTryTimeoutMs));
    window()->removeEventFilter(&counter);
}

QQuickItem *in(QQuickItem *item, const char *name)
{
    return findBelow(item, QString::fromLatin1(name));
}

QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QStringLiteral("<none>");
}

QString hiddenKeyText()
{
    return textOf(find("hiddenApiKey"));
}

QColor colour(SystemColors::Name name)
{
    return SystemColors::color(name, SystemColors::instance()->effectiveDark());
}

// Scrolls the form until `item` is inside it, as a user would before clicking.
void scrollTo(QQuickItem *item)
{
    QQuickItem *form = item->parentItem();
    while (form && !form->inherits("QQuickFlickable"))
        form = form->parentItem();
    if (!form)
        return;
    const QRectF shown = form->mapRectToScene(QRectF(0, 0, form->width(), form->height()));
    const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    qreal contentY = form->property("contentY").toReal();
    if (place.bottom() > shown.bottom())
        contentY += place.bottom() - shown.bottom() + 10;
    else if (place.top() < shown.top())
        contentY -= shown.top() - place.top() + 10;
    else
        return;
    // A list's content starts above 0 when it has a header.
    form->setProperty("contentY", std::max(form->property("originY").toReal(), contentY));
    settle();
}

void clickShown(QQuickItem *item)
{
    QVERIFY(item);
    scrollTo(item);
    click(item);
}

// Types `text` key by key, as a keyboard does (Shift for capitals and ":"; "\n" is Return).
void typeText(const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            FakeInput::key(XK_Return);
        else if (c == QLatin1Char(':'))
            pressCombination({XK_Shift_L, XK_colon});
        else if (c.isUpper())
            pressCombination({XK_Shift_L, xcb_keysym_t(c.toLower().unicode())});
        else
            FakeInput::key(xcb_keysym_t(c.unicode()));
    }
}

// Puts the keyboard into a field and selects what it holds, so typing replaces it.
void focusAndSelectAll(QQuickItem *field)
{
    QVERIFY(field);
    clickShown(field);
    QTRY_VERIFY(field->hasActiveFocus());
    pressCombination({XK_Control_L, XK_a});
}

AIActionConfig action(const QString &title, const QString &icon, bool enabled = true, bool replace = false)
{
    AIActionConfig made;
    made.id = AIActionConfig::newId();
    made.title = title;
    made.prompt = title + QStringLiteral(" this:");
    made.icon = icon;
    made.isEnabled = enabled;
    made.replaceContent = replace;
    return made;
}

// Runs this test's case `testCase` again in a child process with `environment` and tells
// whether it passed; its standard output and log go to `output` and `log`, and, when it did
// not pass, to this test's log whole (a crash's stack with them).
bool runChild(const QProcessEnvironment &environment, const char *testCase, QString *output = nullptr,
              QString *log = nullptr)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(testCase)});
    const bool finished = child.waitForFinished(120000);
    if (!finished)
        child.kill();
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromUtf8(child.readAllStandardError());
    const bool passed = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                        out.contains(QStringLiteral("PASS   : AISettingsWindowTest::%1").arg(QLatin1String(testCase)));
    if (!passed)
        std::fprintf(stderr, "--- the child's output ---\n%s\n--- the child's log ---\n%s\n", qPrintable(out),
                     qPrintable(err));
    if (output)
        *output = out;
    if (log)
        *log = err;
    return passed;
}

// Receives the addresses the program asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

class AISettingsWindowTest : public QObject {
    Q_OBJECT

private:
    AppState m_state;

    // Opens the tab scrolled to its top, once the cards collapsed between tests have settled.
    void openAITab()
    {
        openWindow();
        selectTab("aiTab");
        QVERIFY(aiModel());
        const auto settled = [] {
            const QList<QQuickItem *> shown = cards();
            return std::all_of(shown.cbegin(), shown.cend(), [](QQuickItem *card) {
                const qreal expansion = card->property("expansion").toReal();
                return expansion == 0.0 || expansion == 1.0;
            });
        };
        QTRY_VERIFY(settled());
        if (QQuickItem *form = find("aiSettingsForm")) {
            form->setProperty("contentY", form->property("originY"));
            settle();
        }
    }

    // Clicks a card's header in its padding, away from every element of it.
    void clickHeader(QQuickItem *card)
    {
        QQuickItem *header = in(card, "actionHeader");
        QVERIFY(header);
        scrollTo(header);
        settle();
        clickAt(globalPoint(header, QPointF(header->width() * 0.6, 3)));
    }

    void expand(QQuickItem *card)
    {
        clickHeader(card);
        QTRY_COMPARE(card->property("expansion").toReal(), 1.0);
    }

private slots:
    void initTestCase() { QVERIFY(startSessionWithPointerAside(m_state)); }

    void init()
    {
        // Any warning of the QML engine fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
        SettingsManager::shared().setSaveInterval(SettingsManager::kTypingSaveInterval);
        resetSettings();
        if (AISettingsModel *model = aiModel()) {
            if (model->isKeyRevealed())
                model->toggleKeyReveal();
            AIActionListModel *actions = model->actions();
            for (const AIActionConfig &shown : actions->actions()) {
                if (actions->isExpanded(shown.id))
                    actions->toggleExpanded(shown.id);
            }
        }
    }

    void cleanup() { closeWindow(); }

    // --- Provider Settings ---

    void baseUrlShowsOnlyForTheCustomProvider()
    {
        SettingsManager::shared().update([](AppSettings &s) {
            s.aiBaseUrl = QStringLiteral("https://llm.example/v1");
            s.aiModel = QStringLiteral("my-model");
        });
        openAITab();
        QQuickItem *picker = find("providerPicker");
        QCOMPARE(picker->property("displayText").toString(), QStringLiteral("DeepSeek"));
        QVERIFY(!find("baseUrlRow")->isVisible());

        choose(picker, 1);
        QCOMPARE(storedFile().value(QStringLiteral("aiProvider")).toString(), QStringLiteral("custom"));
        QTRY_VERIFY(find("baseUrlRow")->isVisible());
        QCOMPARE(textOf(find("baseUrlField")), QStringLiteral("https://llm.example/v1"));

        // Back to DeepSeek: the address and the model stay stored, only hidden.
        choose(picker, 0);
        QTRY_VERIFY(!find("baseUrlRow")->isVisible());
        const QJsonObject file = storedFile();
        QCOMPARE(file.value(QStringLiteral("aiProvider")).toString(), QStringLiteral("deepseek"));
        QCOMPARE(file.value(QStringLiteral("aiBaseUrl")).toString(), QStringLiteral("https://llm.example/v1"));
        QCOMPARE(file.value(QStringLiteral("aiModel")).toString(), QStringLiteral("my-model"));

        // "Custom" is the label, not a stored value: neither choice, no address field.
        SettingsManager::shared().update([](AppSettings &s) { s.aiProvider = QStringLiteral("Custom"); });
        selectTab("generalTab");
        selectTab("aiTab");
        QCOMPARE(picker->property("currentIndex").toInt(), -1);
        QCOMPARE(picker->property("displayText").toString(), QString());
        QVERIFY(!find("baseUrlRow")->isVisible());
        choose(picker, 1);
        QCOMPARE(settings().aiProvider, QStringLiteral("custom"));
        QTRY_VERIFY(find("baseUrlRow")->isVisible());
    }

    void textFieldsStoreEachKeystrokeInTheirOwnField()
    {
        SettingsManager::shared().update([](AppSettings &s) { s.aiProvider = QStringLiteral("custom"); });
        openAITab();
        QQuickItem *modelField = find("modelNameField");
        focusAndSelectAll(modelField);
        // Every key reaches the settings; the file takes the latest value once per interval
        // (here longer than the test, and the last write was just now).
        SettingsManager::shared().setSaveInterval(std::chrono::hours(1));
        const int writes = SettingsManager::shared().writeCount();
        typeText(QStringLiteral("gpt-4o"));
        QTRY_COMPARE(settings().aiModel, QStringLiteral("gpt-4o"));
        QCOMPARE(SettingsManager::shared().writeCount(), writes);
        QCOMPARE(storedFile().value(QStringLiteral("aiModel")).toString(), AppSettings().aiModel);
        QVERIFY(SettingsManager::shared().hasPendingSave());

        // Another tab chooses a theme meanwhile: its save takes the model along, and the next
        // keystrokes keep the theme.
        SettingsManager::shared().update([](AppSettings &s) { s.uiTheme = QStringLiteral("brutalism"); });
        QCOMPARE(storedFile().value(QStringLiteral("aiModel")).toString(), QStringLiteral("gpt-4o"));
        typeText(QStringLiteral("-mini"));
        QTRY_COMPARE(settings().aiModel, QStringLiteral("gpt-4o-mini"));
        SettingsManager::shared().flush();
        QCOMPARE(storedFile().value(QStringLiteral("aiModel")).toString(), QStringLiteral("gpt-4o-mini"));
        QCOMPARE(storedFile().value(QStringLiteral("uiTheme")).toString(), QStringLiteral("brutalism"));
        QCOMPARE(textOf(modelField), QStringLiteral("gpt-4o-mini"));
        SettingsManager::shared().setSaveInterval(SettingsManager::kTypingSaveInterval);

        // Stored exactly as typed, an empty address included.
        QQuickItem *urlField = find("baseUrlField");
        focusAndSelectAll(urlField);
        typeText(QStringLiteral("http://localhost:8080/v1 "));
        QTRY_COMPARE(settings().aiBaseUrl, QStringLiteral("http://localhost:8080/v1 "));
        pressCombination({XK_Control_L, XK_a});
        FakeInput::key(XK_BackSpace);
        QTRY_COMPARE(settings().aiBaseUrl, QString());
        QTRY_COMPARE(storedFile().value(QStringLiteral("aiBaseUrl")).toString(), QString());
        QCOMPARE(storedFile().value(QStringLiteral("aiModel")).toString(), QStringLiteral("gpt-4o-mini"));
    }

    // Pastes of any size leave the tab responsive: the model name keeps 256 characters and
    // the prompt 64 Ki, each with a caption when a paste or a key went past its bound.
    void pastesKeepToTheirBounds()
    {
        openAITab();
        const QString blob = QString(1024 * 1024, QLatin1Char('m'));
        QQuickItem *modelField = find("modelNameField");
        QQuickItem *modelNote = find("modelNameLimitNote");
        QVERIFY(!modelNote->isVisible());
        QGuiApplication::clipboard()->setText(blob);
        focusAndSelectAll(modelField);
        pressCombination({XK_Control_L, XK_v});
        QTRY_COMPARE(settings().aiModel, blob.left(AISettingsModel::kMaxModelNameLength));
        QTRY_VERIFY(modelNote->isVisible());
        QCOMPARE(textOf(modelNote), QStringLiteral("Model names are limited to 256 characters."));
        QCOMPARE(textOf(modelField), settings().aiModel);
        // A key past the bound is cut as well; deleting one brings the field back under it.
        QVERIFY(FakeInput::typeInto(window(), XK_x));
        QCOMPARE(textOf(modelField), settings().aiModel);
        QCOMPARE(settings().aiModel.size(), AISettingsModel::kMaxModelNameLength);
        QVERIFY(modelNote->isVisible());
        FakeInput::key(XK_BackSpace);
        QTRY_VERIFY(!modelNote->isVisible());
        QCOMPARE(settings().aiModel.size(), AISettingsModel::kMaxModelNameLength - 1);
        QTRY_COMPARE(storedFile().value(QStringLiteral("aiModel")).toString(), settings().aiModel);

        QQuickItem *card = cards().at(0);
        expand(card);
        QQuickItem *prompt = in(card, "actionPromptArea");
        QQuickItem *promptNote = in(card, "promptLimitNote");
        QVERIFY(!promptNote->isVisible());
        // A character outside the first plane takes two code units: the bound never splits one.
        const QString kept(AIActionConfig::kMaxPromptLength - 1, QLatin1Char('p'));
        QGuiApplication::clipboard()->setText(kept + QString::fromUtf8("\U0001F600") + blob);
        focusAndSelectAll(prompt);
        pressCombination({XK_Control_L, XK_v});
        QTRY_COMPARE(settings().aiActions.at(0).prompt.size(), kept.size());
        QCOMPARE(settings().aiActions.at(0).prompt, kept);
        QTRY_VERIFY(promptNote->isVisible());
        QCOMPARE(textOf(promptNote), QStringLiteral("Prompts are limited to 65,536 characters."));
        QTRY_COMPARE(storedAction(0).value(QStringLiteral("prompt")).toString(), settings().aiActions.at(0).prompt);

        // A paste that fits goes in whole, where the cursor is, without a caption.
        QGuiApplication::clipboard()->setText(QStringLiteral("Summarize:"));
        QVERIFY(prompt->hasActiveFocus());
        pressCombination({XK_Control_L, XK_a});
        pressCombination({XK_Control_L, XK_v});
        QTRY_COMPARE(settings().aiActions.at(0).prompt, QStringLiteral("Summarize:"));
        QTRY_VERIFY(!promptNote->isVisible());
        pressCombination({XK_Control_L, XK_v});
        QTRY_COMPARE(settings().aiActions.at(0).prompt, QStringLiteral("Summarize:Summarize:"));
    }

    // Settings that no longer fit the file the program reads back are not written, and the
    // tab says so until they fit again.
    void settingsTooLargeToSaveAreShown()
    {
        openAITab();
        QQuickItem *note = find("settingsTooLargeNote");
        QVERIFY(!note->isVisible());
        QList<AIActionConfig> many;
        for (int i = 0; i < 48; ++i)
            many.append(action(QStringLiteral("Blob %1").arg(i), QStringLiteral("sparkles")));
        for (AIActionConfig &blob : many)
            blob.prompt = QString(AIActionConfig::kMaxPromptLength, QChar(0x01)); // six bytes each in the file
        SettingsManager::shared().update([&](AppSettings &s) { s.aiActions = many; });
        QTRY_VERIFY(note->isVisible());
        QCOMPARE(textOf(note),
                 QStringLiteral("The settings have grown too large to be saved. Shorten or delete a prompt."));
        QVERIFY(storedFile().value(QStringLiteral("aiActions")).toArray().size() < 48);
        resetSettings();
        QTRY_VERIFY(!note->isVisible());
    }

    // --- the API key ---

    void keyRowWritesTheKeyWhenTheFieldIsLeft()
    {
        removeKey();
        openAITab();
        AISettingsModel *model = aiModel();
        QQuickItem *hidden = find("hiddenApiKey");
        QQuickItem *reveal = find("revealKeyButton");
        QQuickItem *field = find("apiKeyField");
        QTRY_COMPARE(hiddenKeyText(), QStringLiteral("Not configured"));
        QCOMPARE(hidden->property("horizontalAlignment").toInt(), int(Qt::AlignLeft));
        QCOMPARE(hidden->property("color").value<QColor>().rgba(), colour(SystemColors::Name::SecondaryLabel).rgba());
        QCOMPARE(find("revealKeySymbol")->property("symbol").toString(), QStringLiteral("eye"));
        QVERIFY(!find("keyStoreError")->isVisible());

        // Revealing with nothing stored: an empty field; hiding it untouched: "Not configured".
        click(reveal);
        QTRY_VERIFY(field->isVisible());
        QCOMPARE(textOf(field), QString());
        QCOMPARE(find("revealKeySymbol")->property("symbol").toString(), QStringLiteral("eye.slash"));
        click(reveal);
        QTRY_VERIFY(hidden->isVisible());
        QCOMPARE(hiddenKeyText(), QStringLiteral("Not configured"));

        // Typing writes nothing yet; Return writes the key as typed, once.
        QSignalSpy written(model, &AISettingsModel::keyWritten);
        // Counted rather than waited for: the keyring may answer while a click is still being
        // delivered, before a wait for the next signal would begin.
        constexpr int kKeyringAnswer = 30000;
        click(reveal);
        QTRY_VERIFY(field->isVisible());
        clickShown(field);
        QTRY_VERIFY(field->hasActiveFocus());
        typeText(QStringLiteral("sk-7"));
        QTRY_COMPARE(textOf(field), QStringLiteral("sk-7"));
        QVERIFY(model->hasUnwrittenKey());
        QCOMPARE(storedKey(), QStringLiteral("<absent>"));
        FakeInput::key(XK_Return);
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, kKeyringAnswer);
        QCOMPARE(written.last().first().toBool(), true);
        QCOMPARE(storedKey(), QStringLiteral("sk-7"));
        QVERIFY(!model->hasUnwrittenKey());
        QVERIFY(!find("keyStoreError")->isVisible());
        // Leaving the field without an edit writes nothing more.
        FakeInput::key(XK_Tab);
        QTRY_VERIFY(!field->hasActiveFocus());
        QCOMPARE(storedKey(), QStringLiteral("sk-7"));
        QCOMPARE(written.count(), 1);

        // An edit is written when the keyboard leaves the field, or when the key is hidden.
        // (Tab took the keyboard to the eye; Shift+Tab brings it back.)
        pressCombination({XK_Shift_L, XK_Tab});
        QTRY_VERIFY(field->hasActiveFocus());
        FakeInput::key(XK_End);
        typeText(QStringLiteral("8"));
        QTRY_VERIFY(model->hasUnwrittenKey());
        FakeInput::key(XK_Tab);
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 2, kKeyringAnswer);
        QCOMPARE(storedKey(), QStringLiteral("sk-78"));
        pressCombination({XK_Shift_L, XK_Tab});
        QTRY_VERIFY(field->hasActiveFocus());
        FakeInput::key(XK_End);
        typeText(QStringLiteral("9"));
        QTRY_VERIFY(model->hasUnwrittenKey());
        click(reveal);
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 3, kKeyringAnswer);
        QCOMPARE(storedKey(), QStringLiteral("sk-789"));

        // Hidden: sixteen bullets in the primary colour, whatever the key's length.
        QTRY_VERIFY(hidden->isVisible());
        QTRY_COMPARE(hiddenKeyText(), kBullets);
        QCOMPARE(hidden->property("horizontalAlignment").toInt(), int(Qt::AlignRight));
        QCOMPARE(hidden->property("color").value<QColor>().rgba(), colour(SystemColors::Name::Label).rgba());

        // Revealed again it reads the stored key; emptying the field removes it once left.
        click(reveal);
        QTRY_COMPARE(textOf(field), QStringLiteral("sk-789"));
        focusAndSelectAll(field);
        FakeInput::key(XK_BackSpace);
        QTRY_COMPARE(textOf(field), QString());
        FakeInput::key(XK_Return);
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 4, kKeyringAnswer);
        QCOMPARE(storedKey(), QStringLiteral("<absent>"));
        click(reveal);
        QTRY_VERIFY(hidden->isVisible());
        QTRY_COMPARE(hiddenKeyText(), QStringLiteral("Not configured"));
    }

    // A desktop keyring that starts on demand and has no default collection yet asks the user
    // for a new keyring's password whenever something is written. The key field asks it once
    // per edit: not per keystroke, and after the user cancelled, not again until the key is
    // edited again. Runs in a child on a bus of its own, where gnome-keyring starts on demand
    // in an empty home and a stand-in for the prompt window counts the prompts and cancels
    // each one.
    // The hidden key is a control of its own: a click on "Not configured", or Return or Space on
    // it, opens the field with the caret after the key; keys typed on it go into the key, also
    // those that come before the keyring has answered.
    void hiddenKeyOpensTheFieldAndKeepsWhatIsTyped()
    {
        removeKey();
        openAITab();
        AISettingsModel *model = aiModel();
        QQuickItem *field = find("apiKeyField");
        QQuickItem *hiddenKey = find("hiddenApiKeyButton");
        QQuickItem *reveal = find("revealKeyButton");
        QTRY_COMPARE(hiddenKeyText(), QStringLiteral("Not configured"));

        click(find("hiddenApiKey"));
        QTRY_VERIFY(field->isVisible());
        QTRY_VERIFY(field->hasActiveFocus());
        typeText(QStringLiteral("sk-click"));
        FakeInput::key(XK_Return);
        QTRY_COMPARE(storedKey(), QStringLiteral("sk-click"));
        click(reveal);
        QTRY_VERIFY(hiddenKey->isVisible());
        QTRY_COMPARE(hiddenKeyText(), QString(16, QChar(0x2022)));

        for (const xcb_keysym_t key : {XK_Return, XK_space}) {
            hiddenKey->forceActiveFocus(Qt::TabFocusReason);
            QTRY_VERIFY(hiddenKey->hasActiveFocus());
            FakeInput::key(key);
            QTRY_VERIFY(field->hasActiveFocus());
            QCOMPARE(textOf(field), QStringLiteral("sk-click"));
            QCOMPARE(field->property("cursorPosition").toInt(), 8);
            click(reveal);
            QTRY_VERIFY(hiddenKey->isVisible());
        }

        // Typed onto the hidden key at once, the keyring answering somewhere along the way.
        removeKey();
        model->appeared();
        QTRY_COMPARE(hiddenKeyText(), QStringLiteral("Not configured"));
        hiddenKey->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(hiddenKey->hasActiveFocus());
        typeText(QStringLiteral("sk-typed"));
        QTRY_COMPARE(textOf(field), QStringLiteral("sk-typed"));
        QVERIFY(field->hasActiveFocus());
        QVERIFY(model->hasUnwrittenKey());
        FakeInput::key(XK_Return);
        QTRY_COMPARE(storedKey(), QStringLiteral("sk-typed"));
    }

    // Typed while the settings file cannot be written (its disk full): a line under the pages
    // says so and why, and the window keeps its size; the name stays in use and reaches the file
    // once there is room again, and the line goes.
    void aFailedSaveIsShownUntilItIsWritten()
    {
        using namespace std::chrono_literals;
        SmallDisk disk(QStringLiteral("1m"));
        if (!disk.isMounted())
            QSKIP("a tmpfs cannot be mounted here (the tests need root)");
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", disk.path().toUtf8());
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_DATA_HOME", dataHome);
            SettingsManager::shared().setRetryInterval(SettingsManager::kRetryInterval);
        });
        // The settings file moves to the disk with its next write.
        SettingsManager::shared().setRetryInterval(1h);
        QVERIFY(SettingsManager::shared().save());
        const QString file = SettingsManager::defaultFilePath();
        QVERIFY(file.startsWith(disk.path()));
        const auto storedTitle = [&] {
            QFile stored(file);
            if (!stored.open(QIODevice::ReadOnly))
                return QString();
            return QJsonDocument::fromJson(stored.readAll())
                .object()
                .value(QStringLiteral("aiActions"))
                .toArray()
                .at(0)
                .toObject()
                .value(QStringLiteral("title"))
                .toString();
        };
        const QString before = storedTitle();

        openAITab();
        const QSize size = window()->size();
        QQuickItem *card = cards().at(0);
        expand(card);
        QQuickItem *line = find("saveFailureLine");
        QVERIFY(line && !line->isVisible());
        disk.fill();
        focusAndSelectAll(in(card, "actionNameField"));
        typeText(QStringLiteral("Fix Grammar"));
        QTRY_VERIFY(line->isVisible());
        QVERIFY2(textOf(find("saveFailureText")).contains(QLatin1String("No space left on device")),
                 qPrintable(textOf(find("saveFailureText"))));
        QTRY_COMPARE(settings().aiActions.at(0).title, QStringLiteral("Fix Grammar"));
        QCOMPARE(storedTitle(), before);
        settle();
        QCOMPARE(window()->size(), size);
        QVERIFY(line->mapRectToScene(QRectF(0, 0, line->width(), line->height())).bottom() <= size.height());

        QVERIFY(disk.free());
        SettingsManager::shared().setRetryInterval(10ms);
        QTRY_VERIFY(!line->isVisible());
        QCOMPARE(storedTitle(), QStringLiteral("Fix Grammar"));
    }

    void keyRowAsksAKeyringThatPromptsOncePerEdit()
    {
        if (qEnvironmentVariableIsSet(kWithPromptingKeyring)) {
            KeyringPromptStandIn prompt;
            QVERIFY(prompt.start());
            QSignalSpy prompted(&prompt, &KeyringPromptStandIn::prompted);
            openAITab();
            AISettingsModel *model = aiModel();
            QSignalSpy written(model, &AISettingsModel::keyWritten);
            click(find("revealKeyButton"));
            QQuickItem *field = find("apiKeyField");
            QTRY_VERIFY(field->isVisible());
            clickShown(field);
            QTRY_VERIFY(field->hasActiveFocus());
            typeText(QStringLiteral("sk-test"));
            QTRY_COMPARE(textOf(field), QStringLiteral("sk-test"));
            // The keyring answers in order: once this lookup is back, no write was asked for.
            QCOMPARE(storedKey(), QStringLiteral("<absent>"));
            QCOMPARE(prompt.prompts().size(), 0);

            FakeInput::key(XK_Return);
            QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, 30000);
            QCOMPARE(written.last().first().toBool(), false);
            QCOMPARE(prompt.prompts(), QStringList{QStringLiteral("password")});
            QQuickItem *error = find("keyStoreError");
            QTRY_VERIFY(error->isVisible());
            QCOMPARE(textOf(field), QStringLiteral("sk-test"));

            // Return again, leaving the field, the tab and the window: no new prompt.
            FakeInput::key(XK_Return);
            FakeInput::key(XK_Tab);
            QTRY_VERIFY(!field->hasActiveFocus());
            selectTab("generalTab");
            selectTab("aiTab");
            closeWindow();
            openWindow();
            QCOMPARE(storedKey(), QStringLiteral("<absent>"));
            QCOMPARE(prompt.prompts().size(), 1);
            QCOMPARE(written.count(), 1);

            // An edit asks once more.
            clickShown(field);
            QTRY_VERIFY(field->hasActiveFocus());
            FakeInput::key(XK_End); // the click may have made a double one with an earlier click
            typeText(QStringLiteral("x"));
            FakeInput::key(XK_Tab);
            QTRY_COMPARE_WITH_TIMEOUT(written.count(), 2, 30000);
            QCOMPARE(prompt.prompts().size(), 2);
            QCOMPARE(written.count(), 2);
            return;
        }

        PrivateSessionBus bus;
        bus.addActivatableService(QStringLiteral("org.freedesktop.secrets"),
                                  QStringLiteral("/usr/bin/gnome-keyring-daemon --start --foreground "
                                                 "--components=secrets"));
        QVERIFY2(bus.start(), qPrintable(bus.failure()));
        QProcessEnvironment environment = bus.childEnvironment();
        environment.insert(QString::fromLatin1(kWithPromptingKeyring), QStringLiteral("1"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), bus.home() + QStringLiteral("/.cache"));
        QVERIFY(runChild(environment, "keyRowAsksAKeyringThatPromptsOncePerEdit"));
    }

    void keyRowShowsOutsideChangesAtTheNextAppearance()
    {
        removeKey();
        openAITab();
        QTRY_COMPARE(hiddenKeyText(), QStringLiteral("Not configured"));

        storeKey(QStringLiteral("sk-from-elsewhere"));
        QVERIFY(waitUntilIdle());
        QCOMPARE(hiddenKeyText(), QStringLiteral("Not configured"));
        selectTab("generalTab");
        selectTab("aiTab");
        QTRY_COMPARE(hiddenKeyText(), kBullets);

        removeKey();
        QVERIFY(waitUntilIdle());
        QCOMPARE(hiddenKeyText(), kBullets);
        closeWindow();
        openWindow();
        QTRY_COMPARE(hiddenKeyText(), QStringLiteral("Not configured"));

        // A revealed key stays revealed, with its text, when the tab comes back.
        storeKey(QStringLiteral("sk-kept"));
        click(find("revealKeyButton"));
        QQuickItem *field = find("apiKeyField");
        QTRY_COMPARE(textOf(field), QStringLiteral("sk-kept"));
        closeWindow();
        openWindow();
        QVERIFY(field->isVisible());
        QCOMPARE(textOf(field), QStringLiteral("sk-kept"));
        selectTab("aboutTab");
        selectTab("aiTab");
        QVERIFY(waitUntilIdle());
        QVERIFY(field->isVisible());
        QCOMPARE(textOf(field), QStringLiteral("sk-kept"));
        removeKey();
    }

    // Runs itself again in a child process on a D-Bus of its own with no service folders, so
    // nothing can be activated there and there is no Secret Service; the child types a key.
    void keyRowWithoutSecretService()
    {
        if (qEnvironmentVariableIsSet(kWithoutSecretService)) {
            openAITab();
            click(find("revealKeyButton"));
            QQuickItem *field = find("apiKeyField");
            QTRY_VERIFY(field->isVisible());
            clickShown(field);
            QTRY_VERIFY(field->hasActiveFocus());
            typeText(QStringLiteral("sk-lost"));
            FakeInput::key(XK_Return);
            QQuickItem *error = find("keyStoreError");
            QTRY_VERIFY(error->isVisible());
            QCOMPARE(textOf(error), QStringLiteral("The API key could not be stored in the system keyring."));
            QCOMPARE(error->property("color").value<QColor>().rgba(), colour(SystemColors::Name::Red).rgba());
            QCOMPARE(textOf(field), QStringLiteral("sk-lost"));
            click(find("revealKeyButton"));
            QTRY_COMPARE(hiddenKeyText(), QStringLiteral("Not configured"));
            QVERIFY(error->isVisible());
            return;
        }

        PrivateSessionBus bus;
        QVERIFY2(bus.start(), qPrintable(bus.failure()));
        const QString home = bus.home();
        QProcessEnvironment environment = bus.childEnvironment();
        environment.insert(QString::fromLatin1(kWithoutSecretService), QStringLiteral("1"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("me.kelmor.quellbox.*.debug=true"));
        QString output;
        QString log;
        QVERIFY(runChild(environment, "keyRowWithoutSecretService", &output, &log));
        bus.stop();

        // The key went nowhere: not into a log line, not into any file of the child's home.
        QVERIFY(!output.contains(QLatin1String("sk-lost")) && !log.contains(QLatin1String("sk-lost")));
        QDirIterator files(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        int looked = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("sk-lost"), qPrintable(file.fileName()));
            ++looked;
        }
        QVERIFY(looked > 0); // the settings file at least
    }

    // --- AI Actions ---

    void headerClicksExpandAndCollapseTheCard()
    {
        openAITab();
        QCOMPARE(cards().size(), 4);
        QQuickItem *card = cards().at(1);
        QQuickItem *chevron = in(card, "actionChevron");
        QVERIFY(!in(card, "actionEditorPlace")->isVisible());
        QCOMPARE(chevron->rotation(), 0.0);

        QSignalSpy turning(chevron, &QQuickItem::rotationChanged);
        clickHeader(card);
        QTRY_VERIFY(card->property("isExpanded").toBool());
        QTRY_COMPARE(chevron->rotation(), 90.0);
        QVERIFY(turning.count() > 2); // animated, not set at once
        QTRY_COMPARE(card->property("expansion").toReal(), 1.0);
        QQuickItem *editor = in(card, "actionEditor");
        QVERIFY(editor && editor->isVisible());
        QTRY_COMPARE(in(card, "actionEditorPlace")->height(), editor->implicitHeight());
        for (QQuickItem *other : {cards().at(0), cards().at(2), cards().at(3)})
            QVERIFY(!other->property("isExpanded").toBool());

        // The title takes the click as the padding does.
        click(in(card, "actionTitle"));
        QTRY_COMPARE(chevron->rotation(), 0.0);
        QTRY_VERIFY(!in(card, "actionEditorPlace")->isVisible());
        QTRY_COMPARE(card->height(), in(card, "actionHeader")->height());
        QCOMPARE(settings().aiActions, AIActionConfig::defaults()); // expanding stores nothing
    }

    void editorFieldsStoreEachKeystroke()
    {
        openAITab();
        QQuickItem *card = cards().at(0);
        expand(card);

        focusAndSelectAll(in(card, "actionNameField"));
        typeText(QStringLiteral("Brief"));
        QTRY_COMPARE(settings().aiActions.at(0).title, QStringLiteral("Brief"));
        QTRY_COMPARE(storedAction(0).value(QStringLiteral("title")).toString(), QStringLiteral("Brief"));
        QTRY_COMPARE(textOf(in(card, "actionTitle")), QStringLiteral("Brief"));

        // The symbol's preview and the header's symbol follow every keystroke: a name of the
        // table, a name of the icon theme, and a name of neither (drawn as the generic glyph).
        QQuickItem *preview = in(card, "actionSymbolPreview");
        QQuickItem *headerSymbol = in(card, "actionSymbol");
        focusAndSelectAll(in(card, "actionSymbolField"));
        typeText(QStringLiteral("globe"));
        QTRY_COMPARE(preview->property("iconName").toString(), QStringLiteral("web-browser-symbolic"));
        QCOMPARE(headerSymbol->property("iconName").toString(), QStringLiteral("web-browser-symbolic"));
        pressCombination({XK_Control_L, XK_a});
        typeText(QStringLiteral("face-smile"));
        QTRY_COMPARE(preview->property("iconName").toString(), QStringLiteral("face-smile-symbolic"));
        QCOMPARE(headerSymbol->property("iconName").toString(), QStringLiteral("face-smile-symbolic"));
        typeText(QStringLiteral("x"));
        QTRY_COMPARE(settings().aiActions.at(0).icon, QStringLiteral("face-smilex"));
        QTRY_COMPARE(preview->property("iconName").toString(), QString());
        QCOMPARE(headerSymbol->property("iconName").toString(), QString());
        QTRY_COMPARE(storedAction(0).value(QStringLiteral("icon")).toString(), QStringLiteral("face-smilex"));

        // The prompt takes several lines.
        QQuickItem *prompt = in(card, "actionPromptArea");
        QCOMPARE(prompt->property("font").value<QFont>().family(), QStringLiteral("JetBrains Mono"));
        focusAndSelectAll(prompt);
        typeText(QStringLiteral("Be short:\nno lists"));
        QTRY_COMPARE(settings().aiActions.at(0).prompt, QStringLiteral("Be short:\nno lists"));
        QTRY_COMPARE(storedAction(0).value(QStringLiteral("prompt")).toString(), QStringLiteral("Be short:\nno lists"));
        QVERIFY(in(card, "actionPromptFrame")->height() >= 84 + 12);

        // Nothing else of the action changed, and no other action.
        const AIActionConfig &edited = settings().aiActions.at(0);
        QCOMPARE(edited.id, AIActionConfig::defaults().at(0).id);
        QVERIFY(edited.isEnabled && !edited.replaceContent);
        QCOMPARE(settings().aiActions.mid(1), AIActionConfig::defaults().mid(1));
    }

    void switchesMarkTheHeader()
    {
        openAITab();
        QQuickItem *card = cards().at(0);
        expand(card);
        QQuickItem *badge = in(card, "disabledBadge");
        QQuickItem *marker = in(card, "replaceMarker");
        QQuickItem *block = in(card, "replaceBlock");
        QVERIFY(!badge->isVisible() && !marker->isVisible() && !in(card, "replaceNote")->isVisible());
        QCOMPARE(block->opacity(), 1.0);
        QVERIFY(showsColour(grab(), in(card, "actionSymbol"), colour(SystemColors::Name::Accent), 12));

        // Off: the badge shows and the replace block dims, yet still switches.
        clickShown(in(card, "actionEnabledSwitch"));
        QTRY_VERIFY(!settings().aiActions.at(0).isEnabled);
        QTRY_VERIFY(badge->isVisible());
        QCOMPARE(textOf(badge->childItems().at(0)), QStringLiteral("Disabled"));
        QCOMPARE(block->opacity(), 0.5);
        clickShown(in(card, "actionReplaceSwitch"));
        QTRY_VERIFY(settings().aiActions.at(0).replaceContent);

        // Replacing: an orange symbol, the marker, and the note under the switch.
        QTRY_VERIFY(marker->isVisible());
        QQuickItem *note = in(card, "replaceNote");
        QVERIFY(note->isVisible());
        QCOMPARE(textOf(note), QStringLiteral("The AI result will replace the original clipboard content."));
        QCOMPARE(note->property("wrapMode").toInt(), int(QTextOption::WrapAtWordBoundaryOrAnywhere));
        QVERIFY(showsColour(grab(), in(card, "actionSymbol"), colour(SystemColors::Name::Orange), 12));
        QVERIFY(!showsColour(grab(), in(card, "actionSymbol"), colour(SystemColors::Name::Accent), 12));
        QVERIFY(showsColour(grab(), marker, colour(SystemColors::Name::Orange), 12));
        const QJsonObject stored = storedAction(0);
        QCOMPARE(stored.value(QStringLiteral("isEnabled")), QJsonValue(false));
        QCOMPARE(stored.value(QStringLiteral("replaceContent")), QJsonValue(true));

        clickShown(in(card, "actionEnabledSwitch"));
        QTRY_VERIFY(settings().aiActions.at(0).isEnabled);
        QTRY_VERIFY(!badge->isVisible());
        QCOMPARE(block->opacity(), 1.0);
    }

    void addDeleteAndRestoreDefaults()
    {
        openAITab();
        aiModel()->actions()->setTitle(AIActionConfig::defaults().at(0).id, QStringLiteral("Edited"));
        clickShown(find("addActionButton"));
        QTRY_COMPARE(cards().size(), 5);
        clickShown(find("addActionButton"));
        QTRY_COMPARE(cards().size(), 6);
        const QList<AIActionConfig> actions = settings().aiActions;
        const AIActionConfig &first = actions.at(4);
        const AIActionConfig &second = actions.at(5);
        QVERIFY(first.id != second.id);
        for (const AIActionConfig &added : {first, second}) {
            QCOMPARE(added.title, QStringLiteral("New Action"));
            QCOMPARE(added.prompt, QStringLiteral("Enter your prompt here:"));
            QCOMPARE(added.icon, QStringLiteral("sparkles"));
            QVERIFY(added.isEnabled && !added.replaceContent);
            QVERIFY(AIActionConfig::normalizedId(added.id) == added.id);
        }
        QCOMPARE(cardTitles().mid(4), (QStringList{QStringLiteral("New Action"), QStringLiteral("New Action")}));
        QVERIFY(!cards().at(4)->property("isExpanded").toBool() && !cards().at(5)->property("isExpanded").toBool());
        QCOMPARE(storedFile().value(QStringLiteral("aiActions")).toArray().size(), 6);

        // Deleting every card: an empty stored list, and only the buttons and the hint.
        while (!cards().isEmpty()) {
            const qsizetype before = cards().size();
            clickShown(in(cards().first(), "deleteActionButton"));
            QTRY_COMPARE(cards().size(), before - 1);
        }
        QVERIFY(storedFile().value(QStringLiteral("aiActions")).isArray());
        QCOMPARE(storedFile().value(QStringLiteral("aiActions")).toArray().size(), 0);
        QVERIFY(!find("actionsBoxTop")->isVisible());
        QVERIFY(find("addActionButton")->isVisible() && find("iconNamesHint")->isVisible());

        // Restoring brings exactly the four built-in actions back, unasked.
        clickShown(find("restoreDefaultsButton"));
        QTRY_COMPARE(cards().size(), 4);
        QCOMPARE(settings().aiActions, AIActionConfig::defaults());
        QCOMPARE(cardTitles(), (QStringList{QStringLiteral("Summarize"), QStringLiteral("Translate"),
                                            QStringLiteral("Explain Code"), QStringLiteral("Fix Grammar")}));

        // Expanded under a built-in id, deleted, restored: expanded again.
        expand(cards().at(2));
        clickShown(in(cards().at(2), "deleteActionButton"));
        QTRY_COMPARE(cards().size(), 3);
        QCOMPARE(cardTitles().at(2), QStringLiteral("Fix Grammar"));
        QVERIFY(!cards().at(2)->property("isExpanded").toBool());
        clickShown(find("restoreDefaultsButton"));
        QTRY_COMPARE(cards().size(), 4);
        QVERIFY(cards().at(2)->property("isExpanded").toBool());
        QTRY_VERIFY(in(cards().at(2), "actionEditor")->isVisible());
    }

    // The longest prompt kept does not make its editor (or the tab) as tall as its text: the
    // editor keeps to its bound and scrolls inside, following the cursor, and the controls
    // under it stay in reach.
    void aLongPromptScrollsInsideABoundedEditor()
    {
        QString prompt;
        while (prompt.size() < AIActionConfig::kMaxPromptLength)
            prompt += QStringLiteral("Summarize the following text in plain words. ");
        prompt.truncate(AIActionConfig::kMaxPromptLength);
        SettingsManager::shared().update([&](AppSettings &s) { s.aiActions[0].prompt = prompt; });
        openAITab();
        QQuickItem *card = cards().at(0);
        expand(card);
        QQuickItem *frame = in(card, "actionPromptFrame");
        QQuickItem *scroller = in(card, "actionPromptScroller");
        QQuickItem *area = in(card, "actionPromptArea");
        QVERIFY(frame && scroller && area);
        QTRY_COMPARE(card->property("expansion").toReal(), 1.0);
        QVERIFY2(frame->height() >= 84 + 12 && frame->height() <= 200 + 12,
                 qPrintable(QString::number(frame->height())));
        QVERIFY(scroller->property("contentHeight").toReal() > 20 * scroller->height());
        QVERIFY(card->height() < 500);
        QQuickItem *enabled = in(card, "actionEnabledSwitch");
        QVERIFY(enabled->mapToScene(QPointF()).y() - frame->mapToScene(QPointF(0, frame->height())).y() < 60);

        // Ctrl+End takes the cursor, and the view, to the end of the prompt; Ctrl+Home back.
        clickShown(frame);
        QTRY_VERIFY(area->hasActiveFocus());
        pressAndWait({XK_Control_L, XK_End});
        QTRY_COMPARE(area->property("cursorPosition").toInt(), prompt.size());
        const auto cursorShown = [&] {
            const QRectF cursor = area->property("cursorRectangle").toRectF();
            const qreal top = scroller->property("contentY").toReal();
            return cursor.top() >= top - 1 && cursor.bottom() <= top + scroller->height() + 1;
        };
        QTRY_VERIFY(scroller->property("contentY").toReal() > 0);
        QTRY_VERIFY(cursorShown());
        pressAndWait({XK_Control_L, XK_Home});
        QTRY_COMPARE(scroller->property("contentY").toReal(), 0.0);
        QCOMPARE(settings().aiActions.at(0).prompt, prompt);
    }

    // A settings file with hundreds of actions: the tab makes only the cards in view (and a
    // few around), and the keyboard still reaches the last one, which is made when it comes to
    // it. An edit reports its own row alone; a card deleted from the keyboard hands the
    // keyboard on.
    void manyActionsMakeOnlyTheCardsInView()
    {
        constexpr int kActions = 600;
        QList<AIActionConfig> many;
        for (int i = 0; i < kActions; ++i)
            many.append(action(QStringLiteral("Action %1").arg(i), QStringLiteral("globe")));
        SettingsManager::shared().update([&](AppSettings &s) { s.aiActions = many; });
        openAITab();
        QQuickItem *list = find("aiSettingsForm");
        QCOMPARE(list->property("count").toInt(), kActions);
        const int made = madeBelow(window()->contentItem(), QStringLiteral("actionCard"));
        QVERIFY2(made > 0 && made <= 40, qPrintable(QString::number(made)));

        // Shift+Tab from "Add Action" goes to the last card's trash, which was not made before.
        QQuickItem *add = find("addActionButton");
        add->forceActiveFocus(Qt::TabFocusReason);
        pressAndWait({XK_Shift_L, XK_Tab});
        QTRY_COMPARE(window()->activeFocusItem()->objectName(), QStringLiteral("deleteActionButton"));
        QQuickItem *last = cardOf(window()->activeFocusItem());
        QVERIFY(last);
        QCOMPARE(last->property("index").toInt(), kActions - 1);
        QCOMPARE(last->property("title").toString(), QStringLiteral("Action %1").arg(kActions - 1));
        pressAndWait({XK_Tab});
        QTRY_VERIFY(add->hasActiveFocus());
        QVERIFY(madeBelow(window()->contentItem(), QStringLiteral("actionCard")) <= 40);

        // One title edited: its row alone is reported, and the file holds it.
        AIActionListModel *actions = aiModel()->actions();
        QSignalSpy changed(actions, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(actions, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(actions, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(actions, &QAbstractItemModel::rowsRemoved);
        actions->setTitle(many.at(kActions - 1).id, QStringLiteral("Last"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), kActions - 1);
        QCOMPARE(reset.count() + inserted.count() + removed.count(), 0);
        QTRY_COMPARE(storedAction(kActions - 1).value(QStringLiteral("title")).toString(), QStringLiteral("Last"));
        QCOMPARE(storedAction(kActions - 2).value(QStringLiteral("title")).toString(),
                 QStringLiteral("Action %1").arg(kActions - 2));
        QTRY_COMPARE(last->property("title").toString(), QStringLiteral("Last"));

        // The trash pressed from the keyboard: the card goes, the one before takes the keyboard.
        add->forceActiveFocus(Qt::TabFocusReason);
        pressAndWait({XK_Shift_L, XK_Tab});
        QTRY_COMPARE(window()->activeFocusItem()->objectName(), QStringLiteral("deleteActionButton"));
        pressAndWait({XK_space});
        QTRY_COMPARE(settings().aiActions.size(), kActions - 1);
        QTRY_COMPARE(window()->activeFocusItem()->objectName(), QStringLiteral("actionHeader"));
        QCOMPARE(cardOf(window()->activeFocusItem())->property("index").toInt(), kActions - 2);
    }

    void cardsFollowTheContextMenu()
    {
        const QList<AIActionConfig> actions = {
            action(QStringLiteral("Globe"), QStringLiteral("globe")),
            action(QStringLiteral("Off"), QStringLiteral("face-smile"), false),
            action(QStringLiteral("Replacer"), QStringLiteral("no.such.symbol"), true, true),
            action(QStringLiteral("Smile"), QStringLiteral("face-smile")),
            action(QStringLiteral("Path"),
                   QStringLiteral("/usr/share/icons/Adwaita/scalable/emotes/face-smile-symbolic")),
        };
        SettingsManager::shared().update([&](AppSettings &s) { s.aiActions = actions; });
        openAITab();
        QCOMPARE(cardTitles(), (QStringList{QStringLiteral("Globe"), QStringLiteral("Off"), QStringLiteral("Replacer"),
                                            QStringLiteral("Smile"), QStringLiteral("Path")}));

        // The card menu of a text clip offers the enabled ones, in the cards' order, each
        // with the symbol its card draws.
        ClipCardInteraction interaction;
        ClipRecord clip;
        clip.uuid = ClipRecord::makeUuid();
        clip.clipType = ClipRecord::kTypeText;
        clip.content = "some text";
        clip.textPreview = QStringLiteral("some text");
        interaction.setClip(clip);
        const std::unique_ptr<QMenu> menu = interaction.buildContextMenu();
        QStringList offered;
        for (QAction *entry : menu->actions()) {
            if (entry->isSeparator())
                break;
            offered.append(entry->text());
            QVERIFY(!entry->icon().isNull());
        }
        QCOMPARE(offered, (QStringList{QStringLiteral("Globe"), QStringLiteral("Replacer"), QStringLiteral("Smile"),
                                       QStringLiteral("Path")}));

        const QList<QQuickItem *> shown = cards();
        const QStringList drawn = {QStringLiteral("web-browser-symbolic"), QStringLiteral("face-smile-symbolic"),
                                   QString(), QStringLiteral("face-smile-symbolic"), QString()};
        for (int i = 0; i < shown.size(); ++i) {
            QQuickItem *symbol = in(shown.at(i), "actionSymbol");
            QCOMPARE(symbol->property("iconName").toString(), drawn.at(i));
            QCOMPARE(platform::SystemSymbols::iconName(actions.at(i).icon, actions.at(i).replaceContent), drawn.at(i));
        }
        // Neither a symbol nor an icon name: the generic glyph, in the menu as on the card.
        QCOMPARE(platform::SystemSymbols::glyph(QStringLiteral("no.such.symbol")), QStringLiteral("\u25CF"));
        const QImage image = grab();
        QVERIFY(showsColour(image, in(shown.at(2), "actionSymbol"), colour(SystemColors::Name::Orange), 12));
        QVERIFY(showsColour(image, in(shown.at(4), "actionSymbol"), colour(SystemColors::Name::Accent), 12));
        QVERIFY(showsColour(image, in(shown.at(3), "actionSymbol"), colour(SystemColors::Name::Accent), 12));
    }

    void hintLinkOpensTheIconNameList()
    {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        openAITab();
        QQuickItem *hint = find("iconNamesHint");
        scrollTo(hint);
        settle();
        QPointF onLink(-1, -1);
        for (qreal y = 2; y < hint->height() && onLink.x() < 0; y += 3) {
            for (qreal x = hint->width() - 2; x > 0; x -= 4) {
                QString link;
                QMetaObject::invokeMethod(hint, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x),
                                          Q_ARG(qreal, y));
                if (!link.isEmpty()) {
                    onLink = QPointF(x, y);
                    break;
                }
            }
        }
        QVERIFY(onLink.x() >= 0);
        // The link shows the address without its scheme.
        const QString address = AISettingsModel::kIconNamesUrl;
        QVERIFY(address.startsWith(QLatin1String("https://")));
        QCOMPARE(textOf(hint), QStringLiteral("Browse available icon names at <a href=\"%1\">%2</a>")
                                   .arg(address, address.mid(int(qstrlen("https://")))));
        clickAt(globalPoint(hint, onLink));
        QTRY_COMPARE(catcher.urls, QList<QUrl>{QUrl(AISettingsModel::kIconNamesUrl)});
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    // --- the whole tab, light and dark, collapsed and with a card open ---

    void drawsInBothSchemes()
    {
        const QString shots = QString::fromLocal8Bit(qgetenv("QUELLBOX_SETTINGS_SHOTS"));
        storeKey(QStringLiteral("sk-shown-as-bullets"));
        openAITab();
        for (const QString &scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            const bool dark = scheme == QLatin1String("dark");
            SettingsManager::shared().update([&](AppSettings &s) {
                s.theme = scheme;
                s.aiActions = AIActionConfig::defaults();
                s.aiActions[1].replaceContent = true;
                s.aiActions[3].isEnabled = false;
                s.aiProvider = QStringLiteral("deepseek");
            });
            selectTab("generalTab");
            selectTab("aiTab");
            QTRY_COMPARE(hiddenKeyText(), kBullets);
            QImage image = grab();
            QCOMPARE(image.pixelColor(2, 100), SystemColors::color(SystemColors::Name::WindowBackground, dark));
            QVERIFY(
                showsColour(image, cards().at(0), SystemColors::color(SystemColors::Name::ControlBackground, dark), 2));
            if (!shots.isEmpty())
                QVERIFY(image.save(QDir(shots).filePath(QStringLiteral("ai-%1.png").arg(scheme))));

            SettingsManager::shared().update([&](AppSettings &s) { s.aiProvider = QStringLiteral("custom"); });
            expand(cards().at(1));
            scrollTo(in(cards().at(1), "replaceNote"));
            image = grab();
            if (!shots.isEmpty())
                QVERIFY(image.save(QDir(shots).filePath(QStringLiteral("ai-expanded-%1.png").arg(scheme))));
            clickHeader(cards().at(1));
            QTRY_VERIFY(!in(cards().at(1), "actionEditorPlace")->isVisible());
        }
        removeKey();
    }
};

QUELLBOX_WINDOWS_TEST_MAIN(AISettingsWindowTest)

#include "tst_ai_settings_window.moc"
