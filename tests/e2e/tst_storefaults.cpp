// The program's store changed under it while it runs, then the program killed (-9) or ended
// as the session ends it: the copies made before are in the store the next start opens. And a
// store an earlier version left large after a trim gives its space back once started.
#include "QuellboxProcess.h"

#include "common/ClipboardOwner.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/DatabaseConnection.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <sqlite3.h>

namespace {

QString programFolder()
{
    return QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/me.kelmor.quellbox");
}

QString storePath()
{
    return programFolder() + QLatin1Char('/') + QLatin1String(AppDatabase::kDatabaseFileName);
}

// The live texts of the store, oldest first, read as another program may while it runs.
QStringList storedTexts()
{
    if (!QFileInfo::exists(storePath()))
        return {};
    try {
        db::Connection store(storePath(), db::Connection::Access::ReadOnly);
        QStringList texts;
        for (const db::Row &row :
             store.fetchAll(QStringLiteral("SELECT content FROM clips WHERE is_deleted = 0 ORDER BY created_at, id")))
            texts.append(QString::fromUtf8(row.value(0).toByteArray()));
        return texts;
    } catch (const std::exception &) {
        return {};
    }
}

qint64 onDisk()
{
    qint64 bytes = 0;
    for (const char *suffix : {"", "-wal", "-shm"})
        bytes += QFileInfo(storePath() + QLatin1String(suffix)).size();
    return bytes;
}

} // namespace

class StoreFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setHasLaunchedBefore(true); }

    void init() { QVERIFY(QDir(programFolder()).removeRecursively()); }

    void theCopiesOutliveAStoreChangedInPlace_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("killed");
        QTest::newRow("cut short, killed") << QStringLiteral("cut short") << true;
        QTest::newRow("cut short, ended") << QStringLiteral("cut short") << false;
        QTest::newRow("log removed, killed") << QStringLiteral("log removed") << true;
        QTest::newRow("log removed, ended") << QStringLiteral("log removed") << false;
    }

    void theCopiesOutliveAStoreChangedInPlace()
    {
        QFETCH(QString, change);
        QFETCH(bool, killed);
        Program program;
        QVERIFY2(program.startAndWaitUntilReady(), qPrintable(program.errors()));
        ClipboardOwner owner;
        QStringList copies;
        for (int i = 1; i <= 5; ++i) {
            copies.append(QStringLiteral("copy %1").arg(i));
            QVERIFY(owner.copyText(copies.last()));
            QTRY_COMPARE_WITH_TIMEOUT(storedTexts(), copies, Program::kWaitLimitMs);
        }

        if (change == QLatin1String("cut short"))
            QVERIFY(QFile::resize(storePath(), 0));
        else
            QVERIFY(QFile::remove(storePath() + QStringLiteral("-wal")));
        // The program notices by itself and writes the copies to the store again.
        QVERIFY2(QTest::qWaitFor([&] { return program.errors().contains(QLatin1String("to it again")); },
                                 Program::kWaitLimitMs),
                 qPrintable(program.errors()));
        if (killed) {
            program.process().kill();
            QVERIFY(program.process().waitForFinished(Program::kWaitLimitMs));
        } else {
            QCOMPARE(program.stop(), 0);
        }

        QCOMPARE(storedTexts(), copies);
        // What was left of a store cut short is kept beside it, its log with it.
        const QStringList aside =
            QDir(programFolder()).entryList({QStringLiteral("quellbox.db.damaged-*")}, QDir::Files, QDir::Name);
        if (change == QLatin1String("cut short"))
            QVERIFY2(aside.size() >= 2 && aside.contains(aside[0] + QStringLiteral("-wal")),
                     qPrintable(aside.join(' ')));
        else
            QCOMPARE(aside, QStringList());
        // The next start goes on with them.
        Program again;
        QVERIFY2(again.startAndWaitUntilReady(), qPrintable(again.errors()));
        QVERIFY(owner.copyText(QStringLiteral("next start")));
        QTRY_COMPARE_WITH_TIMEOUT(storedTexts(), copies + QStringList{QStringLiteral("next start")},
                                  Program::kWaitLimitMs);
        QCOMPARE(again.stop(), 0);
    }

    void aStoreLeftLargeByAnEarlierVersionShrinksOnceStarted()
    {
        // As an earlier version left it: 50 clips after a trim from thousands, the freed pages
        // kept in the file, in a store that never gives pages back by itself.
        QVERIFY(QDir().mkpath(programFolder()));
        {
            sqlite3 *handle = nullptr;
            QCOMPARE(sqlite3_open(storePath().toUtf8().constData(), &handle), SQLITE_OK);
            QCOMPARE(sqlite3_exec(handle, "PRAGMA auto_vacuum = NONE; CREATE TABLE made (x); DROP TABLE made", nullptr,
                                  nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(handle);
            const std::unique_ptr<AppDatabase> store = AppDatabase::open(storePath());
            store->pool().write([](db::Connection &c) {
                for (int i = 0; i < 6000; ++i)
                    c.execute(QStringLiteral("INSERT INTO clips (uuid, clip_type, content, text_preview, "
                                             "content_hash, created_at) VALUES (?, 'text', ?, ?, ?, ?)"),
                              {QStringLiteral("UUID-%1").arg(i), QString(3000, QLatin1Char('x')).toUtf8(),
                               QStringLiteral("clip %1").arg(i), QStringLiteral("hash-%1").arg(i),
                               QStringLiteral("2024-01-01 10:00:00.000")});
            });
            store->pool().write([](db::Connection &c) { ClipRecord::trimToLimit(c, 50, 0); });
            QVERIFY(store->pool().checkpoint());
        }
        const qint64 left = onDisk();
        QVERIFY2(left > 16 * 1024 * 1024, qPrintable(QString::number(left)));

        Program program;
        QVERIFY2(program.startAndWaitUntilReady(), qPrintable(program.errors()));
        QVERIFY2(QTest::qWaitFor([&] { return program.errors().contains(QLatin1String("back to the system")); },
                                 Program::kWaitLimitMs),
                 qPrintable(program.errors()));
        QVERIFY2(onDisk() < 1024 * 1024, qPrintable(QString::number(onDisk())));
        QCOMPARE(storedTexts().size(), 50);
        QCOMPARE(program.stop(), 0);
    }
};

QTEST_MAIN(StoreFaultsTest)
#include "tst_storefaults.moc"
