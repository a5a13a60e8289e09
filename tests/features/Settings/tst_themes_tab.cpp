// The Themes tab of the real settings window on a real X display with a window manager, driven
// by real pointer input, with the pop-up panel as the program builds it: a click on a theme
// stores it, redraws the panel in it and places or shows the panel at its height.
#include "SettingsFixtures.h"
#include "SettingsWindowFixtures.h"
#include "common/WindowsTestMain.h"

#include "app/AppDelegate.h"
#include "app/AppStateForeign.h"
#include "core/Animation/SpringCurve.h"
#include "core/AppState.h"
#include "core/ThemeManager.h"
#include "features/LookKit/SystemColors.h"
#include "features/LookKit/ThemeAnimation.h"
#include "features/LookKit/ThemeGradient.h"
#include "features/LookKit/ThemeMetrics.h"
#include "features/Settings/ThemeSettingsModel.h"
#include "platform/BackgroundTasks.h"
#include "windows/WindowManager.h"

#include <QApplication>
#include <QEasingCurve>
#include <QScreen>
#include <QThreadPool>
#include <QVariantAnimation>
#include <QtTest>

#include <algorithm>

using namespace settings_fixtures;
using namespace settings_window;

namespace {

const QStringList kNames = {"Default",     "Cyberpunk",    "Hacker Terminal", "Liquid Glass", "Wabi-sabi",
                            "Classic Mac", "Linear",       "Glassmorphism",   "Pixel Art",    "Steampunk",
                            "Brutalism",   "Skeuomorphic", "Frutiger Aero",   "Sanriocore",   "Y2K Chrome",
                            "Coquette",    "Fairycore",    "Decora"};

QQuickItem *themeRow(const QString &id)
{
    return find(QStringLiteral("themeRow_") + id);
}

ThemeSettingsModel *model()
{
    return root() ? root()->findChild<ThemeSettingsModel *>(QStringLiteral("themeSettingsModel")) : nullptr;
}

int heightOf(const QString &id)
{
    return qRound(ThemeManager::theme(id)->contentHeight());
}

// The name of the family view the panel shows.
QString panelView()
{
    QQuickItem *content = panel() && panel()->rootObject()
                              ? panel()->rootObject()->findChild<QQuickItem *>(QStringLiteral("themeContent"))
                              : nullptr;
    const auto *view = content ? content->property("item").value<QQuickItem *>() : nullptr;
    return view ? view->objectName() : QString();
}

bool isMarked(const QString &id)
{
    QQuickItem *row = themeRow(id);
    return row->property("isSelected").toBool() && partOf(row, "themeCheckmark")->isVisible();
}

bool close(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3×%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

class ThemesTabTest : public QObject {
    Q_OBJECT

private:
    AppState m_state;

    void useTheme(const QString &id)
    {
        SettingsManager::shared().update([&](AppSettings &s) { s.uiTheme = id; });
        m_state.setUiTheme(id);
    }

    void openThemes()
    {
        openWindow();
        selectTab("themesTab");
        settle();
    }

    void showPanel() { settings_window::showPanelWithKeyboard(); }

private slots:
    void initTestCase() { QVERIFY(startSessionWithPointerAside(m_state, AppDelegate::contentViewUrl())); }

    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
        resetSettings();
        useTheme(QStringLiteral("default"));
    }

    void cleanup()
    {
        hidePanel();
        closeWindowAndFinishWork();
    }

    void eighteenRowsInOrderWithTheirSwatches()
    {
        openThemes();
        const QVariantList themes = model()->themes();
        QCOMPARE(themes.size(), 18);
        qreal previousY = -1;
        for (int i = 0; i < 18; ++i) {
            const QString id = themes.at(i).toMap().value(QStringLiteral("id")).toString();
            QQuickItem *row = themeRow(id);
            QVERIFY2(row, qPrintable(id));
            QCOMPARE(partOf(row, "themeName")->property("text").toString(), kNames.at(i));
            QCOMPARE(attached(row, "Accessible.name").toString(), kNames.at(i));
            QVERIFY(row->y() > previousY);
            previousY = row->y();
            // A two-colour gradient of the theme's own swatch colours, 36 × 20.
            QQuickItem *swatch = partOf(row, "themeSwatch");
            QCOMPARE(swatch->size(), QSizeF(36, 20));
            auto *gradient = swatch->property("fillGradient").value<ThemeGradient *>();
            QVERIFY(gradient);
            QCOMPARE(gradient->colors(), ThemeMetrics::instance()->swatchColorsFor(id));
            QCOMPARE(gradient->colors().size(), 2);
            QCOMPARE(gradient->start(), QPointF(0, 0.5));
            QCOMPARE(gradient->end(), QPointF(1, 0.5));
        }
        // The default row shows the default theme's colours; only it is marked.
        QCOMPARE(themeRow(QStringLiteral("default"))->findChild<ThemeGradient *>()->colors().first().value<QColor>(),
                 ThemeManager::theme(QStringLiteral("default"))->swatchColors().first());
        QTRY_VERIFY(isMarked(QStringLiteral("default")));
        for (const QVariant &theme : themes) {
            const QString id = theme.toMap().value(QStringLiteral("id")).toString();
            if (id != QLatin1String("default"))
                QVERIFY(!isMarked(id));
        }
        // The list is taller than the page: it scrolls.
        QQuickItem *scroller = find("themeScroller");
        QVERIFY(scroller->property("contentHeight").toReal() > scroller->height());
    }

    void classicMacSwatchRunsFromWhiteToNearBlack()
    {
        openThemes();
        QQuickItem *swatch = partOf(themeRow(QStringLiteral("classicmac")), "themeSwatch");
        for (const QString &scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            SettingsManager::shared().update([&](AppSettings &s) { s.theme = scheme; });
            const QImage image = grab();
            // The first and the last pixel column inside the swatch, half way down.
            const QPoint origin = swatch->mapToScene(QPointF(0, 0)).toPoint();
            const QColor start = image.pixelColor(origin + QPoint(0, 10));
            const QColor end = image.pixelColor(origin + QPoint(35, 10));
            QVERIFY2(close(start, Qt::white, 10), qPrintable(start.name() + QLatin1Char(' ') + scheme));
            QVERIFY2(close(end, QColor::fromRgbF(0.04f, 0.04f, 0.04f), 10),
                     qPrintable(end.name() + QLatin1Char(' ') + scheme));
        }
        resetSettings();
    }

    void choosingAThemeShowsTheHiddenPanelInIt()
    {
        openThemes();
        QVERIFY(!panel()->isVisible());
        const int writes = SettingsManager::shared().writeCount();
        click(themeRow(QStringLiteral("pixelart")));
        QTRY_VERIFY(panel()->isVisible());
        QCOMPARE(m_state.uiTheme(), QStringLiteral("pixelart"));
        QCOMPARE(SettingsManager::shared().settings().uiTheme, QStringLiteral("pixelart"));
        QVERIFY(SettingsManager::shared().writeCount() > writes);
        QCOMPARE(model()->selectedTheme(), QStringLiteral("pixelart"));
        // At Pixel Art's height, drawn by the Pixel Art family.
        QTRY_COMPARE(panel()->height(), heightOf(QStringLiteral("pixelart")));
        QTRY_COMPARE(panelView(), QStringLiteral("PixelArtThemeView"));

        // The mark moved with the spring; the plate is the accent at 10 %.
        QTRY_VERIFY(isMarked(QStringLiteral("pixelart")));
        QTRY_VERIFY(!partOf(themeRow(QStringLiteral("default")), "themeCheckmark")->isVisible());
        QQuickItem *row = themeRow(QStringLiteral("pixelart"));
        QTRY_COMPARE(row->property("selection").toReal(), 1.0);
        const bool dark = SystemColors::instance()->effectiveDark();
        QColor plate = SystemColors::color(SystemColors::Name::Accent, dark);
        plate.setAlphaF(0.1f);
        QCOMPARE(partOf(row, "themeHighlight")->property("color").value<QColor>().rgba(), plate.rgba());
        QCOMPARE(partOf(row, "themeName")->property("font").value<QFont>().weight(), QFont::DemiBold);
        QCOMPARE(partOf(themeRow(QStringLiteral("default")), "themeName")->property("font").value<QFont>().weight(),
                 QFont::Normal);
        QCOMPARE(
            partOf(themeRow(QStringLiteral("default")), "themeHighlight")->property("color").value<QColor>().alpha(),
            0);
    }

    void markFollowsASpringOfPointTwoSeconds()
    {
        openThemes();
        QObject *animation =
            themeRow(QStringLiteral("default"))->findChild<QObject *>(QStringLiteral("themeSelectionAnimation"));
        QVERIFY(animation);
        QCOMPARE(animation->property("duration").toInt(),
                 ThemeAnimation::create(nullptr, nullptr)->springDuration(0.2, 1.0));
        const QEasingCurve curve = animation->property("easing").value<QEasingCurve>();
        QCOMPARE(curve.type(), QEasingCurve::BezierSpline);
        const SpringCurve spring(0.2, 1.0);
        QCOMPARE(curve.toCubicSpline(), spring.bezierSpline());
        // Half way through, the mark is on its way in.
        click(themeRow(QStringLiteral("linear")));
        QQuickItem *row = themeRow(QStringLiteral("linear"));
        QTRY_VERIFY(row->property("selection").toReal() > 0);
        QTRY_COMPARE(row->property("selection").toReal(), 1.0);
        QTRY_COMPARE(themeRow(QStringLiteral("default"))->property("selection").toReal(), 0.0);
    }

    void aVisiblePanelMovesToTheNewHeight()
    {
        useTheme(QStringLiteral("classicmac"));
        openThemes();
        showPanel();
        QCOMPARE(panel()->height(), heightOf(QStringLiteral("classicmac")));
        QTRY_COMPARE(panelView(), QStringLiteral("ClassicMacThemeView"));
        QVERIFY(heightOf(QStringLiteral("pixelart")) - heightOf(QStringLiteral("classicmac")) > 40);
        // The panel glides to its new place rather than jumping: its move animation runs. How
        // many steps the glide shows depends on how busy the machine is while the new family is
        // made, so the steps are not counted.
        auto *move = WindowManager::shared().findChild<QVariantAnimation *>(QStringLiteral("panelMove"));
        QVERIFY(move);
        QSignalSpy moveStates(move, &QAbstractAnimation::stateChanged);
        QSignalSpy hidden(panel(), &QWindow::visibleChanged);
        click(themeRow(QStringLiteral("pixelart")));
        QTRY_COMPARE(panel()->height(), heightOf(QStringLiteral("pixelart")));
        QTRY_COMPARE(panel()->geometry().bottom(), QGuiApplication::primaryScreen()->availableGeometry().bottom() - 8);
        QVERIFY(std::any_of(moveStates.cbegin(), moveStates.cend(), [](const QList<QVariant> &change) {
            return change.at(0).value<QAbstractAnimation::State>() == QAbstractAnimation::Running;
        }));
        QCOMPARE(move->endValue().toRect(), panel()->geometry());
        QCOMPARE(hidden.count(), 0);
        QTRY_COMPARE(panelView(), QStringLiteral("PixelArtThemeView"));

        // The row in use once more: stored again, placed again, nothing else changes.
        const int writes = SettingsManager::shared().writeCount();
        click(themeRow(QStringLiteral("pixelart")));
        QTRY_VERIFY(SettingsManager::shared().writeCount() > writes);
        QVERIFY(panel()->isVisible());
        QCOMPARE(model()->selectedTheme(), QStringLiteral("pixelart"));
        QCOMPARE(panel()->height(), heightOf(QStringLiteral("pixelart")));
        QVERIFY(isMarked(QStringLiteral("pixelart")));

        // Another tab: the panel no longer shows what the user works on, and leaves the window
        // that holds the keyboard uncovered.
        QTRY_VERIFY(!panel()->isActive());
        QVERIFY(panel()->isVisible());
        selectTab("generalTab");
        QTRY_VERIFY(!panel()->isVisible());
    }

    // The panel shown beside the window never covers it: a window whose foot lies where the
    // panel comes up is raised clear of it, and stays clear as each theme brings the panel's own
    // height, so that every row of the list takes a click.
    void thePanelBesideTheWindowNeverCoversIt()
    {
        openThemes();
        const QRect visible = window()->screen()->availableGeometry();
        const QRect before = window()->frameGeometry();
        window()->setFramePosition(QPoint(before.x(), visible.bottom() + 1 - before.height()));
        QTRY_COMPARE(window()->frameGeometry().bottom(), visible.bottom());
        settle();
        const QRect atTheFoot = window()->frameGeometry();
        click(themeRow(QStringLiteral("brutalism")));
        QTRY_VERIFY(panel()->isVisible());
        // Where it comes to rest: on a busy machine it is shown before it has moved there.
        QTRY_COMPARE(panel()->geometry().bottom(), visible.bottom() - 8);
        QVERIFY2(atTheFoot.intersects(panel()->geometry()),
                 qPrintable(QStringLiteral("the panel (%1) stands where the window was (%2)")
                                .arg(describe(panel()->geometry()), describe(atTheFoot))));
        QTRY_VERIFY(!window()->frameGeometry().intersects(panel()->geometry()));
        QCOMPARE(window()->frameGeometry().x(), atTheFoot.x());
        QQuickItem *scroller = find("themeScroller");
        QVERIFY(scroller);
        for (const QVariant &theme : model()->themes()) {
            const QString id = theme.toMap().value(QStringLiteral("id")).toString();
            QQuickItem *row = themeRow(id);
            QVERIFY(QMetaObject::invokeMethod(scroller, "reveal", Q_ARG(QQuickItem *, row)));
            settle();
            click(row);
            QTRY_COMPARE(SettingsManager::shared().settings().uiTheme, id);
            QTRY_VERIFY(isMarked(id));
            QVERIFY(panel()->isVisible());
            QTRY_COMPARE(panel()->height(), heightOf(id));
            QTRY_VERIFY2(!window()->frameGeometry().intersects(panel()->geometry()), qPrintable(id));
        }
    }

    void aFamilyOfItsOwnDrawsThePanel()
    {
        openThemes();
        click(themeRow(QStringLiteral("brutalism")));
        QTRY_VERIFY(panel()->isVisible());
        QTRY_COMPARE(panelView(), QStringLiteral("BrutalismThemeView"));
        QCOMPARE(panel()->height(), heightOf(QStringLiteral("brutalism")));
    }

    void reclickingWithTheHiddenPanelShowsItAgain()
    {
        useTheme(QStringLiteral("classicmac"));
        openThemes();
        QTRY_VERIFY(isMarked(QStringLiteral("classicmac")));
        const int writes = SettingsManager::shared().writeCount();
        click(themeRow(QStringLiteral("classicmac")));
        QTRY_VERIFY(panel()->isVisible());
        QVERIFY(SettingsManager::shared().writeCount() > writes);
        QCOMPARE(panel()->height(), heightOf(QStringLiteral("classicmac")));
        QTRY_COMPARE(panelView(), QStringLiteral("ClassicMacThemeView"));
    }

    void theStoredThemeIsMarkedWhenTheTabIsShown()
    {
        openThemes();
        QTRY_VERIFY(isMarked(QStringLiteral("default")));
        selectTab("generalTab");
        SettingsManager::shared().update([](AppSettings &s) { s.uiTheme = QStringLiteral("coquette"); });
        selectTab("themesTab");
        QTRY_VERIFY(isMarked(QStringLiteral("coquette")));
        QTRY_VERIFY(!partOf(themeRow(QStringLiteral("default")), "themeCheckmark")->isVisible());
        // A tab made afresh (the next run) starts on the stored theme.
        ThemeSettingsModel fresh;
        QCOMPARE(fresh.selectedTheme(), QStringLiteral("coquette"));
    }
};

QUELLBOX_WINDOWS_TEST_MAIN(ThemesTabTest)

#include "tst_themes_tab.moc"
