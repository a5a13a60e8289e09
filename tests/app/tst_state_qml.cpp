/*
 * Checks the QML side of the application state and the folder list model. `initTestCase` hands the
 * test's own `AppState` to `AppStateForeign`, so the QML `AppState` singleton reads and writes
 * `m_state`. It must run before any engine is made. The first test loads an inline QML object and
 * checks three things: its bindings to `ThemeMetrics` and `AppState` follow later settings and
 * state changes, writes from QML land in `m_state`, and a QML `FolderListModel` tracks
 * `setFolders`. The other tests drive a `FolderListModel` over a local `AppState` and count the
 * model signals each `setFolders` call emits.
 */
#include "app/AppStateForeign.h"
#include "core/AppState.h"
#include "core/Settings/SettingsManager.h"
#include "features/ThemeShared/FolderListModel.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// Links the statically built QML plugin into the test, so `import Quellbox` in the snippet
// resolves without loading a plugin from disk.
Q_IMPORT_QML_PLUGIN(QuellboxPlugin)

namespace {

// Sets `orderIndex` to the id, so a list built in rising id order is also in rising order index.
FolderWithCount folder(qint64 id, const QString &name, qint64 count)
{
    FolderWithCount entry;
    entry.folder.id = id;
    entry.folder.name = name;
    entry.folder.orderIndex = id;
    entry.clipCount = count;
    return entry;
}

// Collects the `FolderIdRole` of each row from top to bottom; the tests compare this list to check
// the order after a reload.
QList<qint64> modelIds(const FolderListModel &model)
{
    QList<qint64> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.data(model.index(row), FolderListModel::FolderIdRole).toLongLong());
    return ids;
}

// Each property is a binding, so reading it again after a settings or state change gives the new
// value. A null `aiResult` yields an empty action and `false`, and a null `selectedFolderId` means
// no folder is selected.
const char *const kSnippet = R"(
import QtQuick
import Quellbox

QtObject {
    property real top: ThemeMetrics.windowTopPadding
    property real contentHeight: ThemeMetrics.contentHeight
    property real cardWidth: ThemeMetrics.cardSize.width
    property color firstSwatch: ThemeMetrics.swatchColors[0]
    property color pickerSwatch: ThemeMetrics.swatchColorsFor("cyberpunk")[1]
    property bool hasMore: AppState.hasMore
    property string theme: AppState.uiTheme
    property bool folderSelected: AppState.selectedFolderId !== null
    property string aiAction: AppState.aiResult ? AppState.aiResult.action : ""
    property bool aiReplaced: AppState.aiResult ? AppState.aiResult.didReplace : false
    property FolderListModel folders: FolderListModel {}

    function selectFolder(id) { AppState.selectedFolderId = id }
    function closeAiResult() { AppState.aiResult = null }
    function folderName(row) { return folders.data(folders.index(row, 0), Qt.DisplayRole) }
}
)";

} // namespace

class StateQmlTest : public QObject {
    Q_OBJECT

private:
    AppState m_state;

private slots:
    void initTestCase() { AppStateForeign::setInstance(&m_state); }

    // Any warning fails the test, such as a QML binding that reads a property of undefined.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void qmlReadsMetricsStateAndFolders()
    {
        // Starts from the "default" theme, which the expected metrics below (12, 270, 210) are
        // checked against.
        SettingsManager::shared().update([](AppSettings &settings) { settings.uiTheme = QStringLiteral("default"); });
        m_state.setFolders({folder(1, QStringLiteral("Work"), 2)});

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // The URL only gives the snippet a location in resources; its text comes from `kSnippet`.
        component.setData(kSnippet, QUrl(QStringLiteral("qrc:/tst_state_qml/Snippet.qml")));
        const std::unique_ptr<QObject> root(component.create());
        // When creation fails, the component's error text becomes the failure message.
        QVERIFY2(root, qPrintable(component.errorString()));

        QCOMPARE(root->property("top").toReal(), 12);
        QCOMPARE(root->property("contentHeight").toReal(), 270);
        QCOMPARE(root->property("cardWidth").toReal(), 210);
        QCOMPARE(root->property("firstSwatch").value<QColor>(), QColor::fromRgbF(0.9f, 0.9f, 0.92f));
        QCOMPARE(root->property("pickerSwatch").value<QColor>(), QColor::fromRgbF(0, 0.5f, 1));
        QCOMPARE(root->property("hasMore").toBool(), true);
        QCOMPARE(root->property("theme").toString(), m_state.uiTheme());
        QCOMPARE(root->property("folderSelected").toBool(), false);
        QCOMPARE(root->property("aiAction").toString(), QString());

        // Bindings follow the settings and the state.
        SettingsManager::shared().update([](AppSettings &settings) { settings.uiTheme = QStringLiteral("pixelart"); });
        // Switching the theme to "pixelart" moves the top padding from 12 to 16 and the content
        // height from 270 to 302.
        QCOMPARE(root->property("top").toReal(), 16);
        QCOMPARE(root->property("contentHeight").toReal(), 302);
        m_state.setHasMore(false);
        QCOMPARE(root->property("hasMore").toBool(), false);
        m_state.setAiResult(AIResultState(QStringLiteral("Summarize"), QStringLiteral("Short."), true));
        QCOMPARE(root->property("aiAction").toString(), QStringLiteral("Summarize"));
        QCOMPARE(root->property("aiReplaced").toBool(), true);

        // Writes from QML reach the state; null is "none".
        QMetaObject::invokeMethod(root.get(), "selectFolder", Q_ARG(QVariant, 5));
        QCOMPARE(m_state.selectedFolderId(), std::optional<qint64>(5));
        QCOMPARE(root->property("folderSelected").toBool(), true);
        // A null `QVariant` reaches QML as `null`, which clears the optional id.
        QMetaObject::invokeMethod(root.get(), "selectFolder", Q_ARG(QVariant, QVariant::fromValue(nullptr)));
        QVERIFY(!m_state.selectedFolderId());
        QMetaObject::invokeMethod(root.get(), "closeAiResult");
        QVERIFY(!m_state.aiResult());

        // The QML-made model sees `m_state` through the singleton, so its row count follows
        // `setFolders` on `m_state`.
        auto *folders = root->property("folders").value<FolderListModel *>();
        QVERIFY(folders);
        QCOMPARE(folders->rowCount(), 1);
        m_state.setFolders({folder(1, QStringLiteral("Work"), 2), folder(2, QStringLiteral("Links"), 0)});
        QCOMPARE(folders->rowCount(), 2);
        QVariant name;
        QMetaObject::invokeMethod(root.get(), "folderName", Q_RETURN_ARG(QVariant, name), Q_ARG(QVariant, 1));
        QCOMPARE(name.toString(), QStringLiteral("Links"));

        // Puts `hasMore` back to the `true` found at the start and empties the folders, so
        // `m_state` keeps no leftovers from this test.
        m_state.setHasMore(true);
        m_state.setFolders({});
    }

    void folderModelAppliesTheSmallestChanges()
    {
        // A local `AppState` keeps these checks apart from the singleton's `m_state`.
        AppState state;
        state.setFolders({folder(1, "A", 0), folder(2, "B", 1), folder(3, "C", 2)});
        FolderListModel model(&state);
        // The tester checks the model's consistency after each signal and fails the test on any
        // breach.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        // A reload where only a count changed: one row's data, nothing else.
        state.setFolders({folder(1, "A", 0), folder(2, "B", 5), folder(3, "C", 2)});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(model.data(model.index(1), FolderListModel::ClipCountRole).toLongLong(), 5);
        // The same list again changes no row.
        state.setFolders(state.folders());
        QCOMPARE(changed.count(), 1);

        // A reorder, a deletion and a creation in one reload.
        state.setFolders({folder(3, "C", 2), folder(4, "D", 0), folder(1, "A renamed", 0)});
        QCOMPARE(modelIds(model), (QList<qint64>{3, 4, 1}));
        QCOMPARE(model.data(model.index(2), FolderListModel::NameRole).toString(), QStringLiteral("A renamed"));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(inserted.count(), 1);
        QVERIFY(moved.count() >= 1);
        QCOMPARE(reset.count(), 0);

        // Rows that cannot be matched by id (never stored) replace the list as a whole.
        FolderWithCount unsaved;
        // The id stays at its default, so the two entries are indistinguishable by id.
        unsaved.folder.name = QStringLiteral("Unsaved");
        state.setFolders({unsaved, unsaved});
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 2);
        // An unsaved folder has no id, so its id role returns an invalid `QVariant`.
        QVERIFY(!model.data(model.index(0), FolderListModel::FolderIdRole).isValid());
        state.setFolders({});
        QCOMPARE(model.rowCount(), 0);
    }

    // A first load of thousands of folders reaches the views as one insertion, and emptying
    // the list as one removal: told row by row, a view lays itself out again for each.
    void firstLoadAndEmptyingAreOneChangeEach()
    {
        AppState state;
        FolderListModel model(&state);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QList<FolderWithCount> many;
        // Builds 500 folders with ids 1 to 500.
        for (int id = 1; id <= 500; ++id)
            many.append(folder(id, "F", id));
        state.setFolders(many);
        QCOMPARE(inserted.count(), 1);
        // The `rowsInserted` arguments are parent, first and last, so a single insertion of rows 0
        // to 499 covers all 500.
        QCOMPARE(inserted.first().at(1).toInt(), 0);
        QCOMPARE(inserted.first().at(2).toInt(), 499);
        QCOMPARE(modelIds(model).size(), 500);
        QCOMPARE(modelIds(model).last(), 500);

        state.setFolders({});
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.rowCount(), 0);
        // Emptying is reported as one removal, not as a model reset.
        QCOMPARE(reset.count(), 0);
    }
};

// `QTEST_MAIN` creates the application object and runs every private slot. The moc include is
// needed because `Q_OBJECT` is declared in this `.cpp` file.
QTEST_MAIN(StateQmlTest)
#include "tst_state_qml.moc"
