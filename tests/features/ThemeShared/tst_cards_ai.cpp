/*
 * Drives ThemeClipCardLogic::runAI and the card's context menu against a loopback HTTP server set
 * as the custom AI provider. It checks what reaches the server, what AppState reports as the AI
 * result, and what the store and the loaded list hold afterwards. initTestCase writes the provider
 * settings and API key once, then creates the folder, the AppState and the list model. init resets
 * the server's answer and reloads the two clips before each test. Every non-empty AI result is
 * recorded as a "title | text | replaced" line in m_results, so tests compare those lines in
 * order: first the waiting line, then the answer or the error.
 */
#include "CardsFixtures.h"
#include "common/EventLoopWaits.h"
#include "common/LoopbackHttpServer.h"

#include "core/AI/AIService.h"
#include "core/AppState.h"
#include "core/Settings/KeychainHelper.h"
#include "core/Settings/SettingsManager.h"
#include "features/ThemeShared/ClipCardInteraction.h"
#include "features/ThemeShared/ThemeClipCardLogic.h"
#include "features/ThemeShared/ThemeClipListModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(QuellboxPlugin)

using Response = LoopbackHttpServer::Response;

namespace {

// Passed to runAI as the waiting text, so the first result of each run carries it as its text.
const QString kWaiting = QStringLiteral("Thinking…");

// Gives each action a fresh id. replace decides whether the answer overwrites the clip, with the
// whole text sent, or is only shown and kept, with the preview sent.
AIActionConfig aiAction(const QString &title, bool replace)
{
    AIActionConfig action;
    action.id = AIActionConfig::newId();
    action.title = title;
    action.prompt = QStringLiteral("Work on this:");
    action.icon = QStringLiteral("text.quote");
    action.replaceContent = replace;
    return action;
}

// "title | text | replaced" for readable comparisons.
QString describe(const std::optional<AIResultState> &result)
{
    if (!result)
        return QStringLiteral("(none)");
    return QStringLiteral("%1 | %2 | %3")
        .arg(result->action(), result->text(),
             result->didReplace() ? QStringLiteral("replaced") : QStringLiteral("kept"));
}

// Takes the content of the second entry of the request's "messages" array, which the tests compare
// with the clip text that should have been sent. Absent keys yield an empty string through QJson's
// defaults.
QString sentText(const LoopbackHttpServer::Request &request)
{
    const QJsonArray messages =
        QJsonDocument::fromJson(request.body).object().value(QStringLiteral("messages")).toArray();
    return messages.at(1).toObject().value(QStringLiteral("content")).toString();
}

} // namespace

class CardAITest : public QObject {
    Q_OBJECT

private:
    // Its origin goes into the AI base URL in initTestCase, so the same server must live for the
    // whole test case.
    LoopbackHttpServer m_server;
    AppState *m_state = nullptr;
    std::unique_ptr<ThemeClipListModel> m_model;
    // Filled only by the aiResultChanged connection made in initTestCase.
    QStringList m_results;
    qint64 m_folderId = 0;
    ClipRecord m_clip;
    ClipRecord m_other;
    // Both actions are built before initTestCase writes them into the settings, with m_replace
    // first.
    const AIActionConfig m_keep = aiAction(QStringLiteral("Summarize"), false);
    const AIActionConfig m_replace = aiAction(QStringLiteral("Rewrite"), true);

    // A stored text clip of 1,000 characters (its preview holds 300) in a folder, with a source
    // and metadata, loaded in the list beside another clip.
    void loadFreshClips()
    {
        // The clip is 700 'a' then 300 'b'. Because the preview is the first 300 characters, a
        // sent text equal to the preview shows the 'b' tail was not sent.
        m_clip = cards::textClip(QString(700, QLatin1Char('a')) + QString(300, QLatin1Char('b')));
        m_clip.folderId = m_folderId;
        m_clip.sourceApp = QStringLiteral("Editor");
        m_clip.metadata = QStringLiteral(R"({"mine":1})");
        // A fixed creation time lets the replacing test check that it survives replacement.
        m_clip.createdAt = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
        cards::store(m_clip);
        m_other = cards::textClip(QStringLiteral("other"));
        cards::store(m_other);
        // m_clip comes first in the list, and the replacing test checks that it stays first.
        m_state->setClips({m_clip, m_other});
        // Clearing the result records nothing, because the connection skips empty results;
        // m_results is then emptied too.
        m_state->setAiResult(std::nullopt);
        m_results.clear();
    }

    // Linear search. A uuid not in the list yields a default ClipRecord, whose fields then fail
    // the caller's comparisons.
    ClipRecord loaded(const QString &uuid) const
    {
        for (const ClipRecord &clip : m_state->clips()) {
            if (clip.uuid == uuid)
                return clip;
        }
        return {};
    }

    // Checks both the stored row and the loaded copy. A failed check returns only from this
    // helper, not from the calling test.
    void verifyUnchanged(const ClipRecord &clip)
    {
        const std::optional<ClipRecord> row = cards::stored(clip.uuid);
        QVERIFY(row);
        QCOMPARE(row->content, clip.content);
        QCOMPARE(row->textPreview, clip.textPreview);
        QCOMPARE(row->contentHash, clip.contentHash);
        const ClipRecord listed = loaded(clip.uuid);
        QCOMPARE(listed.content, clip.content);
        QCOMPARE(listed.textPreview, clip.textPreview);
        QCOMPARE(listed.contentHash, clip.contentHash);
    }

private slots:
    void initTestCase()
    {
        // The server must already be listening, because its origin is read right below.
        QVERIFY(m_server.isListening());
        // m_replace is listed first, so the menu test finds "Rewrite" as the first entry.
        SettingsManager::shared().update([this](AppSettings &settings) {
            settings.aiProvider = QStringLiteral("custom");
            settings.aiModel = QStringLiteral("test-model");
            settings.aiBaseUrl = m_server.origin() + QStringLiteral("/v1");
            settings.aiActions = {m_replace, m_keep};
        });
        bool stored = false;
        bool done = false;
        // The key is stored asynchronously. QTRY_VERIFY runs the event loop until the callback has
        // set done.
        KeychainHelper::set(QStringLiteral("sk-card-test"), KeychainHelper::kApiKeyAccount, this, [&](bool ok) {
            stored = ok;
            done = true;
        });
        QTRY_VERIFY(done);
        QVERIFY(stored);

        // A real folder row, so the clip carries a folder id that the replacing test can check
        // after the write.
        m_folderId = AppDatabase::shared().pool().write([](db::Connection &db) {
            db.execute(QStringLiteral("INSERT INTO folders (name) VALUES (?)"), {QStringLiteral("Work")});
            return db.lastInsertRowId();
        });
        m_state = new AppState(this);
        m_model = std::make_unique<ThemeClipListModel>(m_state);
        // Records each change to a non-empty result. Clearing the result adds no line.
        connect(m_state, &AppState::aiResultChanged, this, [this] {
            if (m_state->aiResult())
                m_results.append(describe(m_state->aiResult()));
        });
    }

    void init()
    {
        // Each test starts from a server answering "ok"; tests needing another answer call
        // respondWith.
        m_server.setHandler([](const LoopbackHttpServer::Request &) { return LoopbackHttpServer::answer("ok"); });
        loadFreshClips();
    }

    void aKeptAnswerLeavesTheClipAndShowsTheAnswer()
    {
        m_server.respondWith(LoopbackHttpServer::answer(QStringLiteral("  a short summary\n")));
        // The count before the run lets the test check that exactly one request went out.
        const int before = int(m_server.requests().size());
        // The waiting result is published synchronously inside runAI, as the next check shows
        // without waiting.
        ThemeClipCardLogic::runAI(m_keep, m_clip, *m_state, kWaiting);
        // The waiting state comes at once, before any answer.
        QCOMPARE(m_results, QStringList{QStringLiteral("Summarize | Thinking… | kept")});
        // Runs the event loop until the answer arrives and a second result is recorded.
        QTRY_COMPARE(m_results.size(), 2);
        // The answer is shown untrimmed: the leading spaces and the newline survive.
        QCOMPARE(m_results.last(), QStringLiteral("Summarize |   a short summary\n | kept"));
        QCOMPARE(m_server.requests().size(), before + 1);
        // A kept answer is asked of the preview.
        QCOMPARE(sentText(m_server.requests().last()), *m_clip.textPreview);
        verifyUnchanged(m_clip);
        // A kept answer is written into the clip's metadata JSON under the key
        // AIService::metadataKey gives for the action, while content, preview and hash stay as
        // they were.
        const QJsonObject metadata = QJsonDocument::fromJson(cards::stored(m_clip.uuid)->metadata->toUtf8()).object();
        QCOMPARE(metadata.value(AIService::metadataKey(m_keep)).toString(), QStringLiteral("  a short summary\n"));
    }

    void aReplacingAnswerReplacesTheClipBeforeSayingSo()
    {
        // 350 'y' plus "✨ done" is 356 characters, and the preview is its first 300 'y'.
        const QString answer = QString(350, QLatin1Char('y')) + QStringLiteral("✨ done");
        m_server.respondWith(LoopbackHttpServer::answer(answer));
        QSignalSpy rowChanges(m_model.get(), &QAbstractItemModel::dataChanged);
        // When the window is told "replaced", the store holds the new text already.
        std::optional<QByteArray> storedWhenReplaced;
        QObject scope; // a check that fails returns early: the connection goes with this scope
        // Captures the stored content at the moment the "replaced" result is published.
        const auto connection = connect(m_state, &AppState::aiResultChanged, &scope, [&] {
            if (m_state->aiResult() && m_state->aiResult()->didReplace())
                storedWhenReplaced = cards::stored(m_clip.uuid)->content;
        });
        ThemeClipCardLogic::runAI(m_replace, m_clip, *m_state, kWaiting);
        QCOMPARE(m_results, QStringList{QStringLiteral("Rewrite | Thinking… | kept")});
        QTRY_COMPARE(m_results.size(), 2);
        // The connection is dropped once both results are in, so later result changes cannot
        // overwrite storedWhenReplaced.
        disconnect(connection);
        QCOMPARE(m_results.last(), QStringLiteral("Rewrite | %1 | replaced").arg(answer));
        // Shows that the store was written before the result said "replaced".
        QCOMPARE(storedWhenReplaced, answer.toUtf8());

        // The whole text was sent, not its preview.
        QCOMPARE(sentText(m_server.requests().last()), QString::fromUtf8(m_clip.content));

        const QByteArray content = answer.toUtf8();
        const QString preview = QString(300, QLatin1Char('y'));
        // The hash is taken over the UTF-8 bytes of the answer, as in the store.
        const QString hash = ClipRecord::sha256(content);
        const std::optional<ClipRecord> row = cards::stored(m_clip.uuid);
        QCOMPARE(row->content, content);
        QCOMPARE(row->textPreview, preview);
        QCOMPARE(row->contentHash, hash);
        QCOMPARE(row->characterCount, std::optional<qint64>(356)); // "✨" is one character
        // Replacement changes only content, preview, hash and character count; creation time,
        // metadata, folder, source app and the deleted flag carry over.
        QCOMPARE(row->createdAt, m_clip.createdAt);
        QCOMPARE(row->metadata, m_clip.metadata);
        QCOMPARE(row->folderId, std::optional<qint64>(m_folderId));
        QCOMPARE(row->sourceApp, m_clip.sourceApp);
        QCOMPARE(row->isDeleted, 0);

        const ClipRecord listed = loaded(m_clip.uuid);
        QCOMPARE(listed.content, content);
        QCOMPARE(listed.textPreview, preview);
        QCOMPARE(listed.contentHash, hash);
        QCOMPARE(listed.characterCount, row->characterCount);
        QCOMPARE(listed.createdAt, m_clip.createdAt);
        QCOMPARE(listed.metadata, m_clip.metadata);
        QCOMPARE(listed.folderId, m_clip.folderId);
        // The replaced clip keeps its place at the front of the list.
        QCOMPARE(m_state->clips().first().uuid, m_clip.uuid);
        verifyUnchanged(m_other);

        // The strip's row shows the new text.
        const QModelIndex index = m_model->index(m_model->rowOf(m_clip.uuid));
        QCOMPARE(m_model->data(index, ThemeClipListModel::TextPreviewRole).toString(), preview);
        QVERIFY(!rowChanges.isEmpty());
    }

    void aReplacingActionRefusesAnOverlongText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sent");
        // The limit is 100,000 characters counted as code points: 100,000 emoji, each two UTF-16
        // units, are still accepted, while 100,001 plain characters are refused.
        QTest::newRow("100,000 characters") << QString(100000, QLatin1Char('z')) << true;
        QTest::newRow("100,000 emoji (two UTF-16 units each)") << QStringLiteral("😀").repeated(100000) << true;
        QTest::newRow("100,001 characters") << QString(100001, QLatin1Char('z')) << false;
    }

    void aReplacingActionRefusesAnOverlongText()
    {
        QFETCH(QString, text);
        QFETCH(bool, sent);
        ClipRecord clip = cards::textClip(text);
        cards::store(clip);
        m_state->setClips({clip});
        const int before = int(m_server.requests().size());
        m_server.respondWith(LoopbackHttpServer::answer(QStringLiteral("shorter")));
        ThemeClipCardLogic::runAI(m_replace, clip, *m_state, kWaiting);
        // A refused text yields only the error result, with no waiting line. The check runs
        // without waiting, so the refusal happens synchronously.
        if (!sent) {
            QCOMPARE(m_results.size(), 1);
            QVERIFY2(m_results.first().startsWith(QStringLiteral("Error | The text is too long to replace")),
                     qPrintable(m_results.first()));
            QVERIFY(m_results.first().contains(QStringLiteral("100,000")));
            // Waits 100 ms for any request to reach the server and expects none.
            QVERIFY(noSignalWithin(&m_server, &LoopbackHttpServer::requestReceived, 100));
            QCOMPARE(m_server.requests().size(), before);
            verifyUnchanged(clip);
            return;
        }
        QTRY_COMPARE(m_results.size(), 2);
        QCOMPARE(m_results.last(), QStringLiteral("Rewrite | shorter | replaced"));
        QCOMPARE(sentText(m_server.requests().last()), text);
        // A kept answer of the same long text sends only its preview: nothing to refuse.
        m_results.clear();
        // The same long text with the keeping action sends only its preview, so no limit applies.
        ThemeClipCardLogic::runAI(m_keep, clip, *m_state, kWaiting);
        QTRY_COMPARE(m_results.size(), 2);
        QCOMPARE(m_results.last(), QStringLiteral("Summarize | shorter | kept"));
    }

    void aFailedRequestShowsTheErrorAndKeepsTheClip()
    {
        // A 500 status with body "boom". The error line quotes both, and didReplace stays false.
        m_server.respondWith(Response{500, "boom", {}, false});
        ThemeClipCardLogic::runAI(m_replace, m_clip, *m_state, kWaiting);
        QTRY_COMPARE(m_results.size(), 2);
        QCOMPARE(m_results, (QStringList{QStringLiteral("Rewrite | Thinking… | kept"),
                                         QStringLiteral("Error | Server returned 500: boom | kept")}));
        verifyUnchanged(m_clip);
    }

    void aFailedWriteShowsTheErrorAndKeepsTheLoadedClip()
    {
        m_server.respondWith(LoopbackHttpServer::answer(QStringLiteral("new text")));
        // The store refuses to change this one row.
        AppDatabase::shared().pool().write([&](db::Connection &db) {
            // A SQLite trigger aborts content updates for this one uuid only. Its RAISE message
            // reaches the error text shown to the user.
            db.execute(QStringLiteral("CREATE TRIGGER refuse_replace BEFORE UPDATE OF content ON clips "
                                      "WHEN OLD.uuid = '%1' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                           .arg(m_clip.uuid));
        });
        ThemeClipCardLogic::runAI(m_replace, m_clip, *m_state, kWaiting);
        QTRY_COMPARE(m_results.size(), 2);
        // The trigger is dropped before any check, so a failing check cannot leave it for later
        // tests.
        AppDatabase::shared().pool().write(
            [](db::Connection &db) { db.execute(QStringLiteral("DROP TRIGGER refuse_replace")); });
        QVERIFY2(m_results.last().startsWith(QStringLiteral("Error | The answer could not replace the clip's text: ")),
                 qPrintable(m_results.last()));
        QVERIFY2(m_results.last().contains(QStringLiteral("refused by the test")), qPrintable(m_results.last()));
        QVERIFY(m_results.last().endsWith(QStringLiteral("| kept")));
        verifyUnchanged(m_clip);

        // A clip gone from the store meanwhile cannot be replaced either.
        m_results.clear();
        // The row is deleted only in the store; m_other stays in the loaded list. The request
        // still goes out, and the write then finds no row.
        AppDatabase::shared().pool().write([&](db::Connection &db) {
            db.execute(QStringLiteral("DELETE FROM clips WHERE uuid = ?"), {m_other.uuid});
        });
        ThemeClipCardLogic::runAI(m_replace, m_other, *m_state, kWaiting);
        QTRY_COMPARE(m_results.size(), 2);
        QCOMPARE(m_results.last(), QStringLiteral("Error | The answer could not replace the clip's text: the clip is "
                                                  "no longer in the clipboard history. | kept"));
        QCOMPARE(loaded(m_other.uuid).content, m_other.content);
    }

    void aReplacingActionOfATextHeldInPartSendsTheWholeText()
    {
        // Longer than a page holds: the loaded clip carries only its preview.
        const QString text = QStringLiteral("start ") + QString(40000, QLatin1Char('m')) + QStringLiteral(" end");
        ClipRecord clip = cards::textClip(text);
        cards::store(clip);
        // Read back as a page load would: the content is empty and the clip is flagged partial.
        const ClipRecord page = cards::paged(clip.uuid);
        QVERIFY(page.isContentPartial);
        QVERIFY(page.content.isEmpty());
        m_state->setClips({page});
        m_server.respondWith(LoopbackHttpServer::answer(QStringLiteral("rewritten")));
        // runAI reads the full text from the store before sending, as the sent text shows.
        ThemeClipCardLogic::runAI(m_replace, page, *m_state, kWaiting);
        QTRY_COMPARE(m_results.size(), 2);
        QCOMPARE(m_results.last(), QStringLiteral("Rewrite | rewritten | replaced"));
        QCOMPARE(sentText(m_server.requests().last()), text);
        QCOMPARE(loaded(clip.uuid).content, QByteArray("rewritten"));
        // After the replacement the loaded clip holds its whole content, so it is no longer
        // partial.
        QVERIFY(!loaded(clip.uuid).isContentPartial);

        // Gone from the store before it could be read whole: said so, nothing sent.
        m_results.clear();
        const int before = int(m_server.requests().size());
        ClipRecord gone = cards::textClip(text);
        cards::store(gone);
        const ClipRecord gonePage = cards::paged(gone.uuid);
        // The row is deleted before runAI, so reading the whole text fails. Only the error is
        // recorded, with no waiting line before it, and no request is sent.
        AppDatabase::shared().pool().write(
            [&](db::Connection &db) { db.execute(QStringLiteral("DELETE FROM clips WHERE uuid = ?"), {gone.uuid}); });
        ThemeClipCardLogic::runAI(m_replace, gonePage, *m_state, kWaiting);
        QTRY_COMPARE(m_results.size(), 1);
        QCOMPARE(m_results.last(), QStringLiteral("Error | The clip is no longer in the clipboard history. | kept"));
        QCOMPARE(m_server.requests().size(), before);
    }

    void theCardsMenuRunsTheChosenAction()
    {
        m_server.respondWith(LoopbackHttpServer::answer(QStringLiteral("from the menu")));
        // A card built in C++ without QML, given the state and clip directly.
        ClipCardInteraction card;
        card.setAppState(m_state);
        card.setClip(m_clip);
        card.setLoadingMessage(QStringLiteral("Working…"));
        std::unique_ptr<QMenu> menu = card.buildContextMenu();
        // The first menu entry is the first enabled action in the settings.
        QAction *rewrite = menu->actions().first();
        QCOMPARE(rewrite->text(), QStringLiteral("Rewrite"));
        rewrite->trigger();
        // The card's own loading message is used as the waiting text.
        QCOMPARE(m_results, QStringList{QStringLiteral("Rewrite | Working… | kept")});
        QTRY_COMPARE(m_results.size(), 2);
        QCOMPARE(m_results.last(), QStringLiteral("Rewrite | from the menu | replaced"));
        QCOMPARE(loaded(m_clip.uuid).content, QByteArray("from the menu"));
    }
};

QTEST_MAIN(CardAITest)
#include "tst_cards_ai.moc"
