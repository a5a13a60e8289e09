/*
 * Tests the theme-family catalogue, which root view ContentViewModel loads for AppState.uiTheme,
 * how ColorScheme decides between dark and light, and how AIResultWindowManager's one window
 * follows AppState.aiResult. A store opened in a temporary directory supplies the pool that each
 * ContentViewModel needs, and the built families are registered once before any view is looked up.
 * The scheme tests change the theme through the shared SettingsManager. The two AI tests share the
 * manager's single window and depend on running in their declared order.
 */
#include "app/ContentViewModel.h"
#include "core/AppState.h"
#include "core/Database/AppDatabase.h"
#include "core/Settings/SettingsManager.h"
#include "core/Theme/ThemeFamilies.h"
#include "core/ThemeManager.h"
#include "features/LookKit/ColorScheme.h"
#include "features/ThemeShared/ThemeFamilyViews.h"
#include "windows/AIResultWindowManager.h"
#include "windows/StandardWindow.h"

#include <QPalette>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

// The root view's rules in C++: which family draws a theme identifier, which view it loads,
// when the views draw dark, and how the AI result window follows AppState.aiResult.
class RootViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void styledFamiliesInCatalogueOrder();
    void familyOfIdentifier_data();
    void familyOfIdentifier();
    void viewFollowsTheStateTheme();
    void effectiveDark_data();
    void effectiveDark();
    void effectiveDarkFollowsTheSettings();
    // In this order: the window must not exist before the first.
    void aiResultClearedBeforeAnyWindowMakesNone();
    void aiResultChangesDriveTheWindow();

private:
    // QTemporaryDir removes itself when destroyed, so the store file lasts exactly as long as the
    // test object.
    QTemporaryDir m_dir;
    std::unique_ptr<AppDatabase> m_store;
};

void RootViewTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_store = AppDatabase::open(m_dir.filePath(QStringLiteral("rootview.db")));
    ThemeFamilyViews::registerBuiltFamilies();
}

void RootViewTest::styledFamiliesInCatalogueOrder()
{
    // Identifiers are lower case and prefixes are camel-cased; the list order is the catalogue
    // order.
    const QList<ThemeFamilies::Family> expected{
        {"cyberpunk", "Cyberpunk"},
        {"hackerterminal", "HackerTerminal"},
        {"liquidglass", "LiquidGlass"},
        {"wabisabi", "WabiSabi"},
        {"classicmac", "ClassicMac"},
        {"linear", "Linear"},
        {"glassmorphism", "Glassmorphism"},
        {"pixelart", "PixelArt"},
        {"steampunk", "Steampunk"},
        {"brutalism", "Brutalism"},
        {"skeuomorphic", "Skeuomorphic"},
        {"frutigeraero", "FrutigerAero"},
        {"sanriocore", "Sanriocore"},
        {"y2kchrome", "Y2KChrome"},
        {"coquette", "Coquette"},
        {"fairycore", "Fairycore"},
        {"decora", "Decora"},
    };
    QCOMPARE(ThemeFamilies::styled(), expected);

    // Every styled identifier is one the settings accept, and only "default" is left over.
    QStringList identifiers{QStringLiteral("default")};
    for (const ThemeFamilies::Family &family : expected)
        identifiers.append(family.identifier);
    std::sort(identifiers.begin(), identifiers.end());
    QStringList accepted = ThemeFamilies::identifiers();
    std::sort(accepted.begin(), accepted.end());
    QCOMPARE(identifiers, accepted);

    // Each name is the family prefix plus a fixed suffix.
    QCOMPARE(ThemeFamilies::containerName(QStringLiteral("Y2KChrome")), QStringLiteral("Y2KChromeThemeContainer"));
    QCOMPARE(ThemeFamilies::controlBarName(QStringLiteral("DefaultSystem")),
             QStringLiteral("DefaultSystemControlBarView"));
    QCOMPARE(ThemeFamilies::historyViewName(QStringLiteral("WabiSabi")), QStringLiteral("WabiSabiClipHistoryView"));
}

void RootViewTest::familyOfIdentifier_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("prefix");
    // Every styled identifier maps to its own prefix. Any other text falls back to DefaultSystem,
    // including "Default", the empty string, a capitalised or padded identifier and unknown names,
    // so the match is exact.
    for (const ThemeFamilies::Family &family : ThemeFamilies::styled())
        QTest::newRow(qPrintable(family.identifier)) << family.identifier << family.prefix;
    QTest::newRow("default") << QStringLiteral("default") << QStringLiteral("DefaultSystem");
    QTest::newRow("Default") << QStringLiteral("Default") << QStringLiteral("DefaultSystem");
    QTest::newRow("empty") << QString() << QStringLiteral("DefaultSystem");
    QTest::newRow("Cyberpunk") << QStringLiteral("Cyberpunk") << QStringLiteral("DefaultSystem");
    QTest::newRow("padded") << QStringLiteral(" decora") << QStringLiteral("DefaultSystem");
    QTest::newRow("unknown") << QStringLiteral("vaporwave") << QStringLiteral("DefaultSystem");
}

void RootViewTest::familyOfIdentifier()
{
    QFETCH(QString, identifier);
    QFETCH(QString, prefix);
    QCOMPARE(ThemeFamilies::prefixFor(identifier), prefix);

    // The view model follows AppState.uiTheme.
    AppState state;
    // The model starts on "linear", so familyChanged fires once for every row except "linear"
    // itself, which changes nothing.
    state.setUiTheme(QStringLiteral("linear"));
    ContentViewModel model(m_store->pool(), &state);
    QSignalSpy familyChanged(&model, &ContentViewModel::familyChanged);
    state.setUiTheme(identifier);
    QCOMPARE(model.family(), prefix);
    QCOMPARE(familyChanged.count(), identifier == QLatin1String("linear") ? 0 : 1);
}

// The view is the drawing family's <Prefix>ThemeView, made anew at every change of
// AppState.uiTheme, also between two identifiers one family draws.
void RootViewTest::viewFollowsTheStateTheme()
{
    AppState state;
    state.setUiTheme(QStringLiteral("default"));
    ContentViewModel model(m_store->pool(), &state);
    QSignalSpy viewChanged(&model, &ContentViewModel::viewChanged);
    const QUrl defaultView(
        QStringLiteral("qrc:/qt/qml/Quellbox/features/DefaultSystemTheme/DefaultSystemThemeView.qml"));
    QCOMPARE(model.viewUrl(), defaultView);
    QCOMPARE(model.viewName(), QStringLiteral("DefaultSystemThemeView"));
    // A colon plus the URL's path turns the qrc URL into the resource file path QFile can check.
    QVERIFY(QFile::exists(QLatin1Char(':') + defaultView.path()));

    for (const ThemeFamilies::Family &family : ThemeFamilies::styled()) {
        viewChanged.clear();
        state.setUiTheme(family.identifier);
        QCOMPARE(viewChanged.count(), 1);
        // A styled family with no built view falls back to the DefaultSystem view, yet viewChanged
        // still fires once.
        const QString drawing = ThemeFamilies::isBuilt(family.prefix) ? family.prefix : QStringLiteral("DefaultSystem");
        QCOMPARE(model.viewName(), drawing + QStringLiteral("ThemeView"));
        QVERIFY(QFile::exists(QLatin1Char(':') + model.viewUrl().path()));
    }
    viewChanged.clear();
    // "Cyberpunk" with a capital is not an identifier, so it draws the default view, and it still
    // counts as one change.
    state.setUiTheme(QStringLiteral("Cyberpunk"));
    QCOMPARE(viewChanged.count(), 1);
    QCOMPARE(model.viewUrl(), defaultView);

    // Built: the default family first, then the styled ones whose view is in the module.
    const QList<ThemeFamilies::Family> built = ThemeFamilies::built();
    QCOMPARE(built.first().prefix, QStringLiteral("DefaultSystem"));
    for (const ThemeFamilies::Family &family : ThemeFamilies::styled())
        QCOMPARE(built.contains(family),
                 QFile::exists(QLatin1Char(':') + ThemeFamilyViews::viewUrl(family.prefix).path()));
}

void RootViewTest::effectiveDark_data()
{
    using Preference = platform::DesktopColorScheme::Preference;
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("darkDesktop");
    QTest::addColumn<Preference>("announced");
    QTest::addColumn<bool>("dark");
    // Settings are matched case-sensitively, so "Dark" and "LIGHT" act like "system". An empty
    // setting also follows the desktop.
    const Preference none = Preference::NoPreference;
    QTest::newRow("dark on a light desktop") << QStringLiteral("dark") << false << none << true;
    QTest::newRow("light on a dark desktop") << QStringLiteral("light") << true << none << false;
    QTest::newRow("system, light desktop") << QStringLiteral("system") << false << none << false;
    QTest::newRow("system, dark desktop") << QStringLiteral("system") << true << none << true;
    QTest::newRow("Dark is not dark") << QStringLiteral("Dark") << false << none << false;
    QTest::newRow("LIGHT is not light") << QStringLiteral("LIGHT") << true << none << true;
    QTest::newRow("empty follows the desktop") << QString() << true << none << true;
    // What the desktop announces through the portal wins over its palette; a forced scheme
    // wins over both.
    QTest::newRow("system, dark announced, light palette")
        << QStringLiteral("system") << false << Preference::Dark << true;
    QTest::newRow("system, light announced, dark palette")
        << QStringLiteral("system") << true << Preference::Light << false;
    QTest::newRow("light forced, dark announced") << QStringLiteral("light") << false << Preference::Dark << false;
    QTest::newRow("dark forced, light announced") << QStringLiteral("dark") << false << Preference::Light << true;
}

void RootViewTest::effectiveDark()
{
    QFETCH(QString, setting);
    QFETCH(bool, darkDesktop);
    QFETCH(platform::DesktopColorScheme::Preference, announced);
    QFETCH(bool, dark);
    QPalette palette;
    // darkDesktop picks a dark window with light text, or the reverse, which is what the palette
    // check reads.
    palette.setColor(QPalette::Window, darkDesktop ? QColor(0x2a, 0x2a, 0x2a) : QColor(0xef, 0xef, 0xef));
    palette.setColor(QPalette::WindowText, darkDesktop ? QColor(0xee, 0xee, 0xee) : QColor(0x10, 0x10, 0x10));
    QCOMPARE(ColorScheme::effectiveDark(setting, palette, announced), dark);
}

void RootViewTest::effectiveDarkFollowsTheSettings()
{
    ColorScheme *scheme = ColorScheme::instance();
    // Starting from light, the change to dark must emit effectiveDarkChanged exactly once.
    SettingsManager::shared().update([](AppSettings &settings) { settings.theme = QStringLiteral("light"); });
    QCOMPARE(scheme->effectiveDark(), false);
    QSignalSpy changed(scheme, &ColorScheme::effectiveDarkChanged);
    SettingsManager::shared().update([](AppSettings &settings) { settings.theme = QStringLiteral("dark"); });
    QCOMPARE(scheme->effectiveDark(), true);
    QCOMPARE(changed.count(), 1);

    // "system" follows the desktop's palette, and a new palette is followed too.
    SettingsManager::shared().update([](AppSettings &settings) { settings.theme = QStringLiteral("system"); });
    // The overload without an announced preference is taken as the reference for the current
    // palette.
    QCOMPARE(scheme->effectiveDark(), ColorScheme::effectiveDark(QStringLiteral("system"), QGuiApplication::palette()));
    QPalette darkPalette;
    darkPalette.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    darkPalette.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    QGuiApplication::setPalette(darkPalette);
    // QTRY waits because the palette change reaches the scheme later through the event loop.
    QTRY_COMPARE(scheme->effectiveDark(), true);
    QPalette lightPalette;
    lightPalette.setColor(QPalette::Window, QColor(0xf0, 0xf0, 0xf0));
    lightPalette.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    QGuiApplication::setPalette(lightPalette);
    QTRY_COMPARE(scheme->effectiveDark(), false);
}

void RootViewTest::aiResultClearedBeforeAnyWindowMakesNone()
{
    // Runs first, so no window can have been made by the other AI test.
    AIResultWindowManager &manager = AIResultWindowManager::shared();
    QVERIFY(!manager.window());
    // The result at hand when the view is made is not a change: nothing is shown for it.
    AppState state;
    state.setAiResult(AIResultState(QStringLiteral("Summarize"), QStringLiteral("Thinking…"), false));
    ContentViewModel model(m_store->pool(), &state);
    QVERIFY(!manager.window());
    state.setAiResult(std::nullopt);
    QVERIFY(!manager.window());
}

void RootViewTest::aiResultChangesDriveTheWindow()
{
    AIResultWindowManager &manager = AIResultWindowManager::shared();
    AppState state;
    ContentViewModel model(m_store->pool(), &state);
    const auto shownText = [&manager] {
        QQuickItem *root = manager.window() ? manager.window()->rootObject() : nullptr;
        auto *text = root ? root->findChild<QQuickItem *>(QStringLiteral("resultText")) : nullptr;
        return text ? text->property("text").toString() : QString();
    };

    const AIResultState waiting(QStringLiteral("Translate"), QStringLiteral("Thinking…"), false);
    state.setAiResult(waiting);
    // QPointer turns null if the window is destroyed, so the later checks also show it is kept and
    // reused.
    QPointer<StandardWindow> window = manager.window();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->title(), QStringLiteral("Translate"));
    QCOMPARE(shownText(), QStringLiteral("Thinking…"));

    // An equal value is no change: the sheet stays the one already there.
    QPointer<QQuickItem> sheet = window->rootObject();
    QVERIFY(sheet);
    // An equal value leaves the sheet in place; the QPointer would turn null if it had been
    // replaced.
    state.setAiResult(AIResultState(QStringLiteral("Translate"), QStringLiteral("Thinking…"), false));
    QCOMPARE(window->rootObject(), sheet.data());

    // A new value, even one that differs only in its replaced flag, gets a fresh sheet.
    state.setAiResult(AIResultState(QStringLiteral("Translate"), QStringLiteral("Thinking…"), true));
    QVERIFY(!sheet);
    QCOMPARE(manager.window(), window.data());
    sheet = window->rootObject();
    state.setAiResult(AIResultState(QStringLiteral("Error"), QStringLiteral("The request timed out."), false));
    QVERIFY(!sheet);
    QCOMPARE(window->title(), QStringLiteral("Error"));
    QCOMPARE(shownText(), QStringLiteral("The request timed out."));

    // None orders the window out and keeps it for the next result.
    state.setAiResult(std::nullopt);
    QVERIFY(!window->isVisible());
    QVERIFY(window);
    state.setAiResult(std::nullopt);
    QVERIFY(!window->isVisible());
    state.setAiResult(waiting);
    QCOMPARE(manager.window(), window.data());
    QVERIFY(window->isVisible());

    // The view handed its state over: closing the window clears the result, which orders the
    // window out.
    window->close();
    QVERIFY(!state.aiResult().has_value());
    QVERIFY(!window->isVisible());
}

QTEST_MAIN(RootViewTest)
#include "tst_rootview.moc"
