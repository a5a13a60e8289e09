// The About tab of the real settings window on a real X display with a window manager and a
// compositor: its texts, the version and build, the links and what opens them, the hover tint,
// the glow's pulse and the coloured mesh. Also draws the Folders, Themes and About tabs in both
// colour schemes (saved for review when QUELLBOX_SETTINGS_SHOTS names a folder).
#include "SettingsFixtures.h"
#include "SettingsWindowFixtures.h"
#include "common/WindowsTestMain.h"

#include "app/AppStateForeign.h"
#include "core/AppState.h"
#include "features/LookKit/SystemColors.h"
#include "features/LookKit/ThemeBlurredDisc.h"
#include "features/Settings/AboutModel.h"
#include "features/Settings/MeshGradient.h"

#include "BuildInfo.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QEasingCurve>
#include <QtTest>

using namespace settings_fixtures;
using namespace settings_window;

namespace {

// Looks the About tab's model up by its object name among the root item's children, so a test can
// drive it directly; nullptr until the window has been built, which is why every test opens the
// window before calling it.
AboutModel *model()
{
    return root() ? root()->findChild<AboutModel *>(QStringLiteral("aboutModel")) : nullptr;
}

// A missing item gives a "<no name>" text instead of a null dereference, so a QCOMPARE that fails
// prints which item was absent.
QString textOf(const char *name)
{
    QQuickItem *item = find(name);
    return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Joins the capsule's three texts with single spaces: "Version 1.2.3", "·" and "Build 45" give
// "Version 1.2.3 · Build 45", the form the version test compares against.
QString versionLine()
{
    return textOf("versionText") + QLatin1Char(' ') + textOf("versionSeparator") + QLatin1Char(' ') +
           textOf("buildText");
}

// Only the direct children of the links row count, and only those whose object names start with
// "aboutLink_"; they come back in child order, which the tests read as the order of the pages
// given to setPages.
QList<QQuickItem *> linkButtons()
{
    QList<QQuickItem *> buttons;
    for (QQuickItem *child : find("aboutLinks")->childItems()) {
        if (child->objectName().startsWith(QLatin1String("aboutLink_")))
            buttons.append(child);
    }
    return buttons;
}

// The QML "color" property of a text or rectangle, as a QColor.
QColor colourOf(QQuickItem *item)
{
    return item->property("color").value<QColor>();
}

// Takes the colour by value, so the caller's colour keeps its own alpha; withAlpha(secondary,
// secondary.alphaF() * 0.08) scales rather than replaces the label's alpha.
QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// Compares all four channels in 0 to 1 units with a margin under 0.005, about 1.3 steps of 255,
// because blended and animated colours need not land exactly on the expected 8-bit values.
bool sameColour(const QColor &a, const QColor &b)
{
    return qAbs(a.redF() - b.redF()) < 0.005 && qAbs(a.greenF() - b.greenF()) < 0.005 &&
           qAbs(a.blueF() - b.blueF()) < 0.005 && qAbs(a.alphaF() - b.alphaF()) < 0.005;
}

// Receives the addresses the desktop was asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Addresses in the order they arrived; a test clears the list before the click it checks.
    QList<QUrl> opened;
public slots:
    // Declared as a slot so QDesktopServices can invoke it by the name "open" given in
    // setUrlHandler.
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

// One AppState and one URL catcher serve every test function; init resets the settings before each
// test and cleanup closes the window after it, so each test opens a fresh window.
class AboutTabTest : public QObject {
    Q_OBJECT

private:
    AppState m_state;
    UrlCatcher m_urls;

    // The scheme in effect now, so expected colours follow whichever scheme the session shows.
    bool dark() const { return SystemColors::instance()->effectiveDark(); }
    QColor named(SystemColors::Name name) const { return SystemColors::color(name, dark()); }

    // Opens the window, clicks the About tab and waits a frame, so its items have their sizes and
    // places before a test reads them.
    void openAbout()
    {
        openWindow();
        selectTab("aboutTab");
        settle();
    }

private slots:
    // Fails the whole case when the platform is not xcb, since startSession then returns false;
    // the https handler sends every https address the program opens to m_urls instead of a
    // browser.
    void initTestCase()
    {
        QVERIFY(startSessionWithPointerAside(m_state));
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
    }

    // Removes the handler so QDesktopServices no longer points at m_urls once the case ends.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    void init()
    {
        // Any warning whose text contains "qrc:/" fails the test, which catches QML errors from
        // the program's resources.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
        resetSettings();
    }

    void cleanup() { closeWindow(); }

    // Checks the About texts, fonts and colours; setBuildInfo with an empty value shows "Unknown"
    // in its place, as the three version lines below trace.
    void namesTheProgramItsVersionAndTheYear()
    {
        openAbout();
        // This binary's own version and build.
        QCOMPARE(model()->appVersion(), QString::fromLatin1(platform::buildinfo::kVersion));
        QCOMPARE(textOf("versionText"),
                 QStringLiteral("Version ") + QString::fromLatin1(platform::buildinfo::kVersion));

        model()->setBuildInfo(QStringLiteral("1.2.3"), QStringLiteral("45"));
        QCOMPARE(versionLine(), QStringLiteral("Version 1.2.3 · Build 45"));
        model()->setBuildInfo(QString(), QStringLiteral("45"));
        QCOMPARE(versionLine(), QStringLiteral("Version Unknown · Build 45"));
        model()->setBuildInfo(QStringLiteral("1.2.3"), QString());
        QCOMPARE(versionLine(), QStringLiteral("Version 1.2.3 · Build Unknown"));

        QCOMPARE(textOf("aboutName"), QStringLiteral("Quellbox"));
        const QFont name = find("aboutName")->property("font").value<QFont>();
        QCOMPARE(name.family(), QStringLiteral("Inter"));
        QCOMPARE(name.pixelSize(), 30);
        QCOMPARE(name.weight(), QFont::Bold);
        QCOMPARE(textOf("aboutDescription"), QStringLiteral("A beautiful, high\u2011performance clipboard manager."));
        QCOMPARE(find("aboutDescription")->property("font").value<QFont>().pixelSize(), 12);
        QCOMPARE(colourOf(find("aboutDescription")).rgba(), named(SystemColors::Name::SecondaryLabel).rgba());
        // The footer year is read from today's date, so the expected text follows the clock.
        const QString year = QString::number(QDate::currentDate().year());
        QCOMPARE(textOf("aboutFooter"), QStringLiteral("© ") + year + QStringLiteral(" Quellbox"));
        QCOMPARE(find("aboutFooter")->property("font").value<QFont>().pixelSize(), 10);
        QCOMPARE(colourOf(find("aboutFooter")).rgba(), named(SystemColors::Name::TertiaryLabel).rgba());
        // The capsule: the version in the secondary style, the rest tertiary, on the quaternary.
        QCOMPARE(colourOf(find("versionText")).rgba(), named(SystemColors::Name::SecondaryLabel).rgba());
        QCOMPARE(colourOf(find("buildText")).rgba(), named(SystemColors::Name::TertiaryLabel).rgba());
        QCOMPARE(colourOf(find("versionCapsule")).rgba(), named(SystemColors::Name::QuaternaryLabel).rgba());
        QCOMPARE(find("versionText")->property("font").value<QFont>().pixelSize(), 10);

        // The icon: the program's own picture, 96 points, named for the blind.
        QQuickItem *icon = find("aboutIcon");
        // The icon is 96 × 96 and carries an accessible name for screen readers.
        QCOMPARE(icon->size(), QSizeF(96, 96));
        QCOMPARE(attached(icon, "Accessible.name").toString(), QStringLiteral("Quellbox app icon"));
        QCOMPARE(find("aboutIconImage")->property("status").toInt(), 1); // Image.Ready
        QVERIFY(!find("aboutIconImage")->property("sourceSize").toSize().isEmpty());
    }

    void linksWithAnHttpsAddressOpenInTheBrowser()
    {
        openAbout();
        // Three pages in order; the titles below show the first is Website, the second Support and
        // the third Privacy Policy.
        model()->setPages({QStringLiteral("https://quellbox.example/"), QStringLiteral("https://quellbox.example/help"),
                           QStringLiteral("https://quellbox.example/privacy")});
        settle();
        QList<QQuickItem *> buttons = linkButtons();
        QCOMPARE(buttons.size(), 3);
        QStringList titles;
        for (QQuickItem *button : buttons)
            titles.append(button->property("title").toString());
        QCOMPARE(titles,
                 (QStringList{QStringLiteral("Website"), QStringLiteral("Support"), QStringLiteral("Privacy Policy")}));
        // The row places the buttons at its next polish, which the frame waited for above may precede.
        QTRY_VERIFY(buttons.at(0)->x() < buttons.at(1)->x() && buttons.at(1)->x() < buttons.at(2)->x());
        // The middle button's Accessible.role must be QAccessible::Link.
        QCOMPARE(attached(buttons.at(1), "Accessible.role").toInt(), int(QAccessible::Link));

        // Cleared so only the click below is in the list.
        m_urls.opened.clear();
        click(buttons.at(1));
        // QTRY because the open request reaches the handler through the event loop.
        QTRY_COMPARE(m_urls.opened, QList<QUrl>{QUrl(QStringLiteral("https://quellbox.example/help"))});

        // Without an https address a page has no button.
        model()->setPages({QString(), QStringLiteral("http://quellbox.example/help"),
                           QStringLiteral("https://quellbox.example/privacy")});
        // A frame after the new pages, so the row has rebuilt its buttons.
        settle();
        buttons = linkButtons();
        // The empty and the http address both drop out; only the third page keeps a button, and it
        // keeps its Privacy Policy title, so titles follow position in the list, not the button
        // count.
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->property("title").toString(), QStringLiteral("Privacy Policy"));
        // An empty list leaves the row with no buttons at all.
        model()->setPages({});
        QCOMPARE(linkButtons().size(), 0);
    }

    void hoveringALinkTintsIt()
    {
        openAbout();
        // Only the first page has an address, so the row holds just the Website button.
        model()->setPages({QStringLiteral("https://quellbox.example/"), {}, {}});
        settle();
        QQuickItem *button = linkButtons().first();
        QQuickItem *caption = findBelow(button, QStringLiteral("linkCaption"));
        QQuickItem *capsule = findBelow(button, QStringLiteral("linkCapsule"));
        QVERIFY(caption && capsule);
        const QColor secondary = named(SystemColors::Name::SecondaryLabel);
        QCOMPARE(colourOf(caption).rgba(), secondary.rgba());
        // At rest the capsule is the secondary label colour with its own alpha times 0.08: a
        // secondary alpha of 0.5 would give 0.04.
        QVERIFY(sameColour(colourOf(capsule), withAlpha(secondary, secondary.alphaF() * 0.08)));

        // The row may place the button at a polish after the frame waited for; the pointer
        // follows it to where it ends up.
        QTRY_VERIFY((FakeInput::moveTo(globalCentre(button)), button->property("isHovered").toBool()));
        QTRY_COMPARE(colourOf(caption).rgba(), named(SystemColors::Name::Accent).rgba());
        // Hovered, the capsule alpha is a flat 0.12 of the accent, not a multiple of the accent's
        // alpha.
        QTRY_VERIFY(sameColour(colourOf(capsule), withAlpha(named(SystemColors::Name::Accent), 0.12)));

        // A point away from the button, so hover ends.
        FakeInput::moveTo(QPoint(5, 5));
        QTRY_VERIFY(!button->property("isHovered").toBool());
        QTRY_COMPARE(colourOf(caption).rgba(), secondary.rgba());
        QTRY_VERIFY(sameColour(colourOf(capsule), withAlpha(secondary, secondary.alphaF() * 0.08)));

        // Both tints change over 0.15 s, easing in and out.
        for (const char *name : {"linkCaptionAnimation", "linkCapsuleAnimation"}) {
            QObject *animation = button->findChild<QObject *>(QString::fromLatin1(name));
            QVERIFY2(animation, name);
            QCOMPARE(animation->property("duration").toInt(), 150);
            const QEasingCurve curve = animation->property("easing").value<QEasingCurve>();
            QCOMPARE(curve.type(), QEasingCurve::BezierSpline);
            // Control points (0.42, 0) and (0.58, 1) ending at (1, 1) form the cubic ease-in-out
            // curve.
            QCOMPARE(curve.toCubicSpline(), (QList<QPointF>{{0.42, 0}, {0.58, 1}, {1, 1}}));
        }
    }

    void theGlowPulsesForever()
    {
        openAbout();
        // The glow's animation is looked up by object name anywhere under the root.
        QObject *animation = root()->findChild<QObject *>(QStringLiteral("glowAnimation"));
        QVERIFY(animation);
        QCOMPARE(animation->property("loops").toInt(), -1); // Animation.Infinite
        QVERIFY(animation->property("running").toBool());
        QVERIFY(!animation->property("paused").toBool());
        // Up to the bright glow and back, 2.6 s each way, easing in and out.
        QObject *brighten = animation->findChild<QObject *>(QStringLiteral("glowBrighten"));
        QObject *dim = animation->findChild<QObject *>(QStringLiteral("glowDim"));
        QVERIFY(brighten && dim);
        for (QObject *half : {brighten, dim}) {
            QCOMPARE(half->property("duration").toInt(), 2600);
            const QEasingCurve curve = half->property("easing").value<QEasingCurve>();
            QCOMPARE(curve.type(), QEasingCurve::BezierSpline);
            QCOMPARE(curve.toCubicSpline(), (QList<QPointF>{{0.42, 0}, {0.58, 1}, {1, 1}}));
        }
        // Brighten runs a phase from 0 to 1 and dim from 1 back to 0; the loop below checks the
        // blur and opacity it drives.
        QCOMPARE(brighten->property("from").toReal(), 0.0);
        QCOMPARE(brighten->property("to").toReal(), 1.0);
        QCOMPARE(dim->property("from").toReal(), 1.0);
        QCOMPARE(dim->property("to").toReal(), 0.0);

        // Opacity and blur swing together: 0.14 and 22 at rest, 0.28 and 32 bright.
        auto *glow = qobject_cast<ThemeBlurredDisc *>(find("aboutGlow"));
        QVERIFY(glow);
        QCOMPARE(glow->size(), QSizeF(140, 140));
        // Start values outside the range 22 to 32, so the first sample sets both ends.
        qreal lowest = 100;
        qreal highest = 0;
        for (int i = 0; i < 20; ++i) {
            const qreal blur = glow->blurRadius();
            // Opacity rises linearly with blur: 22 gives 0.14, 27 gives 0.21 and 32 gives 0.28.
            const qreal expectedAlpha = 0.14 + 0.14 * (blur - 22) / 10;
            QVERIFY(blur >= 22 - 1e-6 && blur <= 32 + 1e-6);
            QVERIFY(qAbs(glow->color().alphaF() - expectedAlpha) < 0.01);
            lowest = std::min(lowest, blur);
            highest = std::max(highest, blur);
            QTRY_VERIFY(glow->blurRadius() != blur); // the pulse's next step
        }
        QVERIFY(highest > lowest); // it moves
        QCOMPARE(glow->color().rgb(), named(SystemColors::Name::Accent).rgb());

        // Off screen it holds still.
        selectTab("generalTab");
        // Read right after the General tab is checked, without a further wait, so the pause must
        // already have taken effect.
        QVERIFY(animation->property("paused").toBool());
        selectTab("aboutTab");
        QVERIFY(!animation->property("paused").toBool());
    }

    void aFaintMeshLiesBehindEverything()
    {
        openAbout();
        auto *mesh = qobject_cast<MeshGradient *>(find("aboutMeshGradient"));
        QVERIFY(mesh);
        // Its size covers the page, 550 × 620.
        QCOMPARE(mesh->size(), QSizeF(550, 620));
        const MeshGradient::Grid &grid = mesh->grid();
        QVERIFY(grid.isValid());
        QCOMPARE(grid.points.at(4), QPointF(0.6, 0.4));
        const QColor accent = named(SystemColors::Name::Accent);
        // Even grid colours carry tints of the accent, purple or indigo at a few percent; the odd
        // ones are fully transparent.
        QVERIFY(sameColour(grid.colors.at(0), withAlpha(accent, 0.06)));
        QVERIFY(sameColour(grid.colors.at(2), withAlpha(named(SystemColors::Name::Purple), 0.04)));
        QVERIFY(sameColour(grid.colors.at(4), withAlpha(accent, 0.03)));
        QVERIFY(sameColour(grid.colors.at(6), withAlpha(named(SystemColors::Name::Indigo), 0.03)));
        QVERIFY(sameColour(grid.colors.at(8), withAlpha(accent, 0.05)));
        for (int i : {1, 3, 5, 7})
            QCOMPARE(grid.colors.at(i).alpha(), 0);

        // The top left corner of the page is the window background with 6 % of the accent.
        const QImage image = grab();
        // One pixel in from the mesh's top left corner, in scene coordinates.
        const QPointF corner = mesh->mapToScene(QPointF(1, 1));
        const QColor pixel = image.pixelColor(corner.toPoint());
        const QColor background = named(SystemColors::Name::WindowBackground);
        // Source-over with 6 % of the accent: a background red of 1.0 under an accent red of 0.0
        // gives 0.94.
        const auto blend = [](qreal under, qreal over) { return under * 0.94 + over * 0.06; };
        QVERIFY2(qAbs(pixel.redF() - blend(background.redF(), accent.redF())) < 0.015 &&
                     qAbs(pixel.greenF() - blend(background.greenF(), accent.greenF())) < 0.015 &&
                     qAbs(pixel.blueF() - blend(background.blueF(), accent.blueF())) < 0.015,
                 qPrintable(pixel.name()));
        // Half way down the left edge nothing is added.
        const QColor middleLeft = image.pixelColor(mesh->mapToScene(QPointF(1, 310)).toPoint());
        // Only red and blue are compared, each within 2 steps of the background.
        QVERIFY2(qAbs(middleLeft.red() - background.red()) <= 2 && qAbs(middleLeft.blue() - background.blue()) <= 2,
                 qPrintable(middleLeft.name()));
    }

    void threeTabsDrawInBothSchemes()
    {
        // Empty when the variable is unset, and then no shot is saved.
        const QString shots = QString::fromLocal8Bit(qgetenv("QUELLBOX_SETTINGS_SHOTS"));
        // Starts from an empty store so the Folders tab shows just the rows added here.
        emptyStore();
        pool().write([](db::Connection &db) {
            // Pre-increment gives the three folders order indices 1, 2 and 3.
            qint64 order = 0;
            for (const char *name : {"Work", "Ideas", "Recipes"}) {
                FolderRecord folder;
                folder.name = QString::fromLatin1(name);
                folder.orderIndex = ++order;
                folder.createdAt = QDateTime::currentDateTimeUtc();
                folder.insert(db);
            }
        });
        store({{1, QStringLiteral("a")}, {2, QStringLiteral("b")}});
        // Puts both clips into the folder with id 1.
        pool().write([](db::Connection &db) { db.execute(QStringLiteral("UPDATE clips SET folder_id = 1")); });
        // The theme is set before the window opens, so the shots show that look.
        SettingsManager::shared().update([](AppSettings &s) { s.uiTheme = QStringLiteral("classicmac"); });
        openWindow();
        // This binary's real version and build, so the shots show them.
        model()->setBuildInfo(QString::fromLatin1(platform::buildinfo::kVersion),
                              QString::fromLatin1(platform::buildinfo::kBuild));
        model()->setPages({QStringLiteral("https://quellbox.example/"), QStringLiteral("https://quellbox.example/help"),
                           QStringLiteral("https://quellbox.example/privacy")});
        for (const QString &scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            // The scheme is changed through the settings, as the program reads it.
            SettingsManager::shared().update([&](AppSettings &s) { s.theme = scheme; });
            for (const char *tab : {"themesTab", "foldersTab", "aboutTab"}) {
                selectTab(tab);
                // The tab's own transitions have ended. Not on the About tab: its glow pulses for
                // as long as the tab shows, so the program never comes to rest there, and a wait
                // for rest finds one only between two of the pulse's frames, which a busy machine
                // may never leave. Its shot shows the pulse wherever it is.
                if (qstrcmp(tab, "aboutTab") != 0)
                    QVERIFY(waitUntilIdle());
                const QImage image = grab();
                QVERIFY(!image.isNull());
                // The pixel at (2, 20) must be that scheme's window background, which shows the
                // scheme took hold.
                QCOMPARE(image.pixelColor(2, 20),
                         SystemColors::color(SystemColors::Name::WindowBackground, scheme == QLatin1String("dark")));
                if (!shots.isEmpty()) {
                    // chopped(3) drops "Tab": "themesTab" in light is saved as "themes-light.png".
                    const QString name = QString::fromLatin1(tab).chopped(3);
                    QVERIFY(image.save(QDir(shots).filePath(QStringLiteral("%1-%2.png").arg(name, scheme))));
                }
            }
        }
        // Leaves the store empty and the settings at defaults for what runs next.
        emptyStore();
        resetSettings();
    }
};

QUELLBOX_WINDOWS_TEST_MAIN(AboutTabTest)

#include "tst_about_tab.moc"
