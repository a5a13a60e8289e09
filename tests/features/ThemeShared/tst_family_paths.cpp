// Every family looks the same on both drawing paths: the panel, in both schemes, with a card of
// each kind (a long text, a short one with its application's icon, a picture, a file list) and
// two folders, the newest card and "All" selected, drawn once on OpenGL and once with Qt Quick's
// software renderer (each in a process of its own: the path is chosen once per process), and
// compared a block of pixels at a time. Text is drawn differently on the two paths (distance
// fields, hinted glyphs), which the blocks' tolerance absorbs; a shadow, glow, cut or filter
// that one path leaves out does not pass.
#include "common/FamilyFixtures.h"

#include "core/Theme/ThemeFamilies.h"
#include "features/ThemeShared/ThemeFamilyViews.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Set in a drawing child: "<identifier> <scheme> <file>".
constexpr char kDrawVariable[] = "QUELLBOX_PATHS_DRAW";
// The family (its prefix) a run compares, one run per family as the build lists them.
constexpr char kFamilyVariable[] = "QUELLBOX_PATHS_FAMILY";

// The side of the square blocks compared, in pixels.
constexpr int kBlock = 4;
// A block's mean may differ this much in a channel: one row or column of the block's 16 pixels
// at full contrast (a thin shape of fractional size is a pixel longer on one path than on the
// other), or glyphs drawn another way (hinted on one path, from distance fields on the other).
// A shadow, cut, picture or filter one path leaves out differs over whole blocks, far more.
constexpr int kBlockTolerance = 64;
// Blocks with a difference at all past this count towards the share that may differ a little.
constexpr int kSlightTolerance = 10;
constexpr double kSlightShare = 0.03;

QByteArray iconBase64()
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(40, 120, 220));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    painter.setBrush(QColor(250, 200, 40));
    painter.drawEllipse(QRectF(9, 9, 14, 14));
    painter.end();
    return theme::pngOf(icon).toBase64();
}

QImage picture()
{
    QImage image(160, 100, QImage::Format_ARGB32);
    image.fill(QColor(30, 140, 90));
    QPainter painter(&image);
    painter.fillRect(0, 0, 80, 50, QColor(230, 60, 50));
    painter.fillRect(80, 50, 80, 50, QColor(240, 240, 240));
    painter.fillRect(20, 60, 40, 30, QColor(20, 30, 160));
    return image;
}

// The panel's clips, oldest first: the newest (a long text) is selected.
QList<ClipRecord> sceneClips()
{
    ClipRecord files = theme::fileClip({QStringLiteral("report.pdf"), QStringLiteral("notes.txt")});
    ClipRecord image = testclips::imageClip(theme::pngOf(picture()));
    image.metadata = ClipRecord::imageMetadata(160, 100, image.content.size());
    ClipRecord iconed =
        theme::textClip(QStringLiteral("Meeting moved to Thursday 3pm, room 4B."), QStringLiteral("Mail"));
    iconed.sourceIcon = QString::fromLatin1(iconBase64());
    ClipRecord code =
        theme::textClip(QStringLiteral("def fib(n):\n    return n if n < 2 else fib(n - 1) + fib(n - 2)\n"),
                        QStringLiteral("Terminal"));
    QString lorem;
    while (lorem.size() < 600)
        lorem += QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit sed. ");
    QList<ClipRecord> clips{files, image, iconed, code, theme::textClip(lorem, QStringLiteral("Firefox"))};
    // The same uuids in both drawing processes: families pick a card's accent, emoji or sparkles
    // from a hash of its clip's uuid.
    for (int i = 0; i < clips.size(); ++i)
        clips[i].uuid = QStringLiteral("00000000-0000-4000-8000-%1").arg(i + 1, 12, 10, QLatin1Char('0'));
    return clips;
}

// Draws the family's panel on this process's path into a PNG file: a test of its own, so the
// shared fixtures' checks report what went wrong.
class DrawPanel : public QObject {
    Q_OBJECT

private slots:
    void draw()
    {
        const QStringList job = qEnvironmentVariable(kDrawVariable).split(QLatin1Char(' '));
        QCOMPARE(job.size(), 3);
        theme::startSession(m_state);
        theme::storeOldestFirst(sceneClips());
        theme::storeFolder(QStringLiteral("Work"), 1);
        theme::storeFolder(QStringLiteral("Ideas"), 2);
        theme::setSettings(job[0], job[1]);
        m_state.setUiTheme(job[0]);
        QVERIFY(theme::setUpPanel());
        QTRY_COMPARE(m_state.clips().size(), 5);
        QTRY_COMPARE(m_state.folders().size(), 2);
        FakeInput::moveTo(QPoint(5, 5));
        WindowManager::shared().show();
        QTRY_VERIFY(theme::panel()->isVisible());
        // The pictures decoded, the cards' entrance over: two grabs a while apart agree.
        QImage shown;
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (!theme::waitForFrame(theme::panel()))
                    return false;
                QTest::qWait(700);
                const QImage now = theme::panel()->grabWindow();
                const bool still = !now.isNull() && now == shown;
                shown = now;
                return still;
            },
            120000));
        QVERIFY(shown.save(job[2]));
    }

private:
    AppState m_state;
};

// The largest difference of any channel between the two images' block means, and the share of
// blocks that differ past kSlightTolerance; a picture of the differences goes to `diffPath`.
struct Difference {
    int largest = 0;
    double slightShare = 0;
    QPoint where;
};

Difference compare(const QImage &a, const QImage &b, const QString &diffPath)
{
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    Difference difference;
    QImage diff(first.width() / kBlock, first.height() / kBlock, QImage::Format_RGB32);
    diff.fill(Qt::black);
    int slight = 0, blocks = 0;
    for (int by = 0; by + 1 <= first.height() / kBlock; ++by) {
        for (int bx = 0; bx + 1 <= first.width() / kBlock; ++bx) {
            // The two renderers may round an edge at a fractional place to neighbouring pixels:
            // the block is matched against the other image's block moved by up to a pixel.
            int worst = 255;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int sums[2][3] = {};
                    for (int y = by * kBlock; y < (by + 1) * kBlock; ++y) {
                        for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x) {
                            const QRgb p = first.pixel(x, y);
                            const QRgb q = second.pixel(std::clamp(x + dx, 0, second.width() - 1),
                                                        std::clamp(y + dy, 0, second.height() - 1));
                            sums[0][0] += qRed(p), sums[0][1] += qGreen(p), sums[0][2] += qBlue(p);
                            sums[1][0] += qRed(q), sums[1][1] += qGreen(q), sums[1][2] += qBlue(q);
                        }
                    }
                    int shifted = 0;
                    for (int c = 0; c < 3; ++c)
                        shifted = std::max(shifted, std::abs(sums[0][c] - sums[1][c]) / (kBlock * kBlock));
                    worst = std::min(worst, shifted);
                }
            }
            ++blocks;
            slight += worst > kSlightTolerance ? 1 : 0;
            if (worst > difference.largest) {
                difference.largest = worst;
                difference.where = QPoint(bx * kBlock, by * kBlock);
            }
            const int shade = std::min(255, worst * 4);
            diff.setPixel(bx, by,
                          qRgb(shade, worst > kBlockTolerance ? 0 : shade, worst > kBlockTolerance ? 0 : shade));
        }
    }
    difference.slightShare = blocks ? double(slight) / blocks : 0;
    diff.save(diffPath);
    return difference;
}

} // namespace

class FamilyPathsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ThemeFamilyViews::registerBuiltFamilies(); }

    void samePanelOnBothPaths_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("scheme");
        const QString only = qEnvironmentVariable(kFamilyVariable);
        for (const ThemeFamilies::Family &family : ThemeFamilies::built()) {
            if (!only.isEmpty() && family.prefix != only)
                continue;
            for (const char *scheme : {"light", "dark"})
                QTest::addRow("%s %s", qPrintable(family.prefix), scheme)
                    << family.identifier << QString::fromLatin1(scheme);
        }
    }

    void samePanelOnBothPaths()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, scheme);
        const QString base = m_pictures.filePath(identifier + QLatin1Char('-') + scheme);
        QImage drawn[2];
        for (const bool software : {false, true}) {
            const QString file = base + (software ? QStringLiteral("-software.png") : QStringLiteral("-opengl.png"));
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QLatin1String(kDrawVariable),
                               identifier + QLatin1Char(' ') + scheme + QLatin1Char(' ') + file);
            // Each child its own store and settings.
            const QString home = base + (software ? QStringLiteral("-software-home") : QStringLiteral("-opengl-home"));
            environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
            environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
            // Cards pick their accents and ornaments by a hash of the uuid: the same in both.
            environment.insert(QStringLiteral("QT_HASH_SEED"), QStringLiteral("0"));
            environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
            if (software)
                environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForFinished(300000));
            QCOMPARE(child.exitCode(), 0);
            drawn[software] = QImage(file);
            QVERIFY(!drawn[software].isNull());
        }
        QCOMPARE(drawn[1].size(), drawn[0].size());
        const QString diffPath = base + QStringLiteral("-difference.png");
        const Difference difference = compare(drawn[0], drawn[1], diffPath);
        const QString where = QStringLiteral("largest %1 at (%2, %3), %4% of blocks differ a little; see %5")
                                  .arg(difference.largest)
                                  .arg(difference.where.x())
                                  .arg(difference.where.y())
                                  .arg(difference.slightShare * 100, 0, 'f', 2)
                                  .arg(base + QStringLiteral("-*.png"));
        qInfo().noquote() << identifier << scheme << where;
        const bool same = difference.largest <= kBlockTolerance && difference.slightShare <= kSlightShare;
        if (!same)
            m_pictures.setAutoRemove(false);
        QVERIFY2(same, qPrintable(where));
    }

private:
    QTemporaryDir m_pictures{QDir::tempPath() + QStringLiteral("/quellbox-paths-XXXXXX")};
};

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (!qEnvironmentVariableIsEmpty(kDrawVariable)) {
        DrawPanel draw;
        return QTest::qExec(&draw, argc, argv);
    }
    FamilyPathsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_family_paths.moc"
