// A system install as `cmake --install build --prefix <folder>` makes it: the program under
// bin/, a menu entry that desktop-file-validate accepts and that starts it, its icons in the
// hicolor theme where the About windows and the tray find them, and a login entry that the
// installed program makes its own.
#include "common/ProgramEnvironment.h"
#include "core/Autostart/AutostartManager.h"
#include "features/Settings/AboutModel.h"
#include "platform/ProgramIcons.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Installs this build into `prefix`; the empty string when it worked, else what cmake said.
QString install(const QString &prefix)
{
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral("cmake"),
                {QStringLiteral("--install"), QStringLiteral(QUELLBOX_BUILD_DIR), QStringLiteral("--prefix"), prefix});
    if (!cmake.waitForFinished(120000) || cmake.exitStatus() != QProcess::NormalExit || cmake.exitCode() != 0)
        return QStringLiteral("cmake --install failed: ") + QString::fromUtf8(cmake.readAll());
    return {};
}

// The value of `key` in the main group of a desktop entry, as written.
QString entryValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return {};
}

// What desktop-file-validate says of an entry; nothing when it finds no fault.
QString validate(const QString &path)
{
    QProcess validator;
    validator.setProcessChannelMode(QProcess::MergedChannels);
    validator.start(QStringLiteral("desktop-file-validate"), {path});
    if (!validator.waitForFinished(30000))
        return QStringLiteral("desktop-file-validate did not run");
    const QString said = QString::fromUtf8(validator.readAll()).trimmed();
    if (validator.exitCode() != 0 && said.isEmpty())
        return QStringLiteral("desktop-file-validate failed with status %1").arg(validator.exitCode());
    return said;
}

} // namespace

class InstallTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_prefix = m_folder.filePath(QStringLiteral("prefix"));
        const QString failure = install(m_prefix);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void installsTheProgramItsEntryAndItsIcons()
    {
        const QFileInfo program(m_prefix + QStringLiteral("/bin/quellbox"));
        QVERIFY(program.isFile() && program.isExecutable());
        QVERIFY(
            QFileInfo(m_prefix + QStringLiteral("/share/icons/hicolor/scalable/apps/me.kelmor.quellbox.svg")).isFile());
        QVERIFY(
            QFileInfo(m_prefix + QStringLiteral("/share/icons/hicolor/symbolic/apps/me.kelmor.quellbox-symbolic.svg"))
                .isFile());

        const QString entry = m_prefix + QStringLiteral("/share/applications/me.kelmor.quellbox.desktop");
        QVERIFY(QFileInfo(entry).isFile());
        const QString said = validate(entry);
        QVERIFY2(said.isEmpty(), qPrintable(said));
        // It starts the installed program, shown with the installed icon.
        QCOMPARE(entryValue(entry, QStringLiteral("Exec")), program.filePath());
        QCOMPARE(entryValue(entry, QStringLiteral("Icon")), QStringLiteral("me.kelmor.quellbox"));
        QCOMPARE(entryValue(entry, QStringLiteral("StartupWMClass")), QStringLiteral("Quellbox"));
    }

    void aPrefixWithSpecialCharactersIsQuotedInTheEntry()
    {
        const QString prefix = m_folder.filePath(QStringLiteral("Apps & Tools/$HOME 100%"));
        const QString failure = install(prefix);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString entry = prefix + QStringLiteral("/share/applications/me.kelmor.quellbox.desktop");
        const QString said = validate(entry);
        QVERIFY2(said.isEmpty(), qPrintable(said));
        QCOMPARE(entryValue(entry, QStringLiteral("Exec")),
                 AutostartManager::execValue(prefix + QStringLiteral("/bin/quellbox")));
    }

    void theIconThemeSuppliesTheInstalledIcons()
    {
        // Before the install's icons are on the theme's path (only the system's themes are), the
        // built-in copy is shown.
        QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
        QVERIFY(!platform::ProgramIcons::themeHasApplicationIcon());
        AboutModel about;
        QCOMPARE(about.iconSource(), QStringLiteral("qrc:/quellbox/icons/me.kelmor.quellbox.svg"));
        QVERIFY(!platform::ProgramIcons::applicationIcon().isNull());

        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << m_prefix + QStringLiteral("/share/icons"));
        QVERIFY(platform::ProgramIcons::themeHasApplicationIcon());
        QCOMPARE(about.iconSource(), QStringLiteral("image://quellboxfileicon/me.kelmor.quellbox"));
        QCOMPARE(platform::ProgramIcons::applicationIcon().name(), QStringLiteral("me.kelmor.quellbox"));
        QVERIFY(QIcon::hasThemeIcon(platform::ProgramIcons::kGlyphIconName));
    }

    void theInstalledProgramTakesOverTheLoginEntry()
    {
        {
            const auto defaults = platform::UserDefaults::open();
            defaults->setValue(QStringLiteral("hasLaunchedBefore"), true);
            defaults->sync();
        }
        // "Launch at login" was turned on in a copy that ran from its build folder.
        AutostartManager(AutostartManager::defaultEntryPath(), QStringLiteral("/home/ann/quellbox/build/quellbox"))
            .enable();
        const QString program = QFileInfo(m_prefix + QStringLiteral("/bin/quellbox")).canonicalFilePath();

        // The log outlives the process, which may still hand over output as it is destroyed.
        QString log;
        QProcess installed;
        installed.setProcessEnvironment(programEnvironment());
        installed.setProcessChannelMode(QProcess::MergedChannels);
        connect(&installed, &QProcess::readyRead, this, [&] { log += QString::fromUtf8(installed.readAll()); });
        installed.start(program, QStringList());
        QVERIFY(installed.waitForStarted(60000));
        QTRY_VERIFY2_WITH_TIMEOUT(log.contains(QLatin1String("now starts")) ||
                                      installed.state() == QProcess::NotRunning,
                                  qPrintable(log), kQuellboxTryTimeoutMs);
        QCOMPARE(entryValue(AutostartManager::defaultEntryPath(), QStringLiteral("Exec")),
                 AutostartManager::execValue(program));
        installed.terminate();
        // A bound for a hang only: a machine loaded many times over can take seconds to quit.
        QVERIFY(installed.waitForFinished(120000));
        QCOMPARE(installed.exitCode(), 0);
    }

private:
    QTemporaryDir m_folder;
    QString m_prefix;
};

QTEST_MAIN(InstallTest)
#include "tst_install.moc"
