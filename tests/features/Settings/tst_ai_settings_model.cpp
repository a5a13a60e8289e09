// The AI settings tab's models over the real settings file and the Secret Service of the
// test's private session: the action list following the settings row by row, addressing by
// key, and the key row's answers arriving from the keyring.
#include "SettingsFixtures.h"

#include "core/Settings/KeychainHelper.h"
#include "features/Settings/AISettingsModel.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace settings_fixtures;

namespace {

SettingsManager &manager()
{
    return SettingsManager::shared();
}

AIActionConfig action(const QString &title, const QString &id = AIActionConfig::newId())
{
    AIActionConfig made;
    made.id = id;
    made.title = title;
    made.prompt = title + QStringLiteral(":");
    made.icon = QStringLiteral("globe");
    return made;
}

void setActions(const QList<AIActionConfig> &actions)
{
    manager().update([&](AppSettings &s) { s.aiActions = actions; });
}

QStringList titles(const AIActionListModel &model)
{
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown.append(model.data(model.index(row), AIActionListModel::TitleRole).toString());
    return shown;
}

bool expanded(const AIActionListModel &model, int row)
{
    return model.data(model.index(row), AIActionListModel::IsExpandedRole).toBool();
}

void waitForKeyring(const std::function<void(QObject *, std::function<void(bool)>)> &operation)
{
    bool done = false;
    QObject context;
    operation(&context, [&](bool) { done = true; });
    QVERIFY(QTest::qWaitFor([&] { return done; }, kQuellboxTryTimeoutMs));
}

} // namespace

class AISettingsModelTest : public QObject {
    Q_OBJECT

private slots:
    void init() { resetSettings(); }

    // Changes made anywhere reach the rows one by one, so open editors keep their places;
    // only a new order rebuilds the list.
    void listFollowsTheSettingsRowByRow()
    {
        const AIActionConfig a = action(QStringLiteral("A")), b = action(QStringLiteral("B")),
                             c = action(QStringLiteral("C")), d = action(QStringLiteral("D"));
        setActions({a, b});
        AIActionListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy count(&model, &AIActionListModel::countChanged);

        AIActionConfig editedB = b;
        editedB.title = QStringLiteral("B2");
        setActions({a, c, editedB, d});
        QCOMPARE(titles(model),
                 (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B2"), QStringLiteral("D")}));
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(inserted.at(0).at(1).toInt(), 1);
        QCOMPARE(inserted.at(1).at(1).toInt(), 3);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 2);
        QCOMPARE(count.count(), 1);

        setActions({c, d});
        QCOMPARE(titles(model), (QStringList{QStringLiteral("C"), QStringLiteral("D")}));
        QCOMPARE(removed.count(), 2);
        QCOMPARE(reset.count(), 0);

        // Another setting changing leaves the rows alone.
        const int changes = int(changed.count());
        manager().update([](AppSettings &s) { s.maxItems = 500; });
        QCOMPARE(changed.count(), changes);

        setActions({d, c});
        QCOMPARE(reset.count(), 1);
        QCOMPARE(titles(model), (QStringList{QStringLiteral("D"), QStringLiteral("C")}));
        QCOMPARE(model.keys(), (QStringList{d.id, c.id}));
    }

    // Verbs write the one field of the one action they name, and nothing for a key no longer
    // in the list or a value already stored.
    void verbsWriteOnlyTheirField()
    {
        const AIActionConfig a = action(QStringLiteral("A")), b = action(QStringLiteral("B"));
        setActions({a, b});
        AIActionListModel model;
        manager().update([](AppSettings &s) { s.uiTheme = QStringLiteral("linear"); });

        // Typed text waits for its turn (the last write was just now); a switch writes at once,
        // with whatever waited.
        manager().setSaveInterval(std::chrono::hours(1));
        const int before = manager().writeCount();
        model.setTitle(b.id, QString());
        model.setIcon(b.id, QStringLiteral("No Such Symbol"));
        QCOMPARE(model.setPrompt(b.id, QStringLiteral("line one\nline two")), 17);
        QCOMPARE(manager().writeCount(), before);
        QVERIFY(manager().hasPendingSave());
        model.setEnabled(b.id, false);
        QVERIFY(!manager().hasPendingSave());
        model.setReplaceContent(b.id, true);
        QCOMPARE(manager().writeCount(), before + 2);
        manager().setSaveInterval(SettingsManager::kTypingSaveInterval);
        AIActionConfig expected = b;
        expected.title = QString();
        expected.icon = QStringLiteral("No Such Symbol");
        expected.prompt = QStringLiteral("line one\nline two");
        expected.isEnabled = false;
        expected.replaceContent = true;
        QCOMPARE(manager().settings().aiActions, (QList<AIActionConfig>{a, expected}));
        QCOMPARE(manager().settings().uiTheme, QStringLiteral("linear"));

        // The file holds every setting and the edited action as stored.
        QFile file(manager().filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(stored.size(), 16);
        QCOMPARE(AppSettings::decode(QJsonDocument(stored).toJson())->aiActions.at(1), expected);

        const int writes = manager().writeCount();
        model.setEnabled(b.id, false);
        model.setTitle(QStringLiteral("gone"), QStringLiteral("x"));
        model.setReplaceContent(AIActionConfig::newId(), true);
        model.deleteAction(QStringLiteral("gone"));
        model.toggleExpanded(QStringLiteral("gone"));
        QCOMPARE(manager().writeCount(), writes);
        QCOMPARE(manager().settings().aiActions.size(), 2);
    }

    // Prompts and model names keep to their bounds, never splitting a character pair; the
    // editor wraps a prompt anywhere only when it holds a run too long to wrap at words.
    void textsKeepToTheirBounds()
    {
        const AIActionConfig a = action(QStringLiteral("A"));
        setActions({a});
        AIActionListModel actions;
        const qsizetype bound = AIActionConfig::kMaxPromptLength;
        QCOMPARE(actions.setPrompt(a.id, QString(bound, QLatin1Char('p'))), bound);
        QCOMPARE(actions.setPrompt(a.id, QString(bound + 5, QLatin1Char('q'))), bound);
        QCOMPARE(manager().settings().aiActions.at(0).prompt, QString(bound, QLatin1Char('q')));
        const QString split = QString(bound - 1, QLatin1Char('r')) + QString::fromUtf8("\U0001F600");
        QCOMPARE(actions.setPrompt(a.id, split), bound - 1);
        QCOMPARE(manager().settings().aiActions.at(0).prompt, split.left(bound - 1));

        AISettingsModel model;
        QCOMPARE(model.setModelName(QString(300, QLatin1Char('m'))), AISettingsModel::kMaxModelNameLength);
        QCOMPARE(manager().settings().aiModel, QString(AISettingsModel::kMaxModelNameLength, QLatin1Char('m')));
        QCOMPARE(model.setModelName(QStringLiteral("deepseek-chat")), 13);
        QCOMPARE(manager().settings().aiModel, QStringLiteral("deepseek-chat"));

        const qsizetype longest = AIActionListModel::kLongestWordWrappedRun;
        QVERIFY(!AIActionListModel::wrapsAnywhere(QStringLiteral("Summarize this text:\n")));
        QVERIFY(!AIActionListModel::wrapsAnywhere(QString(longest, QLatin1Char('w')) + QLatin1Char(' ') +
                                                  QString(longest, QLatin1Char('w'))));
        QVERIFY(AIActionListModel::wrapsAnywhere(QStringLiteral("Decode: ") + QString(longest + 1, QLatin1Char('w'))));
        manager().flush();
    }

    // Two actions with one id (a hand-edited file): each card edits and deletes its own, and
    // both expand together, as the expanded set holds ids.
    void repeatedIdsKeepTheirOwnRows()
    {
        const QString shared = AIActionConfig::newId();
        const AIActionConfig first = action(QStringLiteral("First"), shared);
        const AIActionConfig second = action(QStringLiteral("Second"), shared);
        const AIActionConfig other = action(QStringLiteral("Other"));
        setActions({first, second, other});
        AIActionListModel model;
        QCOMPARE(model.keys(), (QStringList{shared, shared + QStringLiteral("#2"), other.id}));

        model.setTitle(shared + QStringLiteral("#2"), QStringLiteral("Renamed"));
        QCOMPARE(manager().settings().aiActions.at(0).title, QStringLiteral("First"));
        QCOMPARE(manager().settings().aiActions.at(1).title, QStringLiteral("Renamed"));

        model.toggleExpanded(shared + QStringLiteral("#2"));
        QVERIFY(expanded(model, 0) && expanded(model, 1) && !expanded(model, 2));

        model.deleteAction(shared + QStringLiteral("#2"));
        QCOMPARE(titles(model), (QStringList{QStringLiteral("First"), QStringLiteral("Other")}));
        QVERIFY(expanded(model, 0));
    }

    // Adding appends collapsed actions; the expanded set survives deleting and restoring.
    void addDeleteRestoreKeepTheExpandedSet()
    {
        AIActionListModel model;
        QCOMPARE(model.actions(), AIActionConfig::defaults());
        model.addAction();
        model.addAction();
        QCOMPARE(model.rowCount(), 6);
        QVERIFY(model.keys().at(4) != model.keys().at(5));
        QVERIFY(!expanded(model, 4) && !expanded(model, 5));

        const QString explain = AIActionConfig::defaults().at(2).id;
        model.toggleExpanded(explain);
        model.deleteAction(explain);
        QCOMPARE(model.rowCount(), 5);
        QVERIFY(model.isExpanded(explain));
        model.restoreDefaults();
        QCOMPARE(manager().settings().aiActions, AIActionConfig::defaults());
        QVERIFY(expanded(model, 2));

        // An empty list is stored as such.
        for (const AIActionConfig &shown : AIActionConfig::defaults())
            model.deleteAction(shown.id);
        QCOMPARE(model.rowCount(), 0);
        QFile file(manager().filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("\"aiActions\":[]"));
    }

    void providerChoices_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("showsBaseUrl");
        QTest::newRow("deepseek") << QStringLiteral("deepseek") << 0 << false;
        QTest::newRow("custom") << QStringLiteral("custom") << 1 << true;
        QTest::newRow("the label") << QStringLiteral("Custom") << -1 << false;
        QTest::newRow("padded") << QStringLiteral("custom ") << -1 << false;
        QTest::newRow("empty") << QString() << -1 << false;
    }

    void providerChoices()
    {
        QFETCH(QString, stored);
        QFETCH(int, row);
        QFETCH(bool, showsBaseUrl);
        manager().update([&](AppSettings &s) { s.aiProvider = stored; });
        AISettingsModel model;
        QCOMPARE(model.providerChoices(), (QStringList{QStringLiteral("DeepSeek"), QStringLiteral("Custom")}));
        QCOMPARE(model.providerIndex(), row);
        QCOMPARE(model.showsBaseUrl(), showsBaseUrl);

        // Choosing what is stored, or no choice at all, writes nothing.
        const int writes = manager().writeCount();
        model.chooseProvider(row);
        model.chooseProvider(2);
        QCOMPARE(manager().writeCount(), writes);
        QCOMPARE(manager().settings().aiProvider, stored);
    }

    // The key row against the real keyring: a second click while a reveal reads cancels it,
    // and an edit while hidden is not taken.
    void revealIsCancelledByASecondClick()
    {
        waitForKeyring([](QObject *context, std::function<void(bool)> done) {
            KeychainHelper::set(QStringLiteral("sk-stored"), KeychainHelper::kApiKeyAccount, context, done);
        });
        AISettingsModel model;
        QSignalSpy changed(&model, &AISettingsModel::keyChanged);
        model.setApiKey(QStringLiteral("typed while hidden"));
        QVERIFY(!model.isKeyRevealed());

        model.toggleKeyReveal();
        QVERIFY(model.isRevealPending());
        model.toggleKeyReveal();
        QVERIFY(!model.isRevealPending());
        // The read still finishes (jobs run in order); a later lookup shows it changed nothing.
        model.appeared();
        QTRY_VERIFY(model.hasStoredKey());
        QVERIFY(!model.isKeyRevealed());
        QCOMPARE(model.apiKey(), QString());
        QCOMPARE(model.hiddenKeyText(), QString(16, QChar(0x2022)));

        model.toggleKeyReveal();
        QTRY_VERIFY(model.isKeyRevealed());
        QCOMPARE(model.apiKey(), QStringLiteral("sk-stored"));
        model.toggleKeyReveal();
        QCOMPARE(model.apiKey(), QString());
        QVERIFY(model.hasStoredKey());
        waitForKeyring([](QObject *context, std::function<void(bool)> done) {
            KeychainHelper::remove(KeychainHelper::kApiKeyAccount, context, done);
        });
    }
};

QTEST_MAIN(AISettingsModelTest)
#include "tst_ai_settings_model.moc"
