// The symbol lookup behind every action symbol (the AI settings cards, their editor's preview
// and the card context menu): the table first, then plain icon names of the icon theme, else
// a glyph; never a path or a name the loader would stretch to a different icon.
#include "platform/SystemSymbols.h"

#include <QGuiApplication>
#include <QImage>
#include <QtTest>

using namespace platform;

class SystemSymbolsTest : public QObject {
    Q_OBJECT

private slots:
    void iconNames_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("iconName");
        QTest::newRow("table") << QStringLiteral("globe") << QStringLiteral("web-browser-symbolic");
        QTest::newRow("theme, symbolic first") << QStringLiteral("face-smile") << QStringLiteral("face-smile-symbolic");
        QTest::newRow("theme, symbolic named")
            << QStringLiteral("face-smile-symbolic") << QStringLiteral("face-smile-symbolic");
        QTest::newRow("theme, colour only")
            << QStringLiteral("applications-office") << QStringLiteral("applications-office");
        // The loader would fall back to "face-smile" by dropping the last part; we do not.
        QTest::newRow("unknown suffix") << QStringLiteral("face-smile-nowhere") << QString();
        QTest::newRow("unknown") << QStringLiteral("no-such-icon") << QString();
        QTest::newRow("capitals") << QStringLiteral("Face-Smile") << QString();
        QTest::newRow("dots") << QStringLiteral("face.smile") << QString();
        QTest::newRow("absolute path") << QStringLiteral(
                                              "/usr/share/icons/Adwaita/scalable/emotes/face-smile-symbolic.svg")
                                       << QString();
        QTest::newRow("relative path") << QStringLiteral("../emotes/face-smile-symbolic") << QString();
        QTest::newRow("resource") << QStringLiteral(":/quellbox/symbols/sparkles.svg") << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void iconNames()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, iconName);
        QCOMPARE(SystemSymbols::iconName(symbol), iconName);
        QCOMPARE(SystemSymbols::iconName(symbol, true), iconName);

        // The icon is the theme's, tinted, or the generic glyph; it always has ink.
        const QImage drawn = SystemSymbols::icon(symbol, QColor(0xE0, 0x10, 0x10)).pixmap(16).toImage();
        bool inked = false;
        for (int y = 0; y < drawn.height() && !inked; ++y) {
            for (int x = 0; x < drawn.width() && !inked; ++x)
                inked = qAlpha(drawn.pixel(x, y)) > 128 && qRed(drawn.pixel(x, y)) > 150;
        }
        QVERIFY(inked);
        if (iconName.isEmpty())
            QCOMPARE(SystemSymbols::glyph(symbol), QStringLiteral("\u25CF"));
    }
};

QTEST_MAIN(SystemSymbolsTest)
#include "tst_system_symbols.moc"
