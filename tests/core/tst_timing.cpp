/*
 * Tests how timing lines are formatted and logged. Each test installs a message handler that
 * records the type, category and text of every Qt message into g_captured, which init clears.
 * cleanup restores the default handler and clears the filter rules, so debug output enabled by one
 * test does not carry into the next. The line tests call the formatter directly; the rest enable
 * the timing category's debug output and check what writeLine and measure send to the handler.
 */
#include "core/TimeMeasurer.h"

#include <QtTest>

#include <stdexcept>

namespace {

struct Captured {
    QtMsgType type;
    QString category;
    QString message;
};

// A Qt message handler is a plain function pointer and cannot capture, so captured messages go
// into this global.
QList<Captured> g_captured;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category arrives as a C string and is converted to text before storing.
    g_captured.append({type, QString::fromLatin1(context.category), message});
}

} // namespace

class TimingTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        g_captured.clear();
        qInstallMessageHandler(capture);
    }
    void cleanup()
    {
        qInstallMessageHandler(nullptr);
        QLoggingCategory::setFilterRules(QString());
    }

    void lineForms_data()
    {
        QTest::addColumn<qint64>("nanoseconds");
        QTest::addColumn<bool>("threw");
        QTest::addColumn<QString>("expected");
        // 1,500,000 ns is 1.5 ms, printed with two decimals.
        QTest::newRow("1.5 ms") << qint64(1'500'000) << false << QStringLiteral("⏱ load image from disk took 1.50 ms");
        QTest::newRow("threw") << qint64(1'500'000) << true
                               << QStringLiteral("⏱ load image from disk threw after 1.50 ms");
        QTest::newRow("zero") << qint64(0) << false << QStringLiteral("⏱ load image from disk took 0.00 ms");
        // 12,345,678 ns is 12.345678 ms, which rounds to 12.35.
        QTest::newRow("rounded") << qint64(12'345'678) << false
                                 << QStringLiteral("⏱ load image from disk took 12.35 ms");
        // 2,000,004,000 ns is 2000.004 ms. The line stays in milliseconds and rounds to 2000.00.
        QTest::newRow("seconds") << qint64(2'000'004'000) << false
                                 << QStringLiteral("⏱ load image from disk took 2000.00 ms");
    }

    void lineForms()
    {
        QFETCH(qint64, nanoseconds);
        QFETCH(bool, threw);
        QFETCH(QString, expected);
        QCOMPARE(
            TimeMeasurer::line(QStringLiteral("load image from disk"), std::chrono::nanoseconds(nanoseconds), threw),
            expected);
    }

    // The label is used as it is: %1 is not filled in as an argument, and the lone % is kept.
    void labelWithPercentSignsIsKept()
    {
        QCOMPARE(
            TimeMeasurer::line(QStringLiteral("search clips from DB (q=%1 50%)"), std::chrono::milliseconds(1), false),
            QStringLiteral("⏱ search clips from DB (q=%1 50%) took 1.00 ms"));
    }

    void debugLinesAreOffByDefault()
    {
        // With no rules set, debug lines are off while critical lines are on.
        QVERIFY(!lcTiming().isDebugEnabled());
        QVERIFY(lcTiming().isCriticalEnabled());
        // 1500 µs would print as 1.50 ms, but nothing reaches the handler.
        TimeMeasurer::writeLine(QStringLiteral("quiet"), std::chrono::microseconds(1500), false);
        QVERIFY(g_captured.isEmpty());
    }

    void writesAtDebugLevelWhenEnabled()
    {
        // Turns on debug output for the timing category alone.
        QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.Timing.debug=true"));
        TimeMeasurer::writeLine(QStringLiteral("save image to disk (12 KB)"), std::chrono::microseconds(1500), false);
        QCOMPARE(g_captured.size(), 1);
        QCOMPARE(g_captured[0].type, QtDebugMsg);
        QCOMPARE(g_captured[0].category, QStringLiteral("me.kelmor.quellbox.Timing"));
        QCOMPARE(g_captured[0].message, QStringLiteral("⏱ save image to disk (12 KB) took 1.50 ms"));
    }

    void measureReturnsTheValue()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.Timing.debug=true"));
        // measure passes on the callable's return value and writes one line.
        const int value = TimeMeasurer::measure(QStringLiteral("compute"), [] { return 42; });
        QCOMPARE(value, 42);
        bool ran = false;
        // A callable that returns nothing works too and still writes its line.
        TimeMeasurer::measure(QStringLiteral("void work"), [&] { ran = true; });
        QVERIFY(ran);
        QCOMPARE(g_captured.size(), 2);
        QVERIFY(g_captured[0].message.startsWith(QStringLiteral("⏱ compute took ")));
        QVERIFY(g_captured[0].message.endsWith(QStringLiteral(" ms")));
        QVERIFY(g_captured[1].message.startsWith(QStringLiteral("⏱ void work took ")));
    }

    void measureLogsAndRethrows()
    {
        // Error lines are written even with debug lines off.
        bool caught = false;
        try {
            TimeMeasurer::measure(QStringLiteral("read file URLs from pasteboard"),
                                  []() -> int { throw std::runtime_error("boom"); });
        } catch (const std::runtime_error &error) {
            caught = QString::fromUtf8(error.what()) == QStringLiteral("boom");
        }
        QVERIFY(caught);
        QCOMPARE(g_captured.size(), 1);
        QCOMPARE(g_captured[0].type, QtCriticalMsg);
        QCOMPARE(g_captured[0].category, QStringLiteral("me.kelmor.quellbox.Timing"));
        QVERIFY(g_captured[0].message.startsWith(QStringLiteral("⏱ read file URLs from pasteboard threw after ")));
        // The time is printed with exactly two decimals.
        const QRegularExpression form(QStringLiteral("^⏱ .* threw after \\d+\\.\\d\\d ms$"));
        QVERIFY(form.match(g_captured[0].message).hasMatch());
    }
};

QTEST_GUILESS_MAIN(TimingTest)
#include "tst_timing.moc"
