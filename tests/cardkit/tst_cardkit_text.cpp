#include "features/LookKit/ThemeFonts.h"
#include "windows/UiEngine.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

#include <memory>

// The kit's whole-lines text on a real window: the lines it shows are whole, and below the
// last of them nothing of the text is drawn, whatever the box's height and line heights.
class CardKitTextTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsWholeLinesOnly_data();
    void showsWholeLinesOnly();
    void followsTheBoxAndTheText();

private:
    QQuickItem *makeText(const QString &text, qreal height);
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
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void CardKitTextTest::cleanup()
{
    m_text.reset();
    m_view.reset();
}

QQuickItem *CardKitTextTest::makeText(const QString &text, qreal height)
{
    QQmlComponent component(UiEngine::shared());
    component.setData("import QtQuick\nimport Quellbox\n"
                      "ThemeWholeLinesText { x: 10; y: 10; width: 200; color: \"black\";"
                      " font: ThemeFonts.content(\"JetBrains Mono\", 13) }",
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

    auto *label = item->findChild<QQuickItem *>(QStringLiteral("wholeLinesLabel"));
    QVERIFY(label);
    const qreal shown = item->property("shownHeight").toReal();
    const int lines = item->property("shownLineCount").toInt();
    QVERIFY(lines >= 1);
    QVERIFY(label->property("lineCount").toInt() > lines);
    QVERIFY(shown <= height);
    // The next line would not have fit: the box shows as many whole lines as it can.
    QVERIFY(shown > height - label->property("contentHeight").toReal() / label->property("lineCount").toInt() * 2);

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

QTEST_MAIN(CardKitTextTest)
#include "tst_cardkit_text.moc"
