/*
 * Turns one table of keys into both the text the player reads and the bindings that act on the
 * replay, so the two come from the same rows. The text side translates the rows on request and can
 * join them into one line. The binding side gives each key combination its own entry, all leading
 * to a single handler that closes the viewer or steers the examination window. That handler asks
 * the window for its state at each press and keeps none itself.
 */
#include "app/windows/replay_keys.h"

#include "app/windows/exam_window.h"
#include "app/windows/game_keys.h"

#include <QCoreApplication>
#include <QStringList>

namespace app {

namespace {

enum class Act { Pause, Faster, Slower, NextLevel, Close };

// The shown text is not derived from the combinations: Faster has four of them but shows only "+,
// →". Change the two together.
struct ReplayKey {
    Act act;
    std::vector<QKeyCombination> keys;
    const char *shown;
    const char *brief;
    const char *action;
};

// "+" is a shifted key on most keyboards, "=" beside it the same key unshifted.
const std::vector<ReplayKey> &replayKeys()
{
    // The texts are only marked for translation here and looked up when a row is asked for, so the
    // table, built once, is tied to no language.
    static const std::vector<ReplayKey> keys{
        {Act::Pause, {Qt::Key_P, Qt::Key_Space}, "P, Space", QT_TRANSLATE_NOOP("ReplayKeys", "一時停止"),
         QT_TRANSLATE_NOOP("ReplayKeys", "一時停止と再開（プレイ画面のクリックでも）")},
        {Act::Faster,
         {Qt::Key_Plus, Qt::SHIFT | Qt::Key_Plus, Qt::Key_Equal, Qt::Key_Right},
         "+, →", QT_TRANSLATE_NOOP("ReplayKeys", "速く"),
         QT_TRANSLATE_NOOP("ReplayKeys", "速く（×1、×2、×4、×8、×16）")},
        {Act::Slower, {Qt::Key_Minus, Qt::Key_Left}, "−, ←", QT_TRANSLATE_NOOP("ReplayKeys", "遅く"),
         QT_TRANSLATE_NOOP("ReplayKeys", "遅く")},
        {Act::NextLevel, {Qt::Key_N}, "N", QT_TRANSLATE_NOOP("ReplayKeys", "次のレベル"),
         QT_TRANSLATE_NOOP("ReplayKeys", "次のレベルの開始まで進む")},
        {Act::Close, {Qt::Key_Escape}, "Esc", QT_TRANSLATE_NOOP("ReplayKeys", "閉じる"),
         QT_TRANSLATE_NOOP("ReplayKeys", "再生を閉じる")},
    };
    return keys;
}

QString translated(const char *text)
{
    // The context must match the one in the table's marks, or the lookup finds nothing and the
    // Japanese source text appears.
    return QCoreApplication::translate("ReplayKeys", text);
}

} // namespace

std::vector<ReplayKeyRow> replayKeyRows()
{
    std::vector<ReplayKeyRow> rows;
    for (const ReplayKey &key : replayKeys())
        rows.push_back({QString::fromUtf8(key.shown), translated(key.brief), translated(key.action)});
    return rows;
}

QString replayKeysLine()
{
    QStringList parts;
    for (const ReplayKeyRow &row : replayKeyRows())
        parts << row.keys + QLatin1Char(' ') + row.brief;
    return parts.join(QStringLiteral("　"));
}

void addReplayKeys(ExamWindow *window, std::function<void()> close)
{
    // A key acts while the recording plays; once it is over the window is
    // the player's, and only Escape is the viewer's.
    const auto act = [window, close](Act what) -> bool {
        // Tested before the running check, so Escape still closes the viewer when the recording is
        // over.
        if (what == Act::Close) {
            close();
            return true;
        }
        if (!window->replayRunning())
            return false;
        switch (what) {
        case Act::Pause:
            if (window->paused())
                window->resume();
            else
                window->pause();
            return true;
        case Act::Faster: window->replayFaster(); return true;
        case Act::Slower: window->replaySlower(); return true;
        case Act::NextLevel: window->skipReplayToNextLevel(); return true;
        case Act::Close: return true;
        }
        return false;
    };
    std::vector<KeyBinding> bindings;
    for (const ReplayKey &key : replayKeys())
        for (const QKeyCombination combination : key.keys)
            bindings.push_back({combination, [act, what = key.act] { return act(what); }});
    new GameKeys(window, std::move(bindings));
}

} // namespace app
