#include "core/Database/SearchIndex.h"

#include "core/Database/DatabaseConnection.h"
#include "core/Database/DatabasePool.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <atomic>

Q_LOGGING_CATEGORY(lcSearchIndex, "me.kelmor.quellbox.SearchIndex", QtInfoMsg)

namespace SearchIndex {

namespace {

const QString kTable = QStringLiteral("clips_search");
// Each connection's own view of the index's trigrams, with the number of clips of each.
const QString kTermList = QStringLiteral("clips_search_terms");
const QStringList kTriggers{QStringLiteral("clips_search_insert"), QStringLiteral("clips_search_delete"),
                            QStringLiteral("clips_search_update")};

// A long search text asks the index for this many of its trigrams at most, spread over it:
// each one more costs a read of its list of clips and narrows the candidates of a long text
// no further to speak of.
constexpr qsizetype kMostTrigrams = 12;

// Contentless (content=''), without positions (detail=none) and without sizes (columnsize=0):
// the index holds only which clips hold each trigram of the folded preview, a fraction of the
// disk a copy of the text with positions would take.
const char *const kCreateTable = "CREATE VIRTUAL TABLE clips_search USING fts5(folded_preview, content='', "
                                 "detail=none, columnsize=0, tokenize='trigram case_sensitive 1');";
// The triggers hand the index each folded preview as it is written, and as it was before a
// change or a delete to take its trigrams out again; folding is stable for every character
// Unicode has assigned, so the same text always gives the same trigrams. %1 and %2 stand for
// what the index holds of the new and of the old preview (kIndexedText).
const char *const kCreateTriggers = R"sql(
CREATE TRIGGER clips_search_insert AFTER INSERT ON clips BEGIN
    INSERT INTO clips_search (rowid, folded_preview) VALUES (new.id, %1);
END;
CREATE TRIGGER clips_search_delete AFTER DELETE ON clips BEGIN
    INSERT INTO clips_search (clips_search, rowid, folded_preview) VALUES ('delete', old.id, %2);
END;
CREATE TRIGGER clips_search_update AFTER UPDATE OF id, text_preview ON clips
WHEN old.id IS NOT new.id OR old.text_preview IS NOT new.text_preview BEGIN
    INSERT INTO clips_search (clips_search, rowid, folded_preview) VALUES ('delete', old.id, %2);
    INSERT INTO clips_search (rowid, folded_preview) VALUES (new.id, %1);
END;
)sql";

// What the index holds of a preview: its folded text with its end marked by two U+0001, so
// that every character of it, the last two too, begins a trigram. A search of one or two
// characters then finds its clips among the trigrams that begin with it. (A preview that holds
// the mark itself only adds candidates, which the check of the whole text passes over.)
// The index's trigram reader ends a text at a NUL, so a NUL stands as a space in the index
// (and in what a search asks of it, indexedForm()): a text past the NUL is found too, and the
// check, which sees the NUL, keeps a space from matching it.
const char *const kIndexedText = "quellbox_fold_nul_as_space(%1) || char(1, 1)";

QString indexedText(const char *preview)
{
    return QString::fromLatin1(kIndexedText).arg(QLatin1String(preview));
}

// A folded search text as the index holds it (kIndexedText).
QString indexedForm(QString folded)
{
    return folded.replace(QChar(0), QLatin1Char(' '));
}

// Above this many trigrams beginning with a short search, reading their lists of clips costs
// more than reading the previews newest first, which then soon fills a page.
constexpr int kMostShortSearchTerms = 64;

// An index query term that stands for `trigram` literally: inside double quotes every character
// is literal but the quote itself, written twice.
QString quotedTerm(QString trigram)
{
    trigram.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + trigram + QLatin1Char('"');
}

std::atomic<bool> g_unreadableReported{false};

void dropTriggers(db::Connection &db)
{
    for (const QString &trigger : kTriggers)
        db.executeScript(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger));
}

void createTriggers(db::Connection &db)
{
    db.executeScript(
        QString::fromUtf8(kCreateTriggers).arg(indexedText("new.text_preview"), indexedText("old.text_preview")));
}

// Indexes every clip, into an index that holds none of them.
void fill(db::Connection &db)
{
    db.execute(QStringLiteral("INSERT INTO %1 (rowid, folded_preview) SELECT id, %2 FROM clips")
                   .arg(kTable, indexedText("text_preview")));
}

} // namespace

bool narrows(const QString &text)
{
    qsizetype characters = 0;
    for (auto it = text.cbegin(); it != text.cend() && characters < kShortestQuery; ++it) {
        // A surrogate pair is one character.
        if (!it->isLowSurrogate())
            ++characters;
    }
    return characters >= kShortestQuery;
}

QString matchExpression(const QString &searchFolded)
{
    const QString folded = indexedForm(searchFolded);
    QList<QStringView> characters;
    for (qsizetype at = 0; at < folded.size();) {
        const qsizetype length =
            folded.at(at).isHighSurrogate() && at + 1 < folded.size() && folded.at(at + 1).isLowSurrogate() ? 2 : 1;
        characters.append(QStringView(folded).mid(at, length));
        at += length;
    }
    const qsizetype last = characters.size() - 3;
    if (last < 0)
        return {};
    // Every trigram narrows most; a long text gives a spread of them.
    QList<qsizetype> starts;
    const qsizetype wanted = std::min(kMostTrigrams, last + 1);
    for (qsizetype k = 0; k < wanted; ++k)
        starts.append(wanted == 1 ? 0 : (k * last + (wanted - 1) / 2) / (wanted - 1));
    QStringList terms;
    for (const qsizetype start : std::as_const(starts)) {
        QString trigram;
        for (qsizetype i = start; i < start + 3; ++i)
            trigram += characters.at(i);
        const QString term = quotedTerm(trigram);
        if (!terms.contains(term))
            terms.append(term);
    }
    return terms.join(QLatin1String(" AND "));
}

void addTermList(db::Connection &db)
{
    try {
        db.executeScript(QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS temp.%1 USING fts5vocab(main, %2, 'row')")
                             .arg(kTermList, kTable));
    } catch (const db::DatabaseError &error) {
        qCWarning(lcSearchIndex).noquote()
            << QStringLiteral("The list of the search index's trigrams could not be made (%1); searches of one or two "
                              "characters read every clip")
                   .arg(error.description());
    }
}

std::optional<QString> shortMatchExpression(db::Connection &db, const QString &searchFolded)
{
    const QString folded = indexedForm(searchFolded);
    // The index's trigrams come in the order of their UTF-8 bytes: those that begin with the
    // search text follow one another from the first at or after it.
    QStringList terms;
    qint64 clipsNamed = 0;
    bool common = false;
    db.forEachRow(QStringLiteral("SELECT term, doc FROM temp.%1 WHERE term >= ?").arg(kTermList), {folded},
                  [&](const db::Row &row) {
                      const QString term = row.value(0).toString();
                      if (!term.startsWith(folded))
                          return false;
                      clipsNamed += row.value(1).toLongLong();
                      terms.append(quotedTerm(term));
                      common = terms.size() > kMostShortSearchTerms || clipsNamed >= kMostCandidates;
                      return !common;
                  });
    if (common)
        return std::nullopt;
    return terms.join(QLatin1String(" OR "));
}

int candidateCount(db::Connection &db, const QString &matchExpression, int limit)
{
    return db
        .fetchValue(QStringLiteral("SELECT count(*) FROM (SELECT rowid FROM clips_search WHERE clips_search MATCH ? "
                                   "LIMIT ?)"),
                    {matchExpression, limit})
        .toInt();
}

void reportUnreadable(const db::DatabaseError &error)
{
    if (!g_unreadableReported.exchange(true))
        qCWarning(lcSearchIndex).noquote()
            << QStringLiteral("The search index cannot be read (%1); searches read every clip instead")
                   .arg(error.description());
}

bool build(db::Connection &db)
{
    db.executeScript(QStringLiteral("SAVEPOINT search_index"));
    try {
        dropTriggers(db);
        db.executeScript(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kTable));
        db.executeScript(QString::fromLatin1(kCreateTable));
        createTriggers(db);
        fill(db);
        db.executeScript(QStringLiteral("RELEASE search_index"));
        return true;
    } catch (const db::DatabaseError &error) {
        db.executeScript(QStringLiteral("ROLLBACK TO search_index; RELEASE search_index"));
        qCWarning(lcSearchIndex).noquote()
            << QStringLiteral("The search index could not be built (%1); searches read every clip")
                   .arg(error.description());
    }
    drop(db);
    return false;
}

void readPastNul(db::Connection &db)
{
    if (!isComplete(db))
        return;
    // Only a preview that holds a NUL was indexed in part; its trigrams cannot be told apart
    // from those of a store built anew with NULs read past (this same update may have done
    // that), so such a store's index is built again. Any other store needs new triggers only.
    const bool cutAtNul =
        db.fetchValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM clips WHERE instr(text_preview, char(0)) > 0)"))
            .toBool();
    if (cutAtNul) {
        build(db);
        return;
    }
    dropTriggers(db);
    createTriggers(db);
}

bool isComplete(db::Connection &db)
{
    const QVariant count = db.fetchValue(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = ?) OR (type = 'trigger' "
                       "AND tbl_name = 'clips' AND name IN (?, ?, ?))"),
        {kTable, kTriggers.at(0), kTriggers.at(1), kTriggers.at(2)});
    return count.toInt() == 1 + kTriggers.size();
}

void drop(db::Connection &db)
{
    // The triggers first: without them no write of `clips` can fail on the index. A table
    // that SQLite cannot even drop cannot be searched either.
    try {
        dropTriggers(db);
        db.executeScript(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kTable));
    } catch (const db::DatabaseError &error) {
        qCWarning(lcSearchIndex).noquote()
            << QStringLiteral("The search index could not be taken out whole (%1)").arg(error.description());
    }
}

bool dropAfterFailedWrite(db::DatabasePool &pool, const QString &failure)
{
    try {
        return pool.write([&failure](db::Connection &db) {
            const QVariant parts =
                db.fetchValue(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ? OR name IN (?, ?, ?)"),
                              {kTable, kTriggers.at(0), kTriggers.at(1), kTriggers.at(2)});
            if (parts.toInt() == 0)
                return false;
            qCWarning(lcSearchIndex).noquote()
                << QStringLiteral("A write of the clip store failed (%1); the search index is taken out and the "
                                  "write tried again, and searches read every clip until the next start builds it")
                       .arg(failure);
            drop(db);
            return true;
        });
    } catch (const std::exception &) {
        return false;
    }
}

void ensure(db::DatabasePool &pool)
{
    try {
        pool.write([](db::Connection &db) {
            if (isComplete(db))
                return;
            qCWarning(lcSearchIndex) << "The search index is incomplete; it is built again";
            if (build(db))
                qCInfo(lcSearchIndex) << "The search index was built again";
        });
    } catch (const std::exception &error) {
        qCWarning(lcSearchIndex).noquote()
            << QStringLiteral("The search index could not be checked (%1)").arg(QString::fromUtf8(error.what()));
    }
}

bool compactStep(db::Connection &db, qint64 clips)
{
    // Filling the index again reads and folds this many previews in a few milliseconds. A
    // merge step is no cheaper: it writes a few pages of what is left, but reads everything
    // the deleted clips left until it has them, which after a large trim is the whole index.
    constexpr qint64 kMostClipsRefilled = 1000;
    constexpr int kPagesPerMerge = 64;
    if (!isComplete(db))
        return false;
    if (clips <= kMostClipsRefilled) {
        db.execute(QStringLiteral("INSERT INTO %1 (%1) VALUES ('delete-all')").arg(kTable));
        fill(db);
        return false;
    }
    // A negative amount merges every part of the index, step by step, into one, leaving out
    // what was deleted; a step that changes less than two rows found nothing left to merge.
    const qint64 before = db.totalChanges();
    db.execute(QStringLiteral("INSERT INTO %1 (%1, rank) VALUES ('merge', ?)").arg(kTable), {-kPagesPerMerge});
    return db.totalChanges() - before >= 2;
}

} // namespace SearchIndex
