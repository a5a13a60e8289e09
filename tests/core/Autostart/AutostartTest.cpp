/*
 * Checks the autostart entry manager against a private temporary folder. Each test builds a
 * manager from an entry path and a program path, calls enable, disable, isEnabled or
 * followProgramPath, and compares the file on disk byte for byte. init empties the folder before
 * every test, so no test sees a file that another one left behind. Table-driven cases cover three
 * things: how a Hidden key is read, how a program path is quoted for the Exec line, and when an
 * already registered entry is rewritten to name the running program.
 */
#include "core/Autostart/AutostartManager.h"
#include "core/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that cannot be opened reads as empty bytes, so a missing entry compares equal to an empty
// expected content. The no-entry row of the last table depends on this.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &content)
{
    // Parent folders are made first, so a test can plant an entry, or a file blocking the folder,
    // before any enable has created the autostart folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed QVERIFY returns only from this helper, but the test is still marked failed.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

class AutostartTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void entryPathFollowsXdgConfigHome();
    void enableWritesTheEntryOnce();
    void disableRemovesTheEntry();
    void disableOfMissingEntryDoesNothing();
    void hiddenEntryIsNotEnabled_data();
    void hiddenEntryIsNotEnabled();
    void enableReportsAFolderItCannotMake();
    void execValueQuotesAndEscapes_data();
    void execValueQuotesAndEscapes();
    void aRegisteredEntryFollowsTheProgram_data();
    void aRegisteredEntryFollowsTheProgram();

private:
    // One temporary folder serves the whole run; init clears what is in it instead of making a new
    // one.
    QTemporaryDir m_dir;
    QString m_entryPath;
};

void AutostartTest::init()
{
    QVERIFY(m_dir.isValid());
    // The entry sits two folders below the temporary root. This lets tests check that disable
    // creates no folder, and block the autostart folder with a plain file.
    m_entryPath = m_dir.filePath(QStringLiteral("config/autostart/me.kelmor.quellbox.desktop"));
    // The root itself is removed and made again, so entries and folders from the previous test are
    // gone.
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
}

void AutostartTest::entryPathFollowsXdgConfigHome()
{
    // If XDG_CONFIG_HOME is unset, qEnvironmentVariable gives an empty string and the expected
    // path starts at "/autostart".
    QCOMPARE(AutostartManager::defaultEntryPath(),
             qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/me.kelmor.quellbox.desktop"));
}

void AutostartTest::enableWritesTheEntryOnce()
{
    // A program path containing a space makes the expected Exec line show the surrounding quotes.
    AutostartManager manager(m_entryPath, QStringLiteral("/opt/My Apps/quellbox"));
    QVERIFY(!manager.isEnabled());
    manager.enable();
    QVERIFY(manager.isEnabled());
    QCOMPARE(readAll(m_entryPath), QByteArray("[Desktop Entry]\n"
                                              "Type=Application\n"
                                              "Name=Quellbox\n"
                                              "Exec=\"/opt/My Apps/quellbox\"\n"));

    // An entry that is registered already is left exactly as it is.
    const QByteArray edited = readAll(m_entryPath) + "X-Edited-By-User=true\n";
    writeAll(m_entryPath, edited);
    // A second enable on an entry that already counts as registered must not rewrite it, so the
    // line appended by hand survives.
    manager.enable();
    QCOMPARE(readAll(m_entryPath), edited);
}

void AutostartTest::disableRemovesTheEntry()
{
    AutostartManager manager(m_entryPath, QStringLiteral("/usr/bin/quellbox"));
    manager.enable();
    // After disable removes the file, the same manager must register again on the next enable.
    manager.disable();
    QVERIFY(!QFile::exists(m_entryPath));
    QVERIFY(!manager.isEnabled());
    manager.enable();
    QVERIFY(manager.isEnabled());
}

void AutostartTest::disableOfMissingEntryDoesNothing()
{
    AutostartManager manager(m_entryPath, QStringLiteral("/usr/bin/quellbox"));
    // Disable on a missing entry throws nothing and creates neither the file nor its autostart
    // folder.
    QVERIFY_THROWS_NO_EXCEPTION(manager.disable());
    QVERIFY(!QFile::exists(m_entryPath));
    QVERIFY(!QFileInfo::exists(QFileInfo(m_entryPath).absolutePath()));
    QVERIFY(!manager.isEnabled());
}

void AutostartTest::hiddenEntryIsNotEnabled_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("isEnabled");
    // Only a Hidden=true inside the [Desktop Entry] group, with or without spaces around '=',
    // makes an entry count as not enabled. A Hidden key under another group, or behind '#', is
    // ignored.
    QTest::newRow("Hidden=true") << QByteArray("[Desktop Entry]\nType=Application\nName=Quellbox\nHidden=true\n")
                                 << false;
    QTest::newRow("Hidden = true, spaced") << QByteArray("[Desktop Entry]\nHidden = true\nType=Application\n") << false;
    QTest::newRow("Hidden=false") << QByteArray("[Desktop Entry]\nType=Application\nHidden=false\n") << true;
    QTest::newRow("Hidden in another group")
        << QByteArray("[Desktop Entry]\nType=Application\n[Desktop Action New]\nHidden=true\n") << true;
    QTest::newRow("commented out") << QByteArray("[Desktop Entry]\n# Hidden=true\nType=Application\n") << true;
}

void AutostartTest::hiddenEntryIsNotEnabled()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, isEnabled);
    writeAll(m_entryPath, content);
    AutostartManager manager(m_entryPath, QStringLiteral("/usr/bin/quellbox"));
    QCOMPARE(manager.isEnabled(), isEnabled);

    // disable() only touches a registered entry; enable() replaces a hidden one.
    manager.disable();
    // A hidden entry is not registered, so disable leaves it on disk. A registered entry is
    // removed.
    QCOMPARE(QFile::exists(m_entryPath), !isEnabled);
    manager.enable();
    QVERIFY(manager.isEnabled());
    // Enable replaces a hidden entry completely, so no Hidden key survives in the rewritten file.
    if (!isEnabled)
        QVERIFY(!readAll(m_entryPath).contains("Hidden"));
}

void AutostartTest::enableReportsAFolderItCannotMake()
{
    // A regular file where the autostart folder should be.
    writeAll(QFileInfo(m_entryPath).absolutePath(), "not a folder");
    AutostartManager manager(m_entryPath, QStringLiteral("/usr/bin/quellbox"));
    // The failure must surface as a thrown error, and a failed enable must leave the entry not
    // enabled.
    QVERIFY_THROWS_EXCEPTION(QuellboxError, manager.enable());
    QVERIFY(!manager.isEnabled());
    QVERIFY_THROWS_NO_EXCEPTION(manager.disable());
}

void AutostartTest::execValueQuotesAndEscapes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");
    // Inside the quotes, each of double quote, backtick, dollar and backslash first gets a
    // backslash, and then every backslash is doubled. So "$" ends up as two backslashes followed
    // by "$", and a single backslash ends up as four.
    QTest::newRow("plain") << QStringLiteral("/usr/bin/quellbox") << QStringLiteral(R"("/usr/bin/quellbox")");
    QTest::newRow("space") << QStringLiteral("/home/ann/My Apps/quellbox")
                           << QStringLiteral(R"("/home/ann/My Apps/quellbox")");
    QTest::newRow("dollar") << QStringLiteral("/opt/$HOME/q") << QStringLiteral(R"("/opt/\\$HOME/q")");
    QTest::newRow("backslash") << QStringLiteral(R"(/opt/a\b/q)") << QStringLiteral(R"("/opt/a\\\\b/q")");
    QTest::newRow("double quote") << QStringLiteral(R"(/opt/"x"/q)") << QStringLiteral(R"("/opt/\\"x\\"/q")");
    QTest::newRow("backtick") << QStringLiteral("/opt/`id`/q") << QStringLiteral(R"("/opt/\\`id\\`/q")");
    // Percent is doubled, so "100%f" is written as "100%%f".
    QTest::newRow("percent") << QStringLiteral("/opt/100%f/q") << QStringLiteral(R"("/opt/100%%f/q")");
    // Shell characters inside the quotes are left as they are.
    QTest::newRow("shell characters") << QStringLiteral("/opt/a;b&c|d'e(f)*?#~<>/q")
                                      << QStringLiteral("\"/opt/a;b&c|d'e(f)*?#~<>/q\"");
    // The newline and the tab become the two-character escapes \n and \t; the raw literal holds a
    // single backslash before each letter.
    QTest::newRow("line break and tab") << QStringLiteral("/opt/a\nb\tc/q") << QStringLiteral(R"("/opt/a\nb\tc/q")");
    QTest::newRow("non-ASCII") << QStringLiteral("/opt/Prögramme/q") << QStringLiteral("\"/opt/Prögramme/q\"");
}

void AutostartTest::execValueQuotesAndEscapes()
{
    QFETCH(QString, path);
    QFETCH(QString, exec);
    QCOMPARE(AutostartManager::execValue(path), exec);
}

void AutostartTest::aRegisteredEntryFollowsTheProgram_data()
{
    const QByteArray oldEntry =
        "[Desktop Entry]\nType=Application\nName=Quellbox\nExec=\"/home/ann/quellbox/build/quellbox\"\n";
    // An empty content in this table means no entry file is planted at all.
    QTest::addColumn<QByteArray>("content"); // empty: no entry file
    QTest::addColumn<bool>("rewritten");
    // Only a registered entry whose Exec names another path is rewritten. An entry naming this
    // program stays untouched even if edited, and hidden or missing entries are left alone.
    QTest::newRow("written by a copy elsewhere") << oldEntry << true;
    QTest::newRow("written by this copy, edited since")
        << QByteArray("[Desktop Entry]\nType=Application\nName=Quellbox\nExec=\"/usr/local/bin/quellbox\"\n"
                      "X-GNOME-Autostart-Delay=5\n")
        << false;
    QTest::newRow("hidden: not registered") << oldEntry + "Hidden=true\n" << false;
    QTest::newRow("no entry") << QByteArray() << false;
}

void AutostartTest::aRegisteredEntryFollowsTheProgram()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, rewritten);
    // The no-entry row writes nothing, so followProgramPath sees no file.
    if (!content.isEmpty())
        writeAll(m_entryPath, content);
    AutostartManager manager(m_entryPath, QStringLiteral("/usr/local/bin/quellbox"));
    QCOMPARE(manager.followProgramPath(), rewritten);
    if (rewritten) {
        // A rewrite produces the same four lines that enable writes, with none of the old keys
        // kept.
        QCOMPARE(readAll(m_entryPath), QByteArray("[Desktop Entry]\n"
                                                  "Type=Application\n"
                                                  "Name=Quellbox\n"
                                                  "Exec=\"/usr/local/bin/quellbox\"\n"));
        QVERIFY(manager.isEnabled());
    } else {
        // When nothing is rewritten, the file's existence and bytes must stay exactly as planted;
        // a missing file reads as empty bytes.
        QCOMPARE(QFile::exists(m_entryPath), !content.isEmpty());
        QCOMPARE(readAll(m_entryPath), content);
    }
}

QTEST_GUILESS_MAIN(AutostartTest)
#include "AutostartTest.moc"
