/*
 * Builds two pages of rich text, the rules with their key tables and the program's own details,
 * and shows one of them in a dialog. The constructor asks text() for the page, which joins
 * translated pieces into one HTML string, and puts it in a single label. The text is made once per
 * window, so an open one keeps its wording if the language changes.
 */
#include "app/windows/help_window.h"

#include "app/widgets/twips.h"
#include "app/windows/close_row.h"
#include "app/windows/replay_keys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#ifndef POMURU_VERSION
#error "POMURU_VERSION is set by the build"
#endif
#ifndef POMURU_DOCDIR_FROM_BINDIR
#error "POMURU_DOCDIR_FROM_BINDIR is set by the build"
#endif

namespace app {

namespace {

// Key and action go into the HTML unescaped, so a caller must escape a literal < or & itself.
QString keyRow(const QString &key, const QString &action)
{
    return QStringLiteral("<tr><td style='padding-right:12px'><b>%1</b></td><td>%2</td></tr>").arg(key, action);
}

QString replayKeysText();

// The table opened in the first piece is closed only after the last keyRow, so a new row belongs
// between them. These rows are plain text tied to no key binding: a changed key must be changed
// here as well.
QString helpText()
{
    return QStringLiteral("<h3>%1</h3><p>%2</p><p>%3</p><p>%4</p><h3>%5</h3><table>")
               .arg(HelpWindow::tr("遊び方"),
                    HelpWindow::tr("ポムルが受験者に当たらないように「屈折」で左右の向きを変えます。"
                                   "屈折はＰ．Ｋ．値がいっぱいのときに使えます。"),
                    HelpWindow::tr("Ｐ．Ｋ．値がいっぱいのままだとＤＥＬ値がたまります。"
                                   "ＤＥＬ値がいっぱいになったら「消去」でレベル合格です。"),
                    HelpWindow::tr("七つのレベルを突破すれば卒業です。"),
                    HelpWindow::tr("キー"))
           + keyRow(QStringLiteral("D"), HelpWindow::tr("屈折"))
           + keyRow(QStringLiteral("E"), HelpWindow::tr("消去"))
           + keyRow(QStringLiteral("Enter"), HelpWindow::tr("確認、試験を行う、終了"))
           + keyRow(QStringLiteral("Ctrl+N"), HelpWindow::tr("はじめから"))
           + keyRow(QStringLiteral("Ctrl+R"), HelpWindow::tr("つづきから"))
           + keyRow(QStringLiteral("Ctrl+Q"), HelpWindow::tr("終わりにする"))
           + keyRow(QStringLiteral("P, Pause"), HelpWindow::tr("一時停止と再開（再開はプレイ画面のクリックでも）"))
           + keyRow(QStringLiteral("M"), HelpWindow::tr("効果音を止める・鳴らす"))
           + keyRow(QStringLiteral("F1"), HelpWindow::tr("このヘルプ"))
           + keyRow(QStringLiteral("F3"), HelpWindow::tr("記録（レベルごとの最高タイム、卒業のベスト10と再生）"))
           + keyRow(QStringLiteral("Ctrl+,"), HelpWindow::tr("設定"))
           + keyRow(QStringLiteral("Alt+H"), HelpWindow::tr("メニュー「ヘルプ」を開く"))
           + keyRow(QStringLiteral("Tab, Space"), HelpWindow::tr("ボタンを選んで押す"))
           + QStringLiteral("</table><p>%1</p>")
                 .arg(HelpWindow::tr("ほかのウインドウに移るとゲームは一時停止します（設定で変えられます）。"
                                     "メニューの「ヘルプ」から記録、設定とこの説明を開けます。"))
           + QStringLiteral("<p>%1</p>")
                 .arg(HelpWindow::tr("スクリーンリーダー（Orca など）で遊べます。ボタン、ゲージ、レベルと試験官の言葉を読み、"
                                     "ゲージが満ちたとき、失敗、一時停止と再開、レベルクリアを知らせます。"))
           + QStringLiteral("<p>%1</p>")
                 .arg(HelpWindow::tr("設定の「音で遊ぶ」では、ポムルがそれぞれ自分の音で鳴ります。左右で横の位置が、"
                                     "高さで縦の位置がわかり、受験者に近づくほど音が高くなります。"
                                     "Ｐ．Ｋ．値とＤＥＬ値が使えるようになるとチャイムが鳴り、効果音も起きた場所から聞こえます。"))
           + replayKeysText();
}

// The viewer's keys: the records' 見る plays a graduation again beside the game.
QString replayKeysText()
{
    // These rows come from replayKeyRows(), so a key added to that list appears here without an
    // edit.
    QString rows;
    for (const ReplayKeyRow &row : replayKeyRows())
        rows += keyRow(row.keys, row.action);
    return QStringLiteral("<h3>%1</h3><p>%2</p><table>%3</table>")
        .arg(HelpWindow::tr("再生のキー"),
             HelpWindow::tr("記録の「見る」で卒業をもう一度見られます。待ち時間は１秒までに縮めます。"
                            "再生はキーかクリックでだけ一時停止します。"),
             rows);
}

// Where an install puts the license, seen from the game's directory the
// same way under any prefix (/usr/share/doc/pomuru/copyright from the
// package); a game run from its build tree has the source's LICENSE.
QString licenseText()
{
    const QString copyright = QDir::cleanPath(QCoreApplication::applicationDirPath()
                                              + QStringLiteral("/" POMURU_DOCDIR_FROM_BINDIR "/copyright"));
    // The path is escaped because it ends up in rich text, where a directory name with & or <
    // would be read as markup.
    if (QFileInfo::exists(copyright))
        return HelpWindow::tr("ライセンス：MIT ライセンス（%1）。").arg(copyright.toHtmlEscaped());
    return HelpWindow::tr("ライセンス：MIT ライセンス（ゲームのソースの LICENSE）。");
}

QString aboutText()
{
    // One arg() call fills all five places in a single pass, so a "%5" inside the license path
    // stays as it is.
    return QStringLiteral("<h3>%1 %2</h3><p>%3</p><p>%4</p><p>%5</p>")
        .arg(HelpWindow::tr("ポムル"), QStringLiteral(POMURU_VERSION),
             HelpWindow::tr("超能力養成学校の卒業検定試験。"),
             licenseText(),
             HelpWindow::tr("絵と効果音はすべてこのゲームのために、"
                            "ゲームのソースにある道具（tools/）で描かれ、合成されたものです。"));
}

} // namespace

QString HelpWindow::text(Page page)
{
    // Whatever is not Help gets the About text; a third page would need its own case here and in
    // the constructor's name and title.
    return page == Page::Help ? helpText() : aboutText();
}

// A parent deletes the dialog along with itself; with the default null, the caller has to.
HelpWindow::HelpWindow(Page page, QWidget *parent) : QDialog(parent)
{
    setObjectName(page == Page::Help ? QStringLiteral("helpWindow") : QStringLiteral("aboutWindow"));
    setWindowTitle(page == Page::Help ? tr("ポムルの遊び方") : tr("ポムルについて"));
    auto *label = new QLabel(text(page), this);
    label->setObjectName(QStringLiteral("text"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    // As wide as the examination window's playfield: lines wrap, never cut.
    label->setFixedWidth(twipsSize(4695, 0).width());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    // Called after the label is added, since the layout stacks its items in that order and the row
    // belongs beneath the text.
    addCloseRow(this, layout, tr("閉じる"));
}

} // namespace app
