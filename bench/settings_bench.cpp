// The settings window under heavy input, each figure taken once on a private store and
// settings file:
//  - the two maintenance commands of the General tab on 100,000 clips (half of them copies of
//    another clip): how long the main thread is held at a stretch (what the hot key waits
//    for) and how long until the tab shows the new count;
//  - a 1 MiB one-line text pasted into an AI prompt and into the model name: how long the
//    paste and each later key press hold the main thread (to the frame that shows them), the
//    writes of settings.json while typing, and the resident memory;
//  - a settings.json holding thousands of AI actions (each its own fresh process; the four
//    built-in actions for comparison): how long the settings window takes to open on the AI tab
//    (to its first frame) and the memory that adds, also apart for the window's first frame and
//    for the AI tab chosen then, a key typed into one action's title (to the frame that shows
//    it) and the slowest of five keys after it, the whole file written once on the main thread,
//    and a text card's context menu built and shown.
// Needs a display: run it through tests/tools/desktop-session --desktop. The paste figures of a
// build without a bound on the prompt take minutes; --benchmark_filter picks what to run.
#include "BenchSupport.h"
#include "features/Settings/SettingsWindowFixtures.h"

#include "core/AppState.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Settings/SettingsManager.h"
#include "features/Settings/AISettingsModel.h"
#include "features/Settings/GeneralSettingsModel.h"
#include "features/ThemeShared/ClipCardInteraction.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QQuickItem>
#include <QSaveFile>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

using bench::residentMegabytes;
using bench::waitFor;
using settings_window::find;
using settings_window::window;

constexpr int kClips = 100000;
constexpr qsizetype kPasteBytes = 1024 * 1024;

// Long enough for a removal on a busy machine.
constexpr int kLongWaitMs = 600000;

// The longest stretch the main thread spent away from its event loop while `run` ran and
// until `done` held: a zero-interval timer ticks at every pass of the loop.
struct Stalls {
    double longestMs = 0;
    double totalMs = 0;
};

Stalls measureStalls(const std::function<void()> &run, const std::function<bool()> &done)
{
    QElapsedTimer clock;
    QTimer ticker;
    ticker.setInterval(0);
    qint64 lastTick = 0;
    Stalls stalls;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        stalls.longestMs = std::max(stalls.longestMs, double(now - lastTick) / 1e6);
        lastTick = now;
    });
    clock.start();
    ticker.start();
    run();
    // The call itself is a stretch the loop did not run.
    const qint64 afterCall = clock.nsecsElapsed();
    stalls.longestMs = std::max(stalls.longestMs, double(afterCall - lastTick) / 1e6);
    lastTick = afterCall;
    waitFor(done, kLongWaitMs);
    stalls.totalMs = double(clock.nsecsElapsed()) / 1e6;
    ticker.stop();
    return stalls;
}

// kClips text clips a second apart, every other one a copy of the one before it (the copy
// soft-deleted in one case of ten).
void fillStore()
{
    AppDatabase::shared().pool().write([](db::Connection &db) {
        db.execute(QStringLiteral("DELETE FROM clips"));
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-kClips);
        QString hash;
        for (int i = 0; i < kClips; ++i) {
            const QString text = QStringLiteral("Clip number %1: some copied text of ordinary length.").arg(i / 2);
            ClipRecord clip;
            clip.uuid = ClipRecord::makeUuid();
            clip.clipType = ClipRecord::kTypeText;
            clip.content = text.toUtf8();
            clip.textPreview = text;
            if (i % 2 == 0)
                hash = ClipRecord::sha256(clip.content);
            clip.contentHash = hash;
            clip.isDeleted = i % 20 == 1 ? 1 : 0;
            clip.createdAt = start.addSecs(i);
            clip.insert(db);
        }
    });
}

// Runs a maintenance command of a General tab model over a fresh store and reports its stalls.
void runMaintenance(benchmark::State &state, const std::function<void(GeneralSettingsModel &)> &command,
                    qint64 expectedCount)
{
    for (auto _ : state) {
        state.PauseTiming();
        fillStore();
        GeneralSettingsModel model;
        model.loadHistorySize();
        waitFor([&] { return model.historySize() > 0; }, kLongWaitMs);
        state.ResumeTiming();
        const Stalls stalls =
            measureStalls([&] { command(model); }, [&] { return model.historySize() == expectedCount; });
        state.counters["main_thread_longest_ms"] = stalls.longestMs;
        state.counters["until_count_shown_ms"] = stalls.totalMs;
    }
}

void BM_RemoveDuplicates(benchmark::State &state)
{
    // Of each pair one copy stays; the live one where one of the two is soft-deleted.
    runMaintenance(
        state, [](GeneralSettingsModel &model) { model.removeDuplicates(); }, kClips / 2);
}
BENCHMARK(BM_RemoveDuplicates)->Iterations(1)->Unit(benchmark::kMillisecond);

// For comparison: the same removal as one write on the main thread, which holds the thread
// (and the hot key) for the whole write.
void BM_RemoveDuplicatesOnTheMainThread(benchmark::State &state)
{
    runMaintenance(
        state,
        [](GeneralSettingsModel &model) {
            AppDatabase::shared().pool().write([](db::Connection &c) { return ClipRecord::removeDuplicates(c); });
            model.loadHistorySize();
        },
        kClips / 2);
}
BENCHMARK(BM_RemoveDuplicatesOnTheMainThread)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ClearHistory(benchmark::State &state)
{
    runMaintenance(
        state, [](GeneralSettingsModel &model) { model.clearHistory(); }, 0);
}
BENCHMARK(BM_ClearHistory)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- the AI tab ---

// Sends one key press and release to the window and returns how long the main thread was held
// until the frame after it was on screen.
double pressAndDraw(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QQuickWindow *shown = window();
    bool swapped = false;
    // frameSwapped comes from the render thread: the call is queued to a receiver that goes
    // with this scope, so one still queued when it ends is dropped.
    QObject receiver;
    QObject::connect(shown, &QQuickWindow::frameSwapped, &receiver, [&] { swapped = true; });
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(shown, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(shown, &release);
    shown->update();
    waitFor([&] { return swapped; }, kLongWaitMs);
    return double(clock.nsecsElapsed()) / 1e6;
}

bool openAITab()
{
    SettingsWindowManager::shared().show();
    if (!waitFor([] { return window() && window()->isExposed(); }, 20000))
        return false;
    QQuickItem *tab = find("aiTab");
    if (!tab)
        return false;
    tab->setProperty("checked", true);
    return waitFor([] { return find("aiSettingsForm") && find("aiSettingsForm")->isVisible(); }, 20000);
}

// Words and spaces, or one unbroken run of letters and digits (an encoded blob, say).
QString oneLineText(bool unbroken)
{
    QString text;
    text.reserve(kPasteBytes);
    const QString words = unbroken ? QStringLiteral("Zm9yIGV4YW1wbGUgYSBiYXNlNjQgYmxvYg")
                                   : QStringLiteral("the quick brown fox jumps over the lazy dog ");
    while (text.size() < kPasteBytes)
        text += words;
    text.truncate(kPasteBytes);
    return text;
}

// Pastes the text into a field that holds the keyboard, then types five letters; reports the
// paste, the slowest key press, the settings file's writes and size and the memory.
void pasteAndType(benchmark::State &state, QQuickItem *field, const std::function<qsizetype()> &storedLength)
{
    const double before = residentMegabytes();
    QGuiApplication::clipboard()->setText(oneLineText(state.range(0) == 1));
    field->forceActiveFocus();
    waitFor([&] { return field->hasActiveFocus(); }, 5000);
    const int writesBefore = SettingsManager::shared().writeCount();
    const double paste = pressAndDraw(Qt::Key_V, Qt::ControlModifier);
    double slowestKey = 0;
    for (const char letter : {'a', 'b', 'c', 'd', 'e'})
        slowestKey = std::max(slowestKey,
                              pressAndDraw(Qt::Key_A + (letter - 'a'), Qt::NoModifier, QString(QLatin1Char(letter))));
    // What a pending write still has to put down.
    waitFor([] { return false; }, 1000);
    state.counters["paste_ms"] = paste;
    state.counters["slowest_key_ms"] = slowestKey;
    state.counters["settings_writes"] = SettingsManager::shared().writeCount() - writesBefore;
    state.counters["settings_file_kib"] = double(QFileInfo(SettingsManager::shared().filePath()).size()) / 1024;
    state.counters["stored_characters"] = double(storedLength());
    state.counters["rss_growth_mb"] = residentMegabytes() - before;
}

void BM_PasteIntoPrompt(benchmark::State &state)
{
    SettingsManager::shared().setSettings(AppSettings());
    for (auto _ : state) {
        if (!openAITab()) {
            state.SkipWithError("no AI tab");
            return;
        }
        auto *model = window()->rootObject()->findChild<AISettingsModel *>(QStringLiteral("aiSettingsModel"));
        AIActionListModel *actions = model->actions();
        const QString key = actions->keys().value(0);
        if (!actions->isExpanded(actions->actions().value(0).id))
            actions->toggleExpanded(key);
        QQuickItem *prompt = nullptr;
        waitFor([&] { return (prompt = find("actionPromptArea")) && prompt->isVisible(); }, 20000);
        if (!prompt) {
            state.SkipWithError("no prompt editor");
            return;
        }
        QMetaObject::invokeMethod(prompt, "selectAll");
        pasteAndType(state, prompt,
                     [] { return SettingsManager::shared().settings().aiActions.value(0).prompt.size(); });
    }
}
// Argument 0: a text of words; 1: one unbroken run.
BENCHMARK(BM_PasteIntoPrompt)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PasteIntoModelName(benchmark::State &state)
{
    SettingsManager::shared().setSettings(AppSettings());
    for (auto _ : state) {
        if (!openAITab()) {
            state.SkipWithError("no AI tab");
            return;
        }
        QQuickItem *field = find("modelNameField");
        if (!field) {
            state.SkipWithError("no model field");
            return;
        }
        QMetaObject::invokeMethod(field, "selectAll");
        pasteAndType(state, field, [] { return SettingsManager::shared().settings().aiModel.size(); });
    }
}
BENCHMARK(BM_PasteIntoModelName)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- the AI tab over very many actions ---

// `count` actions of ordinary size, as a settings file holds them.
QList<AIActionConfig> manyActions(int count)
{
    QList<AIActionConfig> actions;
    actions.reserve(count);
    for (int i = 0; i < count; ++i) {
        AIActionConfig action;
        action.id = AIActionConfig::newId();
        action.title = QStringLiteral("Action %1").arg(i);
        action.prompt = QStringLiteral("Rewrite the following text as action number %1 would, keeping its meaning and "
                                       "its language, and answer with the text alone:")
                            .arg(i);
        action.icon = i % 2 ? QStringLiteral("sparkles") : QStringLiteral("globe");
        action.isEnabled = true;
        action.replaceContent = i % 3 == 0;
        actions.append(action);
    }
    return actions;
}

// The child's part: settings.json with `count` actions is written before the settings are
// first read, as the program finds it at start; then the window opens on the AI tab. Prints
// "file_mib open_ms rss_growth_mb edit_ms keys_ms save_ms menu_ms menu_rss_growth_mb window_ms
// tab_ms tab_rss_growth_mb".
int runManyActionsChild(int count)
{
    AppSettings written;
    written.aiActions = manyActions(count);
    const QByteArray bytes = written.encode();
    QDir().mkpath(QFileInfo(SettingsManager::defaultFilePath()).path());
    QSaveFile file(SettingsManager::defaultFilePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return 1;
    if (SettingsManager::shared().settings().aiActions.size() != count)
        return 2;
    AppState state;
    if (!settings_window::startSession(state))
        return 3;

    // Opening: from the request to the first frame that shows the AI tab; of which the window's
    // first frame on the tab it opens on, and the AI tab chosen then.
    const double rssBefore = residentMegabytes();
    QElapsedTimer clock;
    clock.start();
    SettingsWindowManager::shared().show();
    if (!waitFor([] { return window() && window()->isExposed() && find("aiTab"); }, kLongWaitMs))
        return 4;
    bool swapped = false;
    QObject::connect(window(), &QQuickWindow::frameSwapped, window(), [&] { swapped = true; });
    window()->update();
    if (!waitFor([&] { return swapped; }, kLongWaitMs))
        return 5;
    const double windowMs = double(clock.nsecsElapsed()) / 1e6;
    const double rssWindow = residentMegabytes();
    QElapsedTimer tabClock;
    tabClock.start();
    find("aiTab")->setProperty("checked", true);
    if (!waitFor([] { return find("aiSettingsForm")->isVisible(); }, kLongWaitMs))
        return 5;
    swapped = false;
    window()->update();
    if (!waitFor([&] { return swapped; }, kLongWaitMs))
        return 5;
    const double openMs = double(clock.nsecsElapsed()) / 1e6;
    const double tabMs = double(tabClock.nsecsElapsed()) / 1e6;
    const double rssGrowth = residentMegabytes() - rssBefore;
    const double tabRssGrowth = residentMegabytes() - rssWindow;

    // A key typed into the first action's title, to the frame that shows it.
    auto *model = window()->rootObject()->findChild<AISettingsModel *>(QStringLiteral("aiSettingsModel"));
    AIActionListModel *actions = model->actions();
    actions->toggleExpanded(actions->keys().value(0));
    QQuickItem *title = nullptr;
    waitFor([&] { return (title = find("actionNameField")) && title->isVisible(); }, kLongWaitMs);
    if (!title)
        return 6;
    title->forceActiveFocus();
    waitFor([&] { return title->hasActiveFocus(); }, 5000);
    const double editMs = pressAndDraw(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    if (SettingsManager::shared().settings().aiActions.value(0).title != QStringLiteral("Action 0x"))
        return 7;
    // The keys after it, typed while the first key's value is still being written.
    double slowestKey = 0;
    for (const char letter : {'a', 'b', 'c', 'd', 'e'})
        slowestKey = std::max(slowestKey,
                              pressAndDraw(Qt::Key_A + (letter - 'a'), Qt::NoModifier, QString(QLatin1Char(letter))));
    if (!waitFor([] { return !SettingsManager::shared().hasPendingSave(); }, kLongWaitMs))
        return 9;
    // Writing the whole settings file, as a change made at once (a switch) does on the main
    // thread; typed keys write it on a thread of their own.
    clock.restart();
    SettingsManager::shared().save();
    const double saveMs = double(clock.nsecsElapsed()) / 1e6;

    // A text card's context menu: built and on screen.
    ClipCardInteraction interaction;
    ClipRecord clip;
    clip.uuid = ClipRecord::makeUuid();
    clip.clipType = ClipRecord::kTypeText;
    clip.content = "some text";
    clip.textPreview = QStringLiteral("some text");
    interaction.setClip(clip);
    const double menuRssBefore = residentMegabytes();
    clock.restart();
    std::unique_ptr<QMenu> menu = interaction.buildContextMenu();
    menu->popup(QPoint(100, 100));
    if (!waitFor([&] { return menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isExposed(); },
                 kLongWaitMs))
        return 8;
    const double menuMs = double(clock.nsecsElapsed()) / 1e6;
    const double menuRss = residentMegabytes() - menuRssBefore;
    menu->close();

    std::printf("%.2f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f\n", double(bytes.size()) / (1024 * 1024),
                openMs, rssGrowth, editMs, slowestKey, saveMs, menuMs, menuRss, windowMs, tabMs, tabRssGrowth);
    return 0;
}

void BM_AITabWithManyActions(benchmark::State &state)
{
    for (auto _ : state) {
        const std::optional<QByteArray> printed =
            bench::runChild(QStringLiteral("many-actions=%1").arg(state.range(0)));
        const QList<QByteArray> figures = printed ? printed->trimmed().split(' ') : QList<QByteArray>();
        if (figures.size() != 11) {
            state.SkipWithError("the child process gave no figures");
            return;
        }
        state.counters["settings_file_mib"] = figures.at(0).toDouble();
        state.counters["open_ms"] = figures.at(1).toDouble();
        state.counters["open_rss_growth_mb"] = figures.at(2).toDouble();
        state.counters["title_key_ms"] = figures.at(3).toDouble();
        state.counters["title_next_keys_slowest_ms"] = figures.at(4).toDouble();
        state.counters["settings_save_ms"] = figures.at(5).toDouble();
        state.counters["card_menu_ms"] = figures.at(6).toDouble();
        state.counters["card_menu_rss_growth_mb"] = figures.at(7).toDouble();
        state.counters["window_first_frame_ms"] = figures.at(8).toDouble();
        state.counters["ai_tab_ms"] = figures.at(9).toDouble();
        state.counters["ai_tab_rss_growth_mb"] = figures.at(10).toDouble();
    }
}
BENCHMARK(BM_AITabWithManyActions)->Arg(4)->Arg(1000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // One thread renders and runs the events, so "the frame after the key" is well defined.
    qputenv("QSG_RENDER_LOOP", "basic");
    QApplication application(argc, argv);
    // A fresh process for one figure over its own settings file.
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0 && QByteArray(argv[2]).startsWith("many-actions=")) {
        QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.*.info=false"));
        return runManyActionsChild(QByteArray(argv[2]).mid(int(qstrlen("many-actions="))).toInt());
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    AppState state;
    if (!settings_window::startSession(state)) {
        std::fprintf(stderr, "settings_bench needs an X display\n");
        return 1;
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
