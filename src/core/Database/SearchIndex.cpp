#include "core/Database/SearchIndex.h"

#include "core/Database/CaseFolding.h"
#include "core/Database/DatabaseConnection.h"
#include "core/Database/DatabasePool.h"
#include "core/Errors.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <random>

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcSearchIndex, "me.kelmor.quellbox.SearchIndex", QtInfoMsg)

namespace SearchIndex {

namespace {

const QString kTable = QStringLiteral("clips_search");
// Each connection's own view of the index's trigrams, with the number of clips of each.
const QString kTermList = QStringLiteral("clips_search_terms");
const QStringList kTriggers{QStringLiteral("clips_search_insert"), QStringLiteral("clips_search_delete"),
                            QStringLiteral("clips_search_update")};

// A long search text asks the index for this many of its trigrams at most, spread over it:
// each one more costs a read of its lists of clips, which for a common trigram is long, and
// with their places a few already leave almost no preview but those that hold the text.
constexpr qsizetype kMostTrigrams = 5;

// The index's reader of a text: each trigram with its place (a character from '0' on after it).
// The table names how many places it counts after the reader's name; one that names none counts
// kFormerPlaces.
constexpr char kTokenizer[] = "quellbox_trigram";

// Contentless (content=''), without positions (detail=none) and without sizes (columnsize=0):
// the index holds only which clips hold each trigram of the folded preview at each place, a
// fraction of the disk a copy of the text with positions would take.
QString createTableSql()
{
    return QStringLiteral("CREATE VIRTUAL TABLE clips_search USING fts5(folded_preview, content='', detail=none, "
                          "columnsize=0, tokenize='%1 %2')")
        .arg(QLatin1String(kTokenizer))
        .arg(kPlaces);
}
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

// Above this many trigrams beginning with a short search (at all their places), reading their
// lists of clips costs more than reading the previews newest first, which then soon fills a page.
constexpr int kMostShortSearchTerms = 256;
// The same above this many entries in their lists for each candidate a page may be read from: a
// clip is named once for each trigram beginning with the search and each place it starts at.
constexpr int kShortSearchEntriesPerCandidate = 4;

// The term of a trigram starting at `start` in the indexed text of an index of `places` places.
QString termAt(const QString &trigram, qsizetype start, int places)
{
    return trigram + QChar(u'0' + char16_t(start % places));
}

// How many places the store's index counts, from its table's reader.
int placesOf(db::Connection &db)
{
    const QString table =
        db.fetchValue(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {kTable})
            .toString();
    const qsizetype reader = table.indexOf(QLatin1String(kTokenizer) + QLatin1Char(' '));
    if (reader < 0)
        return kFormerPlaces;
    const qsizetype from = reader + qsizetype(qstrlen(kTokenizer)) + 1;
    const int places = table.mid(from, table.indexOf(QLatin1Char('\''), from) - from).toInt();
    return places > 0 ? places : kFormerPlaces;
}

// The index's reader, for FTS5: a text to index gives one term for each of its characters
// but its last two, the trigram that begins there with its place; a term searched for is taken
// as it is written. A character is a UTF-8 lead byte with what follows it, as the previews'
// text is read everywhere else; bytes that are no UTF-8 stand for themselves.
// Its one argument, when the table gives it, is how many places it counts.
int createTokenizer(void *, const char **arguments, int count, Fts5Tokenizer **tokenizer)
{
    const int places = count > 0 ? QByteArray(arguments[0]).toInt() : kFormerPlaces;
    if (count > 1 || places < 1 || places > kPlaces)
        return SQLITE_ERROR;
    *tokenizer = reinterpret_cast<Fts5Tokenizer *>(new int(places));
    return SQLITE_OK;
}

void deleteTokenizer(Fts5Tokenizer *tokenizer)
{
    delete reinterpret_cast<int *>(tokenizer);
}

int tokenize(Fts5Tokenizer *tokenizer, void *context, int flags, const char *text, int size,
             int (*token)(void *, int, const char *, int, int, int))
{
    const int places = *reinterpret_cast<int *>(tokenizer);
    if (flags & FTS5_TOKENIZE_QUERY)
        return size > 0 ? token(context, 0, text, size, 0, size) : SQLITE_OK;
    const auto isContinuation = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; };
    constexpr int kLongestCharacter = 4;
    const auto nextCharacter = [&](int at) {
        int end = at + 1;
        while (end < size && end - at < kLongestCharacter && isContinuation(text[end]))
            ++end;
        return end;
    };
    // Where the last three characters begin, and where the third ends.
    int begins[3] = {0, 0, 0};
    int characters = 0;
    char term[3 * kLongestCharacter + 1];
    for (int at = 0; at < size; ++characters) {
        begins[characters % 3] = at;
        at = nextCharacter(at);
        if (characters < 2)
            continue;
        const int first = begins[(characters - 2) % 3];
        const int length = at - first;
        std::copy(text + first, text + at, term);
        term[length] = char('0' + (characters - 2) % places);
        if (const int rc = token(context, 0, term, length + 1, first, at); rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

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

namespace {

// The characters of a folded search text as the index holds it, a surrogate pair as one.
QList<QString> charactersOf(const QString &searchFolded)
{
    const QString folded = indexedForm(searchFolded);
    QList<QString> characters;
    for (qsizetype at = 0; at < folded.size();) {
        const qsizetype length =
            folded.at(at).isHighSurrogate() && at + 1 < folded.size() && folded.at(at + 1).isLowSurrogate() ? 2 : 1;
        characters.append(folded.mid(at, length));
        at += length;
    }
    return characters;
}

QString trigramAt(const QList<QString> &characters, qsizetype start)
{
    return characters.at(start) + characters.at(start + 1) + characters.at(start + 2);
}

// The query for the clips that hold the text's trigrams that begin at `starts`, each at the
// place the text's order gives it. Wherever the text starts in a preview, its trigrams keep
// their distances there: one group of terms for each place its first trigram may have.
QString expressionFor(const QList<QString> &characters, const QList<qsizetype> &starts, int places)
{
    QStringList groups;
    for (int place = 0; place < places; ++place) {
        QStringList terms;
        for (const qsizetype start : starts) {
            const QString term = quotedTerm(termAt(trigramAt(characters, start), place + start, places));
            if (!terms.contains(term))
                terms.append(term);
        }
        groups.append(QLatin1Char('(') + terms.join(QLatin1String(" AND ")) + QLatin1Char(')'));
    }
    return groups.join(QLatin1String(" OR "));
}

} // namespace

QString matchExpression(const QString &searchFolded, int places)
{
    const QList<QString> characters = charactersOf(searchFolded);
    const qsizetype last = characters.size() - 3;
    if (last < 0)
        return {};
    // A spread of the trigrams, the first and the last among them.
    QList<qsizetype> starts;
    const qsizetype wanted = std::min(kMostTrigrams, last + 1);
    for (qsizetype k = 0; k < wanted; ++k)
        starts.append(wanted == 1 ? 0 : (k * last + (wanted - 1) / 2) / (wanted - 1));
    return expressionFor(characters, starts, places);
}

namespace {

// How many clips, spread over the history, tell how common a trigram is: a trigram in one clip
// of a thousand shows, and reading and counting them costs a few milliseconds once.
constexpr qint64 kSampleClips = 2000;

// A trigram as one number: its three characters' code points.
quint64 trigramKey(const QString &trigram)
{
    quint64 key = 0;
    for (const char32_t character : trigram.toUcs4())
        key = (key << 21) | character;
    return key;
}

// How many clips of a sample spread over a store's history hold each trigram: the same for
// every connection of the store, taken again once the history has grown by an eighth.
struct TrigramSample {
    QString store;
    qint64 newestId = -1;
    qint64 clips = 0;
    QHash<quint64, quint32> holding;
};

std::mutex g_sampleMutex;
TrigramSample g_sample;

TrigramSample takeSample(db::Connection &db, const QString &store, qint64 newestId)
{
    TrigramSample sample{store, newestId, 0, {}};
    QString ids;
    if (newestId > kSampleClips) {
        // One id at a random spot of each stretch: ids at even steps share their last digits,
        // and a history's texts often hold their own numbers.
        std::mt19937_64 random{quint64(newestId)};
        const qint64 stretch = newestId / kSampleClips;
        for (qint64 k = 0; k < kSampleClips; ++k)
            ids += (k ? QLatin1Char(',') : QLatin1Char('[')) +
                   QString::number(1 + k * stretch + qint64(random() % quint64(stretch)));
        ids += QLatin1Char(']');
    }
    const QString indexed = QString::fromLatin1(CaseFolding::kSqlNulAsSpaceFunction) + QStringLiteral("(text_preview)");
    const QString sql =
        ids.isEmpty()
            ? QStringLiteral("SELECT %1 FROM clips").arg(indexed)
            : QStringLiteral("SELECT %1 FROM clips WHERE id IN (SELECT value FROM json_each(?))").arg(indexed);
    QSet<quint64> seen;
    db.forEachRow(sql, ids.isEmpty() ? QVariantList{} : QVariantList{ids}, [&](const db::Row &row) {
        const QList<uint> characters = row.value(0).toString().toUcs4();
        seen.clear();
        for (qsizetype at = 0; at + 2 < characters.size(); ++at)
            seen.insert((quint64(characters[at]) << 42) | (quint64(characters[at + 1]) << 21) | characters[at + 2]);
        for (const quint64 key : std::as_const(seen))
            ++sample.holding[key];
        ++sample.clips;
        return true;
    });
    return sample;
}

// Each of `trigrams`' share of the clips that hold it, from the store's sample.
QList<double> sharesOf(db::Connection &db, const QList<QString> &trigrams)
{
    const QString store =
        db.fetchValue(QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'")).toString();
    const qint64 newestId = db.fetchValue(QStringLiteral("SELECT max(rowid) FROM clips")).toLongLong();
    std::lock_guard lock(g_sampleMutex);
    const qint64 drift = std::abs(newestId - g_sample.newestId);
    if (store.isEmpty() || g_sample.store != store || drift > g_sample.newestId / 8)
        g_sample = takeSample(db, store, newestId);
    QList<double> shares;
    for (const QString &trigram : trigrams) {
        // A trigram the sample lacks is taken as held by half a clip of it: rare, not absent.
        const double holding = std::max(0.5, double(g_sample.holding.value(trigramKey(trigram))));
        shares.append(std::min(1.0, holding / double(std::max<qint64>(1, g_sample.clips))));
    }
    return shares;
}

} // namespace

QString matchExpression(db::Connection &db, const QString &searchFolded, qint64 liveClips)
{
    // Reading one more clip's entry from a trigram's list costs about this share of looking up
    // a candidate and checking its preview (measured in a history of a million clips).
    constexpr double kEntriesPerCandidate = 300.0;
    const QList<QString> characters = charactersOf(searchFolded);
    const qsizetype last = characters.size() - 3;
    if (last < 0)
        return {};
    QList<QString> trigrams;
    for (qsizetype start = 0; start <= last; ++start)
        trigrams.append(trigramAt(characters, start));
    const QList<double> shares = sharesOf(db, trigrams);
    QList<std::pair<double, qsizetype>> byShare;
    for (qsizetype start = 0; start <= last; ++start)
        byShare.append({shares.at(start), start});
    std::stable_sort(byShare.begin(), byShare.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // The rarest trigrams first; each next one is asked for while reading its list costs less
    // than checking the candidates it is likely to leave out. Held at a given place, a trigram
    // is in about its share over the index's places of the clips.
    const int places = placesOf(db);
    QList<qsizetype> starts;
    double expected = double(std::max<qint64>(1, liveClips)) * places;
    for (const auto &[share, start] : std::as_const(byShare)) {
        const double cost = share * double(liveClips);
        const double saved = expected * (1.0 - share / places) * kEntriesPerCandidate;
        if (!starts.isEmpty() && (starts.size() == kMostTrigrams || cost > saved))
            break;
        starts.append(start);
        expected *= share / places;
    }
    return expressionFor(characters, starts, places);
}

bool installTokenizer(sqlite3 *connection)
{
    fts5_api *api = nullptr;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(connection, "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_pointer(statement, 1, &api, "fts5_api_ptr", nullptr);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    static fts5_tokenizer methods{&createTokenizer, &deleteTokenizer, &tokenize};
    return api && api->xCreateTokenizer(api, kTokenizer, nullptr, &methods, nullptr) == SQLITE_OK;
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

int mostCandidates(qint64 liveClips, int pageSize)
{
    // A handful are read from the index in any history: a page from them costs next to nothing.
    constexpr int kFewest = 100;
    return std::max(kFewest, int(std::sqrt(double(pageSize) * double(std::max<qint64>(0, liveClips)))));
}

std::optional<QString> shortMatchExpression(db::Connection &db, const QString &searchFolded, int mostCandidates)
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
                      // A clip named by a trigram at two places counts twice: the count is the
                      // most it can be.
                      clipsNamed += row.value(1).toLongLong();
                      terms.append(quotedTerm(term));
                      common = terms.size() > kMostShortSearchTerms ||
                               clipsNamed > qint64(mostCandidates) * kShortSearchEntriesPerCandidate;
                      return !common;
                  });
    if (common)
        return std::nullopt;
    return terms.join(QLatin1String(" OR "));
}

std::optional<QString> candidates(db::Connection &db, const QString &matchExpression, int limit)
{
    QString ids;
    int count = 0;
    db.forEachRow(QStringLiteral("SELECT rowid FROM clips_search WHERE clips_search MATCH ?"), {matchExpression},
                  [&](const db::Row &row) {
                      if (++count > limit)
                          return false;
                      ids += (ids.isEmpty() ? QLatin1Char('[') : QLatin1Char(',')) +
                             QString::number(row.value(0).toLongLong());
                      return true;
                  });
    if (count > limit)
        return std::nullopt;
    return ids.isEmpty() ? QStringLiteral("[]") : ids + QLatin1Char(']');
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
        db.executeScript(createTableSql());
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

bool isComplete(db::Connection &db)
{
    const QVariant count = db.fetchValue(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = ?) OR (type = 'trigger' "
                       "AND tbl_name = 'clips' AND name IN (?, ?, ?))"),
        {kTable, kTriggers.at(0), kTriggers.at(1), kTriggers.at(2)});
    return count.toInt() == 1 + kTriggers.size();
}

bool isCurrent(db::Connection &db)
{
    const QVariant table =
        db.fetchValue(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {kTable});
    return isComplete(db) && table.toString() == createTableSql() &&
           db.fetchValue(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"),
                         {kTriggers.at(0)})
               .toString()
               .contains(indexedText("new.text_preview"));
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

namespace {

// FTS5's own number of parts a level of the index holds before they are merged into one.
constexpr int kAutomerge = 4;

bool mergingPaused(db::Connection &db)
{
    const QVariant automerge =
        db.fetchValue(QStringLiteral("SELECT v FROM %1_config WHERE k = 'automerge'").arg(kTable));
    return automerge.isValid() && automerge.toInt() == 0;
}

void setAutomerge(db::Connection &db, int parts)
{
    db.execute(QStringLiteral("INSERT INTO %1 (%1, rank) VALUES ('automerge', ?)").arg(kTable), {parts});
}

// One merge of FTS5 of about `pages` pages; false when it found nothing to merge. A negative
// amount merges every part into one. A merge that changes less than two rows merged nothing.
bool merge(db::Connection &db, int pages)
{
    const qint64 before = db.totalChanges();
    db.execute(QStringLiteral("INSERT INTO %1 (%1, rank) VALUES ('merge', ?)").arg(kTable), {pages});
    return db.totalChanges() - before >= 2;
}

} // namespace

void ensure(db::DatabasePool &pool)
{
    try {
        pool.write([](db::Connection &db) {
            if (isComplete(db)) {
                if (mergingPaused(db)) {
                    qCInfo(lcSearchIndex) << "A removal ended in its midst left the search index's merging off; "
                                             "it is on again";
                    setAutomerge(db, kAutomerge);
                }
                return;
            }
            qCWarning(lcSearchIndex) << "The search index is incomplete; it is built again";
            if (build(db))
                qCInfo(lcSearchIndex) << "The search index was built again";
        });
    } catch (const std::exception &error) {
        qCWarning(lcSearchIndex).noquote()
            << QStringLiteral("The search index could not be checked (%1)").arg(describeError(error));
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
    // Every part of the index, step by step, into one, leaving out what was deleted.
    return merge(db, -kPagesPerMerge);
}

void pauseMerging(db::Connection &db)
{
    if (isComplete(db))
        setAutomerge(db, 0);
}

void resumeMerging(db::Connection &db)
{
    if (isComplete(db))
        setAutomerge(db, kAutomerge);
}

bool mergeStep(db::Connection &db, const QDeadlineTimer &budget)
{
    // A merge stops only between two trigrams, after the whole list of clips of the last, so
    // each is asked for little.
    constexpr int kPagesPerMerge = 16;
    if (!isComplete(db))
        return false;
    do {
        if (!merge(db, kPagesPerMerge))
            return false;
    } while (!budget.hasExpired());
    return true;
}

} // namespace SearchIndex
