/*
 * Exercises the settings layer through Qt Test. It covers the AI action record's defaults and JSON
 * decoding, how SettingsManager loads a file (defaults, wrongly typed keys, legacy keys, repairs
 * at load) and how it saves (key order, compact output, coalesced typing writes, background
 * writes, the size limit, the backup copy, full-disk failures). Each test works in one temporary
 * folder, emptied before every test, at the path given by path(). Most checks read the file back
 * through the helpers in the anonymous namespace. main doubles as the child process of the
 * termination test: when the role variable is set it runs runTypingChild instead of the suite, and
 * the parent gets this by launching this same executable again.
 */
#include "core/AI/AIActionConfig.h"
#include "core/Settings/AppSettings.h"
#include "core/Settings/SettingsManager.h"
#include "core/Theme/ThemeFamilies.h"

#include "platform/TerminationSignals.h"

#include "common/LogCapture.h"
#include "common/NotificationServer.h"
#include "common/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one; tests that must tell them apart ask QFileInfo::exists instead.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The QVERIFY and QCOMPARE here return only from this helper on failure; the failure is still
// recorded for the calling test. Truncate makes a shorter text fully replace a longer one left by
// an earlier step.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Comparing the byte count written with the size catches a short write as well as an error.
    QCOMPARE(file.write(bytes), bytes.size());
}

// A missing, unreadable or non-object file gives an empty object, because fromJson returns a null
// document on bad input. Lookups on it then give undefined values, which compare unequal to any
// expected text or number.
QJsonObject fileObject(const QString &path)
{
    return QJsonDocument::fromJson(readFile(path)).object();
}

// The log category that LogCapture filters on, so the texts compared in the tests are only the
// settings messages.
const QString kSettingsLog = QStringLiteral("me.kelmor.quellbox.Settings");

// What a QTRY_ check would wait on a loaded machine.
constexpr int kLongWaitMs = 120000;

// Name of the environment variable that turns this executable into the child of the termination
// test; its value is the role, "free" or "held".
const char *const kChildRole = "QUELLBOX_TEST_SETTINGS_CHILD";
// The model name the child types key by key and the parent expects to find in the file afterwards.
const char *const kTypedInChild = "gpt-4o";

// The child of the termination case: the program's settings and its ending on a signal, keys
// typed, then SIGTERM. "held" holds the event loop up before it can take the quit, as the
// first frame at start may.
int runTypingChild(const QString &role)
{
    // Called before any key is typed and before SIGTERM is raised, so the signal finds the quit
    // handling already in place.
    platform::TerminationSignals::quitApplicationOnTermination();
    // The shared manager, used the way the program uses it; its file lies under XDG_DATA_HOME,
    // which the parent points at a fresh temporary folder.
    SettingsManager &settings = SettingsManager::shared();
    // A free loop may take a while to answer on a loaded machine: only the held one is given up on.
    const std::chrono::milliseconds grace =
        role == QLatin1String("held") ? std::chrono::milliseconds(100) : std::chrono::milliseconds(kLongWaitMs);
    // With the loop held, the end must come from outside it once the lambda reports that no save
    // waits. The short grace for "held" lets that happen soon; the free loop gets kLongWaitMs so
    // that a slow machine is not taken for a held loop.
    platform::TerminationSignals::endIfHeldUp(grace, std::chrono::minutes(10),
                                              [&settings] { return !settings.hasPendingSave(); });
    // The path goes out before any key is typed so the parent knows which file to read. The flush
    // pushes the line into the parent's pipe at once rather than leaving it in stdio's buffer.
    std::printf("%s\n", qPrintable(settings.filePath()));
    std::fflush(stdout);
    const QString typed = QString::fromLatin1(kTypedInChild);
    // Sets "g", "gp", and so on up to "gpt-4o": one update per length, as keys would be typed;
    // only the last value has to reach the file.
    for (qsizetype length = 1; length <= typed.size(); ++length)
        settings.updateWhileTyping([&](AppSettings &s) { s.aiModel = typed.left(length); });
    ::raise(SIGTERM);
    // For "held", a zero-time timer is the first thing the loop runs, and it sleeps ten minutes,
    // so the loop cannot take the quit; the ending then has to come through endIfHeldUp.
    if (role == QLatin1String("held"))
        QTimer::singleShot(0, [] { std::this_thread::sleep_for(std::chrono::minutes(10)); });
    // The child's exit code; the parent requires a normal exit with code 0.
    const int status = QCoreApplication::exec();
    platform::TerminationSignals::endingInOrder();
    return status;
}

// A complete action with the six keys the decoder requires and an upper-case UUID id.
// actionDecoding_data changes it one key at a time, and several tests embed it in a file.
const char *const kValidAction =
    R"({"id":"0B6B3F4C-2E8A-4C55-9E3A-1D2F3A4B5C6D","title":"T","prompt":"P","icon":"globe","isEnabled":true,"replaceContent":false})";

} // namespace

// Shares one QTemporaryDir across all test functions; init empties it before each one, so tests
// never see one another's files.
class SettingsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Every test's settings file; the backup checked by several tests is this path plus ".bak".
    QString path() const { return m_dir.filePath(QStringLiteral("settings.json")); }

private slots:
    // Qt Test runs init before every test function and before every data row. Removing and
    // recreating the folder leaves no settings file and no backup from an earlier run.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
    }

    // --- the AI action record ---

    void defaultsAreTheFourBuiltInActionsWithStableIds()
    {
        // defaults() returns a reference. The loop checks all four entries against the expected
        // texts and requires each id to be 36 characters (32 hex digits and 4 hyphens), upper-case
        // and accepted by normalizedId.
        const QList<AIActionConfig> &first = AIActionConfig::defaults();
        QCOMPARE(first.size(), 4);
        const QStringList titles = {"Summarize", "Translate", "Explain Code", "Fix Grammar"};
        const QStringList prompts = {
            "Summarize the following text briefly:", "Translate the following text to English:",
            "Explain the following code snippet:", "Fix the grammar of the following text:"};
        const QStringList icons = {"text.quote", "globe", "chevron.left.forwardslash.chevron.right", "pencil.line"};
        QSet<QString> ids;
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(first[i].title, titles[i]);
            QCOMPARE(first[i].prompt, prompts[i]);
            QCOMPARE(first[i].icon, icons[i]);
            QVERIFY(first[i].isEnabled);
            QVERIFY(!first[i].replaceContent);
            QCOMPARE(first[i].id.size(), 36);
            QCOMPARE(first[i].id, first[i].id.toUpper());
            QVERIFY(AIActionConfig::normalizedId(first[i].id).has_value());
            ids.insert(first[i].id);
        }
        // Four distinct ids: no two built-in actions share one.
        QCOMPARE(ids.size(), 4);
        // A second read in the same run gives the same ids; a fresh settings value holds them.
        QCOMPARE(AIActionConfig::defaults(), first);
        QCOMPARE(AppSettings().aiActions, first);
    }

    // Each case starts again from a copy of base, so exactly one field differs. This shows that
    // the flags and the id take part in ==, not just the texts.
    void equalityCoversEveryField()
    {
        const AIActionConfig base = AIActionConfig::defaults().first();
        QVERIFY(base == base);
        AIActionConfig other = base;
        other.isEnabled = !other.isEnabled;
        QVERIFY(!(other == base));
        other = base;
        other.id = AIActionConfig::newId();
        QVERIFY(!(other == base));
        other = base;
        other.replaceContent = true;
        QVERIFY(!(other == base));
    }

    // Each row gives a JSON text and whether fromJson must accept it.
    void actionDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        const QByteArray valid = kValidAction;
        // Both lambdas parse the valid text afresh, so every row differs from the valid action in
        // exactly one key.
        auto without = [&](const char *key) {
            QJsonObject object = QJsonDocument::fromJson(valid).object();
            object.remove(QLatin1String(key));
            return QJsonDocument(object).toJson();
        };
        auto with = [&](const char *key, const QJsonValue &value) {
            QJsonObject object = QJsonDocument::fromJson(valid).object();
            object.insert(QLatin1String(key), value);
            return QJsonDocument(object).toJson();
        };
        QTest::newRow("valid") << valid << true;
        // An unknown seventh key does not make the action invalid.
        QTest::newRow("seventh key") << with("colour", "red") << true;
        // A lower-case id is accepted; actionDecoding then checks that it comes out upper-case.
        QTest::newRow("lower-case id") << with("id", "0b6b3f4c-2e8a-4c55-9e3a-1d2f3a4b5c6d") << true;
        // Twelve rows: for each of the six required keys, an absent key and a null value are both
        // rejected.
        for (const char *key : {"id", "title", "prompt", "icon", "isEnabled", "replaceContent"}) {
            QTest::newRow(qPrintable(QStringLiteral("missing %1").arg(key))) << without(key) << false;
            QTest::newRow(qPrintable(QStringLiteral("null %1").arg(key))) << with(key, QJsonValue::Null) << false;
        }
        QTest::newRow("id not a uuid") << with("id", "summarize") << false;
        // The id must be the bare UUID text; the braced form is refused.
        QTest::newRow("id with braces") << with("id", "{0B6B3F4C-2E8A-4C55-9E3A-1D2F3A4B5C6D}") << false;
        QTest::newRow("id a number") << with("id", 7) << false;
        QTest::newRow("flag as number") << with("isEnabled", 1) << false;
        QTest::newRow("title as number") << with("title", 3) << false;
        // A top-level array; actionDecoding hands it to the decoder as an array value.
        QTest::newRow("not an object") << QByteArray("[1]") << false;
    }

    void actionDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        const QJsonDocument document = QJsonDocument::fromJson(json);
        // For the "[1]" row the document is not an object, so the decoder receives the array and
        // must refuse a non-object value.
        const QJsonValue value = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
        const std::optional<AIActionConfig> action = AIActionConfig::fromJson(value);
        QCOMPARE(action.has_value(), accepted);
        // Every accepted row carries the same id, in upper or lower case, so this comparison also
        // checks that the id is normalised to upper case.
        if (action)
            QCOMPARE(action->id, QStringLiteral("0B6B3F4C-2E8A-4C55-9E3A-1D2F3A4B5C6D"));
    }

    // --- loading ---

    void noFileGivesDefaultsAndWritesNothing()
    {
        // Construction only reads. A zero write count and no file on disk show that loading
        // without a file creates nothing.
        SettingsManager manager(path());
        QCOMPARE(manager.settings(), AppSettings());
        const AppSettings &s = manager.settings();
        QCOMPARE(s.maxItems, 50);
        QCOMPARE(s.autoDeleteDays, 30);
        QCOMPARE(s.startupAtLogin, false);
        QCOMPARE(s.showDebugOutlines, false);
        QCOMPARE(s.alignWithScreenBottom, false);
        QCOMPARE(s.uiTheme, QStringLiteral("default"));
        QCOMPARE(s.theme, QStringLiteral("system"));
        QCOMPARE(s.language, QStringLiteral("en"));
        QCOMPARE(s.autoPaste, false);
        QCOMPARE(s.ignoreGhostClips, true);
        QCOMPARE(s.ignoredApps, QStringList());
        QCOMPARE(s.aiProvider, QStringLiteral("deepseek"));
        QCOMPARE(s.aiModel, QStringLiteral("deepseek-chat"));
        QCOMPARE(s.aiBaseUrl, QString());
        QCOMPARE(s.aiActions, AIActionConfig::defaults());
        QCOMPARE(s.demoMode, false);
        QCOMPARE(manager.writeCount(), 0);
        QVERIFY(!QFileInfo::exists(path()));
    }

    void partialFileAndNullValues()
    {
        // theme and aiActions are null, so they take their defaults like absent keys. Nothing is
        // repaired, so the file stays byte for byte as written.
        const QByteArray text = R"({"maxItems":100,"theme":null,"aiActions":null,"language":"de"})";
        writeFile(path(), text);
        SettingsManager manager(path());
        AppSettings expected;
        expected.maxItems = 100;
        expected.language = QStringLiteral("de");
        QCOMPARE(manager.settings(), expected);
        QCOMPARE(manager.writeCount(), 0);
        QCOMPARE(readFile(path()), text);
    }

    // Each row has one bad key beside a valid theme "dark", so the test can check that only that
    // key fell back and "dark" survived.
    void aWronglyTypedKeyTakesItsDefaultAlone_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("maxItems as text") << QByteArray(R"({"maxItems":"100","theme":"dark"})") << "maxItems";
        QTest::newRow("maxItems fractional") << QByteArray(R"({"maxItems":1.5,"theme":"dark"})") << "maxItems";
        // 1e12 is a whole number, but it lies outside the range of an int.
        QTest::newRow("maxItems out of range") << QByteArray(R"({"maxItems":1e12,"theme":"dark"})") << "maxItems";
        QTest::newRow("flag as number") << QByteArray(R"({"startupAtLogin":1,"theme":"dark"})") << "startupAtLogin";
        QTest::newRow("ignoredApps item not text")
            << QByteArray(R"({"ignoredApps":["Terminal",3],"theme":"dark"})") << "ignoredApps";
        QTest::newRow("ignoredApps not a list")
            << QByteArray(R"({"ignoredApps":"Terminal","theme":"dark"})") << "ignoredApps";
        // One action without a required key sends the whole aiActions list back to the defaults,
        // not just that entry, as the expected value shows.
        QTest::newRow("action without replaceContent")
            << QByteArray(
                   R"({"theme":"dark","aiActions":[{"id":"0B6B3F4C-2E8A-4C55-9E3A-1D2F3A4B5C6D","title":"T","prompt":"P","icon":"globe","isEnabled":true}]})")
            << "aiActions";
        QTest::newRow("action with a bad id")
            << QByteArray(
                   R"({"theme":"dark","aiActions":[{"id":"nope","title":"T","prompt":"P","icon":"globe","isEnabled":true,"replaceContent":false}]})")
            << "aiActions";
        // A legacy key of the wrong type is reported under its own name, even though legacy keys
        // are never written back.
        QTest::newRow("legacy title not text")
            << QByteArray(R"({"theme":"dark","aiTitleTranslate":5})") << "aiTitleTranslate";
    }

    void aWronglyTypedKeyTakesItsDefaultAlone()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, key);
        writeFile(path(), text);
        // Started after the file is written and before the manager exists, so it collects only the
        // messages of the load.
        LogCapture log({kSettingsLog});
        SettingsManager manager(path());
        AppSettings expected;
        expected.theme = QStringLiteral("dark");
        QCOMPARE(manager.settings(), expected);
        // Exactly one log line, naming the bad key; the other keys give no message.
        QCOMPARE(log.texts(), QStringList{QStringLiteral("settings.json: \"%1\" holds a value of the wrong type; it "
                                                         "takes its default")
                                              .arg(key)});
        QCOMPARE(manager.writeCount(), 0);
        QCOMPARE(readFile(path()), text);
    }

    void everyOtherKeyKeepsItsValue()
    {
        // As reported: one wrongly typed flag, a valid limit and the rest of a real file.
        writeFile(path(),
                  R"({"autoPaste":1,"maxItems":3,"ignoredApps":["KeePassXC"],"aiModel":"m1","aiProvider":"x"})");
        LogCapture log({kSettingsLog});
        SettingsManager manager(path());
        // maxItems 3 and the other valid keys keep their stored values, while autoPaste alone
        // drops to its default false.
        QCOMPARE(manager.settings().maxItems, 3);
        QCOMPARE(manager.settings().autoPaste, false);
        QCOMPARE(manager.settings().ignoredApps, QStringList{QStringLiteral("KeePassXC")});
        QCOMPARE(manager.settings().aiModel, QStringLiteral("m1"));
        QCOMPARE(log.texts().size(), 1);
        QVERIFY(log.texts()[0].contains(QLatin1String("\"autoPaste\"")));
    }

    // Each row pairs an unusable file with a fragment that must appear in the single log line.
    void unusableFileGivesDefaults_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("array at top") << QByteArray("[1,2]") << "it holds no JSON object";
        QTest::newRow("not JSON") << QByteArray("maxItems = 100") << "at byte";
        QTest::newRow("truncated") << QByteArray("{\"maxItems\":100,\"theme\":\"da") << "at byte";
        QTest::newRow("empty file") << QByteArray() << "it is empty";
        // 20 MiB of spaces is only whitespace, yet it is refused by its size: the line must say
        // "larger than 16 MB".
        QTest::newRow("20 MB") << QByteArray(20 * 1024 * 1024, ' ') << "larger than 16 MB";
    }

    void unusableFileGivesDefaults()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        writeFile(path(), text);
        LogCapture log({kSettingsLog});
        // The whole file is refused: defaults, no write, the file untouched. The one log line
        // names settings.json.bak.
        SettingsManager manager(path());
        QCOMPARE(manager.settings(), AppSettings());
        QCOMPARE(manager.writeCount(), 0);
        QCOMPARE(readFile(path()), text);
        const QStringList lines = log.texts();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(QStringLiteral("settings.json cannot be read (")) && lines[0].contains(reason) &&
                     lines[0].contains(QLatin1String("settings.json.bak")),
                 qPrintable(lines[0]));
    }

    // Keys the manager does not know, nested values included, are carried through a save
    // unchanged.
    void keysOfAnotherVersionSurviveASave()
    {
        writeFile(path(), R"({"maxItems":100,"futureKey":{"nested":[1,"two/three"]},"zeta":"ü"})");
        SettingsManager manager(path());
        QCOMPARE(manager.settings().maxItems, 100);
        manager.update([](AppSettings &s) { s.maxItems = 500; });
        const QByteArray text = readFile(path());
        const QJsonObject object = QJsonDocument::fromJson(text).object();
        QCOMPARE(object.value("maxItems").toInt(), 500);
        QCOMPARE(object.value("futureKey").toObject(),
                 (QJsonObject{{"nested", QJsonArray{1, QStringLiteral("two/three")}}}));
        QCOMPARE(object.value("zeta").toString(), QStringLiteral("ü"));
        // 18 keys = the 16 known keys + futureKey + zeta.
        QCOMPARE(object.size(), 18);
        // Known keys first, in their order; the others after them.
        QVERIFY(text.indexOf("\"demoMode\"") < text.indexOf("\"futureKey\""));
        // The legacy keys are still never written back.
        writeFile(path(), R"({"aiTitleTranslate":"Mine","other":true})");
        // A file with a legacy title key and one unknown key. A save with nothing changed drops
        // the legacy key and keeps "other".
        SettingsManager legacy(path());
        legacy.save();
        const QJsonObject rewritten = fileObject(path());
        QVERIFY(!rewritten.contains("aiTitleTranslate"));
        QCOMPARE(rewritten.value("other").toBool(), true);
    }

    void folderInPlaceOfTheFile()
    {
        // A folder sits where the file should be. Loading gives the defaults, save reports
        // failure, the folder is left in place and no backup is made.
        QVERIFY(QDir().mkpath(path()));
        SettingsManager manager(path());
        QCOMPARE(manager.settings(), AppSettings());
        QVERIFY(!manager.save());
        QVERIFY(QFileInfo(path()).isDir());
        QVERIFY(!QFileInfo::exists(path() + ".bak"));
    }

    void unavailableProgramFolder()
    {
        // A regular file where the data directory should be: no file location at all.
        const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
        const QString blocker = m_dir.filePath(QStringLiteral("not-a-folder"));
        writeFile(blocker, "x");
        // A regular file stands where the data folder should be, so defaultFilePath gives an empty
        // path.
        qputenv("XDG_DATA_HOME", blocker.toUtf8());
        QCOMPARE(SettingsManager::defaultFilePath(), QString());
        const QString home = m_dir.filePath(QStringLiteral("data"));
        qputenv("XDG_DATA_HOME", home.toUtf8());
        // With a usable data folder, the path is that folder, then a program folder, then
        // settings.json.
        QCOMPARE(SettingsManager::defaultFilePath(), home + QStringLiteral("/me.kelmor.quellbox/settings.json"));
        qputenv("XDG_DATA_HOME", savedHome);

        // A manager with an empty path loads the defaults, and save returns false.
        SettingsManager manager{QString()};
        QCOMPARE(manager.settings(), AppSettings());
        QVERIFY(!manager.save());
    }

    // The match is exact: a different letter case, an unknown name and an empty value are all
    // invalid.
    void invalidThemeIsRepairedAndWrittenOnce_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("other letter case") << QStringLiteral("Cyberpunk");
        QTest::newRow("unknown") << QStringLiteral("neon");
        QTest::newRow("empty") << QString();
    }

    void invalidThemeIsRepairedAndWrittenOnce()
    {
        QFETCH(QString, stored);
        // maxItems 500 beside the bad theme shows that the repair write keeps the other values.
        writeFile(path(), QJsonDocument(QJsonObject{{"uiTheme", stored}, {"maxItems", 500}}).toJson());
        SettingsManager manager(path());
        QCOMPARE(manager.settings().uiTheme, QStringLiteral("default"));
        QCOMPARE(manager.settings().maxItems, 500);
        // The repaired theme is written during the load itself, once.
        QCOMPARE(manager.writeCount(), 1);
        const QJsonObject written = fileObject(path());
        QCOMPARE(written.value("uiTheme").toString(), QStringLiteral("default"));
        QCOMPARE(written.value("maxItems").toInt(), 500);
    }

    void everyThemeIdentifierIsKept()
    {
        // All 18 identifiers are valid: each one is kept and loading writes nothing.
        QCOMPARE(ThemeFamilies::identifiers().size(), 18);
        for (const QString &identifier : ThemeFamilies::identifiers()) {
            // The file is rewritten on each pass, so each manager reads a single identifier.
            writeFile(path(), QJsonDocument(QJsonObject{{"uiTheme", identifier}}).toJson());
            SettingsManager manager(path());
            QCOMPARE(manager.settings().uiTheme, identifier);
            QCOMPARE(manager.writeCount(), 0);
        }
    }

    void choosingAThemeSavesAndAnnouncesItEveryTime()
    {
        SettingsManager manager(path());
        QSignalSpy changed(&manager, &SettingsManager::settingsChanged);
        QSignalSpy chosen(&manager, &SettingsManager::uiThemeChosen);
        // The choice comes after the change, so whoever follows the choice reads the new theme.
        QString seenAtChoice;
        connect(&manager, &SettingsManager::uiThemeChosen, &manager,
                [&] { seenAtChoice = manager.settings().uiTheme; });
        // The first choice changes the value: one settingsChanged, one uiThemeChosen and one
        // write, with the new theme already in place when uiThemeChosen fires.
        manager.chooseUiTheme(QStringLiteral("coquette"));
        QCOMPARE(seenAtChoice, QStringLiteral("coquette"));
        QCOMPARE(fileObject(path()).value("uiTheme").toString(), QStringLiteral("coquette"));
        // The theme already in use, chosen again: saved and announced again, though nothing changed.
        manager.chooseUiTheme(QStringLiteral("coquette"));
        // Totals after both calls: one change, but two announcements and two writes, since a
        // choice is saved and announced even when the value is the same.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(manager.writeCount(), 2);
    }

    void demoModeAndDebugOutlinesAreResetWithTwoWrites()
    {
        // demoMode and showDebugOutlines stored as true are set back to false at load. Each reset
        // is its own write, so two writes; uiTheme "linear" is valid and stays.
        writeFile(path(), R"({"uiTheme":"linear","demoMode":true,"showDebugOutlines":true})");
        SettingsManager manager(path());
        QCOMPARE(manager.settings().demoMode, false);
        QCOMPARE(manager.settings().showDebugOutlines, false);
        QCOMPARE(manager.settings().uiTheme, QStringLiteral("linear"));
        QCOMPARE(manager.writeCount(), 2);
        const QJsonObject written = fileObject(path());
        QCOMPARE(written.value("demoMode"), QJsonValue(false));
        QCOMPARE(written.value("showDebugOutlines"), QJsonValue(false));
    }

    void emptyActionListBecomesTheDefaults()
    {
        // An empty list is treated like an absent key: the defaults, with no repair write, unlike
        // the theme.
        writeFile(path(), R"({"aiActions":[]})");
        SettingsManager manager(path());
        QCOMPARE(manager.settings().aiActions, AIActionConfig::defaults());
        QCOMPARE(manager.writeCount(), 0);
    }

    void storedActionsAreKeptInOrder()
    {
        // The second action has a lower-case id, empty prompt and icon, both flags opposite to the
        // first, and an unknown "extra" key. All of these are accepted, and the id is read in
        // upper case.
        const QByteArray text =
            QByteArray(R"({"aiActions":[)") + kValidAction + R"(,)" +
            R"({"id":"a1b2c3d4-0000-4000-8000-000000000001","title":"Second","prompt":"","icon":"","isEnabled":false,"replaceContent":true,"extra":1}]})";
        writeFile(path(), text);
        SettingsManager manager(path());
        const QList<AIActionConfig> &actions = manager.settings().aiActions;
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0].title, QStringLiteral("T"));
        QCOMPARE(actions[1].id, QStringLiteral("A1B2C3D4-0000-4000-8000-000000000001"));
        QCOMPARE(actions[1].isEnabled, false);
        QCOMPARE(actions[1].replaceContent, true);
        // The unknown key inside the action is not written back.
        QVERIFY(manager.save());
        QVERIFY(!readFile(path()).contains("extra"));
    }

    void openaiProviderIsReadAsDeepseek()
    {
        // Exactly "openai" is read as provider "deepseek" with model "deepseek-chat". This happens
        // only in memory; the file stays as written until some later save.
        const QByteArray text = R"({"aiProvider":"openai","aiModel":"gpt-4o"})";
        writeFile(path(), text);
        SettingsManager manager(path());
        QCOMPARE(manager.settings().aiProvider, QStringLiteral("deepseek"));
        QCOMPARE(manager.settings().aiModel, QStringLiteral("deepseek-chat"));
        QCOMPARE(manager.writeCount(), 0);
        QCOMPARE(readFile(path()), text);
    }

    void otherProvidersStayAsStored()
    {
        // "OpenAI" differs in letter case from the mapped name, so provider and model stay. The
        // escaped slashes in the base URL decode to plain ones.
        writeFile(
            path(),
            "{\"aiProvider\":\"OpenAI\",\"aiModel\":\"gpt-4o\",\"aiBaseUrl\":\"http:\\/\\/127.0.0.1:8080\\/v1\"}");
        SettingsManager manager(path());
        QCOMPARE(manager.settings().aiProvider, QStringLiteral("OpenAI"));
        QCOMPARE(manager.settings().aiModel, QStringLiteral("gpt-4o"));
        QCOMPARE(manager.settings().aiBaseUrl, QStringLiteral("http://127.0.0.1:8080/v1"));
    }

    void legacyKeysBuildFourNewActions()
    {
        // Legacy keys only, no aiActions. The four actions are built from the defaults with fresh
        // ids, and a non-empty legacy title or prompt replaces the default text. An empty text or
        // null keeps the default, as for Summarize here.
        writeFile(path(), R"({"aiTitleTranslate":"Übersetzen","aiPromptFixGrammar":"Fix it:","aiTitleSummarize":"",)"
                          R"("aiPromptSummarize":null})");
        SettingsManager manager(path());
        const QList<AIActionConfig> &actions = manager.settings().aiActions;
        const QList<AIActionConfig> &defaults = AIActionConfig::defaults();
        QCOMPARE(actions.size(), 4);
        QSet<QString> ids;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(AIActionConfig::normalizedId(actions[i].id).has_value());
            // New ids, so the built list never equals the defaults even where every text matches.
            QVERIFY(actions[i].id != defaults[i].id);
            ids.insert(actions[i].id);
            QCOMPARE(actions[i].icon, defaults[i].icon);
            QVERIFY(actions[i].isEnabled);
            QVERIFY(!actions[i].replaceContent);
        }
        QCOMPARE(ids.size(), 4);
        // Index 0 (Summarize) had an empty title and a null prompt and keeps both defaults; index
        // 1 takes the legacy title; index 3 takes the legacy prompt.
        QCOMPARE(actions[0].title, defaults[0].title);
        QCOMPARE(actions[0].prompt, defaults[0].prompt);
        QCOMPARE(actions[1].title, QStringLiteral("Übersetzen"));
        QCOMPARE(actions[1].prompt, defaults[1].prompt);
        QCOMPARE(actions[3].title, defaults[3].title);
        QCOMPARE(actions[3].prompt, QStringLiteral("Fix it:"));
        // Building the actions from legacy keys writes nothing at load; the legacy keys go only at
        // the first save.
        QCOMPARE(manager.writeCount(), 0);

        // The first save drops the legacy keys.
        QVERIFY(manager.save());
        QVERIFY(!readFile(path()).contains("aiTitle"));
        QVERIFY(!readFile(path()).contains("aiPrompt"));
    }

    void emptyLegacyKeysGiveTheDefaults()
    {
        // Every legacy value is empty or null. The list equals the defaults including their ids,
        // unlike the previous test where a used legacy text gave fresh ids.
        writeFile(path(), R"({"aiTitleTranslate":"","aiPromptTranslate":null,"maxItems":1000})");
        SettingsManager manager(path());
        QCOMPARE(manager.settings().aiActions, AIActionConfig::defaults());
    }

    void legacyKeysAreIgnoredBesideStoredActions()
    {
        // When both are present, the stored list wins and the legacy title is ignored.
        writeFile(path(), QByteArray(R"({"aiTitleTranslate":"X","aiActions":[)") + kValidAction + "]}");
        SettingsManager manager(path());
        QCOMPARE(manager.settings().aiActions.size(), 1);
        QCOMPARE(manager.settings().aiActions[0].title, QStringLiteral("T"));
    }

    // --- saving ---

    void saveWritesSixteenKeysInOneCompactLine()
    {
        SettingsManager manager(path());
        // Every field is changed from its default, with 0 and -1 as edge values, a quote inside an
        // app name, a prompt holding a newline and a fifth action added.
        AppSettings changed = manager.settings();
        changed.maxItems = 0;
        changed.autoDeleteDays = -1;
        changed.startupAtLogin = true;
        changed.alignWithScreenBottom = true;
        changed.uiTheme = QStringLiteral("y2kchrome");
        changed.theme = QStringLiteral("dark");
        changed.language = QStringLiteral("fr");
        changed.autoPaste = true;
        changed.ignoreGhostClips = false;
        changed.ignoredApps = {QStringLiteral("KeePassXC"), QStringLiteral("Terminal \"quoted\"")};
        changed.aiProvider = QStringLiteral("custom");
        changed.aiModel = QStringLiteral("llama3");
        changed.aiBaseUrl = QStringLiteral("https://example.test/v1");
        changed.aiActions[1].replaceContent = true;
        changed.aiActions.append({AIActionConfig::newId(), "Mine", "Do:\n", "star", false, true});
        // setSettings writes at once: a single write.
        manager.setSettings(changed);
        QCOMPARE(manager.writeCount(), 1);

        const QByteArray text = readFile(path());
        // Compact output: no newline anywhere, so the newline inside the prompt is escaped too.
        QVERIFY(!text.contains('\n'));
        // Slashes are written escaped as "\/".
        QVERIFY(text.contains(R"("aiBaseUrl":"https:\/\/example.test\/v1")"));
        // The file starts with maxItems and then autoDeleteDays: the known keys come in a fixed
        // order. The list below is alphabetical only because QJsonObject::keys sorts its keys.
        QVERIFY(text.startsWith(R"({"maxItems":0,"autoDeleteDays":-1,)"));
        const QJsonObject object = QJsonDocument::fromJson(text).object();
        QCOMPARE(object.keys(),
                 (QStringList{"aiActions", "aiBaseUrl", "aiModel", "aiProvider", "alignWithScreenBottom",
                              "autoDeleteDays", "autoPaste", "demoMode", "ignoreGhostClips", "ignoredApps", "language",
                              "maxItems", "showDebugOutlines", "startupAtLogin", "theme", "uiTheme"}));
        const QJsonArray actions = object.value("aiActions").toArray();
        // Five actions: the four defaults plus the one appended; each is written with its six keys
        // only.
        QCOMPARE(actions.size(), 5);
        for (const QJsonValue &action : actions) {
            const QString id = action.toObject().value("id").toString();
            QCOMPARE(id.size(), 36);
            QCOMPARE(id, id.toUpper());
            QCOMPARE(action.toObject().size(), 6);
        }

        // Read back by a fresh manager: the same value, no repair writes.
        SettingsManager reread(path());
        QCOMPARE(reread.settings(), changed);
        QCOMPARE(reread.writeCount(), 0);
    }

    void settingsChangedOnlyOnChange()
    {
        SettingsManager manager(path());
        QSignalSpy spy(&manager, &SettingsManager::settingsChanged);
        // Setting the same value still writes once but sends no settingsChanged; the following
        // real change sends one signal and reaches the file.
        manager.setSettings(manager.settings());
        QCOMPARE(spy.count(), 0);
        QCOMPARE(manager.writeCount(), 1);
        manager.update([](AppSettings &s) { s.maxItems = 1000; });
        QCOMPARE(spy.count(), 1);
        QCOMPARE(manager.settings().maxItems, 1000);
        QCOMPARE(fileObject(path()).value("maxItems").toInt(), 1000);
    }

    // Text typed key by key: the value follows every key, the file only the first key at once
    // and then the latest value once per interval.
    void typingWritesTheFileAtMostOncePerInterval()
    {
        SettingsManager manager(path());
        QSignalSpy changed(&manager, &SettingsManager::settingsChanged);
        // One hour, so no timed write falls inside the test. The first key is written at once;
        // QTRY allows for that write finishing off the calling thread.
        manager.setSaveInterval(std::chrono::hours(1));
        const QString typed = QStringLiteral("gpt-4o");
        manager.updateWhileTyping([&](AppSettings &s) { s.aiModel = typed.left(1); });
        QTRY_COMPARE(manager.writeCount(), 1);
        QCOMPARE(fileObject(path()).value("aiModel").toString(), QStringLiteral("g"));
        // Keys 2 to 6 each change the value and send a signal, but they only wait: the file still
        // holds "g".
        for (qsizetype length = 2; length <= typed.size(); ++length)
            manager.updateWhileTyping([&](AppSettings &s) { s.aiModel = typed.left(length); });
        // Six signals for the six lengths of "gpt-4o".
        QCOMPARE(changed.count(), typed.size());
        QCOMPARE(manager.settings().aiModel, typed);
        QVERIFY(manager.hasPendingSave());
        QCOMPARE(manager.writeCount(), 1);
        QCOMPARE(fileObject(path()).value("aiModel").toString(), QStringLiteral("g"));
        // The same value again changes and writes nothing.
        manager.updateWhileTyping([&](AppSettings &s) { s.aiModel = typed; });
        QCOMPARE(changed.count(), typed.size());

        // What waits is written when the program quits (flush), or by any save meanwhile.
        manager.flush();
        QCOMPARE(manager.writeCount(), 2);
        QCOMPARE(fileObject(path()).value("aiModel").toString(), typed);
        QVERIFY(!manager.hasPendingSave());
        manager.flush();
        QCOMPARE(manager.writeCount(), 2);
        // A typed value followed by a plain update: the update's save carries the typed value, so
        // nothing is left waiting and the file holds "x".
        manager.updateWhileTyping([](AppSettings &s) { s.aiModel = QStringLiteral("x"); });
        manager.update([](AppSettings &s) { s.maxItems = 500; });
        QVERIFY(!manager.hasPendingSave());
        QCOMPARE(fileObject(path()).value("aiModel").toString(), QStringLiteral("x"));

        // Once the interval has passed, the waiting value is written on its own.
        manager.setSaveInterval(std::chrono::milliseconds(1));
        manager.updateWhileTyping([](AppSettings &s) { s.aiModel = QStringLiteral("y"); });
        manager.updateWhileTyping([](AppSettings &s) { s.aiModel = QStringLiteral("yz"); });
        QTRY_VERIFY(!manager.hasPendingSave());
        QCOMPARE(fileObject(path()).value("aiModel").toString(), QStringLiteral("yz"));
    }

    // A key typed into a large file's settings does not wait for the file: the value and its
    // signal are there while the write is still held, later keys neither wait nor get lost,
    // and a burst typed meanwhile goes down as one write.
    void typingNeverWaitsForTheFile()
    {
        SettingsManager manager(path());
        // An interval of zero, so each key starts a write at once. The hook runs before each
        // background write and holds the writing thread on proceed.
        manager.setSaveInterval(std::chrono::milliseconds(0));
        QSignalSpy changed(&manager, &SettingsManager::settingsChanged);
        QSemaphore entered;
        QSemaphore proceed;
        std::atomic<bool> onMainThread = false;
        QThread *const mainThread = QThread::currentThread();
        // A call on the main thread is recorded instead of blocked, since blocking there would
        // hang the test; the flag must stay false.
        manager.setBeforeBackgroundWrite([&] {
            if (QThread::currentThread() == mainThread) {
                onMainThread = true;
                return;
            }
            entered.release();
            proceed.acquire();
        });

        manager.updateWhileTyping([](AppSettings &s) { s.aiModel = QStringLiteral("a"); });
        // The first write is held in the hook, yet the value and its signal are already there.
        // writeCount counts finished writes, so it is 0 and the file does not exist yet.
        QVERIFY(entered.tryAcquire(1, kLongWaitMs));
        QCOMPARE(manager.settings().aiModel, QStringLiteral("a"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(manager.hasPendingSave());
        QVERIFY(!QFileInfo::exists(path()));
        QCOMPARE(manager.writeCount(), 0);

        // Two more keys while the write is held: neither waits, and neither starts a write of its
        // own yet.
        manager.updateWhileTyping([](AppSettings &s) { s.aiModel = QStringLiteral("ab"); });
        manager.updateWhileTyping([](AppSettings &s) { s.aiModel = QStringLiteral("abc"); });
        QCOMPARE(changed.count(), 3);
        QCOMPARE(manager.writeCount(), 0);
        // Two releases: one for the held write of "a" and one for the next write, which carries
        // "abc". "ab" and "abc" go down together, so there are two writes in all.
        proceed.release(2);
        QTRY_VERIFY(!manager.hasPendingSave());
        QCOMPARE(fileObject(path()).value("aiModel").toString(), QStringLiteral("abc"));
        QCOMPARE(manager.writeCount(), 2);
        QVERIFY(!onMainThread);
        // The hook is cleared before the locals it captures go out of scope.
        manager.setBeforeBackgroundWrite({});
    }

    // A quit right after a key finishes the write under way and writes what waited; a manager
    // that goes away does the same.
    void aQuitRightAfterTypingKeepsTheLastKey()
    {
        {
            SettingsManager manager(path());
            // One hour, so only flush can write what waits. "a" is held in the background write
            // and "ab" waits behind it.
            manager.setSaveInterval(std::chrono::hours(1));
            QSemaphore entered;
            QSemaphore proceed;
            manager.setBeforeBackgroundWrite([&] {
                entered.release();
                proceed.acquire();
            });
            manager.updateWhileTyping([](AppSettings &s) { s.aiModel = QStringLiteral("a"); });
            QVERIFY(entered.tryAcquire(1, kLongWaitMs));
            manager.updateWhileTyping([](AppSettings &s) { s.aiModel = QStringLiteral("ab"); });
            // This thread waits in flush, so the held write is released from another thread; flush
            // then finishes it and writes "ab".
            std::thread releaser([&] { proceed.release(); });
            manager.flush();
            releaser.join();
            QVERIFY(!manager.hasPendingSave());
            QCOMPARE(manager.writeCount(), 2);
            QCOMPARE(fileObject(path()).value("aiModel").toString(), QStringLiteral("ab"));

            // Only a write under way: the quit waits for it.
            manager.setSaveInterval(std::chrono::milliseconds(0));
            // With an interval of zero, "abc" starts writing at once, so nothing waits: the flush
            // only has the write under way to finish.
            manager.updateWhileTyping([](AppSettings &s) { s.aiModel = QStringLiteral("abc"); });
            QVERIFY(entered.tryAcquire(1, kLongWaitMs));
            std::thread secondReleaser([&] { proceed.release(); });
            manager.flush();
            secondReleaser.join();
            QCOMPARE(fileObject(path()).value("aiModel").toString(), QStringLiteral("abc"));

            // With no hook and one hour, "abcd" is still waiting when the manager is destroyed at
            // the end of the block. The check after the block shows that the destruction wrote it.
            manager.setBeforeBackgroundWrite({});
            manager.setSaveInterval(std::chrono::hours(1));
            manager.updateWhileTyping([](AppSettings &s) { s.aiModel = QStringLiteral("abcd"); });
        }
        QCOMPARE(fileObject(path()).value("aiModel").toString(), QStringLiteral("abcd"));
    }

    // The program ended by SIGTERM right after the keys were typed, as it runs: with its event
    // loop free, and with the loop held up (the end then comes from outside it once nothing is
    // under way). Either way the last key is in the file.
    void aTerminationRightAfterTypingKeepsTheLastKey_data()
    {
        // Runs the same child twice: once with its event loop free, once with the loop held up.
        QTest::addColumn<QString>("role");
        QTest::newRow("free") << QStringLiteral("free");
        QTest::newRow("held up") << QStringLiteral("held");
    }

    void aTerminationRightAfterTypingKeepsTheLastKey()
    {
        QFETCH(QString, role);
        // A fresh XDG_DATA_HOME, so the child's shared manager writes under a folder this test
        // owns and removes.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildRole), role);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The argument names a test function that does not exist, so a child that reached qExec
        // would not run this suite again.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("noSuchTest")});
        // A normal exit with code 0 means the child ended in order and was not killed by the
        // signal.
        QVERIFY(child.waitForFinished(kLongWaitMs));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QString written = child.readAllStandardOutput().trimmed();
        QVERIFY2(!written.isEmpty(), "the child named no settings file");
        // The printed path lies under the temporary home, showing that the child used the folder
        // set here.
        QVERIFY(written.startsWith(home.path()));
        QCOMPARE(fileObject(written).value("aiModel").toString(), QString::fromLatin1(kTypedInChild));
    }
    // A value whose file would pass the size the program reads back is not written: the file
    // keeps the last value that can be read, and the manager says so until a save holds again.
    void aValueTooLargeToReadBackIsNotWritten()
    {
        SettingsManager manager(path());
        QSignalSpy tooLarge(&manager, &SettingsManager::isTooLargeToSaveChanged);
        manager.update([](AppSettings &s) { s.aiModel = QStringLiteral("kept"); });
        // The write count after the last value that fits, to show that the large value adds no
        // write.
        const int writes = manager.writeCount();

        // Control characters take six bytes each in the file.
        QList<AIActionConfig> actions;
        for (int i = 0; i < 48; ++i) {
            AIActionConfig action = AIActionConfig::defaults().at(0);
            action.id = AIActionConfig::newId();
            // Each prompt character 0x01 takes six bytes in the file, so 48 such prompts of the
            // largest length push the file past the size that is read back.
            action.prompt = QString(AIActionConfig::kMaxPromptLength, QChar(0x01));
            actions.append(action);
        }
        LogCapture log({kSettingsLog});
        // The value is taken in memory (48 actions), but no write happens. The flag is set and
        // announced once, and the file still holds "kept", readable by a fresh manager.
        manager.update([&](AppSettings &s) {
            s.aiModel = QStringLiteral("lost");
            s.aiActions = actions;
        });
        QCOMPARE(manager.settings().aiActions.size(), 48);
        QCOMPARE(manager.writeCount(), writes);
        QVERIFY(manager.isTooLargeToSave());
        QCOMPARE(tooLarge.count(), 1);
        QVERIFY(QFileInfo(path()).size() <= SettingsManager::kMaxFileSize);
        QCOMPARE(fileObject(path()).value("aiModel").toString(), QStringLiteral("kept"));
        QCOMPARE(SettingsManager(path()).settings().aiModel, QStringLiteral("kept"));
        QVERIFY(log.texts().join(QLatin1Char('\n')).contains(QStringLiteral("more than the 16 MB that are read back")));

        // Back to the default list: the flag clears with a second signal. The write carries the
        // whole current value, so "lost" reaches the file too.
        manager.update([](AppSettings &s) { s.aiActions = AIActionConfig::defaults(); });
        QVERIFY(!manager.isTooLargeToSave());
        QCOMPARE(tooLarge.count(), 2);
        QCOMPARE(fileObject(path()).value("aiModel").toString(), QStringLiteral("lost"));
    }

    void undecodableFileIsKeptAsBackupBeforeTheFirstSave()
    {
        // This file decodes, but maxItems has the wrong type. Before the first save it is copied
        // to .bak, replacing the older copy, so the user keeps the set-aside value.
        const QByteArray broken = R"({"maxItems":"100","ignoredApps":["Secret Tool"]})";
        writeFile(path(), broken);
        writeFile(path() + ".bak", "older copy");
        SettingsManager manager(path());
        // The wrongly typed limit is set aside; the copy keeps it for the user.
        AppSettings expected;
        expected.ignoredApps = {QStringLiteral("Secret Tool")};
        QCOMPARE(manager.settings(), expected);
        // Loading alone leaves the existing backup untouched.
        QCOMPARE(readFile(path() + ".bak"), QByteArray("older copy"));

        manager.update([](AppSettings &s) { s.maxItems = 100; });
        // The first save copies the original file to .bak and then writes the new value.
        QCOMPARE(readFile(path() + ".bak"), broken);
        QCOMPARE(fileObject(path()).value("maxItems").toInt(), 100);

        // Later saves leave the copy alone.
        manager.update([](AppSettings &s) { s.maxItems = 500; });
        // The copy is made once: later saves leave it as it is.
        QCOMPARE(readFile(path() + ".bak"), broken);
    }

    void undecodableFileIsNotOverwrittenWithoutItsBackup()
    {
        const QByteArray broken = "not json";
        writeFile(path(), broken);
        // A folder stands where the backup would go, so the copy cannot be made. The save then
        // refuses, and the unreadable file is kept as it was.
        QVERIFY(QDir().mkpath(path() + ".bak/inside"));
        SettingsManager manager(path());
        QVERIFY(!manager.save());
        QCOMPARE(readFile(path()), broken);
        QCOMPARE(manager.settings(), AppSettings());
    }

    // The file on a disk that fills up: the first write that fails is told once, in the log and
    // by a notification, and the value stays in use while the file keeps the last one written;
    // later changes are not told again. With room again the value is written at the next try,
    // or at quit, and that is told too.
    void aFailedWriteIsToldOnceAndWrittenWhenItCan()
    {
        using namespace std::chrono_literals;
        // A 1 MB tmpfs that the test can fill and free; mounting needs root, so the test skips
        // otherwise.
        SmallDisk disk(QStringLiteral("1m"));
        if (!disk.isMounted())
            QSKIP("a tmpfs cannot be mounted here (the tests need root)");
        NotificationServer notifications;
        QVERIFY(notifications.start());
        const QString file = disk.filePath(QStringLiteral("settings.json"));
        const auto stored = [&] { return fileObject(file).value("aiModel").toString(); };
        SettingsManager manager(file);
        // Tried again only when the test says.
        manager.setRetryInterval(1h);
        manager.update([](AppSettings &s) { s.aiModel = QStringLiteral("before"); });
        QCOMPARE(stored(), QStringLiteral("before"));

        LogCapture log({kSettingsLog});
        // The disk is filled and the value updated: the manager reports failure with the system's
        // "No space left" text.
        disk.fill();
        manager.update([](AppSettings &s) { s.aiModel = QStringLiteral("while full"); });
        QVERIFY(manager.isSaveFailing());
        QVERIFY2(manager.saveFailure().contains(QLatin1String("No space left")), qPrintable(manager.saveFailure()));
        const QString typed = QStringLiteral("while full, typed on");
        // From length 11 ("while full,") up to 20, the whole text: ten more keys typed while the
        // disk stays full.
        for (qsizetype length = 11; length <= typed.size(); ++length)
            manager.updateWhileTyping([&](AppSettings &s) { s.aiModel = typed.left(length); });
        manager.update([](AppSettings &s) { s.maxItems = 300; });
        // Nothing is left waiting even though every write failed. The value stays in memory and
        // the file still holds "before".
        QTRY_VERIFY(!manager.hasPendingSave());
        QCOMPARE(manager.settings().aiModel, typed);
        QCOMPARE(stored(), QStringLiteral("before"));
        // Several failed writes, yet one notification and one warning.
        QTRY_COMPARE(notifications.notifications().size(), 1);
        QVERIFY2(notifications.notifications()[0].startsWith(QLatin1String("Settings are not being saved | ")) &&
                     notifications.notifications()[0].contains(manager.saveFailure()),
                 qPrintable(notifications.notifications()[0]));
        QCOMPARE(log.texts(QtWarningMsg).size(), 1);
        QVERIFY2(log.texts(QtWarningMsg)[0].startsWith(QLatin1String("settings.json cannot be written (No space left")),
                 qPrintable(log.texts(QtWarningMsg)[0]));

        // Room again: the next try writes what is in use now.
        QVERIFY(disk.free());
        // A short retry interval, so the next try comes soon. It writes the value in use now, the
        // typed text and maxItems 300, and sends a second notification that saving works again.
        manager.setRetryInterval(10ms);
        QTRY_COMPARE(stored(), typed);
        QCOMPARE(fileObject(file).value("maxItems").toInt(), 300);
        QTRY_VERIFY(!manager.isSaveFailing());
        QTRY_COMPARE(notifications.notifications().size(), 2);
        QCOMPARE(notifications.notifications()[1],
                 QStringLiteral("Settings are saved again | Quellbox could save its settings again."));

        // Full again, freed, and the program quits before its next try: the quit writes it.
        manager.setRetryInterval(1h);
        disk.fill();
        manager.update([](AppSettings &s) { s.aiModel = QStringLiteral("at quit"); });
        QVERIFY(manager.isSaveFailing());
        QVERIFY(disk.free());
        QCOMPARE(stored(), typed);
        manager.flush();
        QCOMPARE(stored(), QStringLiteral("at quit"));
        QVERIFY(!manager.isSaveFailing());
        // One warning per run of failures, two in all. Four notifications: failing, saved again,
        // failing, saved again.
        QCOMPARE(log.texts(QtWarningMsg).size(), 2);
        QTRY_COMPARE(notifications.notifications().size(), 4);
    }

    void decodableFileGetsNoBackup()
    {
        // An unknown theme is repaired with one write at load. The file decoded fully, so no
        // backup is made.
        writeFile(path(), R"({"uiTheme":"neon"})");
        SettingsManager manager(path());
        QCOMPARE(manager.writeCount(), 1);
        QVERIFY(!QFileInfo::exists(path() + ".bak"));
    }
};

int main(int argc, char *argv[])
{
    // Created before the branch, since both the child's event loop and the test run need it.
    QCoreApplication application(argc, argv);
    const QString role = qEnvironmentVariable(kChildRole);
    // A non-empty role means this process is the child: it runs the typing case and never runs the
    // tests.
    if (!role.isEmpty())
        return runTypingChild(role);
    SettingsTest test;
    // Records this source file's folder for Qt Test's lookup of test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settings.moc"
