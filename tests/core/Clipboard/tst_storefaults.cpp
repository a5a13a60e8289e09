// The store changed in place under the running program: cut short (its log left as the
// program keeps it), or its log removed. Either is noticed by the next save or at once by the
// watch on the data folder, handled as a store replaced under the program, and the latest
// copies are kept: in the store the program goes on with, and on disk, where the next start
// (after a kill as after a quit) finds them. Notifications go to a notification server on the
// test's session bus.
#include "common/LogCapture.h"
#include "common/NotificationServer.h"
#include "core/Clipboard/ClipboardMonitor.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/StoreRecovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using db::Connection;

namespace {

db::DatabasePool &pool()
{
    return AppDatabase::shared().pool();
}

QString storePath()
{
    return pool().path();
}

QString folder()
{
    return QFileInfo(storePath()).absolutePath();
}

bool save(const QString &text)
{
    const ClipboardMonitor::TextResult result{text, text.toUtf8(), ClipRecord::sha256(text.toUtf8())};
    return !ClipboardMonitor::saveText(result, QStringLiteral("Editor"), std::nullopt, AppSettings());
}

QStringList textsOf(Connection &c)
{
    QStringList texts;
    for (const db::Row &row :
         c.fetchAll(QStringLiteral("SELECT content FROM clips WHERE is_deleted = 0 ORDER BY created_at, id")))
        texts.append(QString::fromUtf8(row.value(0).toByteArray()));
    return texts;
}

// What the program goes on with.
QStringList storedTexts()
{
    return pool().read([](Connection &c) { return textsOf(c); });
}

// What a start would find now, were the program killed: the store and its log as they are on
// disk, opened afresh elsewhere.
QStringList textsOnDisk()
{
    QTemporaryDir copy;
    const QString copied = copy.filePath(QStringLiteral("quellbox.db"));
    if (!QFile::copy(storePath(), copied))
        return {QStringLiteral("no store")};
    QFile::copy(pool().logPath(), copied + QStringLiteral("-wal"));
    try {
        Connection store(copied, Connection::Access::ReadWrite);
        return textsOf(store);
    } catch (const db::DatabaseError &error) {
        return {error.description()};
    }
}

QStringList numbered(const QString &stem, int count)
{
    QStringList texts;
    for (int i = 1; i <= count; ++i)
        texts.append(QStringLiteral("%1 %2").arg(stem).arg(i));
    return texts;
}

QStringList setAsideFiles()
{
    return QDir(folder()).entryList({QStringLiteral("quellbox.db.damaged-*")}, QDir::Files, QDir::Name);
}

} // namespace

class StoreFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppDatabase::shared();
        QVERIFY(m_notifications.start());
    }

    void init()
    {
        pool().write([](Connection &c) { c.execute(QStringLiteral("DELETE FROM clips")); });
        for (const QString &name : setAsideFiles())
            QVERIFY(QFile::remove(QDir(folder()).filePath(name)));
    }

    void aStoreCutShortStartsAgainWithTheLatestCopies_data()
    {
        QTest::addColumn<bool>("noticedByASave");
        QTest::newRow("noticed by the next save") << true;
        QTest::newRow("noticed by the folder watch") << false;
    }

    void aStoreCutShortStartsAgainWithTheLatestCopies()
    {
        QFETCH(bool, noticedByASave);
        // What was there before is in the store file, where the cut takes it.
        QVERIFY(save(QStringLiteral("before")));
        QVERIFY(pool().checkpoint());
        const QStringList copies = numbered(QStringLiteral("copy"), 7);
        for (const QString &text : copies)
            QVERIFY(save(text));
        const qsizetype told = m_notifications.notifications().size();

        QVERIFY(QFile::resize(storePath(), 0));
        QStringList expected = copies;
        if (noticedByASave) {
            QVERIFY(save(QStringLiteral("after")));
            expected.append(QStringLiteral("after"));
        }
        QTRY_COMPARE(m_notifications.notifications().size(), told + 1);
        QCOMPARE(storedTexts(), expected);
        QCOMPARE(textsOnDisk(), expected);

        // What was left is kept whole, its log with it.
        const QStringList aside = setAsideFiles();
        QVERIFY2(aside.size() >= 2 && aside.contains(aside[0] + QStringLiteral("-wal")), qPrintable(aside.join(' ')));
        QCOMPARE(QFileInfo(QDir(folder()).filePath(aside[0])).size(), qint64(0));
        QCOMPARE(m_notifications.notifications().last(),
                 StoreRecovery::replacedStoreSummary() + QStringLiteral(" | ") +
                     StoreRecovery::cutShortStoreBody(storePath(), QDir(folder()).filePath(aside[0])));
        // Said once.
        QVERIFY(save(QStringLiteral("one more")));
        QCOMPARE(m_notifications.notifications().size(), told + 1);
    }

    void aStoreWhoseLogWasRemovedKeepsEverything_data()
    {
        QTest::addColumn<bool>("noticedByASave");
        QTest::newRow("noticed by the next save") << true;
        QTest::newRow("noticed by the folder watch") << false;
    }

    void aStoreWhoseLogWasRemovedKeepsEverything()
    {
        QFETCH(bool, noticedByASave);
        const QStringList older = numbered(QStringLiteral("older"), 3);
        for (const QString &text : older)
            QVERIFY(save(text));
        QVERIFY(pool().checkpoint());
        const QStringList recent = numbered(QStringLiteral("recent"), 8);
        for (const QString &text : recent)
            QVERIFY(save(text));
        const qsizetype told = m_notifications.notifications().size();

        QVERIFY(QFile::remove(pool().logPath()));
        QStringList expected = older + recent;
        if (noticedByASave) {
            QVERIFY(save(QStringLiteral("after")));
            expected.append(QStringLiteral("after"));
        }
        QTRY_COMPARE(m_notifications.notifications().size(), told + 1);
        QCOMPARE(storedTexts(), expected);
        QCOMPARE(textsOnDisk(), expected);
        QCOMPARE(setAsideFiles(), QStringList());
        QCOMPARE(m_notifications.notifications().last(), StoreRecovery::removedLogSummary() + QStringLiteral(" | ") +
                                                             StoreRecovery::removedLogBody(storePath()));
        QVERIFY(save(QStringLiteral("one more")));
        QCOMPARE(m_notifications.notifications().size(), told + 1);
    }

private:
    NotificationServer m_notifications;
};

QTEST_GUILESS_MAIN(StoreFaultsTest)
#include "tst_storefaults.moc"
