#include "common/ClipFixtures.h"
#include "core/Database/ClipRecord.h"
#include "features/ThemeShared/ThemeClipCardContent.h"
#include "windows/UiEngine.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QtTest>

#include <memory>

using namespace testclips;

namespace {

enum class Kind { Image, Files, Text };

constexpr int kFileCount = 2;

// A body as a family fills it: an image, a file and a text view, handed over by id. The card's
// content follows the scene's record, as a card's follows its cell's.
const QByteArray kScene = R"(
import QtQuick
import Quellbox

Item {
    id: scene
    required property var record

    ThemeClipCardContent {
        id: shown
        clipRecord: scene.record
    }

    ThemeCardBody {
        width: 200
        height: 160
        clipRecord: scene.record
        content: shown
        imageView: clipImage
        fileView: clipFiles
        textView: clipText

        ThemeClipImageView {
            id: clipImage
            objectName: "image"
            anchors.fill: parent
        }
        ThemeClipFileView {
            id: clipFiles
            objectName: "files"
            anchors.fill: parent
        }
        ThemeClipText {
            id: clipText
            objectName: "text"
            anchors.fill: parent
        }
    }
}
)";

int itemsNamed(const QQuickItem *item, const QString &name)
{
    int count = item->objectName() == name ? 1 : 0;
    for (const QQuickItem *child : item->childItems())
        count += itemsNamed(child, name);
    return count;
}

QString uuidIn(const QObject *view)
{
    return view->property("clipRecord").value<ClipRecord>().uuid;
}

} // namespace

// The kit's card body: of the views a family hands it, only the view of the clip's kind shows
// and is given the clip; the others stay hidden and load nothing, and a clip of another kind
// switches the view.
class CardKitBodyTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsOnlyTheViewOfTheClipsKind_data();
    void showsOnlyTheViewOfTheClipsKind();
    void aClipOfAnotherKindSwitchesTheView();

private:
    bool makeScene(const ClipRecord &clip);
    void show(const ClipRecord &clip);
    void checkShown(Kind kind, const ClipRecord &clip, const QString &text = {}, bool continues = false);

    std::unique_ptr<QQuickItem> m_scene;
    QObject *m_image = nullptr;
    QObject *m_files = nullptr;
    QObject *m_text = nullptr;
};

void CardKitBodyTest::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void CardKitBodyTest::cleanup()
{
    m_scene.reset();
}

bool CardKitBodyTest::makeScene(const ClipRecord &clip)
{
    QQmlComponent component(UiEngine::shared());
    component.setData(kScene, QUrl(QStringLiteral("qrc:/tst_cardkit_body/body.qml")));
    m_scene.reset(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{QStringLiteral("record"), QVariant::fromValue(clip)}})));
    if (!m_scene) {
        qWarning() << component.errors();
        return false;
    }
    m_image = m_scene->findChild<QObject *>(QStringLiteral("image"));
    m_files = m_scene->findChild<QObject *>(QStringLiteral("files"));
    m_text = m_scene->findChild<QObject *>(QStringLiteral("text"));
    return m_image && m_files && m_text;
}

void CardKitBodyTest::show(const ClipRecord &clip)
{
    m_scene->setProperty("record", QVariant::fromValue(clip));
}

// Only the view of `kind` is visible and holds the clip (its record, or for text the clip's
// `text` and whether it `continues`); the others hold nothing: no picture loading, no file rows,
// no text.
void CardKitBodyTest::checkShown(Kind kind, const ClipRecord &clip, const QString &text, bool continues)
{
    QCOMPARE(m_image->property("visible").toBool(), kind == Kind::Image);
    QCOMPARE(m_files->property("visible").toBool(), kind == Kind::Files);
    QCOMPARE(m_text->property("visible").toBool(), kind == Kind::Text);

    QCOMPARE(uuidIn(m_image), kind == Kind::Image ? clip.uuid : QString());
    QCOMPARE(uuidIn(m_files), kind == Kind::Files ? clip.uuid : QString());
    QCOMPARE(m_text->property("text").toString(), kind == Kind::Text ? text : QString());

    if (kind == Kind::Image) {
        QTRY_VERIFY(m_image->property("hasImage").toBool());
    } else {
        QVERIFY(!m_image->property("hasImage").toBool());
        QVERIFY(!m_image->property("isLoading").toBool());
    }
    const auto *files = qobject_cast<QQuickItem *>(m_files);
    QCOMPARE(itemsNamed(files, QStringLiteral("fileRow")), kind == Kind::Files ? kFileCount : 0);
    QCOMPARE(m_text->property("continues").toBool(), kind == Kind::Text && continues);
}

void CardKitBodyTest::showsOnlyTheViewOfTheClipsKind_data()
{
    QTest::addColumn<ClipRecord>("clip");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("continues");

    QTest::newRow("text") << textClip(QStringLiteral("a copied line")) << Kind::Text << QStringLiteral("a copied line")
                          << false;
    // Longer than the card is given: the text view is told it goes on.
    const QString longText(400, QLatin1Char('x'));
    QTest::newRow("long text") << textClip(longText) << Kind::Text
                               << longText.left(ThemeClipCardContent::kDefaultCharacterLimit) << true;
    QTest::newRow("image") << imageClip(pngBytes(QSize(8, 6), Qt::red)) << Kind::Image << QString() << false;
    QTest::newRow("files") << fileClip(numberedFiles(kFileCount, 10)) << Kind::Files << QString() << false;
    // A kind the body has no view of shows as text.
    QTest::newRow("other kind") << clipOf(QStringLiteral("rtf"), "plain words") << Kind::Text
                                << QStringLiteral("plain words") << false;
}

void CardKitBodyTest::showsOnlyTheViewOfTheClipsKind()
{
    QFETCH(ClipRecord, clip);
    QFETCH(Kind, kind);
    QFETCH(QString, text);
    QFETCH(bool, continues);
    QVERIFY(makeScene(clip));
    checkShown(kind, clip, text, continues);
}

// Every kind after every other, as a card is given one clip after another.
void CardKitBodyTest::aClipOfAnotherKindSwitchesTheView()
{
    const ClipRecord text = textClip(QStringLiteral("some text"));
    const ClipRecord image = imageClip(pngBytes(QSize(8, 6), Qt::blue));
    const ClipRecord files = fileClip(numberedFiles(kFileCount, 10));
    QVERIFY(makeScene(text));
    checkShown(Kind::Text, text, QStringLiteral("some text"));

    const QList<std::pair<Kind, ClipRecord>> steps = {
        {Kind::Image, image}, {Kind::Files, files}, {Kind::Text, text},
        {Kind::Files, files}, {Kind::Image, image}, {Kind::Text, text},
    };
    for (const auto &[kind, clip] : steps) {
        show(clip);
        checkShown(kind, clip, kind == Kind::Text ? QStringLiteral("some text") : QString());
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(CardKitBodyTest)
#include "tst_cardkit_body.moc"
