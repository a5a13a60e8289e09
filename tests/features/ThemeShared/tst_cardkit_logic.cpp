/*
 * Checks the helpers behind a clip card: a stable name-to-colour index and its palette, a
 * byte-count formatter, the badge text ThemeClipCardLogic builds for each clip type, the file
 * view's rows and overflow line, icon-name lookup for files, and the QML singleton that exposes
 * these helpers. Clips are built in memory, and no test here opens the database. Only qmlBridge
 * uses the QML plugin imported at the top.
 */
#include "common/ClipFixtures.h"
#include "core/AppColorIndex.h"
#include "core/ByteCountFormatter.h"
#include "core/Database/ClipRecord.h"
#include "features/ThemeShared/ThemeClipCardLogic.h"
#include "features/ThemeShared/ThemeClipCardLogicQml.h"
#include "platform/FileIcons.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// Links the statically built QML plugin into this test binary so that the QML in qmlBridge can
// import it.
Q_IMPORT_QML_PLUGIN(QuellboxPlugin)

namespace {

// Local builder that also sets preview and metadata, so a test can give a clip fields that
// disagree with each other.
ClipRecord clipOf(const QString &type, const QByteArray &content = {}, std::optional<QString> preview = std::nullopt,
                  std::optional<QString> metadata = std::nullopt)
{
    ClipRecord clip = testclips::clipOf(type, content);
    clip.textPreview = std::move(preview);
    clip.metadata = std::move(metadata);
    return clip;
}

// A file clip listing count numbered files, all of the same size (10 bytes by default; nullopt for
// no size).
ClipRecord fileClip(int count, std::optional<qint64> size = 10)
{
    return clipOf(ClipRecord::kTypeFile, {}, std::nullopt,
                  ClipRecord::fileListMetadata(testclips::numberedFiles(count, size)));
}

// badgeText takes these two formatters for image and text badges, so the expected strings pin only
// the numbers it computes.
QString imageBadge(qint64 kilobytes)
{
    return QStringLiteral("%1 KB").arg(kilobytes);
}

QString textBadge(qint64 characters)
{
    return QStringLiteral("%1 chars").arg(characters);
}

QString repeated(const QString &unit, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

} // namespace

class CardKitLogicTest : public QObject {
    Q_OBJECT

private slots:
    void colourIndex_data();
    void colourIndex();
    void colourIndexIsStableAcrossCalls();
    void paletteColours();

    void byteCount_data();
    void byteCount();

    void badge_data();
    void badge();

    void fileViewRows_data();
    void fileViewRows();
    void fileViewSizeLines();
    void fileViewOfOtherClipsIsEmpty();

    void fileIconName();

    void qmlBridge();
};

void CardKitLogicTest::colourIndex_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    // An empty name maps to index 0.
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("abc") << QStringLiteral("abc") << 9;
    // Hashes to -2147483648, whose magnitude does not fit a signed 32-bit number.
    QTest::newRow("most negative hash") << QStringLiteral("aAgaAXq") << 8;
    // Surrogates hashed one by one: the same text hashed by code points would give 7.
    QTest::newRow("outside the BMP") << QStringLiteral("a\U0001F600b") << 4;
    // Case matters: these two spellings land on different indexes.
    QTest::newRow("Safari") << QStringLiteral("Safari") << 3;
    QTest::newRow("safari") << QStringLiteral("safari") << 1;
    QTest::newRow("Work") << QStringLiteral("Work") << 14;
}

void CardKitLogicTest::colourIndex()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QCOMPARE(Color::appColorIndex(name), index);
}

void CardKitLogicTest::colourIndexIsStableAcrossCalls()
{
    // Unlike qHash, no per-process seed: a long name gives the same index every time, and
    // every index stays within the palette.
    QSet<int> seen;
    // 500 names: each is checked against a fresh QString copy, and together they must reach every
    // palette slot.
    for (int i = 0; i < 500; ++i) {
        const QString name = QStringLiteral("Application %1 with a long name").arg(i);
        const int index = Color::appColorIndex(name);
        QVERIFY(index >= 0 && index < Color::kAppPaletteSize);
        QCOMPARE(Color::appColorIndex(QString(name)), index);
        seen.insert(index);
    }
    QCOMPARE(seen.size(), Color::kAppPaletteSize);
}

void CardKitLogicTest::paletteColours()
{
    for (int index = 0; index < Color::kAppPaletteSize; ++index) {
        const QColor colour = Color::appColor(index);
        // Slot i has hue i * 24 degrees, full saturation, value 0.9 and full opacity; the value
        // check allows a small tolerance for rounding.
        QCOMPARE(qRound(colour.hsvHueF() * 360), index * 24);
        QCOMPARE(colour.hsvSaturationF(), 1.0f);
        QVERIFY(qAbs(colour.valueF() - 0.9f) < 0.002f);
        QCOMPARE(colour.alphaF(), 1.0f);
    }
}

void CardKitLogicTest::byteCount_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // Zero is written "Zero KB", while 1 to 999 bytes stay in bytes with singular and plural
    // forms.
    QTest::newRow("zero") << qint64(0) << "Zero KB";
    QTest::newRow("one") << qint64(1) << "1 byte";
    QTest::newRow("two") << qint64(2) << "2 bytes";
    QTest::newRow("999") << qint64(999) << "999 bytes";
    // Units are powers of 1000, and whole kilobytes round half up: 1499 gives 1 KB and 1500 gives
    // 2 KB.
    QTest::newRow("1000") << qint64(1000) << "1 KB";
    QTest::newRow("1499") << qint64(1499) << "1 KB";
    QTest::newRow("1500") << qint64(1500) << "2 KB";
    QTest::newRow("2048") << qint64(2048) << "2 KB";
    QTest::newRow("999499") << qint64(999499) << "999 KB";
    // When rounding reaches 1000 of a unit, the next unit is used: 999500 bytes is 999.5 KB, which
    // rounds to 1000 KB and is shown as 1 MB.
    QTest::newRow("rounds up to the next unit") << qint64(999500) << "1 MB";
    QTest::newRow("1 MB") << qint64(1000000) << "1 MB";
    // Megabytes keep one decimal and drop a trailing zero: 1049999 is 1.049999 MB, which rounds to
    // 1.0 and is shown as 1 MB.
    QTest::newRow("trailing zero dropped") << qint64(1049999) << "1 MB";
    QTest::newRow("1.1 MB") << qint64(1050000) << "1.1 MB";
    QTest::newRow("1.5 MB") << qint64(1500000) << "1.5 MB";
    QTest::newRow("999.9 MB") << qint64(999949999) << "999.9 MB";
    QTest::newRow("MB rounds up to GB") << qint64(999950000) << "1 GB";
    // Gigabytes keep up to two decimals: 1234567890 gives 1.23 GB, 1100000000 drops the trailing
    // zero to 1.1, and 1050000000 keeps 1.05.
    QTest::newRow("1.23 GB") << qint64(1234567890) << "1.23 GB";
    QTest::newRow("1.1 GB") << qint64(1100000000) << "1.1 GB";
    QTest::newRow("1.05 GB") << qint64(1050000000) << "1.05 GB";
    QTest::newRow("5 TB") << qint64(5000000000000) << "5 TB";
    QTest::newRow("1.5 PB") << qint64(1500000000000000) << "1.5 PB";
    // Neither qint64 extreme overflows: both show as 9.22 EB, the negative one with a minus sign.
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "9.22 EB";
    QTest::newRow("negative") << qint64(-2048) << "-2 KB";
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "-9.22 EB";
}

void CardKitLogicTest::byteCount()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(ByteCountFormatter::fileString(bytes), text);
}

void CardKitLogicTest::badge_data()
{
    QTest::addColumn<ClipRecord>("clip");
    QTest::addColumn<QString>("badge");

    // Image clips share the fixed image preview; only content and metadata change from row to row.
    const auto image = [](const QByteArray &content, std::optional<QString> metadata) {
        return clipOf(ClipRecord::kTypeImage, content, ClipRecord::kImagePreview, std::move(metadata));
    };
    // Kilobytes of 1000 bytes, rounded as the preview's and the file view's sizes are, so one
    // picture reads the same on its card and in the preview.
    QTest::newRow("image 1499 bytes") << image({}, ClipRecord::imageMetadata(10, 10, 1499)) << "1 KB";
    QTest::newRow("image 1500 bytes") << image({}, ClipRecord::imageMetadata(10, 10, 1500)) << "2 KB";
    QTest::newRow("image 15872 bytes, as in the preview")
        << image({}, ClipRecord::imageMetadata(10, 10, 15872)) << ByteCountFormatter::fileString(15872);
    QTest::newRow("image 2048 bytes") << image({}, ClipRecord::imageMetadata(10, 10, 2048)) << "2 KB";
    QTest::newRow("image 499 bytes") << image({}, ClipRecord::imageMetadata(10, 10, 499)) << "1 KB";
    // Sizes below 1 KB, zero and a missing size all show 1 KB rather than 0 KB.
    QTest::newRow("image 0 bytes") << image({}, ClipRecord::imageMetadata(10, 10, 0)) << "1 KB";
    QTest::newRow("image without anything") << image({}, std::nullopt) << "1 KB";
    // size_bytes in the metadata takes precedence over the count of inline bytes.
    QTest::newRow("metadata wins over inline bytes")
        << image(QByteArray(5000, 'x'), ClipRecord::imageMetadata(10, 10, 2048)) << "2 KB";
    QTest::newRow("inline bytes without metadata") << image(QByteArray(5000, 'x'), std::nullopt) << "5 KB";
    // size_bytes is only used when it is a whole JSON number. A string, a fraction, a boolean,
    // broken JSON or a non-object all fall back to the 3000 inline bytes, shown as 3 KB.
    QTest::newRow("size as a string") << image(QByteArray(3000, 'x'), R"({"size_bytes":"4096"})") << "3 KB";
    QTest::newRow("size as a fraction") << image(QByteArray(3000, 'x'), R"({"size_bytes":4096.5})") << "3 KB";
    QTest::newRow("size as a truth value") << image(QByteArray(3000, 'x'), R"({"size_bytes":true})") << "3 KB";
    QTest::newRow("invalid JSON") << image(QByteArray(3000, 'x'), "{size_bytes:4096") << "3 KB";
    QTest::newRow("not an object") << image(QByteArray(3000, 'x'), "[4096]") << "3 KB";
    // A negative size is shown as 1 KB.
    QTest::newRow("negative size") << image({}, R"({"size_bytes":-5000})") << "1 KB";
    // 2^53 bytes divided by 1000 is 9007199254740.992, which rounds to 9007199254741 KB.
    QTest::newRow("huge size") << image({}, R"({"size_bytes":9007199254740992})") << "9007199254741 KB";

    // A single file shows its own size when it is known and nonzero, otherwise "1 file"; any other
    // count shows the number of files.
    QTest::newRow("one file of 0 bytes") << fileClip(1, 0) << "1 file";
    QTest::newRow("one file without size") << fileClip(1, std::nullopt) << "1 file";
    QTest::newRow("one file of 2048 bytes") << fileClip(1, 2048) << "2 KB";
    QTest::newRow("one file of 1.5 MB") << fileClip(1, 1500000) << "1.5 MB";
    QTest::newRow("three files") << fileClip(3) << "3 files";
    QTest::newRow("no files") << fileClip(0) << "0 files";
    // Metadata that is not JSON counts as an empty file list.
    QTest::newRow("unreadable file list") << clipOf(ClipRecord::kTypeFile, {}, std::nullopt, "not json") << "0 files";

    const QString longText = repeated(QStringLiteral("x"), 1000);
    ClipRecord counted = clipOf(ClipRecord::kTypeText, longText.toUtf8(), ClipRecord::previewOfText(longText));
    // A set characterCount wins. Without one the badge counts the preview, which previewOfText
    // cuts to 300 characters for this 1000-character text.
    counted.characterCount = 1000;
    QTest::newRow("text counted when kept") << counted << "1000 chars";
    QTest::newRow("text kept before counting counts its preview")
        << clipOf(ClipRecord::kTypeText, longText.toUtf8(), ClipRecord::previewOfText(longText)) << "300 chars";
    // Counts grapheme clusters, not code units: e with a combining accent, a thumbs-up with a skin
    // tone, a flag made of two regional indicators, and "a" make 4.
    QTest::newRow("grapheme clusters") << clipOf(ClipRecord::kTypeText, {}, QStringLiteral("e\u0301👍🏽🇩🇪a"))
                                       << "4 chars";
    // With no preview the UTF-8 byte length is counted: "héllo" is 6 bytes because é takes two.
    QTest::newRow("text without preview counts bytes")
        << clipOf(ClipRecord::kTypeText, QStringLiteral("héllo").toUtf8()) << "6 chars";
    // An unknown type is badged as text, counting its 2-character preview rather than its 3-byte
    // content.
    QTest::newRow("unknown kind is text") << clipOf(QStringLiteral("rtf"), "abc", QStringLiteral("ab")) << "2 chars";
}

void CardKitLogicTest::badge()
{
    QFETCH(ClipRecord, clip);
    QFETCH(QString, badge);
    QCOMPARE(ThemeClipCardLogic::badgeText(clip, imageBadge, textBadge), badge);
}

void CardKitLogicTest::fileViewRows_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("more");
    // At most four rows are shown. The rest go into moreCount and a "+N more" line, which is empty
    // when nothing is left over.
    QTest::newRow("none") << 0 << 0 << QString();
    QTest::newRow("one") << 1 << 1 << QString();
    QTest::newRow("four") << 4 << 4 << QString();
    QTest::newRow("five") << 5 << 4 << "+1 more";
    QTest::newRow("twelve") << 12 << 4 << "+8 more";
}

void CardKitLogicTest::fileViewRows()
{
    QFETCH(int, files);
    QFETCH(int, rows);
    QFETCH(QString, more);
    // fileClip names the files file1.txt, file2.txt and so on under /home/user, in order.
    const auto content = ThemeClipCardLogic::fileViewContent(fileClip(files));
    QCOMPARE(content.rows.size(), rows);
    QCOMPARE(content.moreText, more);
    QCOMPARE(content.moreCount, qMax(files - 4, 0));
    for (int i = 0; i < rows; ++i) {
        QCOMPARE(content.rows[i].name, QStringLiteral("file%1.txt").arg(i + 1));
        QCOMPARE(content.rows[i].path, QStringLiteral("/home/user/file%1.txt").arg(i + 1));
        QVERIFY(!content.rows[i].iconName.isEmpty());
    }
}

void CardKitLogicTest::fileViewSizeLines()
{
    const QList<ClipRecord::FileInfo> files{
        {QStringLiteral("/a/empty.txt"), QStringLiteral("empty.txt"), 0, std::nullopt},
        {QStringLiteral("/a/unknown.txt"), QStringLiteral("unknown.txt"), std::nullopt, std::nullopt},
        {QStringLiteral("/a/small.txt"), QStringLiteral("small.txt"), 1, std::nullopt},
        {QStringLiteral("/a/a very long name that a card shortens in the middle.txt"),
         QStringLiteral("a very long name that a card shortens in the middle.txt"), 2048, std::nullopt},
    };
    const auto content = ThemeClipCardLogic::fileViewContent(
        clipOf(ClipRecord::kTypeFile, {}, std::nullopt, ClipRecord::fileListMetadata(files)));
    QCOMPARE(content.rows.size(), 4);
    // An empty file and a file of unknown size both get no size text; other sizes go through the
    // byte-count formatter.
    QCOMPARE(content.rows[0].sizeText, QString());
    QCOMPARE(content.rows[1].sizeText, QString());
    QCOMPARE(content.rows[2].sizeText, QStringLiteral("1 byte"));
    QCOMPARE(content.rows[3].sizeText, QStringLiteral("2 KB"));
    // The long name comes through whole, not shortened.
    QCOMPARE(content.rows[3].name, files[3].name);
}

void CardKitLogicTest::fileViewOfOtherClipsIsEmpty()
{
    // A text clip whose text happens to look like a file list shows no rows.
    const QString metadata = ClipRecord::fileListMetadata({{QStringLiteral("/a/b"), QStringLiteral("b"), 3, {}}});
    // Only file clips get a file view; a text clip's metadata is ignored even when it holds a
    // valid file list.
    const auto content = ThemeClipCardLogic::fileViewContent(clipOf(ClipRecord::kTypeText, "x", "x", metadata));
    QVERIFY(content.rows.isEmpty());
    QVERIFY(content.moreText.isEmpty());
}

void CardKitLogicTest::fileIconName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A directory named like a PDF sits next to a real file with a PDF header, so an icon that
    // simply followed the extension would get one of the two wrong.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.pdf")));
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();

    using platform::FileIcons::iconName;
    // iconName takes a predicate that says which icon names exist; these three mimic a theme with
    // every icon, with none, or with only the generic document icon.
    const auto all = [](const QString &) { return true; };
    const auto none = [](const QString &) { return false; };
    const auto genericOnly = [](const QString &name) { return name == QLatin1String("x-office-document"); };

    // The lookup tries the specific type's icon, then a generic one, then text-x-generic as the
    // last resort.
    QCOMPARE(iconName(pdf, all), QStringLiteral("application-pdf"));
    QCOMPARE(iconName(pdf, genericOnly), QStringLiteral("x-office-document"));
    QCOMPARE(iconName(pdf, none), QStringLiteral("text-x-generic"));
    // A directory is a folder whatever its name says.
    QCOMPARE(iconName(dir.filePath(QStringLiteral("folder.pdf")), all), QStringLiteral("folder"));
    // A file that is gone is judged by its name.
    QCOMPARE(iconName(dir.filePath(QStringLiteral("gone.png")), all), QStringLiteral("image-png"));

    // The installed icon theme: the name found is one the theme has, or the last resort.
    const QString found = iconName(pdf);
    // Without a predicate the installed theme decides, so only the form of the answer can be
    // checked.
    QVERIFY2(found == QLatin1String("text-x-generic") || QIcon::hasThemeIcon(found), qPrintable(found));
}

void CardKitLogicTest::qmlBridge()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The QML calls the singleton on clips set as initial properties; the arrow functions supply
    // the badge wording, as the C++ formatters do above.
    component.setData(R"(
import QtQuick
import Quellbox

QtObject {
    property var imageClip
    property var fileClip
    readonly property string imageBadge: ThemeClipCardLogic.badgeText(imageClip, n => n + " KB", n => n + " chars")
    readonly property string moreText: ThemeClipCardLogic.fileView(fileClip).moreText
    readonly property int rowCount: ThemeClipCardLogic.fileView(fileClip).rows.length
    readonly property string firstName: ThemeClipCardLogic.fileView(fileClip).rows[0].name
    readonly property int colourIndex: ThemeClipCardLogic.appColorIndex("abc")
    readonly property color colour: ThemeClipCardLogic.appColor("abc")
}
)",
                      QUrl(QStringLiteral("qrc:/tst_cardkit_logic.qml")));
    // A 4096-byte image should read 4 KB, and six files should give four rows and "+2 more".
    QVariantMap initial{
        {QStringLiteral("imageClip"),
         QVariant::fromValue(clipOf(ClipRecord::kTypeImage, {}, {}, ClipRecord::imageMetadata(1, 1, 4096)))},
        {QStringLiteral("fileClip"), QVariant::fromValue(fileClip(6))},
    };
    std::unique_ptr<QObject> object(component.createWithInitialProperties(initial));
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("imageBadge").toString(), QStringLiteral("4 KB"));
    QCOMPARE(object->property("moreText").toString(), QStringLiteral("+2 more"));
    QCOMPARE(object->property("rowCount").toInt(), 4);
    QCOMPARE(object->property("firstName").toString(), QStringLiteral("file1.txt"));
    // The QML index and colour must match the C++ helpers; "abc" maps to 9 in colourIndex_data as
    // well.
    QCOMPARE(object->property("colourIndex").toInt(), 9);
    QCOMPARE(object->property("colour").value<QColor>(), Color::appColor(9));
}

QTEST_MAIN(CardKitLogicTest)
#include "tst_cardkit_logic.moc"
