// The dates captures take when the history holds clips dated ahead of the clock, as after a
// run with a clock hours ahead (a dual boot whose hardware clock keeps local time): what was
// copied last is still the newest, is shown first and survives the trim.
#include "common/StoreFixtures.h"
#include "core/Clipboard/ClipboardMonitor.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipStore.h"
#include "core/Database/StoredDate.h"

#include <QtTest>

using db::Connection;

namespace {

db::DatabasePool &pool()
{
    return AppDatabase::shared().pool();
}

ClipboardMonitor::TextResult textResult(const QString &text)
{
    return {text, text.toUtf8(), ClipRecord::sha256(text.toUtf8())};
}

// The live clips as the panel lists them, newest first.
QList<ClipRecord> shownClips()
{
    return pool().read([](Connection &c) {
        return ClipStore::readPage(c, ClipStore::pageQuery(QString(), std::nullopt, std::nullopt, 1000));
    });
}

QString storedDate(const QString &content)
{
    return pool()
        .read([&content](Connection &c) {
            return c.fetchValue(QStringLiteral("SELECT created_at FROM clips WHERE content = ? AND is_deleted = 0"),
                                {content.toUtf8()});
        })
        .toString();
}

} // namespace

class CaptureDatesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));
        AppDatabase::shared();
    }

    void init()
    {
        pool().write([](Connection &c) { c.execute(QStringLiteral("DELETE FROM clips")); });
    }

    void theLatestCopyIsTheNewestWhateverTheStoredDates_data()
    {
        QTest::addColumn<int>("stored");    // clips in the history before the copy
        QTest::addColumn<qint64>("offset"); // how far ahead of the clock they are dated (s)
        QTest::addColumn<int>("maxItems");
        QTest::addColumn<bool>("copiedAgain"); // the copy is the text of the oldest of them
        QTest::newRow("over the limit") << 55 << qint64(7200) << 50 << false;
        QTest::newRow("under the limit") << 3 << qint64(7200) << 50 << false;
        QTest::newRow("a limit of one") << 3 << qint64(7200) << 1 << false;
        QTest::newRow("copied again over the limit") << 55 << qint64(7200) << 50 << true;
        QTest::newRow("copied again under the limit") << 3 << qint64(7200) << 50 << true;
        QTest::newRow("a history behind the clock") << 3 << qint64(-86400) << 50 << false;
    }

    void theLatestCopyIsTheNewestWhateverTheStoredDates()
    {
        QFETCH(int, stored);
        QFETCH(qint64, offset);
        QFETCH(int, maxItems);
        QFETCH(bool, copiedAgain);
        const QDateTime first = QDateTime::currentDateTimeUtc().addSecs(offset);
        const QDateTime newest = first.addSecs(stored - 1);
        pool().write([&](Connection &c) {
            for (int i = 0; i < stored; ++i)
                fixtures::textClip(QStringLiteral("stored %1").arg(i), first.addSecs(i)).insert(c);
        });
        const QString copied = copiedAgain ? QStringLiteral("stored 0") : QStringLiteral("just copied");
        AppSettings settings;
        settings.maxItems = maxItems;

        const QDateTime before = QDateTime::currentDateTimeUtc();
        QVERIFY(!ClipboardMonitor::saveText(textResult(copied), QStringLiteral("Editor"), std::nullopt, settings));
        const QDateTime after = QDateTime::currentDateTimeUtc();

        const QList<ClipRecord> shown = shownClips();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first().content, copied.toUtf8());
        QCOMPARE(shown.size(), std::min(stored + (copiedAgain ? 0 : 1), maxItems));
        // Just after the newest when that one is ahead, else the clock's time; in the stored form.
        const QString date = storedDate(copied);
        if (offset > 0) {
            QCOMPARE(date, StoredDate::toText(newest.addMSecs(1)));
        } else {
            QVERIFY2(date >= StoredDate::toText(before) && date <= StoredDate::toText(after), qPrintable(date));
        }
        // Nothing else was dated anew.
        for (const ClipRecord &clip : shown.mid(1))
            QVERIFY(clip.createdAt >= first && clip.createdAt <= newest);
    }

    void clipsDatedADayAheadAreLoggedOnce()
    {
        const QDateTime now = fixtures::utc(2024, 5, 1, 12, 0);
        pool().write([&](Connection &c) {
            fixtures::textClip(QStringLiteral("today"), now).insert(c);
            fixtures::textClip(QStringLiteral("an hour ahead"), now.addSecs(3600)).insert(c);
            fixtures::textClip(QStringLiteral("two days ahead"), now.addDays(2)).insert(c);
            fixtures::textClip(QStringLiteral("deleted, a year ahead"), now.addDays(365), 1).insert(c);
            // A text no date can be read from is no date ahead.
            c.execute(QStringLiteral("UPDATE clips SET created_at = 'not a date' WHERE content = 'today'"));
        });
        LogCapture log({kDatabaseLog});
        QCOMPARE(AppDatabase::reportFutureDates(pool(), now), 2);
        QCOMPARE(log.texts(QtWarningMsg),
                 QStringList{QStringLiteral("2 clips are dated more than a day ahead of this computer's clock, the "
                                            "latest 2025-05-01 12:00:00.000; what is copied now is dated just after "
                                            "them")});

        pool().write(
            [](Connection &c) { c.execute(QStringLiteral("DELETE FROM clips WHERE created_at > '2024-05-02'")); });
        QCOMPARE(AppDatabase::reportFutureDates(pool(), now), 0);
        QCOMPARE(log.texts(QtWarningMsg).size(), 1);
    }
};

QTEST_GUILESS_MAIN(CaptureDatesTest)
#include "tst_capturedates.moc"
