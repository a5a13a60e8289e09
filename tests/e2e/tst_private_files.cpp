// What the program keeps on disk is the user's alone: on a first start, the folders it makes
// (the data folder and those above it that were missing, the images folder, the configuration
// folder) and the files in them (the store, its log and index, a copied picture, the settings,
// its own defaults) can be read by no other user; and what an earlier version left open to
// others is narrowed at the next start, which says so once.
#include "QuellboxProcess.h"

#include "common/ClipboardOwner.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <utility>

namespace {

// The permission bits of what is at `path` (links not followed); -1 when nothing is there.
int modeOf(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// Every entry at and below `root` whose permissions let others in: "path 0755" for each.
QStringList openToOthers(const QString &root)
{
    QStringList open;
    QStringList paths = {root};
    QDirIterator below(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (below.hasNext())
        paths.append(below.next());
    for (const QString &path : std::as_const(paths)) {
        if ((modeOf(path) & 077) != 0)
            open.append(QStringLiteral("%1 %2").arg(path).arg(modeOf(path), 4, 8, QLatin1Char('0')));
    }
    return open;
}

bool setMode(const QString &path, int mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

} // namespace

class PrivateFilesTest : public QObject {
    Q_OBJECT

    // Data and configuration homes for the program, under `name` in the test's home; the
    // folders themselves are left for the program to make.
    std::pair<QString, QString> homesUnder(const QString &name)
    {
        const QString data = m_home.filePath(name + QStringLiteral("/share"));
        const QString config = m_home.filePath(name + QStringLiteral("/config"));
        qputenv("XDG_DATA_HOME", data.toUtf8());
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        return {data, config};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_dataHome = qgetenv("XDG_DATA_HOME");
        m_configHome = qgetenv("XDG_CONFIG_HOME");
    }

    void cleanup()
    {
        qputenv("XDG_DATA_HOME", m_dataHome);
        qputenv("XDG_CONFIG_HOME", m_configHome);
    }

    // A first start where not even the data and configuration homes exist.
    void whatAFirstStartMakesIsTheUsersAlone()
    {
        const auto [data, config] = homesUnder(QStringLiteral("first"));
        const QString folder = data + QStringLiteral("/me.kelmor.quellbox");

        Program program;
        QVERIFY2(program.startAndWaitUntilReady(), qPrintable(program.errors()));
        ClipboardOwner owner;
        QVERIFY(owner.copy({QStringLiteral("--image"), QStringLiteral("40x30")}));
        QTRY_VERIFY_WITH_TIMEOUT(
            !QDir(folder + QStringLiteral("/images")).entryList({QStringLiteral("*.png")}).isEmpty(),
            Program::kWaitLimitMs);
        QVERIFY(owner.copyText(QStringLiteral("kept in a private store")));
        QCOMPARE(program.stop(), 0);

        for (const QString &path :
             {folder + QStringLiteral("/quellbox.db"), config + QStringLiteral("/me.kelmor.quellbox/defaults.conf")})
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QCOMPARE(modeOf(m_home.filePath(QStringLiteral("first/share"))), 0700);
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(folder + QStringLiteral("/images")), 0700);
        QCOMPARE(openToOthers(m_home.filePath(QStringLiteral("first"))), QStringList());
        // The first start does not say it narrowed anything.
        QVERIFY2(!program.errors().contains(QLatin1String("could be read by other users")),
                 qPrintable(program.errors()));
    }

    // Folders and files of an earlier version, open to others, with a settings file the start
    // writes again (an unknown theme is put right) and a picture of the history.
    void whatWasOpenIsNarrowedAtTheNextStart()
    {
        const auto [data, config] = homesUnder(QStringLiteral("earlier"));
        const QString folder = data + QStringLiteral("/me.kelmor.quellbox");
        const QString configFolder = config + QStringLiteral("/me.kelmor.quellbox");
        QVERIFY(testfiles::writeFile(folder + QStringLiteral("/settings.json"), R"({"uiTheme":"no such theme"})"));
        QVERIFY(testfiles::writeFile(folder + QStringLiteral("/images/ABC.png"), "not really a picture"));
        QVERIFY(testfiles::writeFile(configFolder + QStringLiteral("/defaults.conf"),
                                     "[General]\nhasLaunchedBefore=true\n"));
        for (const QString &path : {data, folder, folder + QStringLiteral("/images"), config, configFolder})
            QVERIFY(setMode(path, 0755));
        for (const QString &path :
             {folder + QStringLiteral("/settings.json"), folder + QStringLiteral("/images/ABC.png"),
              configFolder + QStringLiteral("/defaults.conf")})
            QVERIFY(setMode(path, 0644));

        Program program;
        QVERIFY2(program.startAndWaitUntilReady(), qPrintable(program.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(program.errors().contains(QLatin1String("could be read by other users")),
                                 Program::kWaitLimitMs);
        QCOMPARE(program.stop(), 0);

        QCOMPARE(program.errors().count(QLatin1String("could be read by other users")), 1);
        QCOMPARE(openToOthers(folder), QStringList());
        QCOMPARE(openToOthers(configFolder), QStringList());
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(folder + QStringLiteral("/settings.json")), 0600);
        QCOMPARE(modeOf(folder + QStringLiteral("/images/ABC.png")), 0600);
        // Folders the program did not make for itself stay as the user left them.
        QCOMPARE(modeOf(data), 0755);
        QCOMPARE(modeOf(config), 0755);
        QVERIFY(QFile(folder + QStringLiteral("/settings.json")).size() > 100);
    }

private:
    QTemporaryDir m_home;
    QByteArray m_dataHome;
    QByteArray m_configHome;
};

QTEST_MAIN(PrivateFilesTest)
#include "tst_private_files.moc"
