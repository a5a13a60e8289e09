// How the program tells a graphics card from a software rasteriser before it draws anything:
// the decision from what the display and the kernel say, the names a user may force it with,
// and the probe itself on the test's display (Xvfb, which draws OpenGL only in software), which
// must not load any OpenGL library to find out.
#include "platform/GraphicsProbe.h"

#include <QFile>
#include <QtTest>

using namespace platform;

Q_DECLARE_METATYPE(platform::Renderer)
Q_DECLARE_METATYPE(platform::GraphicsFacts)
Q_DECLARE_METATYPE(std::optional<platform::Renderer>)

namespace {

// A local display whose server hands out render devices, in front of an Intel card.
GraphicsFacts cardFacts()
{
    GraphicsFacts facts;
    facts.display = true;
    facts.localDisplay = true;
    facts.dri3 = true;
    facts.glx = true;
    facts.renderDrivers = {QStringLiteral("i915")};
    return facts;
}

} // namespace

class GraphicsProbeTest : public QObject {
    Q_OBJECT

private slots:
    void decision_data()
    {
        QTest::addColumn<GraphicsFacts>("facts");
        QTest::addColumn<Renderer>("renderer");
        QTest::newRow("a card behind the display") << cardFacts() << Renderer::OpenGL;
        GraphicsFacts facts = cardFacts();
        facts.renderDrivers = {QStringLiteral("vgem"), QStringLiteral("amdgpu")};
        QTest::newRow("a card among virtual devices") << facts << Renderer::OpenGL;

        facts = cardFacts();
        facts.dri3 = false;
        QTest::newRow("a server without acceleration (Xvfb, VNC)") << facts << Renderer::Software;
        facts = cardFacts();
        facts.renderDrivers = {QStringLiteral("vgem"), QStringLiteral("vkms")};
        QTest::newRow("only devices that render nothing") << facts << Renderer::Software;
        facts = cardFacts();
        facts.renderDrivers.clear();
        QTest::newRow("no render device") << facts << Renderer::Software;
        facts = cardFacts();
        facts.localDisplay = false;
        QTest::newRow("a display over the network") << facts << Renderer::Software;
        facts = cardFacts();
        facts.mesaSoftwareForced = true;
        QTest::newRow("Mesa told to draw in software") << facts << Renderer::Software;
        QTest::newRow("no display") << GraphicsFacts{} << Renderer::Software;

        // NVIDIA's own driver offers GLX without handing out render devices.
        facts = cardFacts();
        facts.dri3 = false;
        facts.renderDrivers = {QStringLiteral("nvidia-drm")};
        facts.nvidiaDriver = true;
        QTest::newRow("NVIDIA's driver") << facts << Renderer::OpenGL;
        facts.glx = false;
        QTest::newRow("NVIDIA's driver, a server without GLX") << facts << Renderer::Software;
    }

    void decision()
    {
        QFETCH(GraphicsFacts, facts);
        QFETCH(Renderer, renderer);
        QCOMPARE(rendererFor(facts), renderer);
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<Renderer>>("renderer");
        QTest::newRow("software") << QStringLiteral("software") << std::optional(Renderer::Software);
        QTest::newRow("opengl") << QStringLiteral("opengl") << std::optional(Renderer::OpenGL);
        QTest::newRow("any case, spaced") << QStringLiteral(" OpenGL\n") << std::optional(Renderer::OpenGL);
        QTest::newRow("another backend") << QStringLiteral("vulkan") << std::optional<Renderer>();
        QTest::newRow("a prefix") << QStringLiteral("soft") << std::optional<Renderer>();
        QTest::newRow("empty") << QString() << std::optional<Renderer>();
    }

    void names()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<Renderer>, renderer);
        QCOMPARE(rendererNamed(name), renderer);
        if (renderer)
            QCOMPARE(rendererNamed(rendererName(*renderer)), renderer);
    }

    // The test's display is Xvfb: OpenGL there would be Mesa's software rasteriser.
    void theTestDisplayDrawsInSoftware()
    {
        qunsetenv("LIBGL_ALWAYS_SOFTWARE");
        qunsetenv("GALLIUM_DRIVER");
        const GraphicsFacts facts = probeGraphics();
        QVERIFY(facts.display);
        QVERIFY(facts.localDisplay);
        QVERIFY(!facts.dri3);
        QVERIFY(!facts.mesaSoftwareForced);
        QCOMPARE(rendererFor(facts), Renderer::Software);

        qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
        QVERIFY(probeGraphics().mesaSoftwareForced);
        qputenv("LIBGL_ALWAYS_SOFTWARE", "0");
        QVERIFY(!probeGraphics().mesaSoftwareForced);
        qputenv("GALLIUM_DRIVER", "llvmpipe");
        QVERIFY(probeGraphics().mesaSoftwareForced);
        qunsetenv("LIBGL_ALWAYS_SOFTWARE");
        qunsetenv("GALLIUM_DRIVER");
    }

    // Asking costs no OpenGL library: none is mapped into this process (which has drawn
    // nothing) after the probe.
    void theProbeLoadsNoOpenGL()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("a sanitizer build loads Mesa's renderer into every test process (SanitizerRenderer.h)");
#endif
        (void)probeGraphics();
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        for (const char *library : {"libGL.so", "libGLX", "libEGL", "_dri.so", "libLLVM"})
            QVERIFY2(!mapped.contains(library), library);
    }
};

QTEST_GUILESS_MAIN(GraphicsProbeTest)
#include "tst_graphics_probe.moc"
