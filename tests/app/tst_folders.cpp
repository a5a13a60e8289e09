/*
 * Tests folder creation, renaming, deletion and loading against the app's shared store, then
 * drives the panel's root view to check the new, rename and delete folder dialogs by keyboard and
 * mouse. One AppState and one FolderOperations are made in initTestCase and serve every test. init
 * empties the clips and folders tables, clears the state's folder list and selection, and starts a
 * fresh spy on clipboardDidChange, which counts store-change posts. Writes finish asynchronously,
 * so each check waits on operationFinished or polls with QTRY before it reads the tables back.
 * Dialog tests build a QQuickView, find popups and items by objectName, and drop the view at the
 * end.
 */
#include "app/AppDelegate.h"
#include "app/AppStateForeign.h"
#include "app/ContentViewModel.h"
#include "common/Contrast.h"
#include "common/EventLoopWaits.h"
#include "common/StoreFixtures.h"
#include "core/AppNotifications.h"
#include "core/AppState.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Folders/FolderOperations.h"
#include "core/Settings/SettingsManager.h"
#include "features/LookKit/SystemColors.h"
#include "features/ThemeShared/ThemeFamilyViews.h"
#include "platform/BackgroundTasks.h"
#include "windows/UiEngine.h"
#include "windows/WindowManager.h"

#include <QFontMetricsF>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A folder row as read back from the table, compared by name and order index only.
struct StoredFolder {
    QString name;
    qint64 orderIndex;
    // Defaulted equality lets QCOMPARE compare whole lists of rows.
    bool operator==(const StoredFolder &) const = default;
};

// QTest picks up this overload, so a failed comparison prints each folder as name@index, e.g.
// Work@1.
char *toString(const StoredFolder &folder)
{
    return QTest::toString(QStringLiteral("%1@%2").arg(folder.name).arg(folder.orderIndex));
}

// Every helper goes through the app's shared pool, the same one FolderOperations writes to.
db::DatabasePool &pool()
{
    return AppDatabase::shared().pool();
}

// Rows come back in id order, which is insertion order, so last() is the most recently created
// folder.
QList<StoredFolder> storedFolders()
{
    return pool().read([](db::Connection &db) {
        QList<StoredFolder> folders;
        for (const db::Row &row : db.fetchAll(QStringLiteral("SELECT name, order_index FROM folders ORDER BY id")))
            folders.append({row.value(0).toString(), row.value(1).toLongLong()});
        return folders;
    });
}

// Whatever folder write the dialogs started has been handed to the store and is done.
bool writesAreDone()
{
    // Idle is waited for twice. The first wait lets the dialog's action hand its write to the
    // background tasks. The second, after those tasks finish, lets any post or reload they queued
    // be delivered. A timeout in any of the three steps makes the result false.
    return waitUntilIdle() && platform::BackgroundTasks::waitForDone(kQuellboxTryTimeoutMs) && waitUntilIdle();
}

// Returns the new row's id, which the tests use for rename, delete and selection.
qint64 insertFolder(const QString &name, qint64 orderIndex)
{
    return fixtures::insertFolder(pool(), name, orderIndex);
}

// A nullopt folder leaves the clip under "All"; deleted makes it a soft-deleted clip.
void insertClip(std::optional<qint64> folderId, bool deleted)
{
    pool().write([&](db::Connection &db) { fixtures::filedClip(folderId, deleted).insert(db); });
}

// Soft-deleted clips count too, since the query does not filter on deletion.
qint64 clipsWithoutFolder()
{
    return pool().read([](db::Connection &db) {
        return db.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clips WHERE folder_id IS NULL")).toLongLong();
    });
}

// Keeps list order, so a comparison checks both which folders AppState holds and how it orders
// them.
QStringList folderNames(const QList<FolderWithCount> &folders)
{
    QStringList names;
    for (const FolderWithCount &folder : folders)
        names.append(folder.folder.name);
    return names;
}

// Each character goes as one key click to the focused item; toLatin1 limits this to Latin-1 text,
// which all the typed strings here are.
void typeText(QWindow *window, const QString &text)
{
    for (const QChar character : text)
        QTest::keyClick(window, character.toLatin1());
}

// Walks up the visual parents. It is true when item is ancestor itself, and false for a null item.
bool isInside(QQuickItem *item, QQuickItem *ancestor)
{
    for (; item; item = item->parentItem()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

} // namespace

// The folder writes on a real store, and the three folder dialogs of the panel's root view.
class FoldersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void createStoresTheTrimmedName();
    void blankNameWritesNothing_data();
    void blankNameWritesNothing();
    void duplicateNameChangesShowsAndPostsNothing();
    void nextOrderIndexIsOneAboveTheHighest();
    void renameTrimsAndAcceptsItsOwnName();
    void missingIdStillPosts();
    void deletingTheSelectedFolderClearsTheSelectionFirst();
    void deletingAnotherFolderKeepsTheSelection();
    void namesAreBoundNotSpliced();
    void loadFoldersCountsLiveClipsAndSurvivesAFailedRead();
    void storeChangesReloadTheFolders();
    void renameAndDeleteWithoutIdOnlyEmptyTheFields();

    void newFolderDialog();
    void renameFolderDialog();
    void deleteFolderDialog();
    void dialogHoldsTheKeyboard();

private:
    // Waits until `operations` reports its next write, then lets a queued post arrive.
    static bool waitForWrite(FolderOperations &operations, bool expectSuccess);

    QQuickView *openContentView();
    QObject *dialog(const char *name);
    QQuickItem *dialogItem(const char *dialogName, const char *itemName);
    void click(QQuickItem *item);
    // Asks through the state to rename or delete folder `id`, shown as `name`; true once the
    // dialog is open.
    bool askToRename(qint64 id, const QString &name);
    bool dialogOpens(const char *name);
    // What a folder-name dialog shows: title, message, the field's placeholder and text, and
    // the two buttons.
    QStringList nameDialogTexts(const char *dialogName);
    bool askToDelete(qint64 id, const QString &name);

    // Made once in initTestCase and shared by every test; init resets what they hold.
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<FolderOperations> m_operations;
    // Remade in init, so each test counts only the posts it caused.
    std::unique_ptr<QSignalSpy> m_posts;
    // Set only by openContentView; each dialog test resets it at its end.
    std::unique_ptr<QQuickView> m_view;
};

// The state is registered as the instance QML reaches, and the built families before any view is
// loaded. The operations object writes to the shared pool and reports into this state.
void FoldersTest::initTestCase()
{
    m_state = std::make_unique<AppState>();
    AppStateForeign::setInstance(m_state.get());
    ThemeFamilyViews::registerBuiltFamilies();
    m_operations = std::make_unique<FolderOperations>(pool(), m_state.get());
}

// Clips go before folders. The state is reset by hand because emptying the tables directly does
// not touch it. The spy is remade last, so the cleanup is not counted.
void FoldersTest::init()
{
    pool().write([](db::Connection &db) {
        db.execute(QStringLiteral("DELETE FROM clips"));
        db.execute(QStringLiteral("DELETE FROM folders"));
    });
    m_state->setFolders({});
    m_state->setSelectedFolderId(std::nullopt);
    m_posts = std::make_unique<QSignalSpy>(&AppNotifications::shared(), &AppNotifications::clipboardDidChange);
}

// The spy starts after the caller has already started the write, so this relies on
// operationFinished coming later through the event loop. processEvents then delivers a post queued
// behind the finish before the caller counts posts. Argument 1 of the signal is the success flag.
// The result is false on a timeout or when the flag differs from expectSuccess.
bool FoldersTest::waitForWrite(FolderOperations &operations, bool expectSuccess)
{
    QSignalSpy finished(&operations, &FolderOperations::operationFinished);
    if (!finished.wait(kQuellboxTryTimeoutMs))
        return false;
    QCoreApplication::processEvents();
    return finished.first().at(1).toBool() == expectSuccess;
}

void FoldersTest::createStoresTheTrimmedName()
{
    // The first folder of an empty table gets index 1, and a successful create posts once.
    QVERIFY(m_operations->createFolder(QStringLiteral("  Work \n")));
    QVERIFY(waitForWrite(*m_operations, true));
    QCOMPARE(storedFolders(), (QList<StoredFolder>{{QStringLiteral("Work"), 1}}));
    QCOMPARE(m_posts->count(), 1);

    // Inner white space stays.
    QVERIFY(m_operations->createFolder(QStringLiteral("\tMy  Projects ")));
    QVERIFY(waitForWrite(*m_operations, true));
    QCOMPARE(storedFolders().last(), (StoredFolder{QStringLiteral("My  Projects"), 2}));
}

void FoldersTest::blankNameWritesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces") << QStringLiteral("   ");
    QTest::newRow("line breaks and tabs") << QStringLiteral("\n\t \r\n");
    // A no-break space counts as blank too, so trimming goes beyond ASCII white space.
    QTest::newRow("no-break space") << QStringLiteral("\u00a0");
}

void FoldersTest::blankNameWritesNothing()
{
    QFETCH(QString, name);
    const qint64 existing = insertFolder(QStringLiteral("Keep"), 1);
    QSignalSpy finished(m_operations.get(), &FolderOperations::operationFinished);

    // Both calls return false at once, so no write is queued at all.
    QVERIFY(!m_operations->createFolder(name));
    QVERIFY(!m_operations->renameFolder(existing, name));
    // A short wait is enough: a finish could only come from a write that had been queued.
    QVERIFY(!finished.wait(100));
    QCOMPARE(m_posts->count(), 0);
    QCOMPARE(storedFolders(), (QList<StoredFolder>{{QStringLiteral("Keep"), 1}}));
}

// A name another folder holds passes the blank check, so create and rename both return true. The
// write then finishes unsuccessfully with no post and no foldersChanged, and both stored rows stay
// as they were.
void FoldersTest::duplicateNameChangesShowsAndPostsNothing()
{
    insertFolder(QStringLiteral("Work"), 1);
    const qint64 home = insertFolder(QStringLiteral("Home"), 2);
    m_operations->loadFolders();
    // loadFolders is asynchronous; QTRY polls until AppState shows both, in order-index order.
    QTRY_COMPARE(folderNames(m_state->folders()), (QStringList{QStringLiteral("Work"), QStringLiteral("Home")}));
    QSignalSpy foldersChanged(m_state.get(), &AppState::foldersChanged);

    QVERIFY(m_operations->createFolder(QStringLiteral(" Work ")));
    QVERIFY(waitForWrite(*m_operations, false));
    QVERIFY(m_operations->renameFolder(home, QStringLiteral("Work")));
    QVERIFY(waitForWrite(*m_operations, false));

    QCOMPARE(m_posts->count(), 0);
    QCOMPARE(foldersChanged.count(), 0);
    QCOMPARE(storedFolders(), (QList<StoredFolder>{{QStringLiteral("Work"), 1}, {QStringLiteral("Home"), 2}}));

    // The comparison is the column's exact one: another letter case is another name.
    QVERIFY(m_operations->createFolder(QStringLiteral("work")));
    // "work" differs from "Work" only in case, is accepted, and takes the next index, 3.
    QVERIFY(waitForWrite(*m_operations, true));
    QCOMPARE(storedFolders().last(), (StoredFolder{QStringLiteral("work"), 3}));
}

// The next index is the highest plus one, not the count plus one: with 1, 2 and 5 stored, D gets
// 6.
void FoldersTest::nextOrderIndexIsOneAboveTheHighest()
{
    insertFolder(QStringLiteral("A"), 1);
    insertFolder(QStringLiteral("B"), 2);
    insertFolder(QStringLiteral("C"), 5);
    QVERIFY(m_operations->createFolder(QStringLiteral("D")));
    QVERIFY(waitForWrite(*m_operations, true));
    QCOMPARE(storedFolders().last(), (StoredFolder{QStringLiteral("D"), 6}));

    // Creations started together never share an index.
    QSignalSpy finished(m_operations.get(), &FolderOperations::operationFinished);
    for (const QString &name : {QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G")})
        QVERIFY(m_operations->createFolder(name));
    QTRY_COMPARE(finished.count(), 3);
    QCOMPARE(storedFolders().size(), 7);
    QList<qint64> indexes;
    for (const StoredFolder &folder : storedFolders())
        indexes.append(folder.orderIndex);
    std::sort(indexes.begin(), indexes.end());
    QCOMPARE(indexes, (QList<qint64>{1, 2, 5, 6, 7, 8, 9}));
}

// Renaming to the folder's current name still succeeds and posts a second time, and the selection
// on that folder is kept.
void FoldersTest::renameTrimsAndAcceptsItsOwnName()
{
    const qint64 id = insertFolder(QStringLiteral("Work"), 1);
    m_state->setSelectedFolderId(id);

    QVERIFY(m_operations->renameFolder(id, QStringLiteral("\n Home  ")));
    QVERIFY(waitForWrite(*m_operations, true));
    QCOMPARE(storedFolders(), (QList<StoredFolder>{{QStringLiteral("Home"), 1}}));
    QCOMPARE(m_posts->count(), 1);

    QVERIFY(m_operations->renameFolder(id, QStringLiteral("Home")));
    QVERIFY(waitForWrite(*m_operations, true));
    QCOMPARE(m_posts->count(), 2);
    QCOMPARE(m_state->selectedFolderId(), std::optional<qint64>(id));
}

// An id with no row is not an error: rename and delete both report success and post, and the
// stored folder is untouched.
void FoldersTest::missingIdStillPosts()
{
    const qint64 kept = insertFolder(QStringLiteral("Work"), 1);
    m_state->setSelectedFolderId(kept + 100);

    QVERIFY(m_operations->renameFolder(kept + 100, QStringLiteral("Other")));
    QVERIFY(waitForWrite(*m_operations, true));
    m_operations->deleteFolder(kept + 100);
    QVERIFY(waitForWrite(*m_operations, true));

    QCOMPARE(m_posts->count(), 2);
    QCOMPARE(storedFolders(), (QList<StoredFolder>{{QStringLiteral("Work"), 1}}));
    // A filter naming the id is cleared even though no row went.
    QCOMPARE(m_state->selectedFolderId(), std::nullopt);
}

// Work holds two live clips and one soft-deleted clip, Home holds one, and one clip is unfiled.
// Deleting Work moves its three clips to no folder, giving four unfiled clips. The handler records
// the selection at the moment of the post, and that selection must already be cleared.
void FoldersTest::deletingTheSelectedFolderClearsTheSelectionFirst()
{
    const qint64 work = insertFolder(QStringLiteral("Work"), 1);
    const qint64 home = insertFolder(QStringLiteral("Home"), 2);
    insertClip(work, false);
    insertClip(work, false);
    insertClip(work, true);
    insertClip(home, false);
    insertClip(std::nullopt, false);
    m_state->setSelectedFolderId(work);

    bool posted = false;
    std::optional<qint64> selectionWhenPosted;
    // A check that fails returns early: the connection goes with this scope.
    QObject scope;
    // The scope object is the connection's context, so the lambda, which captures locals by
    // reference, cannot outlive them.
    QMetaObject::Connection watch =
        connect(&AppNotifications::shared(), &AppNotifications::clipboardDidChange, &scope, [&] {
            posted = true;
            selectionWhenPosted = m_state->selectedFolderId();
        });
    m_operations->deleteFolder(work);
    QVERIFY(waitForWrite(*m_operations, true));
    // The spy still counts this post; only the local watch stops here.
    disconnect(watch);

    QVERIFY(posted);
    QCOMPARE(selectionWhenPosted, std::nullopt);
    QCOMPARE(m_posts->count(), 1);
    QCOMPARE(storedFolders(), (QList<StoredFolder>{{QStringLiteral("Home"), 2}}));
    // Every clip of the folder, the soft-deleted one too, is back under "All".
    QCOMPARE(clipsWithoutFolder(), 4);

    // After a reload only Home remains, and its count is its one live clip.
    m_operations->loadFolders();
    QTRY_COMPARE(m_state->folders().size(), 1);
    QCOMPARE(m_state->folders().first().clipCount, 1);
}

void FoldersTest::deletingAnotherFolderKeepsTheSelection()
{
    const qint64 work = insertFolder(QStringLiteral("Work"), 1);
    const qint64 home = insertFolder(QStringLiteral("Home"), 2);
    m_state->setSelectedFolderId(home);
    m_operations->deleteFolder(work);
    QVERIFY(waitForWrite(*m_operations, true));
    QCOMPARE(m_state->selectedFolderId(), std::optional<qint64>(home));
}

// A name with quotes, a statement separator and a comment marker is stored verbatim. The table
// still answering storedFolders shows the text was taken as a value, not run.
void FoldersTest::namesAreBoundNotSpliced()
{
    const QString name = QStringLiteral("Bob's \"Work\"'); DROP TABLE folders; --");
    QVERIFY(m_operations->createFolder(name));
    QVERIFY(waitForWrite(*m_operations, true));
    // Only one folder exists, so the unfiltered query gives its id.
    const qint64 id = pool().read(
        [](db::Connection &db) { return db.fetchValue(QStringLiteral("SELECT id FROM folders")).toLongLong(); });
    QCOMPARE(storedFolders(), (QList<StoredFolder>{{name, 1}}));

    const QString renamed = QStringLiteral("x' WHERE 1=1; --");
    QVERIFY(m_operations->renameFolder(id, renamed));
    QVERIFY(waitForWrite(*m_operations, true));
    QCOMPARE(storedFolders(), (QList<StoredFolder>{{renamed, 1}}));
}

// Empty has index 1 and comes first. Work and Trash share index 2 and keep insertion order. Trash
// holds only a soft-deleted clip, so its count is 0: only live clips are counted.
void FoldersTest::loadFoldersCountsLiveClipsAndSurvivesAFailedRead()
{
    const qint64 work = insertFolder(QStringLiteral("Work"), 2);
    const qint64 empty = insertFolder(QStringLiteral("Empty"), 1);
    const qint64 trash = insertFolder(QStringLiteral("Trash"), 2);
    insertClip(work, false);
    insertClip(work, false);
    insertClip(trash, true);
    Q_UNUSED(empty);

    QSignalSpy loaded(m_operations.get(), &FolderOperations::foldersLoaded);
    m_operations->loadFolders();
    QVERIFY(loaded.wait());
    QCOMPARE(loaded.last().at(0).toBool(), true);
    QCOMPARE(folderNames(m_state->folders()),
             (QStringList{QStringLiteral("Empty"), QStringLiteral("Work"), QStringLiteral("Trash")}));
    QCOMPARE(m_state->folders().at(1).clipCount, 2);
    QCOMPARE(m_state->folders().at(2).clipCount, 0);

    // With the table renamed away the next read fails. foldersLoaded reports false, foldersChanged
    // stays silent and AppState keeps the three folders loaded before. The rename back restores
    // the table for later tests.
    pool().write([](db::Connection &db) { db.execute(QStringLiteral("ALTER TABLE folders RENAME TO folders_away")); });
    QSignalSpy foldersChanged(m_state.get(), &AppState::foldersChanged);
    m_operations->loadFolders();
    QVERIFY(loaded.wait());
    QCOMPARE(loaded.last().at(0).toBool(), false);
    QCOMPARE(foldersChanged.count(), 0);
    QCOMPARE(m_state->folders().size(), 3);
    pool().write([](db::Connection &db) { db.execute(QStringLiteral("ALTER TABLE folders_away RENAME TO folders")); });
}

// The model does its own reload after its create. Home is inserted straight into the table, which
// posts nothing, so only the explicit post below makes it appear. Index 7 puts it after Work.
void FoldersTest::storeChangesReloadTheFolders()
{
    ContentViewModel model(pool(), m_state.get());
    model.createFolder(QStringLiteral(" Work "));
    QTRY_COMPARE(folderNames(m_state->folders()), QStringList{QStringLiteral("Work")});

    // Any change of the store reloads them, whoever announced it.
    insertFolder(QStringLiteral("Home"), 7);
    AppNotifications::shared().postClipboardDidChange();
    QTRY_COMPARE(folderNames(m_state->folders()), (QStringList{QStringLiteral("Work"), QStringLiteral("Home")}));
}

// With no id set, confirmRename and confirmDelete only empty the name fields and start no write.
// With an id, confirmRename empties the name and the id at once, before its write finishes, and
// then stores the trimmed name.
void FoldersTest::renameAndDeleteWithoutIdOnlyEmptyTheFields()
{
    const qint64 work = insertFolder(QStringLiteral("Work"), 1);
    ContentViewModel model(pool(), m_state.get());
    QSignalSpy finished(&model.folderOperations(), &FolderOperations::operationFinished);

    m_state->setFolderToRenameName(QStringLiteral("Other"));
    model.confirmRename();
    m_state->setFolderToDeleteName(QStringLiteral("Work"));
    model.confirmDelete();
    QVERIFY(!finished.wait(100));
    QCOMPARE(m_state->folderToRenameName(), QString());
    QCOMPARE(m_state->folderToDeleteName(), QString());
    QCOMPARE(storedFolders(), (QList<StoredFolder>{{QStringLiteral("Work"), 1}}));

    // With an id the buttons act, and empty the fields all the same.
    m_state->setFolderToRenameId(work);
    m_state->setFolderToRenameName(QStringLiteral(" Home "));
    model.confirmRename();
    QCOMPARE(m_state->folderToRenameName(), QString());
    QCOMPARE(m_state->folderToRenameId(), std::nullopt);
    QVERIFY(finished.wait());
    QCOMPARE(storedFolders(), (QList<StoredFolder>{{QStringLiteral("Home"), 1}}));
}

// Loads the panel's content view on the shared engine. Null comes back if the QML does not load or
// the window is not active within 60 seconds, so callers' QVERIFY fails.
QQuickView *FoldersTest::openContentView()
{
    m_view = std::make_unique<QQuickView>(UiEngine::shared(), nullptr);
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->resize(1200, 270);
    m_view->setSource(AppDelegate::contentViewUrl());
    if (m_view->status() != QQuickView::Ready)
        return nullptr;
    m_view->show();
    m_view->requestActivate();
    if (!QTest::qWaitForWindowActive(m_view.get(), 60000))
        return nullptr;
    return m_view.get();
}

// Looked up by objectName under the root object; null when no such child exists.
QObject *FoldersTest::dialog(const char *name)
{
    return m_view->rootObject()->findChild<QObject *>(QLatin1String(name));
}

QQuickItem *FoldersTest::dialogItem(const char *dialogName, const char *itemName)
{
    QObject *popup = dialog(dialogName);
    return popup ? popup->findChild<QQuickItem *>(QLatin1String(itemName)) : nullptr;
}

bool FoldersTest::dialogOpens(const char *name)
{
    QObject *popup = dialog(name);
    // Waits for the popup's opened property, which is true only once it has fully opened, not
    // merely when it is made visible.
    return popup && QTest::qWaitFor([popup] { return popup->property("opened").toBool(); }, kQuellboxTryTimeoutMs);
}

// The id and name are set before the show flag, so the dialog opens with them in place.
bool FoldersTest::askToRename(qint64 id, const QString &name)
{
    m_state->setFolderToRenameId(id);
    m_state->setFolderToRenameName(name);
    m_state->setShowFolderRename(true);
    return dialogOpens("renameFolderDialog");
}

bool FoldersTest::askToDelete(qint64 id, const QString &name)
{
    m_state->setFolderToDeleteId(id);
    m_state->setFolderToDeleteName(name);
    m_state->setShowFolderDelete(true);
    return dialogOpens("deleteFolderDialog");
}

QStringList FoldersTest::nameDialogTexts(const char *dialogName)
{
    // A missing item yields "<no itemName>" instead of a null dereference, so the comparison shows
    // which one is missing.
    const auto text = [&](const char *itemName, const char *property = "text") {
        QQuickItem *item = dialogItem(dialogName, itemName);
        return item ? item->property(property).toString() : QStringLiteral("<no %1>").arg(QLatin1String(itemName));
    };
    return {text("folderDialogTitle"), text("folderDialogMessage"), text("folderNameField", "placeholderText"),
            text("folderNameField"),   text("cancelButton"),        text("confirmButton")};
}

void FoldersTest::click(QQuickItem *item)
{
    // Clicks the item's centre, mapped to scene coordinates, which for a QQuickView are window
    // coordinates.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centre.toPoint());
}

void FoldersTest::newFolderDialog()
{
    // A pattern matching everything makes any warning during the test, QML ones included, a
    // failure.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QVERIFY(openContentView());
    QObject *popup = dialog("newFolderDialog");
    QVERIFY(popup);
    QVERIFY(!popup->property("visible").toBool());

    m_state->setShowFolderCreation(true);
    QTRY_VERIFY(popup->property("opened").toBool());
    QCOMPARE(
        nameDialogTexts("newFolderDialog"),
        (QStringList{QStringLiteral("New Folder"), QStringLiteral("Enter a name for the new folder."),
                     QStringLiteral("Folder Name"), QString(), QStringLiteral("Cancel"), QStringLiteral("Create")}));
    QQuickItem *field = dialogItem("newFolderDialog", "folderNameField");
    QTRY_VERIFY(field->hasActiveFocus());

    // Typed, then "Create" with Return: stored trimmed, the dialog closes and the flag drops.
    typeText(m_view.get(), QStringLiteral("  Work "));
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QTRY_COMPARE(storedFolders(), (QList<StoredFolder>{{QStringLiteral("Work"), 1}}));
    QTRY_VERIFY(!popup->property("visible").toBool());
    QCOMPARE(m_state->showFolderCreation(), false);
    // The root's newFolderName is emptied after the create, so the text does not come back on the
    // next opening.
    QCOMPARE(m_view->rootObject()->property("newFolderName").toString(), QString());

    // The next opening starts empty; "Cancel" writes nothing and empties the field.
    m_state->setShowFolderCreation(true);
    QTRY_VERIFY(popup->property("opened").toBool());
    QCOMPARE(field->property("text").toString(), QString());
    typeText(m_view.get(), QStringLiteral("Draft"));
    click(dialogItem("newFolderDialog", "cancelButton"));
    QTRY_VERIFY(!popup->property("visible").toBool());
    QCOMPARE(m_state->showFolderCreation(), false);
    QCOMPARE(m_view->rootObject()->property("newFolderName").toString(), QString());

    // A blank name closes the dialog and stores nothing.
    m_state->setShowFolderCreation(true);
    QTRY_VERIFY(popup->property("opened").toBool());
    typeText(m_view.get(), QStringLiteral("   "));
    // Create with a blank name still closes the dialog. writesAreDone makes sure nothing was
    // written late before counting, and only Work remains.
    click(dialogItem("newFolderDialog", "confirmButton"));
    QTRY_VERIFY(!popup->property("visible").toBool());
    QVERIFY(writesAreDone());
    QCOMPARE(storedFolders().size(), 1);
    m_view.reset();
}

void FoldersTest::renameFolderDialog()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    const qint64 id = insertFolder(QStringLiteral("Work"), 1);
    QVERIFY(openContentView());
    QObject *popup = dialog("renameFolderDialog");

    QVERIFY(askToRename(id, QStringLiteral("Work")));
    QCOMPARE(nameDialogTexts("renameFolderDialog"),
             (QStringList{QStringLiteral("Rename Folder"), QStringLiteral("Enter a new name for the folder."),
                          QStringLiteral("Folder Name"), QStringLiteral("Work"), QStringLiteral("Cancel"),
                          QStringLiteral("Rename")}));
    QQuickItem *field = dialogItem("renameFolderDialog", "folderNameField");

    QTRY_VERIFY(field->hasActiveFocus());
    // End moves the cursor after the preset name, so the typed text is appended to it.
    QTest::keyClick(m_view.get(), Qt::Key_End);
    typeText(m_view.get(), QStringLiteral(" Notes "));
    // Edits reach folderToRenameName as they are typed, trailing space included; trimming happens
    // only on confirm.
    QCOMPARE(m_state->folderToRenameName(), QStringLiteral("Work Notes "));
    click(dialogItem("renameFolderDialog", "confirmButton"));
    QTRY_COMPARE(storedFolders(), (QList<StoredFolder>{{QStringLiteral("Work Notes"), 1}}));
    QTRY_VERIFY(!popup->property("visible").toBool());
    QCOMPARE(m_state->showFolderRename(), false);
    QCOMPARE(m_state->folderToRenameName(), QString());
    QCOMPARE(m_state->folderToRenameId(), std::nullopt);

    // Escape is "Cancel": nothing renamed, the fields emptied.
    QVERIFY(askToRename(id, QStringLiteral("Work Notes")));
    typeText(m_view.get(), QStringLiteral("X"));
    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    QTRY_VERIFY(!popup->property("visible").toBool());
    QCOMPARE(m_state->showFolderRename(), false);
    QCOMPARE(m_state->folderToRenameName(), QString());
    QCOMPARE(m_state->folderToRenameId(), std::nullopt);
    // The Escape path must leave no write behind, so pending background work is drained before the
    // table is read.
    QVERIFY(writesAreDone());
    QCOMPARE(storedFolders(), (QList<StoredFolder>{{QStringLiteral("Work Notes"), 1}}));
    m_view.reset();
}

void FoldersTest::deleteFolderDialog()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    const qint64 id = insertFolder(QStringLiteral("Work"), 1);
    insertClip(id, false);
    QVERIFY(openContentView());
    QObject *popup = dialog("deleteFolderDialog");

    QVERIFY(askToDelete(id, QStringLiteral("Work")));
    QCOMPARE(dialogItem("deleteFolderDialog", "folderDialogTitle")->property("text").toString(),
             QStringLiteral("Delete Folder"));
    QCOMPARE(
        dialogItem("deleteFolderDialog", "folderDialogMessage")->property("text").toString(),
        QStringLiteral("Are you sure you want to delete '\u2068Work\u2069'? Clips inside will be moved to 'All'."));
    {
        // The isolate around the name draws nothing.
        QQuickItem *message = dialogItem("deleteFolderDialog", "folderDialogMessage");
        // The message wraps the name in the Unicode directional isolates U+2068 and U+2069. Equal
        // advances with and without them show they take up no width.
        const QFontMetricsF metrics(message->property("font").value<QFont>());
        const QString text = message->property("text").toString();
        QCOMPARE(metrics.horizontalAdvance(text),
                 metrics.horizontalAdvance(QString(text).remove(QChar(0x2068)).remove(QChar(0x2069))));
    }
    // The delete dialog shares the name dialogs' items but hides the field.
    QVERIFY(!dialogItem("deleteFolderDialog", "folderNameField")->isVisible());
    QCOMPARE(dialogItem("deleteFolderDialog", "cancelButton")->property("text").toString(), QStringLiteral("Cancel"));
    QCOMPARE(dialogItem("deleteFolderDialog", "confirmButton")->property("text").toString(), QStringLiteral("Delete"));

    // "Delete" reads at 4.5:1 or better on its face, in both schemes.
    QQuickItem *deleteButton = dialogItem("deleteFolderDialog", "confirmButton");
    // For each scheme the theme setting is switched and the window grabbed. The background is
    // sampled 4 pixels in from the button's left edge at mid height, scaled by the device pixel
    // ratio into image pixels. The label colour must be the scheme's destructive text colour and
    // reach 4.5:1 against that background.
    for (const bool dark : {true, false}) {
        SettingsManager::shared().update(
            [&](AppSettings &s) { s.theme = dark ? QStringLiteral("dark") : QStringLiteral("light"); });
        QCOMPARE(SystemColors::instance()->effectiveDark(), dark);
        m_view->update();
        const QImage shown = m_view->grabWindow();
        const QPointF inside = deleteButton->mapToScene(QPointF(4, deleteButton->height() / 2));
        const QColor ground = shown.pixelColor((inside * shown.devicePixelRatio()).toPoint());
        const QColor ink =
            deleteButton->property("contentItem").value<QQuickItem *>()->property("color").value<QColor>();
        QCOMPARE(ink, SystemColors::color(SystemColors::Name::DestructiveText, dark));
        const double ratio = contrast::ratio(ink, ground);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1:1 on %2").arg(ratio, 0, 'f', 2).arg(ground.name())));
    }
    // Restores the default theme so later tests draw in it.
    SettingsManager::shared().update([](AppSettings &s) { s.theme = AppSettings().theme; });

    click(dialogItem("deleteFolderDialog", "cancelButton"));
    QTRY_VERIFY(!popup->property("visible").toBool());
    QCOMPARE(m_state->showFolderDelete(), false);
    QCOMPARE(m_state->folderToDeleteName(), QString());
    QCOMPARE(m_state->folderToDeleteId(), std::nullopt);
    QVERIFY(writesAreDone());
    QCOMPARE(storedFolders().size(), 1);

    // Return and Space take "Cancel", the default button, which holds the keyboard; Tab moves
    // it to "Delete", and Return still cancels.
    QQuickItem *cancel = dialogItem("deleteFolderDialog", "cancelButton");
    QQuickItem *confirm = dialogItem("deleteFolderDialog", "confirmButton");
    // Each pass reopens the dialog and checks that focus starts on Cancel. After all three keys
    // the folder is still stored.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Tab}) {
        QVERIFY(askToDelete(id, QStringLiteral("Work")));
        QTRY_VERIFY(cancel->hasActiveFocus());
        if (key == Qt::Key_Tab) {
            QTest::keyClick(m_view.get(), Qt::Key_Tab);
            QTRY_VERIFY(confirm->hasActiveFocus());
            QTest::keyClick(m_view.get(), Qt::Key_Return);
        } else {
            QTest::keyClick(m_view.get(), key);
        }
        QTRY_VERIFY(!popup->property("visible").toBool());
        QCOMPARE(m_state->showFolderDelete(), false);
    }
    QCOMPARE(storedFolders().size(), 1);

    // With the folder selected, confirming deletes it, clears the selection, unfiles its one clip
    // and resets both fields and the flag.
    m_state->setSelectedFolderId(id);
    QVERIFY(askToDelete(id, QStringLiteral("Work")));
    click(dialogItem("deleteFolderDialog", "confirmButton"));
    QTRY_COMPARE(storedFolders().size(), 0);
    QTRY_COMPARE(m_state->selectedFolderId(), std::nullopt);
    QCOMPARE(clipsWithoutFolder(), 1);
    QCOMPARE(m_state->folderToDeleteName(), QString());
    QCOMPARE(m_state->folderToDeleteId(), std::nullopt);
    QCOMPARE(m_state->showFolderDelete(), false);
    m_view.reset();
}

void FoldersTest::dialogHoldsTheKeyboard()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    const qint64 id = insertFolder(QStringLiteral("Work"), 1);
    QVERIFY(openContentView());
    QQuickItem *root = m_view->rootObject();
    // The strip's key handler, which the panel gives the keyboard to when no dialog shows.
    QQuickItem *behind = WindowManager::findFirstKeyboardResponder(root);
    QVERIFY(behind);
    // The root's keyboardResponder is false while no dialog shows and true while one does.
    QCOMPARE(root->property("keyboardResponder").toBool(), false);

    QObject *popup = dialog("deleteFolderDialog");
    auto *dialogContent = popup->property("contentItem").value<QQuickItem *>();
    QVERIFY(askToDelete(id, QStringLiteral("Work")));
    QTRY_VERIFY(isInside(m_view->activeFocusItem(), dialogContent));
    QCOMPARE(root->property("keyboardResponder").toBool(), true);

    // The panel gives the keyboard to the flagged root when it shows again; the root passes
    // it on to the dialog, never to the strip behind.
    behind->forceActiveFocus();
    root->forceActiveFocus();
    QVERIFY(isInside(m_view->activeFocusItem(), dialogContent));

    // Delete and Left are keys the strip would act on. The dialog stays open and keeps the focus,
    // so they did not reach the strip.
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    QVERIFY(popup->property("visible").toBool());
    QVERIFY(isInside(m_view->activeFocusItem(), dialogContent));

    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    QTRY_VERIFY(!popup->property("visible").toBool());
    QCOMPARE(storedFolders().size(), 1);
    m_view.reset();
}

QTEST_MAIN(FoldersTest)
#include "tst_folders.moc"
