<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>ReplayKeys</name>
    <message>
        <source>一時停止</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>一時停止と再開（プレイ画面のクリックでも）</source>
        <translation>Pause and go on (a click on the playfield too)</translation>
    </message>
    <message>
        <source>速く</source>
        <translation>Faster</translation>
    </message>
    <message>
        <source>速く（×1、×2、×4、×8、×16）</source>
        <translation>Faster (×1, ×2, ×4, ×8, ×16)</translation>
    </message>
    <message>
        <source>遅く</source>
        <translation>Slower</translation>
    </message>
    <message>
        <source>次のレベル</source>
        <translation>Next level</translation>
    </message>
    <message>
        <source>次のレベルの開始まで進む</source>
        <translation>On to the next level's start</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>再生を閉じる</source>
        <translation>Close the replay</translation>
    </message>
</context>
<context>
    <name>app::Announcer</name>
    <message>
        <source>お知らせ</source>
        <translation>News</translation>
    </message>
    <message>
        <source>屈折できます</source>
        <translation>Deflect ready</translation>
    </message>
    <message>
        <source>消去できます</source>
        <translation>Erase ready</translation>
    </message>
    <message>
        <source>GAME OVER</source>
        <translation>GAME OVER</translation>
    </message>
    <message>
        <source>レベル%1をクリアしました</source>
        <translation>Level %1 cleared</translation>
    </message>
    <message>
        <source>一時停止しました</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>再開しました</source>
        <translation>Resumed</translation>
    </message>
</context>
<context>
    <name>app::BriefingWindow</name>
    <message>
        <source>試験を行う</source>
        <translation>Take the Examination</translation>
    </message>
    <message>
        <source>試験の説明</source>
        <translation>The rules</translation>
    </message>
    <message>
        <source>試験のきまり</source>
        <translation>Rules of the examination</translation>
    </message>
</context>
<context>
    <name>app::CommandLine</name>
    <message>
        <source>詳しくは &apos;pomuru --help&apos; を見てください。</source>
        <translation>Try &apos;pomuru --help&apos; for more information.</translation>
    </message>
    <message>
        <source>オプション：</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>使い方：pomuru [オプション]</source>
        <translation>Usage: pomuru [options]</translation>
    </message>
    <message>
        <source>Qt 自身のオプション（-platform NAME、-style NAME など）は Qt に渡されます。</source>
        <translation>Qt&apos;s own options, such as -platform NAME and -style NAME, are passed on to Qt.</translation>
    </message>
    <message>
        <source>ポムル、超能力の検定試験のアクションゲーム：はね回るポムルを屈折させ、消去します。</source>
        <translation>Pomuru, a psychic examination action game: deflect and erase the bouncing balls.</translation>
    </message>
    <message>
        <source>このヘルプを表示して終わります。</source>
        <translation>Show this help and exit.</translation>
    </message>
    <message>
        <source>バージョンを表示して終わります。</source>
        <translation>Show the version and exit.</translation>
    </message>
    <message>
        <source>試験を遊びながら FILE に記録します。</source>
        <translation>Record the examination into FILE as it is played.</translation>
    </message>
    <message>
        <source>FILE に記録された試験を再生します。</source>
        <translation>Play the examination recorded in FILE back.</translation>
    </message>
    <message>
        <source>記録を表にして表示し、終わります。</source>
        <translation>Show the records as a table and exit.</translation>
    </message>
    <message>
        <source>知らないオプション &apos;%1&apos;</source>
        <translation>unknown option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>思いがけない引数 &apos;%1&apos;</source>
        <translation>unexpected argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 にはファイルが要ります</source>
        <translation>%1 needs a file</translation>
    </message>
    <message>
        <source>%1 には記録できません：%2</source>
        <translation>cannot record the play into %1: it %2</translation>
    </message>
    <message>
        <source>再生できる記録は一度に一つです</source>
        <translation>one recording at a time can be replayed</translation>
    </message>
    <message>
        <source>記録の N 倍の速さで再生します：1、2、4、8 か 16。</source>
        <translation>Replay at N times the recorded speed: 1, 2, 4, 8 or 16.</translation>
    </message>
    <message>
        <source>%1 は 1、2、4、8 か 16 です（&apos;%2&apos; ではなく）</source>
        <translation>%1 is 1, 2, 4, 8 or 16, not &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1 は --replay の速さです</source>
        <translation>%1 is the speed of a --replay</translation>
    </message>
</context>
<context>
    <name>app::ExamWindow</name>
    <message>
        <source>ポムル</source>
        <translation>Pomuru</translation>
    </message>
    <message>
        <source>はじめから</source>
        <translation>From the Start</translation>
    </message>
    <message>
        <source>つづきから</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>終わりにする</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>屈折</source>
        <translation>Deflect</translation>
    </message>
    <message>
        <source>消去</source>
        <translation>Erase</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>一時停止中&#x3000;P で再開</source>
        <translation>Paused: press P to go on</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>遊び方とキー(&amp;K)</source>
        <translation>&amp;How to Play and Keys</translation>
    </message>
    <message>
        <source>設定(&amp;S)…</source>
        <translation>&amp;Settings…</translation>
    </message>
    <message>
        <source>ポムルについて(&amp;A)…</source>
        <translation>&amp;About Pomuru…</translation>
    </message>
    <message>
        <source>ポムル（再生）</source>
        <translation>Pomuru (Replay)</translation>
    </message>
    <message>
        <source>記録(&amp;R)…</source>
        <translation>&amp;Records…</translation>
    </message>
    <message>
        <source>ポムル 試験の再生</source>
        <translation>Pomuru examination replay</translation>
    </message>
    <message>
        <source>ポムル 試験</source>
        <translation>Pomuru examination</translation>
    </message>
    <message>
        <source>試験場</source>
        <translation>Playfield</translation>
    </message>
    <message>
        <source>パワーゲージ</source>
        <translation>Power gauges</translation>
    </message>
    <message>
        <source>レベルの欄</source>
        <translation>Level box</translation>
    </message>
    <message>
        <source>試験官</source>
        <translation>Examiner</translation>
    </message>
    <message>
        <source>レベル</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>試験官の言葉</source>
        <translation>Examiner&apos;s words</translation>
    </message>
    <message>
        <source>P.K. ゲージ</source>
        <translation>P.K. gauge</translation>
    </message>
    <message>
        <source>DEL ゲージ</source>
        <translation>DEL gauge</translation>
    </message>
    <message>
        <source>キー: D 屈折、E 消去、Enter 確認、Ctrl+N はじめから、Ctrl+R つづきから、Ctrl+Q 終わりにする、P 一時停止、F1 遊び方</source>
        <translation>Keys: D Deflect, E Erase, Enter Ready, Ctrl+N From the Start, Ctrl+R Continue, Ctrl+Q Quit, P Pause, F1 How to Play</translation>
    </message>
    <message>
        <source>試験はまだ始まっていません</source>
        <translation>The examination has not started</translation>
    </message>
    <message>
        <source>レベル%1</source>
        <translation>Level %1</translation>
    </message>
    <message>
        <source>ボール%1個</source>
        <translation>%1 balls</translation>
    </message>
    <message>
        <source>天井が下りています</source>
        <translation>The ceiling is coming down</translation>
    </message>
    <message>
        <source>毒蟲がいます</source>
        <translation>The poison bug is here</translation>
    </message>
    <message>
        <source>GAME OVER</source>
        <translation>GAME OVER</translation>
    </message>
    <message>
        <source>一時停止中</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>app::GraduationWindow</name>
    <message>
        <source>終了</source>
        <translation>End</translation>
    </message>
    <message>
        <source>修了証。あなたは、超能力養成学校全課程を修了しました。それをここに証し、心より讃えます。超能力養成学校校長</source>
        <translation>Certificate of completion. You have completed every course of the School for Psychic Powers. This is hereby certified, with heartfelt praise. The Principal of the School for Psychic Powers</translation>
    </message>
    <message>
        <source>卒業証書</source>
        <translation>Graduation certificate</translation>
    </message>
</context>
<context>
    <name>app::HelpWindow</name>
    <message>
        <source>遊び方</source>
        <translation>How to play</translation>
    </message>
    <message>
        <source>ポムルが受験者に当たらないように「屈折」で左右の向きを変えます。屈折はＰ．Ｋ．値がいっぱいのときに使えます。</source>
        <translation>Keep the balls (the Pomuru) off the examinee: Deflect reverses their horizontal direction. It works when the P.K. gauge is full.</translation>
    </message>
    <message>
        <source>Ｐ．Ｋ．値がいっぱいのままだとＤＥＬ値がたまります。ＤＥＬ値がいっぱいになったら「消去」でレベル合格です。</source>
        <translation>Keeping P.K. full fills the DEL gauge; once DEL is full, Erase passes the level.</translation>
    </message>
    <message>
        <source>七つのレベルを突破すれば卒業です。</source>
        <translation>Pass all seven levels to graduate.</translation>
    </message>
    <message>
        <source>キー</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>屈折</source>
        <translation>Deflect</translation>
    </message>
    <message>
        <source>消去</source>
        <translation>Erase</translation>
    </message>
    <message>
        <source>確認、試験を行う、終了</source>
        <translation>Ready, Take the Examination, End</translation>
    </message>
    <message>
        <source>はじめから</source>
        <translation>From the Start</translation>
    </message>
    <message>
        <source>つづきから</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>終わりにする</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>一時停止と再開（再開はプレイ画面のクリックでも）</source>
        <translation>Pause and go on (a click on the playfield goes on too)</translation>
    </message>
    <message>
        <source>効果音を止める・鳴らす</source>
        <translation>Sound off and on</translation>
    </message>
    <message>
        <source>このヘルプ</source>
        <translation>This help</translation>
    </message>
    <message>
        <source>ボタンを選んで押す</source>
        <translation>Move to a button and press it</translation>
    </message>
    <message>
        <source>ポムル</source>
        <translation>Pomuru</translation>
    </message>
    <message>
        <source>超能力養成学校の卒業検定試験。</source>
        <translation>The graduation examination of a school for psychic powers.</translation>
    </message>
    <message>
        <source>ライセンス：MIT ライセンス（%1）。</source>
        <translation>Licence: the MIT License (%1).</translation>
    </message>
    <message>
        <source>ライセンス：MIT ライセンス（ゲームのソースの LICENSE）。</source>
        <translation>Licence: the MIT License (LICENSE in the game&apos;s source).</translation>
    </message>
    <message>
        <source>絵と効果音はすべてこのゲームのために、ゲームのソースにある道具（tools/）で描かれ、合成されたものです。</source>
        <translation>Every picture and sound was drawn and synthesised for this game by the tools in its source (tools/).</translation>
    </message>
    <message>
        <source>ポムルの遊び方</source>
        <translation>How to Play Pomuru</translation>
    </message>
    <message>
        <source>ポムルについて</source>
        <translation>About Pomuru</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>メニュー「ヘルプ」を開く</source>
        <translation>Open the Help menu</translation>
    </message>
    <message>
        <source>記録（レベルごとの最高タイム、卒業のベスト10と再生）</source>
        <translation>Records (each level&apos;s best time, the ten best graduations, watched again)</translation>
    </message>
    <message>
        <source>ほかのウインドウに移るとゲームは一時停止します（設定で変えられます）。メニューの「ヘルプ」から記録、設定とこの説明を開けます。</source>
        <translation>The game pauses when you switch to another window (a setting turns this off). The menu Help opens the records, the settings and this page.</translation>
    </message>
    <message>
        <source>再生のキー</source>
        <translation>Replay keys</translation>
    </message>
    <message>
        <source>記録の「見る」で卒業をもう一度見られます。待ち時間は１秒までに縮めます。再生はキーかクリックでだけ一時停止します。</source>
        <translation>Watch in the records plays a graduation again. Every wait is cut to a second at most. The replay pauses only on a key or a click.</translation>
    </message>
    <message>
        <source>スクリーンリーダー（Orca など）で遊べます。ボタン、ゲージ、レベルと試験官の言葉を読み、ゲージが満ちたとき、失敗、一時停止と再開、レベルクリアを知らせます。</source>
        <translation>The game can be played with a screen reader (such as Orca): it reads the buttons, the gauges, the level and the examiner&apos;s words, and announces a gauge becoming full, a failure, the pause and the going on, and each level cleared.</translation>
    </message>
    <message>
        <source>設定の「音で遊ぶ」では、ポムルがそれぞれ自分の音で鳴ります。左右で横の位置が、高さで縦の位置がわかり、受験者に近づくほど音が高くなります。Ｐ．Ｋ．値とＤＥＬ値が使えるようになるとチャイムが鳴り、効果音も起きた場所から聞こえます。</source>
        <translation>With the setting Play by ear, each ball sounds a soft tone of its own: where it is across the playfield is heard from left to right, and its height by its pitch, which rises as it comes down towards the examinee. A chime rings when P.K. becomes full and another when DEL can erase, and each sound effect comes from where it happens.</translation>
    </message>
</context>
<context>
    <name>app::RecordsNotices</name>
    <message>
        <source>ファイルではありません</source>
        <translation>not a file</translation>
    </message>
    <message>
        <source>記録としては大きすぎます（%1 バイトまで）</source>
        <translation>larger than records can be (%1 bytes)</translation>
    </message>
    <message>
        <source>記録のファイルではありません</source>
        <translation>not a records file</translation>
    </message>
    <message>
        <source>このゲームの知らない版の記録のファイルです</source>
        <translation>a records file of a version this game does not know</translation>
    </message>
    <message>
        <source>壊れています（%1 行目）</source>
        <translation>damaged at line %1</translation>
    </message>
    <message>
        <source>%1 はリンクです：そのままにして、記録はゲームの終わりまで書きません</source>
        <translation>%1 is a link; it is left alone and the records are kept until the game ends, not written</translation>
    </message>
    <message>
        <source>%1 は何も指さないリンクです：そのままにして、記録はゲームの終わりまで書きません</source>
        <translation>%1 is a link to nothing; it is left alone and the records are kept until the game ends, not written</translation>
    </message>
    <message>
        <source>%1 はこのゲームの記録ではないものへのリンクです：そのままにして、記録はゲームの終わりまで書きません</source>
        <translation>%1 is a link to something other than this game&apos;s records; it is left alone and the records are kept until the game ends, not written</translation>
    </message>
    <message>
        <source>%1 を作れません：%2。記録はゲームの終わりまで書きません</source>
        <translation>cannot make %1: %2; the records are kept until the game ends, not written</translation>
    </message>
    <message>
        <source>%1 を読めません：%2。記録は読めるようになったら書きます</source>
        <translation>cannot read %1: %2; the records are kept and written when it can be read</translation>
    </message>
    <message>
        <source>記録のファイル %1 は%2：%3 に移して、新しい記録を始めました</source>
        <translation>the records file %1 was %2; moved aside to %3, fresh records started</translation>
    </message>
    <message>
        <source>%1 を移せません：%2。記録はゲームの終わりまで書きません</source>
        <translation>cannot move aside %1: %2; the records are kept until the game ends, not written</translation>
    </message>
    <message>
        <source>%1 に書けません：%2。記録は次の変わり目にまた書きます</source>
        <translation>cannot write %1: %2; the records are kept and written again at the next change</translation>
    </message>
    <message>
        <source>%1 に書けません：%2。記録は書けるようになったら書きます</source>
        <translation>cannot write %1: %2; the records are kept and written when it can be</translation>
    </message>
    <message>
        <source>記録は別のゲームがロックしています（%1）：このゲームの変化は、それが放したら書きます</source>
        <translation>the records are locked by another game (%1); this game&apos;s changes are kept and written when it lets go</translation>
    </message>
    <message>
        <source>%1 をロックできません：%2。記録はできるようになったら書きます</source>
        <translation>cannot lock %1: %2; the records are kept and written when it can be</translation>
    </message>
    <message>
        <source>%1 はゲームのディレクトリではありません（リンク？）：中のものは何も消しません</source>
        <translation>%1 is not a directory of the game&apos;s (a link?); nothing in it is deleted</translation>
    </message>
    <message>
        <source>%1 はリンクです：そのままにします</source>
        <translation>%1 is a link; it is left alone</translation>
    </message>
    <message>
        <source>記録のファイル %1 は読めません：%2</source>
        <translation>the records file %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>記録のファイル %1 を読めません：%2</source>
        <translation>cannot read the records file %1: %2</translation>
    </message>
</context>
<context>
    <name>app::RecordsWindow</name>
    <message>
        <source>ポムルの記録</source>
        <translation>Pomuru Records</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>新記録</source>
        <translation>New!</translation>
    </message>
    <message>
        <source>レベルごとの記録</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>レベル</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>最高タイム</source>
        <translation>Best time</translation>
    </message>
    <message>
        <source>クリア／挑戦</source>
        <translation>Clears / attempts</translation>
    </message>
    <message>
        <source>卒業の記録（ベスト10）</source>
        <translation>Graduations (the ten best)</translation>
    </message>
    <message>
        <source>最少失敗：%1 回</source>
        <translation>Fewest failures: %1</translation>
    </message>
    <message>
        <source>まだ卒業の記録はありません。</source>
        <translation>No graduation yet.</translation>
    </message>
    <message>
        <source>順位</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>タイム</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>失敗</source>
        <translation>Failures</translation>
    </message>
    <message>
        <source>録画がありません</source>
        <translation>Recording missing</translation>
    </message>
    <message>
        <source>録画が読めません</source>
        <translation>Recording unreadable</translation>
    </message>
    <message>
        <source>見る</source>
        <translation>Watch</translation>
    </message>
    <message>
        <source>合計</source>
        <translation>Totals</translation>
    </message>
    <message>
        <source>受けた試験：%1 回&#x3000;卒業：%2 回&#x3000;プレイ時間：%3</source>
        <translation>Examinations: %1   Graduations: %2   Time played: %3</translation>
    </message>
    <message>
        <source>%1位 %2 %3 を見る</source>
        <translation>Watch rank %1, %2, %3</translation>
    </message>
    <message>
        <source>レベル %1</source>
        <translation>Level %1</translation>
    </message>
    <message>
        <source>%1位</source>
        <translation>Rank %1</translation>
    </message>
    <message>
        <source>新記録</source>
        <comment>the column of the marks</comment>
        <translation>New record</translation>
    </message>
    <message>
        <source>録画</source>
        <translation>Recording</translation>
    </message>
</context>
<context>
    <name>app::AppFlow</name>
    <message>
        <source>記録を再生できません：%1</source>
        <translation>cannot watch the recording: %1</translation>
    </message>
</context>
<context>
    <name>app::PlayKeeper</name>
    <message>
        <source>状態を %1 に書けません</source>
        <translation>cannot write the state into %1</translation>
    </message>
</context>
<context>
    <name>app::PlayRecorder</name>
    <message>
        <source>遊びを %1 に記録できません：%2</source>
        <translation>cannot record the play into %1 : %2</translation>
    </message>
    <message>
        <source>遊びの記録はここで止まります：%1</source>
        <translation>the recording of the play stops here: %1</translation>
    </message>
</context>
<context>
    <name>app::RecordsListing</name>
    <message>
        <source>レベル</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>最高タイム</source>
        <translation>Best time</translation>
    </message>
    <message>
        <source>クリア／挑戦</source>
        <translation>Clears/attempts</translation>
    </message>
    <message>
        <source>失敗</source>
        <translation>Failures</translation>
    </message>
    <message>
        <source>卒業の記録（ベスト10）：</source>
        <translation>Graduations, the ten best:</translation>
    </message>
    <message>
        <source>まだありません</source>
        <translation>none yet</translation>
    </message>
    <message>
        <source>順位</source>
        <translation>#</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>タイム</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>録画</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>最少失敗：%1 回</source>
        <translation>Fewest failures: %1</translation>
    </message>
    <message>
        <source>
受けた試験：%1 回
卒業：%2 回
プレイ時間：%3
</source>
        <translation>
Examinations started: %1
Graduations: %2
Time played: %3
</translation>
    </message>
</context>
<context>
    <name>app::ReplayFile</name>
    <message>
        <source>記録 %1：%2</source>
        <translation>the recording %1 %2</translation>
    </message>
    <message>
        <source>%1：%2 行目：%3</source>
        <translation>%1: line %2: %3</translation>
    </message>
    <message>
        <source>%1：記録に遊びがありません</source>
        <translation>%1: the recording holds no play</translation>
    </message>
    <message>
        <source>%1：記録は %2 行目で切れています：%3 行目まで再生します</source>
        <translation>%1: the recording was cut at line %2: it plays up to line %3</translation>
    </message>
</context>
<context>
    <name>app::ReplayViewer</name>
    <message>
        <source>ポムル（再生）</source>
        <translation>Pomuru (Replay)</translation>
    </message>
    <message>
        <source>ポムル（再生 ×%1・一時停止中）</source>
        <translation>Pomuru (Replay ×%1, paused)</translation>
    </message>
    <message>
        <source>ポムル（再生 ×%1）</source>
        <translation>Pomuru (Replay ×%1)</translation>
    </message>
</context>
<context>
    <name>app::SettingsFile</name>
    <message>
        <source>設定を %1 に保存できません：変更はゲームの終わりまで保ちます</source>
        <translation>cannot save the settings in %1: changes hold until the game ends</translation>
    </message>
    <message>
        <source>設定を %1 に保存できません（%2）：変更はゲームの終わりまで保ちます</source>
        <translation>cannot save the settings in %1 (%2): changes hold until the game ends</translation>
    </message>
    <message>
        <source>設定のファイル %1 はよそへのリンクに変わりました：そのままにして、変更はゲームの終わりまで保ちます</source>
        <translation>the settings file %1 now links elsewhere: it is left alone, and changes hold until the game ends</translation>
    </message>
    <message>
        <source>そこにファイルでないものがあります</source>
        <translation>something that is not a file is in its place</translation>
    </message>
    <message>
        <source>設定を時間内に %1 に書けませんでした：最後の変更は失われます</source>
        <translation>the settings could not be written to %1 in time: the last change is lost</translation>
    </message>
    <message>
        <source>設定のファイル %1 は%2：そのままにして、ゲームは初めの設定で遊び、変更はゲームの終わりまで保ちます</source>
        <translation>the settings file %1 %2: it is left alone, the game plays with the default settings, and changes hold until the game ends</translation>
    </message>
    <message>
        <source>何も指さないリンクです</source>
        <translation>is a link to nothing</translation>
    </message>
    <message>
        <source>リンクで、その先の %1 はファイルではありません</source>
        <translation>is a link to %1, which is not a file</translation>
    </message>
    <message>
        <source>ファイルではありません</source>
        <translation>is not a file</translation>
    </message>
    <message>
        <source>読めません（%1）</source>
        <translation>cannot be read (%1)</translation>
    </message>
    <message>
        <source>リンクで、その先の %1 はこのゲームの設定のファイルではありません</source>
        <translation>is a link to %1, which is not a settings file of the game&apos;s</translation>
    </message>
    <message>
        <source>大きさが %1 バイトで、設定のファイルの %2 バイトを超えています</source>
        <translation>is %1 bytes, more than the %2 bytes a settings file may have</translation>
    </message>
    <message>
        <source>壊れています</source>
        <translation>is damaged</translation>
    </message>
    <message>
        <source>設定のファイル %1 は%2：%3 に移して、ゲームは初めの設定で遊びます</source>
        <translation>the settings file %1 %2: it is moved aside to %3, and the game plays with the default settings</translation>
    </message>
    <message>
        <source>大きさが %1 バイトで、設定のファイルの %2 バイトを超えていて、移せません</source>
        <translation>is %1 bytes, more than the %2 bytes a settings file may have and cannot be moved aside</translation>
    </message>
    <message>
        <source>壊れていて、移せません</source>
        <translation>is damaged and cannot be moved aside</translation>
    </message>
    <message>
        <source>設定のファイル %1 には %2 にゲームの使えない値があります：初めの値を使います</source>
        <translation>the settings file %1 has a value the game cannot use for %2: the default is used instead</translation>
    </message>
</context>
<context>
    <name>app::SettingsWindow</name>
    <message>
        <source>ポムルの設定</source>
        <translation>Pomuru Settings</translation>
    </message>
    <message>
        <source>効果音を鳴らす&#x3000;(M)</source>
        <translation>Play the sounds (M)</translation>
    </message>
    <message>
        <source>ウインドウを離れたら一時停止する</source>
        <translation>Pause when I leave the window</translation>
    </message>
    <message>
        <source>音で遊ぶ</source>
        <translation>Play by ear</translation>
    </message>
    <message>
        <source>デスクトップに合わせる</source>
        <translation>As the desktop</translation>
    </message>
    <message>
        <source>言葉は次に起動したときから変わります。</source>
        <translation>A new language takes effect at the next start.</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>言葉</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>app::SoundNotices</name>
    <message>
        <source>音のサーバーが動いていません</source>
        <translation>no sound server is running</translation>
    </message>
    <message>
        <source>音のサーバーが答えません</source>
        <translation>the sound server does not answer</translation>
    </message>
    <message>
        <source>効果音のプレーヤーが動かなくなりました</source>
        <translation>the cue player is stuck</translation>
    </message>
    <message>
        <source>効果音のプレーヤーが終わりました</source>
        <translation>the cue player stopped</translation>
    </message>
    <message>
        <source>効果音のプレーヤーへのソケットを作れません：%1</source>
        <translation>cannot make a socket for the cue player: %1</translation>
    </message>
    <message>
        <source>%1 を起動できません：%2</source>
        <translation>cannot start %1: %2</translation>
    </message>
    <message>
        <source>使わない効果音のファイル：%1</source>
        <translation>Sound file not used: %1</translation>
    </message>
    <message>
        <source>音が出ません（%1）：ゲームは音なしで続け、音が戻ったらまた鳴らします。</source>
        <translation>No sound (%1): the game goes on silently and plays its sounds again once they are back.</translation>
    </message>
    <message>
        <source>音が戻りました。</source>
        <translation>Sound is back.</translation>
    </message>
</context>
<context>
    <name>app::SplashWindow</name>
    <message>
        <source>ＰＯＭＵＲＵ&#x3000;ＴＥＡＭ</source>
        <translation>POMURU TEAM</translation>
    </message>
    <message>
        <source>ポムル タイトル</source>
        <translation>Pomuru title</translation>
    </message>
</context>
<context>
    <name>app::accessibility</name>
    <message>
        <source>ボタン</source>
        <translation>Buttons</translation>
    </message>
    <message>
        <source>メニュー</source>
        <translation>Menu</translation>
    </message>
</context>
<context>
    <name>app::main</name>
    <message>
        <source>記録を %1 ミリ秒のうちに書けませんでした：最後の変更は失われたかもしれません</source>
        <translation>the records were not written within %1 ms; the last changes may be lost</translation>
    </message>
</context>
<context>
    <name>app::platform::DisplayCheck</name>
    <message>
        <source>ディスプレイ %1 を開けません</source>
        <translation>cannot open display %1</translation>
    </message>
    <message>
        <source>ゲームを表示するディスプレイがありません：%1 を設定してください</source>
        <translation>no display to show the game on: set %1</translation>
    </message>
    <message>
        <source> または </source>
        <translation> or </translation>
    </message>
</context>
<context>
    <name>briefing</name>
    <message>
        <source>超能力養成学校を卒業するにあたって、卒業検定試験をうけてもらう。当</source>
        <translation>To graduate from the School of Psychic Powers, you will</translation>
    </message>
    <message>
        <source>然、合格できなければ卒業は延期となる。</source>
        <translation>take the graduation exam. Fail it, and you do not graduate.</translation>
    </message>
    <message>
        <source>試験の内容は、「ポムル」を使って屈折と消去の能力を使いこなせてい</source>
        <translation>The exam tests how well you can deflect and erase, using</translation>
    </message>
    <message>
        <source>るかをみる。</source>
        <translation>the Pomuru.</translation>
    </message>
    <message>
        <source>Ｐ．Ｋ．値をため、いっぱいになったら「ポムル」の方向を「屈折」の</source>
        <translation>Build up your P.K. value. When it is full, you can turn a</translation>
    </message>
    <message>
        <source>力により変える事ができる。Ｐ．Ｋ．値が最大の時に更に力をためれば、</source>
        <translation>Pomuru with the power of Deflect. Charge on at full P.K.,</translation>
    </message>
    <message>
        <source>ＤＥＬ値がたまっていき、これも、いっぱいになったら「消去」の力を使</source>
        <translation>and your DEL value builds up. When that is full too, you can</translation>
    </message>
    <message>
        <source>うことができる。「消去」ができたら、その項目は合格となる。もちろんだが、「ポムル」に当たってしまったら、即不合格となるから注意するように。</source>
        <translation>use the power of Erase. Erase them, and you pass that level. Of course, if a Pomuru hits you, you fail at once. Take care.</translation>
    </message>
    <message>
        <source>各項目は７つのレベルに分かれている。すべてを通過できたら試験終了、</source>
        <translation>The exam has seven levels. Pass them all, and the exam is</translation>
    </message>
    <message>
        <source>卒業となる。</source>
        <translation>over: you graduate.</translation>
    </message>
</context>
<context>
    <name>exam</name>
    <message>
        <source>レベル１を開始します</source>
        <translation>Level 1 starts now.</translation>
    </message>
    <message>
        <source>レベル２を開始します</source>
        <translation>Level 2 starts now.</translation>
    </message>
    <message>
        <source>レベル３を開始します</source>
        <translation>Level 3 starts now.</translation>
    </message>
    <message>
        <source>レベル４を開始します</source>
        <translation>Level 4 starts now.</translation>
    </message>
    <message>
        <source>レベル５を開始します</source>
        <translation>Level 5 starts now.</translation>
    </message>
    <message>
        <source>レベル６を開始します</source>
        <translation>Level 6 starts now.</translation>
    </message>
    <message>
        <source>最終試験を開始します</source>
        <translation>The final test starts now.</translation>
    </message>
    <message>
        <source>最終</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>まずは小手調べに、ポムル一つからやってみよう。がんばれよ。</source>
        <translation>A warm-up first: just one Pomuru. Do your best!</translation>
    </message>
    <message>
        <source>再挑戦、がんばりたまえ</source>
        <translation>Try again, and do your best.</translation>
    </message>
    <message>
        <source>次のレベルでは、ポムルが２つになるぞ。</source>
        <translation>Next level: two Pomuru at once!</translation>
    </message>
    <message>
        <source>今度は再び、ポムル一つだ。ただし天井が降りてくるぞ。</source>
        <translation>One Pomuru again, but now the ceiling comes down!</translation>
    </message>
    <message>
        <source>もう少し、天井の落下速度を早くするぞ。</source>
        <translation>Now the ceiling falls a little faster.</translation>
    </message>
    <message>
        <source>横から来る毒蟲に刺されないうちに、ポムルでつぶすんだ。</source>
        <translation>A poison bug crawls in from the side. Squash it with a Pomuru!</translation>
    </message>
    <message>
        <source>ポムル２つと落ちる天井だ。屈折のタイミングを良くみろよ。</source>
        <translation>Two Pomuru and a falling ceiling. Time your deflects well!</translation>
    </message>
    <message>
        <source>さあ、最後のテストだ。難しいが、あきらめずにがんばってくれ。</source>
        <translation>Now, the final test. It is hard, but don&apos;t give up!</translation>
    </message>
    <message>
        <source>おめでとう。君は、見事に合格だ。</source>
        <translation>Congratulations. You passed with flying colours!</translation>
    </message>
    <message>
        <source> 消&#x3000;去&#x3000;完&#x3000;了</source>
        <translation>Erase complete.</translation>
    </message>
</context>
<context>
    <name>message box</name>
    <message>
        <source>ポムル</source>
        <translation>Pomuru</translation>
    </message>
</context>
</TS>
