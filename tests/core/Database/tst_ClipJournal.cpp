// What the journal gives back to a store opened afresh: the clips written under the running
// program, kept by the same verb a capture keeps them with, into a store that may already hold
// them, their content, or their folders.
#include "common/StoreFixtures.h"

#include "core/Database/AppDatabase.h"
#include "core/Database/ClipJournal.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/ClipStore.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using db::Connection;

namespace {

// The two dates are an hour apart. Each case dates one copy of the same content with one and the
// other copy with the other, and the expected rows print the date the store holds after replay.
const QDateTime kEarlier = fixtures::utc(2025, 3, 1, 9, 0);
const QDateTime kLater = fixtures::utc(2025, 3, 1, 10, 0);

// The uuid is fixed and the source is always "Editor", so the expected rows can name each clip by
// uuid and show whose source survived. With no folder given, the clip is printed as "folder=-".
ClipRecord held(const QString &uuid, const QString &text, const QDateTime &date,
                std::optional<qint64> folder = std::nullopt)
{
    ClipRecord clip = fixtures::textClip(text, date, 0, folder);
    clip.uuid = uuid;
    clip.sourceApp = QStringLiteral("Editor");
    return clip;
}

// One row of the table: what the running program wrote (its journal), what the store opened
// afresh already holds, whether folders are kept, and the store's clips and image rows after.
struct Case {
    const char *name;
    // This runs on the running store after the journal is installed, so everything it writes comes
    // back from take.
    std::function<void(Connection &)> written;
    // This runs on the fresh store before replay, to set up what it already holds.
    std::function<void(Connection &)> opened;
    bool keepFolders;
    // The count replay returns. It is 0 in the row where the store's own copy of the content is
    // newer.
    int replayed;
    // The clips as clipsOf prints them, sorted by uuid.
    QStringList clips;
    QStringList images;
};

void keep(Connection &c, const ClipRecord &clip)
{
    // The clip goes in through the values it stores rather than as a record, the same way the
    // journal's write side sees it.
    ClipStore::keep(c, clip.storedValues());
}

// The store's first folder.
void addWork(Connection &c)
{
    // In an empty store this is the folder the cases refer to as 1.
    fixtures::insertFolder(c, QStringLiteral("Work"));
}

// A clip kept in the first folder.
void keepFiled(Connection &c)
{
    addWork(c);
    // The journal carries folder id 1. Whether the fresh store keeps it depends on whether that
    // store holds folder 1 and on keepFolders, as the first three rows show.
    keep(c, held(QStringLiteral("A"), QStringLiteral("filed"), kLater, 1));
}

const QList<Case> &cases()
{
    // The table is static so the data function and the test read the same rows. Only the index
    // travels through QTest's column, since a Case holds std::function members.
    static const QList<Case> table = {
        {"in a folder the store holds",
         keepFiled,
         addWork,
         true,
         1,
         {QStringLiteral("A filed folder=1 live 2025-03-01 10:00:00.000 Editor")},
         {}},
        {"in a folder the store does not hold",
         keepFiled,
         [](Connection &) {},
         true,
         1,
         {QStringLiteral("A filed folder=- live 2025-03-01 10:00:00.000 Editor")},
         {}},
        {"folders not kept",
         keepFiled,
         addWork,
         false,
         1,
         {QStringLiteral("A filed folder=- live 2025-03-01 10:00:00.000 Editor")},
         {}},
        {"an image",
         [](Connection &c) {
             ClipRecord image = held(QStringLiteral("I"), QString(), kLater);
             image.clipType = ClipRecord::kTypeImage;
             image.textPreview = ClipRecord::kImagePreview;
             image.content.clear();
             image.contentHash = QStringLiteral("png-hash");
             keep(c, image);
             // The bytes are stored apart from the clip row. "png bytes" is 9 bytes and has no
             // file path, hence "I 9 bytes inline".
             ClipStore::insertImageBytes(c, image.uuid, QByteArray("png bytes"));
         },
         [](Connection &) {},
         true,
         1,
         {QStringLiteral("I [Image] folder=- live 2025-03-01 10:00:00.000 Editor")},
         {QStringLiteral("I 9 bytes inline")}},
        {"content the store holds, copied again later",
         [](Connection &c) { keep(c, held(QStringLiteral("B"), QStringLiteral("again"), kLater)); },
         [](Connection &c) {
             // The store's copy is older, filed in folder 1 and from "Terminal". The journal's
             // copy is dated 10:00 from "Editor", so OLD ends at 10:00 with source Editor.
             ClipRecord older = held(QStringLiteral("OLD"), QStringLiteral("again"), kEarlier, 1);
             older.sourceApp = QStringLiteral("Terminal");
             fixtures::insertFolder(c, QStringLiteral("Work"));
             older.insert(c);
         },
         true,
         1,
         // The copy the store has moves up and takes the source; it keeps its uuid and folder.
         {QStringLiteral("OLD again folder=1 live 2025-03-01 10:00:00.000 Editor")},
         {}},
        {"content the store holds, copied since",
         [](Connection &c) { keep(c, held(QStringLiteral("B"), QStringLiteral("again"), kEarlier)); },
         [](Connection &c) {
             // The store's copy is already later than the journal's 09:00 copy, so replay adds
             // nothing, returns 0 and leaves "Terminal" in place.
             ClipRecord newer = held(QStringLiteral("NEW"), QStringLiteral("again"), kLater);
             newer.sourceApp = QStringLiteral("Terminal");
             newer.insert(c);
         },
         true,
         0,
         {QStringLiteral("NEW again folder=- live 2025-03-01 10:00:00.000 Terminal")},
         {}},
        {"content the store holds, deleted meanwhile",
         [](Connection &c) {
             // The deletion follows the keep, so the journal holds B as deleted. B arrives as a
             // deleted row, while OLD stays live at 09:00.
             keep(c, held(QStringLiteral("B"), QStringLiteral("again"), kLater));
             ClipStore::softDelete(c, QStringLiteral("B"));
         },
         [](Connection &c) { held(QStringLiteral("OLD"), QStringLiteral("again"), kEarlier).insert(c); },
         true,
         1,
         {QStringLiteral("B again folder=- deleted 2025-03-01 10:00:00.000 Editor"),
          QStringLiteral("OLD again folder=- live 2025-03-01 09:00:00.000 Editor")},
         {}},
        {"a uuid the store holds",
         [](Connection &c) {
             fixtures::insertFolder(c, QStringLiteral("Work"));
             fixtures::insertFolder(c, QStringLiteral("Home"));
             keep(c, held(QStringLiteral("U"), QStringLiteral("first"), kEarlier));
             // The text becomes "second", whose UTF-8 length is 6, after the keep. The journal
             // ends up holding both changes to U.
             ClipStore::replaceText(c, QStringLiteral("U"), "second", QStringLiteral("second"),
                                    ClipRecord::sha256("second"), 6);
             // U is moved to folder 2, which the fresh store will not hold.
             ClipStore::moveToFolder(c, {QStringLiteral("U")}, 2);
         },
         [](Connection &c) {
             fixtures::insertFolder(c, QStringLiteral("Work"));
             // The fresh store already holds U, with the first text and in folder 1.
             held(QStringLiteral("U"), QStringLiteral("first"), kEarlier, 1).insert(c);
         },
         true,
         1,
         // The state held is the later one; the folder the store lacks leaves it in its own.
         {QStringLiteral("U second folder=1 live 2025-03-01 09:00:00.000 Editor")},
         {}},
    };
    return table;
}

QStringList clipsOf(db::DatabasePool &pool)
{
    // One line per clip in uuid order. A NULL folder prints as "-" and a non-zero is_deleted as
    // "deleted", for example "B again folder=- deleted 2025-03-01 10:00:00.000 Editor".
    return pool.read([](Connection &c) {
        QStringList rows;
        for (const db::Row &row :
             c.fetchAll(QStringLiteral("SELECT uuid, text_preview, folder_id, is_deleted, created_at, source_app "
                                       "FROM clips ORDER BY uuid")))
            rows.append(QStringLiteral("%1 %2 folder=%3 %4 %5 %6")
                            .arg(row.value(0).toString(), row.value(1).toString(),
                                 row.value(2).isValid() ? row.value(2).toString() : QStringLiteral("-"),
                                 row.value(3).toInt() ? QStringLiteral("deleted") : QStringLiteral("live"),
                                 row.value(4).toString(), row.value(5).toString()));
        return rows;
    });
}

QStringList imagesOf(db::DatabasePool &pool)
{
    // A NULL file_path prints as "inline".
    return pool.read([](Connection &c) {
        QStringList rows;
        for (const db::Row &row : c.fetchAll(
                 QStringLiteral("SELECT clip_uuid, length(image_data), file_path FROM clip_images ORDER BY clip_uuid")))
            rows.append(QStringLiteral("%1 %2 bytes %3")
                            .arg(row.value(0).toString(), row.value(1).toString(),
                                 row.value(2).isValid() ? row.value(2).toString() : QStringLiteral("inline")));
        return rows;
    });
}

} // namespace

class ClipJournalTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Turns off the info logging of the database category, so test runs print only QTest
        // output.
        QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));
    }

    void replaysIntoAFreshStore_data()
    {
        // Adds one row per case, named after the case, and passes only the case's index.
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases().at(i).name) << i;
    }

    void replaysIntoAFreshStore()
    {
        QFETCH(int, index);
        const Case &row = cases().at(index);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());

        const std::unique_ptr<AppDatabase> running = AppDatabase::open(dir.filePath(QStringLiteral("running.db")));
        // The journal is installed before the case writes, so take can return what those writes
        // recorded.
        running->pool().withWriter([](Connection &writer) { ClipJournal::install(writer); });
        running->pool().write(row.written);
        const ClipJournal::Entries entries =
            running->pool().withWriter([](Connection &writer) { return ClipJournal::take(writer); });
        // Every case must have journaled something; otherwise the replay below would be tested on
        // nothing.
        QVERIFY(!entries.isEmpty());

        // The second store is a separate file in the same temporary directory, opened without a
        // journal.
        const std::unique_ptr<AppDatabase> opened = AppDatabase::open(dir.filePath(QStringLiteral("opened.db")));
        opened->pool().write(row.opened);
        const int replayed =
            opened->pool().write([&](Connection &c) { return ClipJournal::replay(c, entries, row.keepFolders); });

        QCOMPARE(clipsOf(opened->pool()), row.clips);
        QCOMPARE(imagesOf(opened->pool()), row.images);
        QCOMPARE(replayed, row.replayed);
    }
};

QTEST_GUILESS_MAIN(ClipJournalTest)
#include "tst_ClipJournal.moc"
