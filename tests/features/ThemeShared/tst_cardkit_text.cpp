#include "features/LookKit/ThemeFonts.h"
#include "windows/UiEngine.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

#include <memory>

// The kit's clip text on a real window: the lines it shows are whole, and below the last of
// them nothing of the text is drawn, whatever the box's height and line heights; the last
// ends in "…" only when the text goes on; the spacing is added between lines; the lines end
// above the card's badge.
class CardKitTextTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsWholeLinesOnly_data();
    void showsWholeLinesOnly();
    void followsTheBoxAndTheText();
    void marksTheEndOnlyWhenTheTextGoesOn();
    void addsTheSpacingBetweenLines();
    void emojiDrawInColour();
    void whiteSpaceAtTheEndIsNoText_data();
    void whiteSpaceAtTheEndIsNoText();
    void marksTheBeginningOfALongerText();
    void linesEndAboveTheBadge_data();
    void linesEndAboveTheBadge();

private:
    QQuickItem *makeText(const QString &text, qreal height, const QByteArray &extra = {});
    // Rows of the window below the text's top with any pixel that is not the white background.
    QList<int> inkedRows();

    std::unique_ptr<QQuickView> m_view;
    std::unique_ptr<QQuickItem> m_text;
};

void CardKitTextTest::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_view = std::make_unique<QQuickView>(UiEngine::shared(), nullptr);
    m_view->setColor(Qt::white);
    m_view->resize(240, 260);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get(), 60000));
}

void CardKitTextTest::cleanup()
{
    m_text.reset();
    m_view.reset();
}

QQuickItem *CardKitTextTest::makeText(const QString &text, qreal height, const QByteArray &extra)
{
    QQmlComponent component(UiEngine::shared());
    component.setData("import QtQuick\nimport Quellbox\n"
                      "ThemeClipText { x: 10; y: 10; width: 200; color: \"black\";"
                      " font: ThemeFonts.content(\"JetBrains Mono\", 13)\n" +
                          extra + " }",
                      QUrl(QStringLiteral("qrc:/tst_cardkit_text/text.qml")));
    m_text.reset(qobject_cast<QQuickItem *>(component.create()));
    if (!m_text)
        return nullptr;
    m_text->setProperty("text", text);
    m_text->setHeight(height);
    m_text->setParentItem(m_view->contentItem());
    return m_text.get();
}

QList<int> CardKitTextTest::inkedRows()
{
    const QImage shot = m_view->grabWindow();
    QList<int> rows;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (QColor(shot.pixel(x, y)).lightnessF() < 0.9) {
                rows.append(y);
                break;
            }
        }
    }
    return rows;
}

void CardKitTextTest::showsWholeLinesOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("height");
    QStringList forty;
    for (int i = 1; i <= 40; ++i)
        forty.append(QStringLiteral("line %1 of a long text").arg(i));
    QTest::newRow("40 lines, a box of 130") << forty.join(QLatin1Char('\n')) << 130.0;
    QTest::newRow("40 lines, a box of 154") << forty.join(QLatin1Char('\n')) << 154.0;
    // Emoji lines are taller than the others: each line is measured as laid out.
    QStringList mixed;
    for (int i = 1; i <= 20; ++i)
        mixed.append(i % 3 ? QStringLiteral("text %1").arg(i) : QStringLiteral("\U0001F469\u200D\U0001F4BB %1").arg(i));
    QTest::newRow("emoji lines") << mixed.join(QLatin1Char('\n')) << 130.0;
    // One long line wrapped at the box's width.
    QTest::newRow("wrapped") << QString(400, QLatin1Char('x')) << 100.0;
}

void CardKitTextTest::showsWholeLinesOnly()
{
    QFETCH(QString, text);
    QFETCH(qreal, height);
    QQuickItem *item = makeText(text, height);
    QVERIFY(item);

    const qreal shown = item->property("shownHeight").toReal();
    const int lines = item->property("shownLineCount").toInt();
    QVERIFY(lines >= 1);
    QVERIFY(item->property("lineCount").toInt() > lines);
    QVERIFY(item->property("truncated").toBool());
    QVERIFY(shown <= height);
    // The next line would not have fit: the box shows as many whole lines as it can.
    QVERIFY(shown > height - shown / lines * 2);

    // Ink reaches down to the last whole line and stops there; a glyph cut at the box's foot
    // would ink the rows right above it.
    const QList<int> rows = inkedRows();
    QVERIFY(!rows.isEmpty());
    const int top = qRound(item->y());
    QVERIFY2(rows.last() < top + shown, qPrintable(QStringLiteral("%1 / %2").arg(rows.last()).arg(top + shown)));
    QVERIFY2(rows.last() > top + shown - 12, qPrintable(QStringLiteral("%1 / %2").arg(rows.last()).arg(top + shown)));
}

void CardKitTextTest::followsTheBoxAndTheText()
{
    QStringList forty;
    for (int i = 1; i <= 40; ++i)
        forty.append(QStringLiteral("line %1").arg(i));
    QQuickItem *item = makeText(forty.join(QLatin1Char('\n')), 60);
    QVERIFY(item);
    const int few = item->property("shownLineCount").toInt();
    item->setHeight(200);
    QTRY_VERIFY(item->property("shownLineCount").toInt() > few);
    QVERIFY(item->property("shownHeight").toReal() <= 200);

    // A shorter text shows all its lines; an empty one shows none.
    item->setProperty("text", QStringLiteral("one\ntwo"));
    QTRY_COMPARE(item->property("shownLineCount").toInt(), 2);
    item->setProperty("text", QString());
    QCOMPARE(item->property("shownLineCount").toInt(), 0);
    QCOMPARE(item->property("shownHeight").toReal(), 0.0);
}

void CardKitTextTest::marksTheEndOnlyWhenTheTextGoesOn()
{
    // Three short lines in a box for two: the second ends in "…", drawn exactly as a text
    // that says so; in a box for all three, no mark.
    const QString text = QStringLiteral("first line\nsecond line\nthird line");
    QQuickItem *item = makeText(text, 40);
    QVERIFY(item);
    QTRY_COMPARE(item->property("shownLineCount").toInt(), 2);
    QVERIFY(item->property("truncated").toBool());
    auto *label = item->findChild<QQuickItem *>(QStringLiteral("clipTextLabel"));
    QVERIFY(label);
    QVERIFY(label->property("truncated").toBool());

    QQmlComponent component(UiEngine::shared());
    component.setData("import QtQuick\nimport Quellbox\n"
                      "Text { x: 10; y: 110; width: 200; color: \"black\"; textFormat: Text.PlainText;"
                      " font: ThemeFonts.content(\"JetBrains Mono\", 13); text: \"first line\\nsecond line\u2026\" }",
                      QUrl(QStringLiteral("qrc:/tst_cardkit_text/reference.qml")));
    std::unique_ptr<QQuickItem> reference(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY2(reference, qPrintable(component.errorString()));
    reference->setParentItem(m_view->contentItem());
    QImage shot;
    QTRY_VERIFY(!(shot = m_view->grabWindow()).isNull() && shot.copy(10, 10, 200, 40) == shot.copy(10, 110, 200, 40));
    QVERIFY(shot.copy(10, 10, 200, 40) != QImage(200, 40, shot.format()));

    item->setHeight(80);
    QTRY_COMPARE(item->property("shownLineCount").toInt(), 3);
    QVERIFY(!item->property("truncated").toBool());
    QVERIFY(!label->property("truncated").toBool());
    QCOMPARE(item->property("lineCount").toInt(), 3);
}

void CardKitTextTest::addsTheSpacingBetweenLines()
{
    const QString text = QStringLiteral("one\ntwo\nthree\nfour");
    QQuickItem *tight = makeText(text, 200);
    QVERIFY(tight);
    QTRY_COMPARE(tight->property("shownLineCount").toInt(), 4);
    const qreal tightHeight = tight->property("shownHeight").toReal();
    const QImage tightShot = m_view->grabWindow();
    m_text.reset();

    QQuickItem *spaced = makeText(text, 200, "lineSpacing: 3");
    QVERIFY(spaced);
    QTRY_COMPARE(spaced->property("shownLineCount").toInt(), 4);
    QCOMPARE(spaced->property("shownHeight").toReal(), tightHeight + 3 * 3);
    QImage spacedShot;
    QTRY_VERIFY(!(spacedShot = m_view->grabWindow()).isNull() && spacedShot != tightShot);
    // Each line is drawn as before, 3 points further down per line above it.
    const int lineHeight = qFloor(tightHeight / 4);
    for (int line = 0; line < 4; ++line) {
        const QImage before = tightShot.copy(10, 10 + line * lineHeight, 200, lineHeight - 1);
        const QImage after = spacedShot.copy(10, 10 + line * lineHeight + 3 * line, 200, lineHeight - 1);
        QVERIFY2(before == after, qPrintable(QStringLiteral("line %1").arg(line + 1)));
    }

    // A box that holds four tight lines holds three spaced ones.
    spaced->setHeight(tightHeight + 1);
    QTRY_COMPARE(spaced->property("shownLineCount").toInt(), 3);
    QVERIFY(spaced->property("truncated").toBool());
}

void CardKitTextTest::emojiDrawInColour()
{
    QQuickItem *item = makeText(QStringLiteral("\U0001F469\u200D\U0001F4BB \u2615 coffee"), 100);
    QVERIFY(item);
    QTRY_COMPARE(item->property("shownLineCount").toInt(), 1);
    QImage shot;
    int coloured = 0;
    QTRY_VERIFY(!(shot = m_view->grabWindow()).isNull() && [&] {
        coloured = 0;
        for (int y = 10; y < 40; ++y) {
            for (int x = 10; x < 60; ++x)
                coloured += QColor(shot.pixel(x, y)).hsvSaturationF() > 0.2 ? 1 : 0;
        }
        return coloured > 20;
    }());
}

void CardKitTextTest::whiteSpaceAtTheEndIsNoText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a final line break") << QStringLiteral("first line\nsecond line\n");
    QTest::newRow("blank lines and spaces") << QStringLiteral("first line\nsecond line\n\n  \n\t");
}

// A text that ends in a line break (most copied code does) shows whole in a box for its lines,
// without a mark: the break adds no line that would go on past the box.
void CardKitTextTest::whiteSpaceAtTheEndIsNoText()
{
    QFETCH(QString, text);
    QQuickItem *item = makeText(text, 40);
    QVERIFY(item);
    QTRY_COMPARE(item->property("shownLineCount").toInt(), 2);
    QCOMPARE(item->property("lineCount").toInt(), 2);
    QVERIFY(!item->property("truncated").toBool());
    QVERIFY(!item->property("endsInEllipsis").toBool());
    QVERIFY(!item->findChild<QQuickItem *>(QStringLiteral("clipTextLabel"))->property("truncated").toBool());
}

// The beginning of a longer text ends in "…" though all of it fits, drawn as a text that says
// so; cut short by the box, its last line shown ends in one "…", not two.
void CardKitTextTest::marksTheBeginningOfALongerText()
{
    QQuickItem *item = makeText(QStringLiteral("first line\nsecond line \n"), 80, "continues: true");
    QVERIFY(item);
    QTRY_COMPARE(item->property("shownLineCount").toInt(), 2);
    QVERIFY(!item->property("truncated").toBool());
    QVERIFY(item->property("endsInEllipsis").toBool());
    const auto drawnAs = [this](const QString &reference, int height) {
        QQmlComponent component(UiEngine::shared());
        component.setData("import QtQuick\nimport Quellbox\n"
                          "Text { x: 10; y: 130; width: 200; color: \"black\"; textFormat: Text.PlainText;"
                          " font: ThemeFonts.content(\"JetBrains Mono\", 13) }",
                          QUrl(QStringLiteral("qrc:/tst_cardkit_text/reference.qml")));
        std::unique_ptr<QQuickItem> shown(qobject_cast<QQuickItem *>(component.create()));
        if (!shown)
            return false;
        shown->setProperty("text", reference);
        shown->setParentItem(m_view->contentItem());
        return QTest::qWaitFor([&] {
            const QImage shot = m_view->grabWindow();
            return !shot.isNull() && shot.copy(10, 10, 200, height) == shot.copy(10, 130, 200, height);
        });
    };
    QVERIFY(drawnAs(QStringLiteral("first line\nsecond line\u2026"), 60));

    item->setHeight(20);
    QTRY_COMPARE(item->property("shownLineCount").toInt(), 1);
    QVERIFY(item->property("endsInEllipsis").toBool());
    QVERIFY(drawnAs(QStringLiteral("first line\u2026"), 20));
}

void CardKitTextTest::linesEndAboveTheBadge_data()
{
    // Where the badge stands in the box's parent (the box: 10, 10, 200 × 200), and where the
    // lines may reach down to at most, in the box.
    QTest::addColumn<QRectF>("badge");
    QTest::addColumn<qreal>("reach");
    QTest::newRow("across the foot, leading") << QRectF(10, 150, 60, 16) << 140.0 - 2;
    QTest::newRow("across the foot, trailing") << QRectF(150, 170, 60, 16) << 160.0 - 2;
    QTest::newRow("beside the box") << QRectF(214, 100, 20, 16) << 200.0;
    QTest::newRow("below the box") << QRectF(10, 214, 60, 16) << 200.0;
}

// The card's badge keeps the lines above it where it lies across the box, and follows it as it
// moves or hides.
void CardKitTextTest::linesEndAboveTheBadge()
{
    QFETCH(QRectF, badge);
    QFETCH(qreal, reach);
    QStringList forty;
    for (int i = 1; i <= 40; ++i)
        forty.append(QStringLiteral("line %1").arg(i));
    QQmlComponent component(UiEngine::shared());
    component.setData("import QtQuick\nimport Quellbox\n"
                      "Item { anchors.fill: parent\n"
                      "  ThemeClipText { objectName: \"text\"; x: 10; y: 10; width: 200; height: 200;"
                      " color: \"black\"; font: ThemeFonts.content(\"JetBrains Mono\", 13); badge: sizeBadge }\n"
                      "  Rectangle { id: sizeBadge; objectName: \"badge\"; color: \"red\" }\n}",
                      QUrl(QStringLiteral("qrc:/tst_cardkit_text/badge.qml")));
    std::unique_ptr<QQuickItem> scene(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY2(scene, qPrintable(component.errorString()));
    auto *text = scene->findChild<QQuickItem *>(QStringLiteral("text"));
    auto *box = scene->findChild<QQuickItem *>(QStringLiteral("badge"));
    box->setPosition(badge.topLeft());
    box->setSize(badge.size());
    text->setProperty("text", forty.join(QLatin1Char('\n')));
    scene->setParentItem(m_view->contentItem());

    const auto lastLineBottom = [text] {
        const QRectF last = text->property("lastLineRect").toRectF();
        return last.bottom();
    };
    QTRY_VERIFY(text->property("shownLineCount").toInt() > 0);
    QVERIFY2(lastLineBottom() <= reach, qPrintable(QString::number(lastLineBottom())));
    QVERIFY2(lastLineBottom() > reach - 20, qPrintable(QString::number(lastLineBottom())));
    QVERIFY(text->property("shownHeight").toReal() <= reach);
    // No ink of the text's below the badge's top, across the box.
    const QImage shot = m_view->grabWindow();
    for (int y = qCeil(10 + reach) + 1; y < 210; ++y) {
        for (int x = 10; x < 210; ++x) {
            const QColor seen = shot.pixelColor(x, y);
            QVERIFY2(seen == Qt::white || seen == Qt::red, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }

    // Hidden, the badge holds no line back; shown again higher up, it holds more.
    box->setVisible(false);
    QTRY_VERIFY(text->property("shownHeight").toReal() > 200 - 20);
    box->setVisible(true);
    box->setY(60);
    QTRY_VERIFY(text->property("shownHeight").toReal() <= (badge.x() < 210 ? 48 : 200));
}

QTEST_MAIN(CardKitTextTest)
#include "tst_cardkit_text.moc"
