/*
 * Builds a small QML scene holding a focused text field, a copy button with unequal padding and a
 * copy capsule, and shows it in a QQuickView before each test. init creates the view on the shared
 * UI engine, parents the scene into the view's content item, and waits until the window is exposed
 * and active, because focus and hover checks need an active window. cleanup releases the scene
 * before the view. part finds scene items by objectName, including items inside the capsule. The
 * tests drive the button with synthetic mouse events, flip the capsule's copied property, and read
 * back sizes, focus, cursor shape and colours.
 */
#include "windows/UiEngine.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A header's copy button as a family fills it, beside a field that holds the keyboard.
const QByteArray kScene = R"(
import QtQuick
import Quellbox

Item {
    width: 200
    height: 100

    TextInput {
        objectName: "field"
        width: 100
        height: 20
        focus: true
    }

    ThemeCardCopyButton {
        objectName: "button"
        x: 120
        y: 40
        leftPadding: 7
        rightPadding: 5
        topPadding: 3
        bottomPadding: 1
        contentItem: Item {
            implicitWidth: 20
            implicitHeight: 10
        }
    }

    ThemeCardCopyCapsule {
        objectName: "capsule"
        x: 20
        y: 40
        copied: false
        mark: "♡"
        markColor: "red"
        copiedMarkColor: "green"
        fillColor: "yellow"
        copiedFillColor: "blue"
    }
}
)";

} // namespace

// The kit's copy button of a card header: as large as its content and padding, taken by the
// pointer only (a click leaves the keyboard where it was), with the pointing hand over it, and
// telling whether the pointer is over it. The capsule drawn as one shows its mark, and "✓" in
// its copied colours while the clip is marked copied.
class CardKitCopyButtonTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sizesToItsContentAndPadding();
    void clickLeavesTheKeyboardWhereItWas();
    void pointerOverShowsTheHandAndIsTold();
    void capsuleShowsTheCopiedMark();

private:
    QQuickItem *part(const char *name) const;

    std::unique_ptr<QQuickView> m_view;
    std::unique_ptr<QQuickItem> m_scene;
};

void CardKitCopyButtonTest::init()
{
    // Any QML or Qt warning raised during a test fails that test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_view = std::make_unique<QQuickView>(UiEngine::shared(), nullptr);
    QQmlComponent component(UiEngine::shared());
    component.setData(kScene, QUrl(QStringLiteral("qrc:/tst_cardkit_copybutton/scene.qml")));
    m_scene.reset(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY2(m_scene, qPrintable(component.errorString()));
    // The scene is created apart from the view, so it must be reparented into the content item
    // before it is drawn or receives events.
    m_scene->setParentItem(m_view->contentItem());
    m_view->resize(200, 100);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get(), 60000));
    m_view->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_view.get(), 60000));
}

void CardKitCopyButtonTest::cleanup()
{
    // The scene goes first, while the view it was parented into still exists.
    m_scene.reset();
    m_view.reset();
}

QQuickItem *CardKitCopyButtonTest::part(const char *name) const
{
    return m_scene->findChild<QQuickItem *>(QString::fromLatin1(name));
}

void CardKitCopyButtonTest::sizesToItsContentAndPadding()
{
    QQuickItem *button = part("button");
    QVERIFY(button);
    // The button should be 32 by 14: content 20 wide plus 7 left and 5 right, and 10 high plus 3
    // top and 1 bottom.
    QCOMPARE(button->width(), 20.0 + 7 + 5);
    QCOMPARE(button->height(), 10.0 + 3 + 1);
}

void CardKitCopyButtonTest::clickLeavesTheKeyboardWhereItWas()
{
    QQuickItem *field = part("field");
    QQuickItem *button = part("button");
    QVERIFY(field && button);
    QTRY_VERIFY(field->hasActiveFocus());
    QSignalSpy clicked(button, SIGNAL(clicked()));
    // (16, 7) is the button's centre in its own coordinates, and it is mapped to scene coordinates
    // for the click.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, button->mapToScene({16, 7}).toPoint());
    QCOMPARE(clicked.count(), 1);
    QVERIFY(field->hasActiveFocus());
    QVERIFY(!button->hasActiveFocus());
}

void CardKitCopyButtonTest::pointerOverShowsTheHandAndIsTold()
{
    QQuickItem *button = part("button");
    QVERIFY(button);
    // (20, 80) lies outside the button's area of x 120 to 152 and y 40 to 54, so the pointer
    // starts away from it.
    QTest::mouseMove(m_view.get(), QPoint(20, 80));
    QTRY_VERIFY(!button->property("pointerOver").toBool());
    QCOMPARE(m_view->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseMove(m_view.get(), button->mapToScene({16, 7}).toPoint());
    QTRY_VERIFY(button->property("pointerOver").toBool());
    QCOMPARE(m_view->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseMove(m_view.get(), QPoint(20, 80));
    QTRY_VERIFY(!button->property("pointerOver").toBool());
    QCOMPARE(m_view->cursor().shape(), Qt::ArrowCursor);
}

void CardKitCopyButtonTest::capsuleShowsTheCopiedMark()
{
    QQuickItem *capsule = part("capsule");
    QVERIFY(capsule);
    // These objectNames belong to items inside ThemeCardCopyCapsule; findChild searches
    // recursively, so they are found from the scene root.
    QQuickItem *mark = part("cardCopyMark");
    QQuickItem *plate = part("cardCopyCapsule");
    QVERIFY(mark && plate);
    QCOMPARE(mark->property("text").toString(), QStringLiteral("♡"));
    QCOMPARE(mark->property("color").value<QColor>(), QColor(Qt::red));
    QCOMPARE(plate->property("fillColor").value<QColor>(), QColor(Qt::yellow));

    // The results are compared right away without QTRY, so the capsule's bindings must update as
    // soon as the property is set.
    capsule->setProperty("copied", true);
    QCOMPARE(mark->property("text").toString(), QStringLiteral("✓"));
    QCOMPARE(mark->property("color").value<QColor>(), QColor(QStringLiteral("green")));
    QCOMPARE(plate->property("fillColor").value<QColor>(), QColor(Qt::blue));
    // While copied, the capsule is the mark's width plus 7 on each side.
    QCOMPARE(capsule->width(), mark->implicitWidth() + 2 * 7);

    capsule->setProperty("copied", false);
    QCOMPARE(mark->property("text").toString(), QStringLiteral("♡"));
}

QTEST_MAIN(CardKitCopyButtonTest)

#include "tst_cardkit_copybutton.moc"
