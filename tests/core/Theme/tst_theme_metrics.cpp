/*
 * Checks the layout metrics that each of the 18 theme identifiers produces, and that ThemeManager
 * falls back to the default theme for any other identifier. A test picks a theme by writing its
 * identifier into the shared settings through chooseTheme. It then reads the theme back with
 * ThemeManager::currentTheme, or asks ThemeManager::theme for it directly. The strip geometry
 * comes from ThemeClipCollectionCoordinator::Layout built from the current theme. Since the
 * settings are shared by every test function, cleanup restores the default identifier after each
 * one, and metricsOf flattens a theme into one QVariantList so two themes compare in a single
 * QCOMPARE.
 */
#include "core/Settings/SettingsManager.h"
#include "core/Theme/ThemeFamilies.h"
#include "core/Theme/Themes.h"
#include "core/ThemeManager.h"
#include "features/ThemeShared/ThemeClipCollectionCoordinator.h"

#include <QtTest>

namespace {

using Layout = ThemeClipCollectionCoordinator::Layout;

// What a theme's metrics lay out: the panel's height, the top of the strip of cards in it, the
// control bar's padding on either side, the cards, where the first two of them stand, how wide
// a strip of three is with its insets, and how long the scroll to a selected card takes.
struct Expected {
    // panelHeight is compared with contentHeight, and stripTop is the sum of window top padding,
    // control bar height and collection top inset.
    qreal panelHeight, stripTop, barLeft, barRight;
    QSizeF card;
    // Default row: the second card at 242 is 16 + 210 + 16, and three cards span 16 + 3×210 + 2×16
    // + 16 = 694.
    qreal firstCardX, secondCardX, threeCardsWidth;
    int scrollMs;
};

// Every metric a theme gives, so that two themes can be compared whole.
QVariantList metricsOf(const BaseTheme &theme)
{
    // The swatches go in as one nested list, so comparing two themes also compares their swatch
    // count and order.
    QVariantList colours;
    for (const QColor &colour : theme.swatchColors())
        colours.append(colour);
    return {colours,
            theme.windowTopPadding(),
            theme.controlBarHeight(),
            theme.controlBarPaddingLeft(),
            theme.controlBarPaddingRight(),
            theme.collectionInsetTop(),
            theme.collectionInsetBottom(),
            theme.collectionInsetLeft(),
            theme.collectionInsetRight(),
            theme.minimumInteritemSpacing(),
            theme.minimumLineSpacing(),
            theme.cardSize(),
            theme.selectionAnimationDuration()};
}

// Goes through the shared SettingsManager, so ThemeManager::currentTheme sees the choice on its
// next read.
void chooseTheme(const QString &identifier)
{
    SettingsManager::shared().update([&](AppSettings &value) { value.uiTheme = identifier; });
}

} // namespace

// Registers Expected with the meta-type system so that QTest::addColumn and QFETCH can carry it as
// a row value.
Q_DECLARE_METATYPE(Expected)

class ThemeMetricsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt runs cleanup after every test function, and after every data row. Without it, a row's
    // theme would carry into the next test.
    void cleanup() { chooseTheme(QString::fromLatin1(ThemeFamilies::kDefaultIdentifier)); }

    // Each theme's panel, bar and strip as its metrics lay them out.
    void layout_data()
    {
        // The row's name doubles as the identifier, so a failing row is reported under its theme's
        // name.
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<Expected>("expected");
        // clang-format off
        const QList<std::pair<const char *, Expected>> rows = {
            {"default",         {270, 56, 16, 16, {210, 198}, 16, 242, 694, 250}},
            {"cyberpunk",       {274, 60, 24, 24, {250, 198}, 24, 298, 846, 250}},
            {"pixelart",        {302, 88, 24, 24, {220, 198}, 24, 264, 748, 240}},
            {"linear",          {262, 48, 24, 24, {240, 198}, 24, 280, 800, 240}},
            {"classicmac",      {248, 52, 24, 24, {200, 180}, 24, 240, 680, 240}},
            {"steampunk",       {268, 54, 24, 24, {230, 198}, 24, 274, 778, 250}},
            {"glassmorphism",   {272, 58, 24, 24, {220, 200}, 24, 260, 740, 350}},
            {"hackerterminal",  {268, 54, 20, 20, {220, 198}, 20, 256, 732, 240}},
            {"skeuomorphic",    {272, 58, 24, 24, {215, 198}, 24, 255, 725, 250}},
            {"frutigeraero",    {272, 58, 24, 24, {225, 200}, 24, 265, 755, 300}},
            {"brutalism",       {268, 54, 20, 20, {218, 198}, 20, 254, 726, 240}},
            {"wabisabi",        {266, 54, 20, 20, {210, 196}, 20, 246, 702, 300}},
            {"sanriocore",      {270, 56, 20, 20, {220, 198}, 20, 254, 728, 300}},
            {"y2kchrome",       {270, 56, 22, 22, {230, 198}, 22, 270, 770, 250}},
            {"coquette",        {268, 54, 20, 20, {220, 198}, 20, 254, 728, 350}},
            {"fairycore",       {268, 54, 20, 20, {215, 198}, 20, 249, 713, 380}},
            {"decora",          {272, 58, 20, 20, {225, 198}, 20, 261, 747, 240}},
            {"liquidglass",     {272, 58, 24, 24, {220, 200}, 24, 260, 740, 400}},
        };
        // clang-format on
        for (const auto &[identifier, expected] : rows)
            QTest::newRow(identifier) << QString::fromUtf8(identifier) << expected;
    }

    void layout()
    {
        QFETCH(QString, identifier);
        QFETCH(Expected, expected);
        chooseTheme(identifier);
        // The caller owns the returned theme, which the unique_ptr frees at the end of the row.
        const std::unique_ptr<BaseTheme> theme = ThemeManager::currentTheme();
        // For the default row, contentHeight must equal 270, which is 56 + 198 + a bottom inset of
        // 16.
        QCOMPARE(theme->contentHeight(), expected.panelHeight);
        QCOMPARE(theme->windowTopPadding() + theme->controlBarHeight() + theme->collectionInsetTop(),
                 expected.stripTop);
        QCOMPARE(theme->controlBarPaddingLeft(), expected.barLeft);
        QCOMPARE(theme->controlBarPaddingRight(), expected.barRight);

        // Built after chooseTheme, so the strip reflects the theme this row selected.
        const Layout strip = Layout::fromCurrentTheme();
        QCOMPARE(strip.cardSize, expected.card);
        QCOMPARE(strip.itemMinX(0), expected.firstCardX);
        QCOMPARE(strip.itemMinX(1), expected.secondCardX);
        QCOMPARE(strip.documentWidth(3), expected.threeCardsWidth);
        // The card's height and the strip's insets fill the panel below the strip's top.
        QCOMPARE(expected.stripTop + strip.cardSize.height() + strip.insetBottom, expected.panelHeight);
        // The classicmac row still expects 240 ms, even though its selectionAnimationDuration is
        // 0.0 as checked further down.
        QCOMPARE(ThemeClipCollectionCoordinator::scrollDurationMs(theme->selectionAnimationDuration()),
                 expected.scrollMs);
    }

    // Anything but an exact identifier is the default theme, every metric of it.
    void otherIdentifiersGetTheDefaultMetrics_data()
    {
        QTest::addColumn<QString>("identifier");
        // A null QString gets no special handling; it must fall back like any other unknown
        // identifier.
        QTest::newRow("(empty)") << QString();
        QTest::newRow("Cyberpunk") << QStringLiteral("Cyberpunk");
        QTest::newRow("unknown") << QStringLiteral("unknown");
        // Identifiers are matched case-sensitively, so "DEFAULT" and "Cyberpunk" fall through to
        // the default theme.
        QTest::newRow("DEFAULT") << QStringLiteral("DEFAULT");
        // A leading space is not trimmed away, so this must not resolve to the linear theme.
        QTest::newRow(" linear") << QStringLiteral(" linear");
    }

    void otherIdentifiersGetTheDefaultMetrics()
    {
        QFETCH(QString, identifier);
        QCOMPARE(metricsOf(*ThemeManager::theme(identifier)),
                 metricsOf(*ThemeManager::theme(QString::fromLatin1(ThemeFamilies::kDefaultIdentifier))));
    }

    void everyStoredIdentifierHasItsOwnClassAndOthersTheDefault()
    {
        const QStringList identifiers = ThemeFamilies::identifiers();
        // This count matches the 18 rows in layout_data.
        QCOMPARE(identifiers.size(), 18);
        QSet<QByteArray> classes;
        for (const QString &identifier : identifiers)
            classes.insert(typeid(*ThemeManager::theme(identifier)).name());
        QCOMPARE(classes.size(), 18);
        QVERIFY(dynamic_cast<DefaultTheme *>(ThemeManager::theme(QStringLiteral("default")).get()));
        // Unlike "default", this miscased name does not resolve to its own class and gets
        // DefaultTheme.
        QVERIFY(dynamic_cast<DefaultTheme *>(ThemeManager::theme(QStringLiteral("Cyberpunk")).get()));
        QVERIFY(dynamic_cast<ClassicMacTheme *>(ThemeManager::theme(QStringLiteral("classicmac")).get()));
    }

    // The theme picker shows each theme by two colours: a pair no other theme shows.
    void everyThemeShowsAPairOfSwatchesOfItsOwn()
    {
        QSet<QString> pairs;
        for (const QString &identifier : ThemeFamilies::identifiers()) {
            const QList<QColor> swatches = ThemeManager::theme(identifier)->swatchColors();
            QCOMPARE(swatches.size(), 2);
            QVERIFY2(swatches[0] != swatches[1], qPrintable(identifier));
            // HexArgb names have a fixed length of "#AARRGGBB", so joining the two names gives a
            // key that cannot be ambiguous.
            pairs.insert(swatches[0].name(QColor::HexArgb) + swatches[1].name(QColor::HexArgb));
        }
        // The set is as large as the list only if no two themes share the same ordered pair.
        QCOMPARE(pairs.size(), ThemeFamilies::identifiers().size());
    }

    void everyCallMakesANewObject()
    {
        const auto first = ThemeManager::theme(QStringLiteral("linear"));
        const auto second = ThemeManager::theme(QStringLiteral("linear"));
        // Distinct addresses prove that ThemeManager::theme builds a new object each time instead
        // of caching one.
        QVERIFY(first.get() != second.get());
        QCOMPARE(first->contentHeight(), second->contentHeight());
    }

    void currentThemeFollowsTheSettingsAtEveryRead()
    {
        chooseTheme(QStringLiteral("pixelart"));
        // Each read creates its theme from whatever identifier the settings hold at that moment.
        QCOMPARE(ThemeManager::currentTheme()->contentHeight(), 302);
        chooseTheme(QStringLiteral("classicmac"));
        QCOMPARE(ThemeManager::currentTheme()->contentHeight(), 248);
        QCOMPARE(ThemeManager::currentTheme()->selectionAnimationDuration(), 0.0);
        chooseTheme(QStringLiteral("default"));
        QCOMPARE(ThemeManager::currentTheme()->contentHeight(), 270);
    }
};

QTEST_GUILESS_MAIN(ThemeMetricsTest)
#include "tst_theme_metrics.moc"
