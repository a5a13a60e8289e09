// What the Folders, Themes and About tabs decide without a window: the folder drag's live move,
// the theme list, which link addresses are shown, the mesh gradient's interpolation and the
// folder drag image.
#include "features/LookKit/SystemColors.h"
#include "features/Settings/AboutModel.h"
#include "features/Settings/FolderReorderDropDelegate.h"
#include "features/Settings/FoldersSettingsModel.h"
#include "features/Settings/MeshGradient.h"
#include "features/Settings/ThemeSettingsModel.h"
#include "features/ThemeShared/ThemeFamilyViews.h"

#include "core/Settings/SettingsManager.h"
#include "core/Theme/ThemeFamilies.h"

#include <QGuiApplication>
#include <QSet>
#include <QtTest>

namespace {

// Checks the Settings tabs' window-free decisions: FolderReorderDropDelegate's live reordering and
// the ids it stores, ThemeSettingsModel's theme rows against ThemeFamilies, AboutModel's address
// filter and links, MeshGradient's rasteriser and grid, and FoldersSettingsModel's drag image.
// Folder lists are built from a string of letters, each folder named by its letter and given that
// letter's UTF-16 code as its id. A list therefore reads back as a string and a letter maps to its
// id, so "ABCD" stands for four folders in that order. main creates a QGuiApplication and runs the
// test object through QTest::qExec.
QList<FolderWithCount> foldersNamed(const QString &letters)
{
    QList<FolderWithCount> folders;
    for (const QChar letter : letters) {
        FolderWithCount row;
        row.folder.id = letter.unicode();
        row.folder.name = letter;
        folders.append(row);
    }
    return folders;
}

// Joins the names in list order, so a list built from letters reads back as those letters and any
// reordering shows in the string.
QString namesOf(const QList<FolderWithCount> &folders)
{
    QString names;
    for (const FolderWithCount &row : folders)
        names += row.folder.name;
    return names;
}

// An empty string gives no id and stands for "no folder"; otherwise the first letter's code, the
// id foldersNamed gave that folder, while a letter not in the list, such as "X", gives an id no
// row carries.
std::optional<qint64> idOf(const QString &letter)
{
    if (letter.isEmpty())
        return std::nullopt;
    return letter.at(0).unicode();
}

// Compares all four channels, alpha included, in 0–255 units; the default tolerance of 1 absorbs
// rounding from floating-point colour maths.
bool near(const QColor &a, const QColor &b, int tolerance = 1)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace

class SettingsTabsLogicTest : public QObject {
    Q_OBJECT

private slots:
    // Each row starts from ABCD and names the dragged folder, the row the pointer enters and the
    // order expected after. Moving down, the dragged folder lands just above the entered row;
    // moving up, it takes that row's place; it is never put after the last row ("A into D" gives
    // BCAD). A missing or unknown id on either side leaves the order as it was.
    void liveMove_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("shown");
        QTest::newRow("A into C: just above C") << "A"
                                                << "C"
                                                << "BACD";
        QTest::newRow("D into B: takes B's place") << "D"
                                                   << "B"
                                                   << "ADBC";
        QTest::newRow("A into B: stays") << "A"
                                         << "B"
                                         << "ABCD";
        QTest::newRow("A into D: never last") << "A"
                                              << "D"
                                              << "BCAD";
        QTest::newRow("C into A") << "C"
                                  << "A"
                                  << "CABD";
        QTest::newRow("into itself") << "B"
                                     << "B"
                                     << "ABCD";
        QTest::newRow("no folder dragged") << ""
                                           << "C"
                                           << "ABCD";
        QTest::newRow("dragged folder gone") << "X"
                                             << "C"
                                             << "ABCD";
        QTest::newRow("row gone") << "A"
                                  << "X"
                                  << "ABCD";
    }

    void liveMove()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, entered);
        QFETCH(QString, shown);
        QList<FolderWithCount> folders = foldersNamed(QStringLiteral("ABCD"));
        // dropEntered reorders the list in place and returns whether it changed anything.
        const bool moved = FolderReorderDropDelegate::dropEntered(folders, idOf(dragged), idOf(entered));
        QCOMPARE(namesOf(folders), shown);
        // The return value must match exactly the rows whose order changed, so "no change" cases
        // must report false.
        QCOMPARE(moved, shown != QLatin1String("ABCD"));
    }

    // One dropEntered call per row crossed, as a real drag delivers them.
    void aDragThroughEveryRowFollowsThePointer()
    {
        // D dragged up row by row ends first; dragged back down it stops above the last row.
        QList<FolderWithCount> folders = foldersNamed(QStringLiteral("ABCD"));
        const auto d = idOf(QStringLiteral("D"));
        for (const char *row : {"C", "B", "A"})
            FolderReorderDropDelegate::dropEntered(folders, d, idOf(QString::fromLatin1(row)));
        QCOMPARE(namesOf(folders), QStringLiteral("DABC"));
        // Going down from DABC: entering A, D is already above it and stays; entering B, D goes
        // just above B (ADBC); entering C, just above C (ABDC). C, the last row, is never passed.
        for (const char *row : {"A", "B", "C"})
            FolderReorderDropDelegate::dropEntered(folders, d, idOf(QString::fromLatin1(row)));
        QCOMPARE(namesOf(folders), QStringLiteral("ABDC"));
        // orderedIds gives the ids in list order, the order that is stored.
        QCOMPARE(
            FolderReorderDropDelegate::orderedIds(folders),
            (QList<qint64>{*idOf(QStringLiteral("A")), *idOf(QStringLiteral("B")), *d, *idOf(QStringLiteral("C"))}));
    }

    void rowsWithoutIdAreTargetedFirstAndNeverStored()
    {
        QList<FolderWithCount> folders = foldersNamed(QStringLiteral("ABC"));
        // Resetting the optional leaves B without an id.
        folders[1].folder.id.reset();
        // An entered id of nullopt matches the row without an id: C, moving up onto B's row, takes
        // its place and gives ACB.
        QVERIFY(FolderReorderDropDelegate::dropEntered(folders, idOf(QStringLiteral("C")), std::nullopt));
        QCOMPARE(namesOf(folders), QStringLiteral("ACB"));
        // orderedIds skips the id-less row, so three rows store only two ids.
        QCOMPARE(FolderReorderDropDelegate::orderedIds(folders).size(), 2);
    }

    // The tab lists the catalogue as the arrow keys walk it, "default" first: one row for each
    // identifier a stored theme may hold, each with a name of its own to show and a family whose
    // view the module holds.
    void theTabListsEveryThemeOnceWithItsOwnName()
    {
        // Registration comes first; the model is built and read only after it.
        ThemeFamilyViews::registerBuiltFamilies();
        ThemeSettingsModel model;
        QStringList ids;
        QStringList names;
        // Each row of themes() is a map holding "id" and "name".
        for (const QVariant &row : model.themes()) {
            ids.append(row.toMap().value(QStringLiteral("id")).toString());
            names.append(row.toMap().value(QStringLiteral("name")).toString());
        }
        QCOMPARE(ids, ThemeFamilies::identifiers());
        QCOMPARE(ids.first(), QLatin1String(ThemeFamilies::kDefaultIdentifier));
        // A set drops repeats, so any duplicated id (and, on the next line, name) makes the set
        // smaller than the list.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        QSet<QString> families;
        for (qsizetype row = 0; row < ids.size(); ++row) {
            const QString &name = names.at(row);
            // The failure message is the row's id, so the failing theme is named.
            QVERIFY2(!name.isEmpty() && name == name.trimmed(), qPrintable(ids.at(row)));
            const QString family = ThemeFamilies::prefixFor(ids.at(row));
            QCOMPARE(ThemeFamilies::drawingPrefixFor(ids.at(row)), family);
            families.insert(family);
        }
        // One distinct family per id: no two identifiers share a family.
        QCOMPARE(families.size(), ids.size());
    }

    // Only an https address with a host and no space in it is shown, the scheme matched regardless
    // of case; other schemes, http included, relative and empty addresses are not.
    void shownAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("shown");
        QTest::newRow("https") << "https://quellbox.example/support" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://quellbox.example" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("http") << "http://quellbox.example" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("relative") << "quellbox.example/privacy" << false;
        QTest::newRow("space in host") << "https://quell box.example" << false;
    }

    void shownAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, shown);
        QCOMPARE(AboutModel::isShownAddress(address), shown);
    }

    void linksKeepTheirOrderAndSkipUnshownOnes()
    {
        AboutModel model;
        // The http page in the middle is dropped; the two https pages keep their order.
        model.setPages({QStringLiteral("https://a.example"), QStringLiteral("http://b.example"),
                        QStringLiteral("https://c.example/privacy")});
        const QVariantList links = model.links();
        QCOMPARE(links.size(), 2);
        QCOMPARE(links.at(0).toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Website"));
        // The page after the dropped one still gets the "Privacy Policy" title, so dropping a page
        // does not shift titles onto other addresses.
        QCOMPARE(links.at(1).toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Privacy Policy"));
        // Only a shown page opens.
        QVERIFY(!model.openLink(QStringLiteral("http://b.example")));
        // A well-formed https address that is not among the pages is refused too: openLink checks
        // membership, not only form.
        QVERIFY(!model.openLink(QStringLiteral("https://elsewhere.example")));
    }

    // The software renderer's mesh: each triangle filled with its corners' colours blended, no
    // seam left unpainted between neighbours.
    void meshRasterisedWithoutSeams()
    {
        // Two triangles over a 20 × 20 square: red, green / blue, white corners.
        const QList<QPointF> points = {{0, 0}, {20, 0}, {0, 20}, {20, 20}};
        const QList<QRgb> colors = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
        // The image must come back at exactly the requested size.
        const QImage image = MeshGradient::rasterize(points, colors, 2, QSize(20, 20));
        QCOMPARE(image.size(), QSize(20, 20));
        // Every pixel must be fully opaque: any alpha below 255 is a gap left between the two
        // triangles.
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x)
                QVERIFY2(qAlpha(image.pixel(x, y)) == 255, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
        // A tolerance of 16 per channel allows for corner pixels sampled at their centres rather
        // than on the corner itself.
        const auto close = [](QRgb seen, QRgb expected) {
            return qAbs(qRed(seen) - qRed(expected)) <= 16 && qAbs(qGreen(seen) - qGreen(expected)) <= 16 &&
                   qAbs(qBlue(seen) - qBlue(expected)) <= 16;
        };
        QVERIFY(close(image.pixel(0, 0), colors[0]));
        QVERIFY(close(image.pixel(19, 0), colors[1]));
        QVERIFY(close(image.pixel(0, 19), colors[2]));
        QVERIFY(close(image.pixel(19, 19), colors[3]));
        // Half way along the shared edge: the two corners it joins (green, blue), blended.
        QVERIFY(close(image.pixel(10, 9), qRgb(0, 128, 128)));
    }

    void meshGradientPassesThroughItsPoints()
    {
        // A 3 × 3 grid stored row by row, index row * 3 + column; the middle point is pulled off
        // its place to (0.6, 0.4).
        MeshGradient::Grid grid;
        grid.columns = 3;
        grid.rows = 3;
        grid.points = {{0, 0}, {0.5, 0}, {1, 0}, {0, 0.5}, {0.6, 0.4}, {1, 0.5}, {0, 1}, {0.5, 1}, {1, 1}};
        const QColor accent(0x00, 0x7A, 0xFF);
        const auto alpha = [](QColor colour, qreal a) {
            colour.setAlphaF(float(a));
            return colour;
        };
        // Faint colours, alphas 0.03 to 0.06, with fully transparent points between them.
        grid.colors = {alpha(accent, 0.06),   Qt::transparent,     alpha(Qt::magenta, 0.04),
                       Qt::transparent,       alpha(accent, 0.03), Qt::transparent,
                       alpha(Qt::blue, 0.03), Qt::transparent,     alpha(accent, 0.05)};
        // Nine points and nine colours make a valid 3 × 3 grid.
        QVERIFY(grid.isValid());
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // At whole-number coordinates pointAt and colorAt must return the grid's own point
                // and colour.
                QCOMPARE(grid.pointAt(column, row), grid.points.at(row * 3 + column));
                const QColor expected = grid.colors.at(row * 3 + column);
                const QColor actual = grid.colorAt(column, row);
                QVERIFY2(qAbs(actual.alphaF() - expected.alphaF()) < 1e-4,
                         qPrintable(QStringLiteral("alpha at %1,%2").arg(column).arg(row)));
                // RGB is compared only where alpha is above zero; at transparent points only the
                // alpha has to match.
                if (expected.alpha() > 0)
                    QVERIFY(near(actual, expected));
            }
        }
        // Between points the colour fades smoothly and never turns negative or past opaque.
        for (qreal u = 0; u <= 2; u += 0.125) {
            for (qreal v = 0; v <= 2; v += 0.125) {
                const QColor colour = grid.colorAt(u, v);
                QVERIFY(colour.alphaF() >= 0 && colour.alphaF() <= 0.07);
                const QPointF point = grid.pointAt(u, v);
                QVERIFY(point.x() >= -1e-9 && point.x() <= 1 + 1e-9 && point.y() >= -1e-9 && point.y() <= 1 + 1e-9);
            }
        }
        // The edges stay on the box: the mesh fills it whole.
        QCOMPARE(grid.pointAt(0, 1.3).x(), 0.0);
        // At the bottom row (v = 2) every point keeps y = 1, whatever u.
        QCOMPARE(grid.pointAt(1.7, 2).y(), 1.0);
        // The middle point off its place bends the lines of the mesh towards it.
        QVERIFY(grid.pointAt(1, 0.5).x() > 0.5);

        grid.colors.removeLast();
        // One colour short of nine makes the grid invalid.
        QVERIFY(!grid.isValid());
    }

    void folderDragImageIsTheSymbolOnATranslucentPlate()
    {
        for (const bool dark : {false, true}) {
            // At ratio 2, the 60 × 60 pixel image is 30 × 30 in logical units.
            const QImage image = FoldersSettingsModel::dragImage(dark, 2);
            QCOMPARE(image.size(), QSize(60, 60));
            QCOMPARE(image.devicePixelRatio(), 2.0);
            // Rounded corners: the very corner is clear, the plate inside is the window
            // background at 0.85.
            QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
            QColor plate = SystemColors::color(SystemColors::Name::WindowBackground, dark);
            // (4, 30) sits near the left edge at mid-height, inside the rounded plate but off the
            // symbol.
            const QColor inside = image.pixelColor(4, 30);
            QVERIFY(qAbs(inside.alphaF() - 0.85) < 0.01);
            // Alpha is checked on its own above; here only the RGB is compared with the opaque
            // window background, within 2.
            QVERIFY(near(QColor(inside.red(), inside.green(), inside.blue()), plate, 2));
            // The symbol in the label colour (black or white) somewhere in the middle.
            bool symbolDrawn = false;
            // Scans the middle 36 × 36 pixels for a nearly opaque pixel whose red is within 60 of
            // white (dark) or black (light); the outer loop ends at the row where one is found.
            for (int y = 12; y < 48 && !symbolDrawn; ++y) {
                for (int x = 12; x < 48; ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    if (pixel.alpha() > 240 && qAbs(pixel.red() - (dark ? 255 : 0)) < 60)
                        symbolDrawn = true;
                }
            }
            QVERIFY2(symbolDrawn, dark ? "dark" : "light");
        }
    }
};

// A QGuiApplication exists before the test object runs.
int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    SettingsTabsLogicTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings_tabs_logic.moc"
