// How the program draws, seen from outside: on the test's display (Xvfb, where OpenGL would be
// Mesa's software rasteriser) it draws with Qt Quick's software renderer and maps no OpenGL
// driver at all, which is what keeps it light; QUELLBOX_RENDERER=opengl or =software decides
// instead, and a name it does not know is said in its log and the choice made as if unset.
#include "QuellboxProcess.h"
#include "common/XDisplay.h"

#include <QFile>
#include <QtTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<QString>)

class RendererTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_display.isUsable());
        QVERIFY(Program::isServing().has_value());
    }

    void cleanup() { QTRY_VERIFY(Program::isServing() == false); }

    void choice_data()
    {
        QTest::addColumn<std::optional<QString>>("asked");
        QTest::addColumn<QStringList>("logged");
        QTest::addColumn<bool>("driverMapped");
        QTest::newRow("chosen by the display")
            << std::optional<QString>() << QStringList{QStringLiteral("Drawing with software")} << false;
        QTest::newRow("forced to OpenGL")
            << std::optional(QStringLiteral("opengl"))
            << QStringList{QStringLiteral("Drawing with opengl: QUELLBOX_RENDERER asks for it")} << true;
        QTest::newRow("forced to software")
            << std::optional(QStringLiteral("Software"))
            << QStringList{QStringLiteral("Drawing with software: QUELLBOX_RENDERER asks for it")} << false;
        QTest::newRow("an unknown name") << std::optional(QStringLiteral("vulkan"))
                                         << QStringList{QStringLiteral("QUELLBOX_RENDERER=vulkan names no renderer"),
                                                        QStringLiteral("Drawing with software")}
                                         << false;
    }

    void choice()
    {
        QFETCH(std::optional<QString>, asked);
        QFETCH(QStringList, logged);
        QFETCH(bool, driverMapped);
        // A first launch shows the panel by itself, so the program has drawn when it shows.
        setHasLaunchedBefore(std::nullopt);
        Program program;
        QProcessEnvironment environment = program.process().processEnvironment();
        environment.remove(QStringLiteral("QUELLBOX_RENDERER"));
        if (asked)
            environment.insert(QStringLiteral("QUELLBOX_RENDERER"), *asked);
        program.process().setProcessEnvironment(environment);
        QVERIFY(program.start());
        (void)QTest::qWaitFor([&] { return m_display.isPanelVisible() || !program.isRunning(); },
                              Program::kWaitLimitMs);
        QVERIFY2(m_display.isPanelVisible(), qPrintable(program.errors()));
        for (const QString &line : logged)
            QVERIFY2(program.errors().contains(line), qPrintable(program.errors()));

#if !defined(__SANITIZE_ADDRESS__)
        // (A sanitizer build preloads the driver into the program: ProgramEnvironment.h.)
        QFile maps(QStringLiteral("/proc/%1/maps").arg(program.process().processId()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        // The OpenGL path loads Mesa's driver, and with it LLVM, for the panel's first frame.
        QCOMPARE(mapped.contains("_dri.so"), driverMapped);
        QCOMPARE(mapped.contains("libLLVM"), driverMapped);
#else
        Q_UNUSED(driverMapped);
#endif
        QCOMPARE(program.stop(), 0);
    }

private:
    XDisplay m_display;
};

QTEST_MAIN(RendererTest)
#include "tst_renderer.moc"
