#include "windows/UiEngine.h"

#include <QColor>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtTest>

#include <memory>

namespace {

// A card as a family writes one: its typed looks in the kit's slots and its own curves. Hover
// runs over 1 ms, so a hovered card comes to rest at once; outside a shown window the selection
// takes its value at once anyway.
const QByteArray kCard = R"(
import QtQuick
import Quellbox

ThemeClipCard {
    id: card
    required property bool hoverChangesLook

    component CardLook: QtObject {
        property real size
        property color tint
        property real shadowOpacity
        property real shadowRadius
        property real shadowY
    }
    idleLook: CardLook { size: 1; tint: "#000000"; shadowOpacity: 0.1; shadowRadius: 2; shadowY: 1 }
    hoverLook: card.hoverChangesLook ? hovered : null
    selectedLook: CardLook { size: 4; tint: "#0000ff"; shadowOpacity: 0.4; shadowRadius: 8; shadowY: 4 }

    readonly property CardLook hovered: CardLook {
        size: 2; tint: "#ff0000"; shadowOpacity: 0.2; shadowRadius: 4; shadowY: 2
    }
    readonly property real size: look("size")
    readonly property color tint: look("tint")

    motion.hoverDuration: 1
    outline.radius: 6

    ThemeCardLookShadow {
        objectName: "shadow"
        clipCard: card
        tone: "#00ff00"
    }
}
)";

} // namespace

// The kit's card mixes a family's three looks by its own motion: idle at rest, the hover look
// under the pointer, the selected look once selected (whether or not the pointer is over it),
// and a card without a hover look keeps its idle look under the pointer. The kit's look shadow
// follows the looks' shadow values, rounded as the card.
class CardKitLooksTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void mixesTheLooksByTheCardsState_data();
    void mixesTheLooksByTheCardsState();
};

void CardKitLooksTest::mixesTheLooksByTheCardsState_data()
{
    QTest::addColumn<bool>("hoverChangesLook");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<qreal>("size");
    QTest::addColumn<QColor>("tint");
    QTest::addColumn<qreal>("shadowOpacity");
    QTest::addColumn<qreal>("shadowRadius");

    QTest::newRow("idle") << true << false << false << 1.0 << QColor(Qt::black) << 0.1 << 2.0;
    QTest::newRow("hovered") << true << false << true << 2.0 << QColor(Qt::red) << 0.2 << 4.0;
    QTest::newRow("selected") << true << true << false << 4.0 << QColor(Qt::blue) << 0.4 << 8.0;
    QTest::newRow("selected and hovered") << true << true << true << 4.0 << QColor(Qt::blue) << 0.4 << 8.0;
    QTest::newRow("no hover look, hovered") << false << false << true << 1.0 << QColor(Qt::black) << 0.1 << 2.0;
    QTest::newRow("no hover look, selected and hovered")
        << false << true << true << 4.0 << QColor(Qt::blue) << 0.4 << 8.0;
}

void CardKitLooksTest::mixesTheLooksByTheCardsState()
{
    QFETCH(bool, hoverChangesLook);
    QFETCH(bool, selected);
    QFETCH(bool, hovered);
    QFETCH(qreal, size);
    QFETCH(QColor, tint);
    QFETCH(qreal, shadowOpacity);
    QFETCH(qreal, shadowRadius);

    QQmlComponent component(UiEngine::shared());
    component.setData(kCard, QUrl(QStringLiteral("qrc:/tst_cardkit_looks/card.qml")));
    std::unique_ptr<QObject> card(
        component.createWithInitialProperties({{QStringLiteral("hoverChangesLook"), hoverChangesLook}}));
    QVERIFY2(card, qPrintable(component.errorString()));
    QObject *motion = card->findChild<QObject *>(QStringLiteral("cardMotion"));
    QVERIFY2(motion, "the card names its motion \"cardMotion\"");
    QCOMPARE(card->property("size").toReal(), 1.0);

    card->setProperty("isSelected", selected);
    card->setProperty("isHoveringCard", hovered);
    QTRY_COMPARE(motion->property("hover").toReal(), hovered ? 1.0 : 0.0);
    QTRY_COMPARE(motion->property("selection").toReal(), selected ? 1.0 : 0.0);
    QCOMPARE(card->property("size").toReal(), size);
    QCOMPARE(card->property("tint").value<QColor>(), tint);

    QObject *shadow = card->findChild<QObject *>(QStringLiteral("shadow"));
    QVERIFY(shadow);
    const QColor shadowColor = shadow->property("color").value<QColor>();
    QCOMPARE(shadowColor.rgb(), QColor(Qt::green).rgb());
    QCOMPARE(qRound(shadowColor.alphaF() * 1000), qRound(shadowOpacity * 1000));
    QCOMPARE(shadow->property("blurRadius").toReal(), shadowRadius);
    // The looks' offsets are their blurs halved.
    QCOMPARE(shadow->property("offsetY").toReal(), shadowRadius / 2);
    QCOMPARE(shadow->property("radius").toReal(), 6.0);
}

QTEST_MAIN(CardKitLooksTest)
#include "tst_cardkit_looks.moc"
