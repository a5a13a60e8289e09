#include "app/AppDelegate.h"
#include "app/AppStateForeign.h"
#include "core/AppState.h"
#include "core/Settings/SettingsManager.h"
#include "features/LookKit/ColorScheme.h"
#include "features/LookKit/SystemColors.h"
#include "features/LookKit/ThemeFonts.h"
#include "features/ThemeShared/ClipCardInteraction.h"
#include "features/ThemeShared/ThemeFamilyViews.h"
#include "windows/SettingsWindowManager.h"
#include "windows/UiEngine.h"

#include "common/SettingsPortal.h"
#include "common/ThemeFixtures.h"

#include <QApplication>
#include <QFontInfo>
#include <QMenu>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

void setSchemeSetting(const QString &theme)
{
    SettingsManager::shared().update([&theme](AppSettings &settings) { settings.theme = theme; });
}

qreal lightness(QRgb pixel)
{
    return QColor(pixel).lightnessF();
}

// How far apart two colours are: the largest difference of one channel, 0 to 1.
qreal distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) /
           255.0;
}

// The pixels of `rect` in `image` for which `test` holds.
int countPixels(const QImage &image, const QRect &rect, const std::function<bool(QRgb)> &test)
{
    int count = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (test(image.pixel(x, y)))
                ++count;
        }
    }
    return count;
}

// The mean lightness of an image, 0 to 1.
qreal meanLightness(const QImage &image)
{
    qreal sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            sum += lightness(image.pixel(x, y));
    }
    return image.isNull() ? 0 : sum / (qreal(image.width()) * image.height());
}

// Shows the panel's root view in `view`, as wide as a panel.
bool showContentView(QQuickView &view)
{
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1200, 270);
    view.setSource(AppDelegate::contentViewUrl());
    if (view.status() != QQuickView::Ready)
        return false;
    view.show();
    return QTest::qWaitForWindowExposed(&view, 60000);
}

// What the X server shows of `widget`'s window now.
QImage grabFromScreen(QWidget *widget)
{
    return widget->screen()->grabWindow(0, widget->x(), widget->y(), widget->width(), widget->height()).toImage();
}

} // namespace

// One colour scheme and one font rule for the whole program, on real windows: the application
// palette follows the effective scheme and keeps the desktop's own apart, a card's native
// context menu and the folder dialog's controls draw in it, a menu's icons stand out from the
// menu, Inter is the application font, and clip content draws emoji in colour.
class AppearanceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void applicationPaletteFollowsTheScheme();
    void desktopPaletteIsKeptApart();
    void contextMenuDrawsInTheScheme_data();
    void contextMenuDrawsInTheScheme();
    void quickControlsDrawInTheScheme_data();
    void quickControlsDrawInTheScheme();
    void folderDialogControlsDrawInTheScheme_data();
    void folderDialogControlsDrawInTheScheme();
    void applicationFontIsInter();
    void clipContentDrawsEmojiInColour();
    void systemFollowsWhatTheDesktopAnnounces();

private:
    std::unique_ptr<AppState> m_state;
};

void AppearanceTest::initTestCase()
{
    m_state = std::make_unique<AppState>();
    AppStateForeign::setInstance(m_state.get());
    ThemeFamilyViews::registerBuiltFamilies();
    setSchemeSetting(QStringLiteral("system"));
    // Xvfb's desktop has no theme of its own: Qt's light palette.
    QVERIFY(!ColorScheme::instance()->effectiveDark());
    ColorScheme::instance()->followWithApplicationPalette();
    ThemeFonts::installApplicationFont();
}

void AppearanceTest::cleanup()
{
    m_state->setShowFolderCreation(false);
    setSchemeSetting(QStringLiteral("system"));
}

void AppearanceTest::applicationPaletteFollowsTheScheme()
{
    ColorScheme *scheme = ColorScheme::instance();
    const auto window = [] { return QGuiApplication::palette().color(QPalette::Window); };
    QCOMPARE(window(), QColor(0xEC, 0xEC, 0xEC));

    QSignalSpy changed(scheme, &ColorScheme::effectiveDarkChanged);
    setSchemeSetting(QStringLiteral("dark"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(QGuiApplication::palette(), ColorScheme::applicationPalette(true));
    QCOMPARE(window(), QColor(0x32, 0x32, 0x32));
    QCOMPARE(QGuiApplication::palette().color(QPalette::Base), QColor(0x1E, 0x1E, 0x1E));
    QCOMPARE(QGuiApplication::palette().color(QPalette::Text), SystemColors::color(SystemColors::Name::Label, true));
    QCOMPARE(QGuiApplication::palette().color(QPalette::Highlight), QColor(0x0A, 0x84, 0xFF));
    // Our own palette is not taken for a dark desktop: back on "system" the scheme is light.
    QCOMPARE(scheme->desktopPalette().color(QPalette::Window).lightnessF() > 0.5, true);

    setSchemeSetting(QStringLiteral("system"));
    QCOMPARE(scheme->effectiveDark(), false);
    QCOMPARE(QGuiApplication::palette(), ColorScheme::applicationPalette(false));
    QCOMPARE(QGuiApplication::palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(changed.count(), 2);

    // A menu made before the change (the status menu is made once) shows in the new scheme.
    QMenu early;
    early.addAction(QStringLiteral("About Quellbox"));
    setSchemeSetting(QStringLiteral("dark"));
    early.popup(QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&early, 60000));
    QCOMPARE(early.palette().color(QPalette::Window), QColor(0x32, 0x32, 0x32));
    early.close();
}

void AppearanceTest::desktopPaletteIsKeptApart()
{
    ColorScheme *scheme = ColorScheme::instance();
    // Another party (a desktop theme plug-in) installs a dark palette: the desktop turned dark.
    QPalette darkDesktop;
    darkDesktop.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    darkDesktop.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    QGuiApplication::setPalette(darkDesktop);
    QTRY_COMPARE(scheme->effectiveDark(), true);
    QCOMPARE(scheme->desktopPalette().color(QPalette::Window), QColor(0x20, 0x20, 0x20));
    // Ours goes back in over it.
    QTRY_COMPARE(QGuiApplication::palette(), ColorScheme::applicationPalette(true));

    // A forced scheme wins over the desktop, and "system" finds the dark desktop again.
    setSchemeSetting(QStringLiteral("light"));
    QCOMPARE(QGuiApplication::palette(), ColorScheme::applicationPalette(false));
    setSchemeSetting(QStringLiteral("system"));
    QCOMPARE(scheme->effectiveDark(), true);
    QCOMPARE(QGuiApplication::palette(), ColorScheme::applicationPalette(true));

    // The desktop's theme changes back to its own light palette: the scheme follows, though the
    // application palette never showed the desktop's.
    QWindow window;
    QEvent themeChange(QEvent::ThemeChange);
    QCoreApplication::sendEvent(&window, &themeChange);
    QTRY_COMPARE(scheme->effectiveDark(), false);
    QTRY_COMPARE(QGuiApplication::palette(), ColorScheme::applicationPalette(false));
    QVERIFY(scheme->desktopPalette().color(QPalette::Window).lightnessF() > 0.5);
}

void AppearanceTest::contextMenuDrawsInTheScheme_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void AppearanceTest::contextMenuDrawsInTheScheme()
{
    QFETCH(bool, dark);
    setSchemeSetting(dark ? QStringLiteral("dark") : QStringLiteral("light"));

    ClipCardInteraction card;
    card.setClip(theme::textClip(QStringLiteral("Some text to summarize")));
    const std::unique_ptr<QMenu> menu = card.buildContextMenu();
    menu->popup(QPoint(300, 300));
    QVERIFY(QTest::qWaitForWindowExposed(menu.get(), 60000));

    QList<QAction *> iconActions;
    for (QAction *action : menu->actions()) {
        if (!action->icon().isNull())
            iconActions.append(action);
    }
    QVERIFY(iconActions.size() >= 2);
    QAction *first = menu->actions().first();
    const QRect firstRow = menu->actionGeometry(first);

    QImage shot;
    QRgb background = 0;
    const auto backgroundMatches = [&] {
        shot = grabFromScreen(menu.get());
        // Right of the row's text, where only the menu's background shows.
        background = shot.pixel(firstRow.right() - 4, firstRow.center().y());
        return dark ? lightness(background) < 0.2 : lightness(background) > 0.9;
    };
    QTRY_VERIFY2(backgroundMatches(), qPrintable(QColor(background).name()));

    // The title draws in the scheme's label colour: near black on light, near white on dark.
    const int strongText = countPixels(
        shot, firstRow, [dark](QRgb pixel) { return dark ? lightness(pixel) > 0.75 : lightness(pixel) < 0.25; });
    QVERIFY2(strongText > 20, qPrintable(QString::number(strongText)));

    // Every icon stands out from the menu it sits on.
    for (QAction *action : iconActions) {
        const QRect row = menu->actionGeometry(action);
        const QRect iconColumn(row.left(), row.top(), row.height() + 4, row.height());
        const int iconPixels =
            countPixels(shot, iconColumn, [background](QRgb pixel) { return distance(pixel, background) > 0.4; });
        QVERIFY2(iconPixels > 10, qPrintable(action->text() + QStringLiteral(": ") + QString::number(iconPixels)));
    }
    menu->close();
}

void AppearanceTest::quickControlsDrawInTheScheme_data()
{
    contextMenuDrawsInTheScheme_data();
}

void AppearanceTest::quickControlsDrawInTheScheme()
{
    QFETCH(bool, dark);
    setSchemeSetting(dark ? QStringLiteral("dark") : QStringLiteral("light"));

    // A window made after the palette went in, as the panel, the settings and the AI result
    // windows are.
    std::unique_ptr<QObject> root(
        theme::load(*UiEngine::shared(), "import QtQuick.Controls\nTextField { x: 10; y: 10; width: 200 }", "field"));
    auto *field = qobject_cast<QQuickItem *>(root.get());
    QVERIFY(field);
    QQuickView view(UiEngine::shared(), nullptr);
    view.resize(240, 80);
    field->setParentItem(view.contentItem());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view, 60000));
    const QImage shot = view.grabWindow();
    const QRgb fill = shot.pixel(field->x() + field->width() - 6, field->y() + field->height() / 2);
    QVERIFY2(dark ? lightness(fill) < 0.3 : lightness(fill) > 0.8, qPrintable(QColor(fill).name()));
    field->setParentItem(nullptr);
}

void AppearanceTest::folderDialogControlsDrawInTheScheme_data()
{
    contextMenuDrawsInTheScheme_data();
}

void AppearanceTest::folderDialogControlsDrawInTheScheme()
{
    QFETCH(bool, dark);
    setSchemeSetting(dark ? QStringLiteral("dark") : QStringLiteral("light"));

    QQuickView view(UiEngine::shared(), nullptr);
    QVERIFY(showContentView(view));
    QObject *dialog = view.rootObject()->findChild<QObject *>(QStringLiteral("newFolderDialog"));
    QVERIFY(dialog);
    m_state->setShowFolderCreation(true);
    QTRY_VERIFY(dialog->property("opened").toBool());

    const auto sceneRect = [dialog](const char *name) {
        auto *item = dialog->findChild<QQuickItem *>(QLatin1String(name));
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect() : QRect();
    };
    const QRect field = sceneRect("folderNameField");
    const QRect cancel = sceneRect("cancelButton");
    const QRect confirm = sceneRect("confirmButton");
    QVERIFY(field.isValid() && cancel.isValid() && confirm.isValid());

    const QImage shot = view.grabWindow();
    // Inside the field at its right end, past the placeholder; inside each button at its left
    // end, before its title.
    const QRgb fieldFill = shot.pixel(field.right() - 6, field.center().y());
    const QRgb cancelFill = shot.pixel(cancel.left() + 6, cancel.center().y());
    const QRgb confirmFill = shot.pixel(confirm.left() + 6, confirm.center().y());
    for (const QRgb fill : {fieldFill, cancelFill, confirmFill}) {
        QVERIFY2(dark ? lightness(fill) < 0.3 : lightness(fill) > 0.8, qPrintable(QColor(fill).name()));
    }
    // "Cancel" in the label colour.
    const int title = countPixels(
        shot, cancel, [dark](QRgb pixel) { return dark ? lightness(pixel) > 0.65 : lightness(pixel) < 0.35; });
    QVERIFY2(title > 10, qPrintable(QString::number(title)));
}

void AppearanceTest::applicationFontIsInter()
{
    QCOMPARE(QApplication::font().family(), QStringLiteral("Inter"));
    // Installed and found, not a stand-in.
    QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Inter"));
    // Class fonts of the desktop give way to it: menus, tooltips, dialogs' labels.
    QMenu menu;
    QCOMPARE(QFontInfo(menu.font()).family(), QStringLiteral("Inter"));
    QCOMPARE(QApplication::font("QTipLabel").family(), QStringLiteral("Inter"));
    QCOMPARE(QApplication::font("QMessageBoxLabel").family(), QStringLiteral("Inter"));

    // So do Qt Quick Controls that name no font.
    QQmlEngine &engine = *UiEngine::shared();
    std::unique_ptr<QObject> button(
        theme::load(engine, "import QtQuick.Controls\nButton { text: \"Cancel\" }", "button"));
    QVERIFY(button);
    QCOMPARE(button->property("font").value<QFont>().family(), QStringLiteral("Inter"));
}

void AppearanceTest::clipContentDrawsEmojiInColour()
{
    // A woman technologist (a ZWJ sequence of three code points) and a hot beverage.
    const QString text = QStringLiteral("\U0001F469\u200D\U0001F4BB \u2615");
    std::unique_ptr<QObject> root(theme::load(*UiEngine::shared(),
                                              "import QtQuick\nimport Quellbox\n"
                                              "Text { x: 10; y: 10; color: \"black\"; textFormat: Text.PlainText;"
                                              " font: ThemeFonts.content(\"JetBrains Mono\", 40) }",
                                              "emoji"));
    auto *item = qobject_cast<QQuickItem *>(root.get());
    QVERIFY(item);
    item->setProperty("text", text);
    const QFont font = item->property("font").value<QFont>();
    QCOMPARE(font.families(), (QStringList{QStringLiteral("JetBrains Mono"), QStringLiteral("Noto Color Emoji")}));

    // Shaped as the Text shapes it: both emoji come from the colour font, the sequence as one
    // glyph, so two glyphs in all.
    const QList<QRectF> emojiBoxes = theme::emojiGlyphBoxes(text, font);
    QCOMPARE(emojiBoxes.size(), 2);

    QQuickView view(UiEngine::shared(), nullptr);
    view.setColor(Qt::white);
    view.resize(320, 100);
    item->setParentItem(view.contentItem());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view, 60000));
    const QImage shot = view.grabWindow();
    for (const QRectF &box : emojiBoxes) {
        const QRect pixels = box.translated(item->x(), item->y()).toAlignedRect();
        // A one-colour glyph, black on white, has no saturated pixel at all.
        const int coloured = countPixels(shot, pixels, [](QRgb pixel) { return QColor(pixel).hsvSaturationF() > 0.2; });
        QVERIFY2(coloured > 40, qPrintable(QString::number(coloured)));
    }
    item->setParentItem(nullptr);
}

void AppearanceTest::systemFollowsWhatTheDesktopAnnounces()
{
    ColorScheme *scheme = ColorScheme::instance();
    setSchemeSetting(QStringLiteral("system"));
    QVERIFY(!scheme->effectiveDark());

    // The panel's root view and the settings window, open while the desktop changes its mind,
    // and a menu.
    QQuickView panel(UiEngine::shared(), nullptr);
    QVERIFY(showContentView(panel));
    SettingsWindowManager::shared().configure(m_state.get());
    SettingsWindowManager::shared().show();
    QQuickWindow *settings = SettingsWindowManager::shared().window();
    QVERIFY(settings);
    QVERIFY(QTest::qWaitForWindowExposed(settings, 60000));
    QMenu menu;
    for (const char *title : {"About Quellbox", "Show Quellbox", "Settings…", "Quit Quellbox"})
        menu.addAction(QString::fromUtf8(title));
    struct Looks {
        qreal panel, settings, menu;
    };
    const auto looks = [&] {
        menu.popup(QPoint(300, 300));
        (void)QTest::qWaitForWindowExposed(&menu, 60000);
        // Exposed is not yet drawn: on a busy machine the screen still held the new window's
        // black at each try. Drawn now, and sent before the screen is read.
        menu.repaint();
        Looks seen{meanLightness(panel.grabWindow()), meanLightness(settings->grabWindow()),
                   meanLightness(grabFromScreen(&menu))};
        menu.close();
        return seen;
    };

    SettingsPortal portal;
    QVERIFY(portal.start({QStringLiteral("--color-scheme"), QStringLiteral("1")}));
    QTRY_VERIFY(scheme->effectiveDark());
    QCOMPARE(QGuiApplication::palette(), ColorScheme::applicationPalette(true));
    Looks dark{};
    QTRY_VERIFY2((dark = looks()).menu < 0.35, qPrintable(QStringLiteral("menu lightness %1").arg(dark.menu)));

    // Light again, without a restart.
    portal.announce(2);
    QTRY_VERIFY(!scheme->effectiveDark());
    QCOMPARE(QGuiApplication::palette(), ColorScheme::applicationPalette(false));
    Looks light{};
    QTRY_VERIFY2((light = looks()).menu > 0.75, qPrintable(QStringLiteral("menu lightness %1").arg(light.menu)));
    QVERIFY2(dark.panel < light.panel - 0.2, qPrintable(QStringLiteral("%1 %2").arg(dark.panel).arg(light.panel)));
    QVERIFY2(dark.settings < light.settings - 0.3,
             qPrintable(QStringLiteral("%1 %2").arg(dark.settings).arg(light.settings)));

    // A forced scheme still wins over the desktop.
    portal.announce(1);
    QTRY_VERIFY(scheme->effectiveDark());
    setSchemeSetting(QStringLiteral("light"));
    QVERIFY(!scheme->effectiveDark());

    // No preference: back to the desktop's palette, Xvfb's light one.
    setSchemeSetting(QStringLiteral("system"));
    portal.announce(0);
    QTRY_VERIFY(!scheme->effectiveDark());
    settings->close();
}

QTEST_MAIN(AppearanceTest)
#include "tst_appearance.moc"
