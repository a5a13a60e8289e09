#include "core/Settings/SettingsManager.h"
#include "core/Theme/ThemeFamilies.h"
#include "core/Theme/Themes.h"
#include "core/ThemeManager.h"

#include <QtTest>

namespace {

struct Expected {
    qreal top, barHeight, barLeft, barRight;
    qreal insetTop, insetBottom, insetLeft, insetRight;
    qreal interitem, line;
    QSizeF card;
    double duration;
    QList<QColor> swatches;
    qreal contentHeight;
};

QColor rgb(float r, float g, float b)
{
    return QColor::fromRgbF(r, g, b);
}

const QList<QColor> kBaseSwatches = {rgb(0.9f, 0.9f, 0.92f), rgb(0, 0.48f, 1)};
const Expected kDefault = {12, 28, 16, 16, 16, 16, 16, 16, 16, 16, {210, 198}, 0.25, kBaseSwatches, 270};

} // namespace

Q_DECLARE_METATYPE(Expected)

class ThemeMetricsTest : public QObject {
    Q_OBJECT

private slots:
    void metrics_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<Expected>("expected");
        // clang-format off
        const QList<std::pair<const char *, Expected>> rows = {
            {"default",        kDefault},
            {"cyberpunk",      {8, 36, 24, 24, 16, 16, 24, 24, 24, 24, {250, 198}, 0.25, {rgb(0.55f, 0, 1), rgb(0, 0.5f, 1)}, 274}},
            {"pixelart",       {16, 56, 24, 24, 16, 16, 24, 24, 20, 20, {220, 198}, 0.15, {rgb(0.95f, 0.95f, 0.9f), rgb(0.04f, 0.04f, 0.04f)}, 302}},
            {"linear",         {8, 28, 24, 24, 12, 16, 24, 24, 16, 16, {240, 198}, 0.2, {rgb(0.08f, 0.08f, 0.09f), rgb(0.4f, 0.44f, 0.9f)}, 262}},
            {"classicmac",     {8, 28, 24, 24, 16, 16, 24, 24, 16, 16, {200, 180}, 0, {rgb(1, 1, 1), rgb(0.04f, 0.04f, 0.04f)}, 248}},
            {"steampunk",      {8, 30, 24, 24, 16, 16, 24, 24, 20, 20, {230, 198}, 0.25, {rgb(0.18f, 0.14f, 0.12f), rgb(0.85f, 0.65f, 0.35f)}, 268}},
            {"glassmorphism",  {8, 36, 24, 24, 14, 14, 24, 24, 16, 16, {220, 200}, 0.35, {rgb(0.4f, 0.2f, 0.9f), rgb(0.1f, 0.6f, 0.8f)}, 272}},
            {"hackerterminal", {8, 30, 20, 20, 16, 16, 20, 20, 16, 16, {220, 198}, 0.2, {rgb(0, 0, 0), rgb(0, 1, 0.25f)}, 268}},
            {"skeuomorphic",   {8, 34, 24, 24, 16, 16, 24, 24, 18, 16, {215, 198}, 0.25, {rgb(0.42f, 0.28f, 0.18f), rgb(0.7f, 0.52f, 0.28f)}, 272}},
            {"frutigeraero",   {8, 36, 24, 24, 14, 14, 24, 24, 16, 16, {225, 200}, 0.3, {rgb(0.53f, 0.81f, 0.98f), rgb(0.2f, 0.6f, 0.9f)}, 272}},
            {"brutalism",      {8, 32, 20, 20, 14, 16, 20, 20, 14, 16, {218, 198}, 0.08, {rgb(0.96f, 0.94f, 0.88f), rgb(0.04f, 0.04f, 0.04f)}, 268}},
            {"wabisabi",       {10, 28, 20, 20, 16, 16, 20, 20, 14, 16, {210, 196}, 0.3, {rgb(0.96f, 0.93f, 0.87f), rgb(0.55f, 0.45f, 0.32f)}, 266}},
            {"sanriocore",     {8, 32, 20, 20, 16, 16, 20, 20, 14, 14, {220, 198}, 0.3, {rgb(1, 0.57f, 0.77f), rgb(0.88f, 0.72f, 0.96f)}, 270}},
            {"y2kchrome",      {8, 32, 22, 22, 16, 16, 22, 22, 18, 18, {230, 198}, 0.25, {rgb(0.05f, 0.05f, 0.1f), rgb(0.55f, 0.55f, 0.97f)}, 270}},
            {"coquette",       {8, 30, 20, 20, 16, 16, 20, 20, 14, 14, {220, 198}, 0.35, {rgb(0.11f, 0.06f, 0.07f), rgb(0.78f, 0.55f, 0.63f)}, 268}},
            {"fairycore",      {8, 30, 20, 20, 16, 16, 20, 20, 14, 14, {215, 198}, 0.38, {rgb(0.1f, 0.11f, 0.16f), rgb(0.78f, 0.59f, 0.35f)}, 268}},
            {"decora",         {8, 34, 20, 20, 16, 16, 20, 20, 16, 16, {225, 198}, 0.18, {rgb(1, 0.41f, 0.71f), rgb(0, 0.75f, 1)}, 272}},
            {"liquidglass",    {8, 36, 24, 24, 14, 14, 24, 24, 16, 16, {220, 200}, 0.4, {rgb(0.88f, 0.94f, 1), rgb(0.7f, 0.92f, 0.95f)}, 272}},
            // Anything but an exact identifier is the default theme.
            {"",               kDefault},
            {"Cyberpunk",      kDefault},
            {"unknown",        kDefault},
            {"DEFAULT",        kDefault},
            {" linear",        kDefault},
        };
        // clang-format on
        for (const auto &[identifier, expected] : rows)
            QTest::newRow(*identifier ? identifier : "(empty)") << QString::fromUtf8(identifier) << expected;
    }

    void metrics()
    {
        QFETCH(QString, identifier);
        QFETCH(Expected, expected);
        const std::unique_ptr<BaseTheme> theme = ThemeManager::theme(identifier);
        QCOMPARE(theme->windowTopPadding(), expected.top);
        QCOMPARE(theme->controlBarHeight(), expected.barHeight);
        QCOMPARE(theme->controlBarPaddingLeft(), expected.barLeft);
        QCOMPARE(theme->controlBarPaddingRight(), expected.barRight);
        QCOMPARE(theme->collectionInsetTop(), expected.insetTop);
        QCOMPARE(theme->collectionInsetBottom(), expected.insetBottom);
        QCOMPARE(theme->collectionInsetLeft(), expected.insetLeft);
        QCOMPARE(theme->collectionInsetRight(), expected.insetRight);
        QCOMPARE(theme->minimumInteritemSpacing(), expected.interitem);
        QCOMPARE(theme->minimumLineSpacing(), expected.line);
        QCOMPARE(theme->cardSize(), expected.card);
        QCOMPARE(theme->selectionAnimationDuration(), expected.duration);
        QCOMPARE(theme->swatchColors(), expected.swatches);
        QCOMPARE(theme->contentHeight(), expected.contentHeight);
    }

    void everyStoredIdentifierHasItsOwnClassAndOthersTheDefault()
    {
        const QStringList identifiers = ThemeFamilies::identifiers();
        QCOMPARE(identifiers.size(), 18);
        QSet<QByteArray> classes;
        for (const QString &identifier : identifiers)
            classes.insert(typeid(*ThemeManager::theme(identifier)).name());
        QCOMPARE(classes.size(), 18);
        QVERIFY(dynamic_cast<DefaultTheme *>(ThemeManager::theme(QStringLiteral("default")).get()));
        QVERIFY(dynamic_cast<DefaultTheme *>(ThemeManager::theme(QStringLiteral("Cyberpunk")).get()));
        QVERIFY(dynamic_cast<ClassicMacTheme *>(ThemeManager::theme(QStringLiteral("classicmac")).get()));
    }

    void everyCallMakesANewObject()
    {
        const auto first = ThemeManager::theme(QStringLiteral("linear"));
        const auto second = ThemeManager::theme(QStringLiteral("linear"));
        QVERIFY(first.get() != second.get());
        QCOMPARE(first->contentHeight(), second->contentHeight());
    }

    void currentThemeFollowsTheSettingsAtEveryRead()
    {
        SettingsManager &settings = SettingsManager::shared();
        settings.update([](AppSettings &value) { value.uiTheme = QStringLiteral("pixelart"); });
        QCOMPARE(ThemeManager::currentTheme()->contentHeight(), 302);
        settings.update([](AppSettings &value) { value.uiTheme = QStringLiteral("classicmac"); });
        QCOMPARE(ThemeManager::currentTheme()->contentHeight(), 248);
        QCOMPARE(ThemeManager::currentTheme()->selectionAnimationDuration(), 0.0);
        settings.update([](AppSettings &value) { value.uiTheme = QStringLiteral("default"); });
        QCOMPARE(ThemeManager::currentTheme()->contentHeight(), 270);
    }
};

QTEST_GUILESS_MAIN(ThemeMetricsTest)
#include "tst_theme_metrics.moc"
