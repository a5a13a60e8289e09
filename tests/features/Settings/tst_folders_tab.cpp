// The Folders tab of the real settings window on a real X display with a window manager,
// driven by real pointer and key input (drags included), over the real store of the test's
// private home, with the pop-up panel's root view loaded so its folder filter and clip list
// follow the tab's changes.
#include "SettingsFixtures.h"
#include "SettingsWindowFixtures.h"
#include "common/PointerScript.h"
#include "common/WindowsTestMain.h"

#include "common/StoreFixtures.h"

#include "app/AppDelegate.h"
#include "app/AppStateForeign.h"
#include "core/AppState.h"
#include "features/Settings/FoldersSettingsModel.h"
#include "platform/BackgroundTasks.h"
#include "windows/WindowManager.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QThreadPool>
#include <QtTest>

#include <X11/keysym.h>

#include <algorithm>

using namespace settings_fixtures;
using namespace settings_window;

namespace {

struct StoredFolder {
    QString name;
    qint64 orderIndex;
};

QList<StoredFolder> storedFolders()
{
    return pool().read([](db::Connection &db) {
        QList<StoredFolder> folders;
        for (const db::Row &row :
             db.fetchAll(QStringLiteral("SELECT name, order_index FROM folders ORDER BY order_index, id")))
            folders.append({row.value(0).toString(), row.value(1).toLongLong()});
        return folders;
    });
}

// The input sent so far has reached the window, and whatever store write it started is done.
bool inputAndWritesAreDone()
{
    if (!waitForInputToSettle(0))
        return false;
    QThreadPool::globalInstance()->waitForDone();
    platform::BackgroundTasks::waitForDone();
    return waitUntilIdle();
}

QStringList storedNames()
{
    QStringList names;
    for (const StoredFolder &folder : storedFolders())
        names.append(folder.name);
    return names;
}

qint64 addFolder(const QString &name, qint64 orderIndex)
{
    return fixtures::insertFolder(pool(), name, orderIndex);
}

// Live and soft-deleted text clips in a folder (or none).
void addClips(std::optional<qint64> folderId, int live, int deleted = 0)
{
    static int serial = 0;
    pool().write([&](db::Connection &db) {
        for (int i = 0; i < live + deleted; ++i) {
            ClipRecord clip = clipFor({0, QStringLiteral("clip %1").arg(++serial), i >= live});
            clip.id.reset();
            clip.folderId = folderId;
            clip.insert(db);
        }
    });
}

FoldersSettingsModel *model()
{
    return root() ? root()->findChild<FoldersSettingsModel *>(QStringLiteral("foldersSettingsModel")) : nullptr;
}

// The folder rows as shown, top to bottom.
QList<QQuickItem *> rows()
{
    QList<QQuickItem *> found = visibleBelow(find("foldersSettingsView"), QStringLiteral("folderRow"));
    std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    return found;
}

QStringList shownNames()
{
    return textsOf(rows(), "name");
}

QQuickItem *rowNamed(const QString &name)
{
    for (QQuickItem *row : rows()) {
        if (row->property("name").toString() == name)
            return row;
    }
    return nullptr;
}

void typeText(const QString &text)
{
    for (const QChar character : text) {
        const char c = character.toLatin1();
        QVERIFY(c == ' ' || (c >= 'a' && c <= 'z'));
        FakeInput::key(c == ' ' ? XK_space : xcb_keysym_t(c));
    }
}

void typeIntoField(const QString &text)
{
    QQuickItem *field = find("newFolderNameField");
    click(field);
    QTRY_VERIFY(field->hasActiveFocus());
    typeText(text);
    QTRY_COMPARE(field->property("text").toString(), text);
}

bool addEnabled()
{
    return find("addFolderButton")->isEnabled();
}

} // namespace

class FoldersTabTest : public QObject {
    Q_OBJECT

private:
    AppState m_state;
    QAbstractItemModelTester *m_modelTester = nullptr;

    // Opens the window on the Folders tab and waits for its rows.
    void openFolders(const QStringList &expected)
    {
        openWindow();
        // Every change the rows go through (reloads, live moves) is checked as it happens.
        if (!m_modelTester)
            m_modelTester =
                new QAbstractItemModelTester(model(), QAbstractItemModelTester::FailureReportingMode::QtTest, this);
        selectTab("foldersTab");
        QTRY_COMPARE(shownNames(), expected);
        settle();
    }

    // Drags the handle of the row in `fromSlot` to the slots `through`, in order, as a user
    // would, then releases at `releaseAt` (a row's slot, or any point when outside).
    void dragHandle(int fromSlot, const QList<int> &through, std::optional<QPoint> releaseOutside = std::nullopt)
    {
        const QList<QQuickItem *> shown = rows();
        QList<QPoint> centres;
        for (QQuickItem *row : shown)
            centres.append(globalPoint(row, QPointF(row->width() / 2, row->height() / 2)));
        QQuickItem *handle = partOf(shown.at(fromSlot), "folderDragHandle");
        const QPoint start = globalCentre(handle);
        PointerScript script;
        script.startAt(start).moveTo(start + QPoint(0, fromSlot > through.first() ? -14 : 14), 2);
        // The drag runs once the handle hands it to the system.
        script.waitUntil([handle] { return PointerScript::dragRunningBelow(handle); });
        for (int slot : through)
            script.moveTo(QPoint(start.x() + 120, centres.at(slot).y())).pause(60);
        if (releaseOutside)
            script.moveTo(*releaseOutside, 12).pause(60);
        script.release();
        script.start(handle);
        QTRY_VERIFY(script.isFinished());
        QTRY_VERIFY(!PointerScript::dragRunningBelow(handle));
        QVERIFY(!script.cancelledDrag());
    }

private slots:
    void initTestCase() { QVERIFY(startSessionWithPointerAside(m_state, AppDelegate::contentViewUrl())); }

    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
        emptyStore();
    }

    void cleanup()
    {
        closeWindowAndFinishWork();
        m_state.setSelectedFolderId(std::nullopt);
    }

    void firstFolderGoesFirstWithoutCount()
    {
        openFolders({});
        QVERIFY(find("noCustomFolders")->isVisible());
        QCOMPARE(find("noCustomFolders")->property("text").toString(), QStringLiteral("No custom folders created."));
        QCOMPARE(find("newFolderNameField")->property("placeholderText").toString(), QStringLiteral("New folder name"));
        QCOMPARE(find("addFolderButton")->property("text").toString(), QStringLiteral("Add Folder"));
        QVERIFY(!addEnabled());

        typeIntoField(QStringLiteral("inbox"));
        QVERIFY(addEnabled());
        click(find("addFolderButton"));
        QTRY_COMPARE(shownNames(), QStringList{QStringLiteral("inbox")});
        QCOMPARE(storedFolders().size(), 1);
        QCOMPARE(storedFolders().first().orderIndex, qint64(1));
        QVERIFY(!find("noCustomFolders")->isVisible());
        QVERIFY(!partOf(rowNamed(QStringLiteral("inbox")), "folderCount")->isVisible());
        QCOMPARE(find("newFolderNameField")->property("text").toString(), QString());
        QVERIFY(!addEnabled());
        // The panel's pills follow.
        QCOMPARE(m_state.folders().size(), 1);
        QCOMPARE(m_state.folders().first().folder.name, QStringLiteral("inbox"));
    }

    // Thousands of folders: the tab makes only the rows in view, the list scrolls in its box
    // to the last folder, and the new folder's row stays on the page below it.
    void thousandsOfFoldersShowOnlyTheRowsInView()
    {
        constexpr int kFolders = 10000;
        pool().write([](db::Connection &db) {
            for (int i = 1; i <= kFolders; ++i)
                fixtures::folderRecord(QStringLiteral("folder %1").arg(i), i).insert(db);
        });
        const auto emptied = qScopeGuard([this] {
            emptyStore();
            if (model())
                model()->reloadFolders();
            // The load of ten thousand folders may still be on its way on a busy machine.
            QTRY_VERIFY(m_state.folders().isEmpty());
        });
        openWindow();
        selectTab("foldersTab");
        // Rows made ahead below the view are placed as the list lays them out.
        QTRY_COMPARE(shownNames().mid(0, 3),
                     (QStringList{QStringLiteral("folder 1"), QStringLiteral("folder 2"), QStringLiteral("folder 3")}));
        QVERIFY2(rows().size() < 60, qPrintable(QString::number(rows().size())));
        QCOMPARE(m_state.folders().size(), kFolders);

        QQuickItem *list = find("folderRows");
        QQuickItem *field = find("newFolderNameField");
        QVERIFY(list && field);
        const auto inScene = [](QQuickItem *item) { return item->mapRectToScene(QRectF(QPointF(), item->size())); };
        QVERIFY(field->isVisible());
        QVERIFY(QRectF(QPointF(), window()->size()).contains(inScene(field)));
        QVERIFY(inScene(list).bottom() < inScene(field).top());

        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY(rowNamed(QStringLiteral("folder %1").arg(kFolders)));
        QVERIFY2(rows().size() < 60, qPrintable(QString::number(rows().size())));
        QVERIFY(!rowNamed(QStringLiteral("folder 1")));
    }

    // The tab shows the folders the panel holds as it appears, then what the store holds: with
    // thousands of folders the store's answer takes a while, and the tab does not stand empty.
    void panelsFoldersShowUntilTheStoreAnswers()
    {
        // The window opens on the tab it showed last: the load that starts is let finish first.
        openWindow();
        selectTab("generalTab");
        QVERIFY(inputAndWritesAreDone());
        FoldersSettingsModel *folders = model();
        QVERIFY(folders);
        QCOMPARE(folders->count(), 0);

        FolderWithCount held;
        held.folder.id = 77;
        held.folder.name = QStringLiteral("held by the panel");
        m_state.setFolders({held});
        QList<int> counts;
        QSignalSpy reloaded(folders, &FoldersSettingsModel::foldersReloaded);
        QObject receiver;
        connect(folders, &FoldersSettingsModel::countChanged, &receiver, [&] { counts.append(folders->count()); });
        selectTab("foldersTab");
        QTRY_VERIFY(!reloaded.isEmpty());
        QCOMPARE(counts, (QList<int>{1, 0}));
        QTRY_VERIFY(find("noCustomFolders") && find("noCustomFolders")->isVisible());
        QVERIFY(m_state.folders().isEmpty());
    }

    void namesAreTakenAsTyped()
    {
        addFolder(QStringLiteral("work"), 4);
        openFolders({QStringLiteral("work")});

        // Two spaces are a name; Return adds nothing.
        typeIntoField(QStringLiteral("  "));
        QVERIFY(addEnabled());
        FakeInput::key(XK_Return);
        QVERIFY(inputAndWritesAreDone());
        QCOMPARE(storedNames(), QStringList{QStringLiteral("work")});
        QCOMPARE(find("newFolderNameField")->property("text").toString(), QStringLiteral("  "));
        click(find("addFolderButton"));
        QTRY_COMPARE(shownNames(), (QStringList{QStringLiteral("work"), QStringLiteral("  ")}));
        QCOMPARE(storedFolders().last().orderIndex, qint64(5));

        // A name in use: the field empties, nothing changes.
        typeIntoField(QStringLiteral("work"));
        click(find("addFolderButton"));
        QTRY_COMPARE(find("newFolderNameField")->property("text").toString(), QString());
        QVERIFY(inputAndWritesAreDone());
        QCOMPARE(storedNames(), (QStringList{QStringLiteral("work"), QStringLiteral("  ")}));
        QCOMPARE(shownNames(), (QStringList{QStringLiteral("work"), QStringLiteral("  ")}));

        // A name with spaces around it keeps them.
        typeIntoField(QStringLiteral(" a b "));
        click(find("addFolderButton"));
        QTRY_COMPARE(shownNames().size(), 3);
        QCOMPARE(storedNames().last(), QStringLiteral(" a b "));
    }

    void countsShowOnlyLiveClips()
    {
        const qint64 empty = addFolder(QStringLiteral("empty"), 1);
        const qint64 busy = addFolder(QStringLiteral("busy"), 2);
        addClips(busy, 3, 2);
        addClips(std::nullopt, 4);
        Q_UNUSED(empty)
        openFolders({QStringLiteral("empty"), QStringLiteral("busy")});
        QVERIFY(!partOf(rowNamed(QStringLiteral("empty")), "folderCount")->isVisible());
        QQuickItem *count = partOf(rowNamed(QStringLiteral("busy")), "folderCount");
        QVERIFY(count->isVisible());
        QCOMPARE(count->property("text").toString(), QStringLiteral("3"));
        // The row's parts, in order; the handle tells what it is for.
        QQuickItem *row = rowNamed(QStringLiteral("busy"));
        QVERIFY(partOf(row, "folderDragHandle")->x() < partOf(row, "folderName")->x());
        QVERIFY(partOf(row, "folderName")->x() < count->x());
        QVERIFY(count->x() < partOf(row, "deleteFolderButton")->x());
        QCOMPARE(attached(partOf(row, "folderDragHandle"), "ToolTip.text").toString(),
                 QStringLiteral("Drag to reorder"));

        // Changes made elsewhere show at the next appearance.
        addClips(empty, 1);
        selectTab("generalTab");
        selectTab("foldersTab");
        QTRY_COMPARE(partOf(rowNamed(QStringLiteral("empty")), "folderCount")->property("text").toString(),
                     QStringLiteral("1"));
    }

    void deleteAsksFirstAndLeavesThePanelOnAll()
    {
        const qint64 work = addFolder(QStringLiteral("work"), 1);
        const qint64 ideas = addFolder(QStringLiteral("ideas"), 2);
        addClips(work, 2);
        addClips(ideas, 1);
        addClips(std::nullopt, 3);
        m_state.setSelectedFolderId(work);
        QTRY_COMPARE(m_state.clips().size(), 2);
        openFolders({QStringLiteral("work"), QStringLiteral("ideas")});

        QObject *alert = dialog("deleteFolderDialog");
        QVERIFY(alert);
        // Escape and "Cancel" change nothing.
        click(partOf(rowNamed(QStringLiteral("work")), "deleteFolderButton"));
        QTRY_VERIFY(alert->property("opened").toBool());
        QCOMPARE(inDialog(alert, "dialogTitle")->property("text").toString(), QStringLiteral("Delete Folder"));
        QCOMPARE(
            inDialog(alert, "deleteFolderMessage")->property("text").toString(),
            QStringLiteral("Are you sure you want to delete '\u2068work\u2069'? Clips inside will be moved to 'All'."));
        QCOMPARE(inDialog(alert, "dialogConfirmButton")->property("text").toString(), QStringLiteral("Delete"));
        QCOMPARE(inDialog(alert, "dialogCancelButton")->property("text").toString(), QStringLiteral("Cancel"));
        QTRY_VERIFY(window()->isActive());
        FakeInput::key(XK_Delete); // held by the dialog: reaches nothing behind it
        FakeInput::key(XK_Escape);
        QTRY_VERIFY(!alert->property("visible").toBool());
        QVERIFY(!model()->showDeleteConfirm());
        click(partOf(rowNamed(QStringLiteral("work")), "deleteFolderButton"));
        QTRY_VERIFY(alert->property("opened").toBool());
        click(inDialog(alert, "dialogCancelButton"));
        QTRY_VERIFY(!alert->property("visible").toBool());
        QCOMPARE(storedNames(), (QStringList{QStringLiteral("work"), QStringLiteral("ideas")}));
        QCOMPARE(m_state.selectedFolderId(), std::optional<qint64>(work));

        // "Delete": the folder goes, its clips fall back to no folder, and the panel that was
        // filtered by it shows every live clip.
        click(partOf(rowNamed(QStringLiteral("work")), "deleteFolderButton"));
        QTRY_VERIFY(alert->property("opened").toBool());
        click(inDialog(alert, "dialogConfirmButton"));
        QTRY_VERIFY(!alert->property("visible").toBool());
        QTRY_COMPARE(shownNames(), QStringList{QStringLiteral("ideas")});
        QCOMPARE(storedNames(), QStringList{QStringLiteral("ideas")});
        QCOMPARE(m_state.selectedFolderId(), std::nullopt);
        QTRY_COMPARE(m_state.clips().size(), 6);
        QCOMPARE(m_state.folders().size(), 1);
        QCOMPARE(pool().read([](db::Connection &db) {
            return db.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clips WHERE folder_id IS NULL")).toLongLong();
        }),
                 qint64(5));

        // A filter on another folder stays.
        m_state.setSelectedFolderId(ideas);
        QTRY_COMPARE(m_state.clips().size(), 1);
        addFolder(QStringLiteral("spare"), 3);
        selectTab("generalTab");
        selectTab("foldersTab");
        QTRY_COMPARE(shownNames().size(), 2);
        click(partOf(rowNamed(QStringLiteral("spare")), "deleteFolderButton"));
        QTRY_VERIFY(alert->property("opened").toBool());
        QCOMPARE(inDialog(alert, "deleteFolderMessage")->property("text").toString(),
                 QStringLiteral(
                     "Are you sure you want to delete '\u2068spare\u2069'? Clips inside will be moved to 'All'."));
        click(inDialog(alert, "dialogConfirmButton"));
        QTRY_COMPARE(shownNames(), QStringList{QStringLiteral("ideas")});
        QCOMPARE(m_state.selectedFolderId(), std::optional<qint64>(ideas));
    }

    void droppedFolderStoresTheOrderShown()
    {
        for (const char *name : {"a", "b", "c", "d"})
            addFolder(QString::fromLatin1(name), 7);
        openFolders({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
        QSignalSpy reloaded(model(), &FoldersSettingsModel::foldersReloaded);

        // "d" up through every row: it goes first, and the drop stores 1 to 4.
        dragHandle(3, {2, 1, 0});
        QTRY_COMPARE(storedNames(),
                     (QStringList{QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QList<qint64> indexes;
        for (const StoredFolder &folder : storedFolders())
            indexes.append(folder.orderIndex);
        QCOMPARE(indexes, (QList<qint64>{1, 2, 3, 4}));
        QTRY_VERIFY(!reloaded.isEmpty());
        QCOMPARE(shownNames(), storedNames());
        QCOMPARE(m_state.folders().first().folder.name, QStringLiteral("d"));
        QCOMPARE(model()->draggedFolderId(), std::nullopt);

        // The same handles drag again: "a" down into the last row stops just above it.
        dragHandle(1, {2, 3});
        QTRY_COMPARE(storedNames(),
                     (QStringList{QStringLiteral("d"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
        QTRY_COMPARE(shownNames(), storedNames());
    }

    void dragReleasedOutsideStoresNothingAndLeavesNoStaleMove()
    {
        for (const char *name : {"a", "b", "c", "d"})
            addFolder(QString::fromLatin1(name), 7);
        openFolders({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});

        // "a" into "c"'s row, then straight out of the window's side.
        const QRect frame = window()->frameGeometry();
        const int rowC = globalCentre(rows().at(2)).y();
        dragHandle(0, {2}, QPoint(frame.right() + 80, rowC));
        QCOMPARE(shownNames(),
                 (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
        QVERIFY(inputAndWritesAreDone());
        QCOMPARE(storedNames(),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
        QCOMPARE(model()->draggedFolderId(), std::nullopt);

        // Text dragged in from elsewhere now moves nothing, and its drop is refused.
        const QList<QQuickItem *> shown = rows();
        QObject source;
        auto *data = new QMimeData;
        // What a folder drag would carry: the id of "d".
        data->setText(QString::number(*model()->folders().last().folder.id));
        auto *drag = new QDrag(&source);
        drag->setMimeData(data);
        const QPoint start = globalPoint(find("newFolderNameField"), QPointF(4, 4));
        FakeInput::moveTo(start);
        xcb_test_fake_input(FakeInput::connection(), XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(FakeInput::connection());
        QTRY_VERIFY(QGuiApplication::mouseButtons().testFlag(Qt::LeftButton));
        PointerScript script;
        script.moveTo(start).waitUntil([&source] { return PointerScript::dragRunningBelow(&source); });
        for (int slot : {3, 2, 1, 0})
            script.moveTo(globalCentre(shown.at(slot)), 6).pause(60);
        script.release().start(&source);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction);
        QVERIFY(!script.cancelledDrag());
        QCOMPARE(action, Qt::IgnoreAction);
        QTRY_VERIFY(script.isFinished());
        QCOMPARE(shownNames(),
                 (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
        QVERIFY(inputAndWritesAreDone());
        QCOMPARE(storedNames(),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));

        // The next appearance shows the stored order again.
        selectTab("generalTab");
        selectTab("foldersTab");
        QTRY_COMPARE(shownNames(),
                     (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    }
};

QUELLBOX_WINDOWS_TEST_MAIN(FoldersTabTest)

#include "tst_folders_tab.moc"
