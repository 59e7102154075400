// The player's files through a whole play of the game on an X display,
// each case in a home of its own: links in place of the game's files send
// nothing outside the folder and each is told once, the player's own files
// kept elsewhere are written through their links; a records lock held by
// another game neither delays the first window nor loses the play; a slow
// disk leaves the window painting and taking every key; a full disk costs
// only its moment.
//
// A play here is a counted one (not a replay): level 1 cleared with 消去,
// level 2 failed, the sound switched with M, then 終わりにする.

#include "app/app_flow.h"
#include "app/debug_start.h"
#include "app/players_records.h"
#include "app/records_notices.h"
#include "app/settings/game_settings.h"
#include "tests/app_test_support.h"
#include "tests/flow_test_support.h"
#include "tests/scripted_graduation.h"
#include "tests/x11_player.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Standard error written to a file while it lives, for the lines the game tells.
class CapturedStderr {
public:
    explicit CapturedStderr(const QString &path)
    {
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
        name = path;
    }
    ~CapturedStderr() { restore(); }
    CapturedStderr(const CapturedStderr &) = delete;
    CapturedStderr &operator=(const CapturedStderr &) = delete;

    // Stops capturing; what was written, also passed on to the real stderr.
    QByteArray restore()
    {
        if (saved >= 0) {
            std::fflush(stderr);
            ::dup2(saved, STDERR_FILENO);
            ::close(saved);
            saved = -1;
            QFile file(name);
            if (file.open(QIODevice::ReadOnly))
                text = file.readAll();
            std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
        }
        return text;
    }

private:
    int saved = -1;
    QString name;
    QByteArray text;
};

// The game as main.cpp makes it, with the player's records and settings
// from the environment's folders, its examination on a virtual clock (or
// the real one) and its play counted. `quick`: level 1 waits for 確認 with
// a full DEL gauge, so 消去 passes it at once (a pass the records do not
// count: no level was armed).
struct Game {
    apptest::VirtualTicks *clock = nullptr;
    records::CommitQueue store{app::openPlayersRecords()};
    app::SettingsFile settingsFile;
    std::unique_ptr<app::AppFlow> flow;

    // The program's end: the flow gone, what it queued last (the prune of
    // the recordings) written and told.
    ~Game()
    {
        flow.reset();
        store.drain(std::chrono::seconds(20));
        QCoreApplication::processEvents(); // the lines the writer posted
        app::tellRecordsReport(store);
    }
    Game(const Game &) = delete;
    Game &operator=(const Game &) = delete;

    explicit Game(bool virtualClock, bool quick)
    {
        app::AppFlow::Setup setup;
        setup.settings = settingsFile.load();
        setup.settingsFile = &settingsFile;
        setup.records = &store;
        setup.playCounts = true;
        if (quick)
            setup.prepareExamination = [](exam::ExamState &state) { app::DebugStart{1, 2512}.apply(state); };
        if (virtualClock) {
            apptest::onVirtualClock(setup, clock);
        }
        flow = std::make_unique<app::AppFlow>(std::move(setup));
    }

    app::ExamWindow *toExamination() { return apptest::toExamination(*flow); }

    // Moves the play on: the virtual clock by a tick, or the real one.
    void wait() const
    {
        if (clock)
            clock->advance(16);
        else
            QTest::qWait(16);
    }

    // The game ended by 終わりにする, what it queued written, what the store
    // had to say told.
    bool end(app::ExamWindow *window)
    {
        apptest::pressKey(window, Qt::Key_Q, Qt::ControlModifier);
        if (!QTest::qWaitFor([this] { return flow->examination() == nullptr; }, 10000))
            return false;
        apptest::processUnloads();
        const bool drained = store.drain(std::chrono::seconds(20)) && settingsFile.finishSaves(20000);
        QCoreApplication::processEvents();
        app::tellRecordsReport(store);
        return drained;
    }
};

bool inPlay(app::ExamWindow *window) { return window->state().timers[exam::TimerId::Ball1].enabled; }

void confirm(app::ExamWindow *window)
{
    QTest::mouseClick(apptest::button(window, exam::Control::Confirm), Qt::LeftButton); // and Return on its box
}

// Level 1 in play, played to its erase as a keyboard player does (屈折
// when a ball comes, 消去 once the DEL gauge is full): level 2 waits.
bool playToTheErase(Game &game, app::ExamWindow *window)
{
    for (int tick = 0; tick < 8000 && inPlay(window); ++tick) {
        if (window->state().delGauge.width > 2500) {
            apptest::pressKey(window, Qt::Key_E);
            break;
        }
        if (window->state().pkGauge.width >= 2500 && apptest::ScriptedGraduation::shouldDeflect(window->state()))
            apptest::pressKey(window, Qt::Key_D);
        game.wait();
    }
    for (int tick = 0; tick < 2000 && window->state().level != 2; ++tick)
        game.wait();
    return QTest::qWaitFor([window] { return window->state().level == 2; }, 10000);
}

// はじめから, level 1 armed and played to its erase; level 2 armed and left
// to fail; M; the boxes answered meanwhile by the caller's `answering`.
// Returns false where the game did not follow.
bool playClearFailureAndM(Game &game, app::ExamWindow *window, const apptest::ReturnOnBoxes &answering)
{
    const auto failed = [window](const char *step) {
        qWarning("the play stopped at %s: level %d, in play %d", step, window->state().level, inPlay(window) ? 1 : 0);
        return false;
    };
    apptest::pressKey(window, Qt::Key_N, Qt::ControlModifier); // はじめから
    if (!QTest::qWaitFor([window] { return window->state().confirm.enabled; }, 10000))
        return failed("はじめから");
    confirm(window);
    if (!QTest::qWaitFor([window] { return inPlay(window); }, 10000))
        return failed("確認");
    if (!playToTheErase(game, window) || !QTest::qWaitFor([window] { return window->state().confirm.enabled; }, 10000))
        return failed("消去");
    confirm(window);
    if (!QTest::qWaitFor([window] { return inPlay(window); }, 10000))
        return failed("確認 of level 2");
    // Untouched, a ball reaches the examinee.
    for (int tick = 0; tick < 4000 && !window->state().failureBanner.visible; ++tick)
        game.wait();
    if (!window->state().failureBanner.visible)
        return failed("the failure");
    for (int tick = 0; tick < 1000 && !window->state().retry.enabled; ++tick)
        game.wait();
    apptest::pressKey(window, Qt::Key_M); // the sound switch: a settings save
    return answering.timer.isActive();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Every file under `root` and what it holds, links as their targets' names.
std::map<QString, QByteArray> snapshot(const QString &root)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        files[path] = info.isSymLink() ? "link to " + info.symLinkTarget().toUtf8() : contents(path);
    }
    return files;
}

bool makeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

bool makeLink(const QString &target, const QString &link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

// The lines that name `path` itself (not a longer name it begins).
int linesNaming(const QByteArray &text, const QString &path)
{
    const QRegularExpression name(QRegularExpression::escape(path) + QStringLiteral("($|[ ,;:])"));
    int lines = 0;
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n')))
        lines += line.contains(name) ? 1 : 0;
    return lines;
}

// The fixed words of a records notice of `kind` as the game says it in the
// language of `english` (or, without, of the translation installed here:
// none, Japanese), its path and reason left out.
QByteArray noticeWords(records::Notice::Kind kind, const QTranslator *english = nullptr)
{
    const QString marker = QStringLiteral("\x1f");
    records::Notice notice{.kind = kind, .path = marker.toStdString(), .error = ENOSPC};
    const QString line = app::recordsNotice(notice, english);
    QString longest;
    for (const QString &part : line.split(marker))
        for (const QString &piece : part.split(QString::fromLocal8Bit(std::strerror(ENOSPC))))
            if (piece.size() > longest.size())
                longest = piece;
    return longest.toUtf8();
}

constexpr const char *kPasswd = "root:x:0:0:root:/root:/bin/bash\nplayer:x:1000:1000:,,,:/home/player:/bin/bash\n";
constexpr const char *kOtherIni = "[General]\ntheme=dark\n[play]\nsound=true\n[window]\nwidth=800\n";

} // namespace

class FilesInPlay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void linksOutsideAreLeftAlone_data();
    void linksOutsideAreLeftAlone();
    void ownFilesElsewhereAreWrittenThroughTheirLinks();
    void theRealGameTellsTheLinksItLeftAlone();
    void aLockHeldByAnotherGameDelaysNothing();
    void aSlowDiskNeverStopsThePaintingNorTheKeys();
    void aFullDiskCostsOnlyItsMoment();
    void aNearlyFullDiskKeepsTheClear();

private:
    // A fresh home: the folders of data and settings under it.
    QString dataDir() const { return home->filePath(QStringLiteral("data/pomuru")); }
    QString configDir() const { return home->filePath(QStringLiteral("config/pomuru")); }
    QString outside() const { return home->filePath(QStringLiteral("outside")); }

    std::unique_ptr<QTemporaryDir> home;
};

void FilesInPlay::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display (run through display_session.sh)");
    apptest::setUpApplication();
}

void FilesInPlay::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    qputenv("XDG_DATA_HOME", home->filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home->filePath(QStringLiteral("config")).toLocal8Bit());
    QVERIFY(QDir().mkpath(dataDir()) && QDir().mkpath(configDir()) && QDir().mkpath(outside()));
}

void FilesInPlay::linksOutsideAreLeftAlone_data()
{
    // Each a link in the game's folders: its name there | what it points to
    // outside ("" for a target that does not exist) | what the target holds.
    QTest::addColumn<QStringList>("links");
    QTest::newRow("records.new, recordings/, pomuru.conf to an INI file")
        << QStringList{"data:records.new|newfile|someone's notes\n", "data:recordings|recordings/|",
                       "config:pomuru.conf|other.ini|" + QString::fromLatin1(kOtherIni)};
    QTest::newRow("a dangling records.lock, records to a passwd file, a recording")
        << QStringList{"data:records.lock|nolock|", "data:records|passwd|" + QString::fromLatin1(kPasswd)};
    QTest::newRow("a recording's name in recordings/")
        << QStringList{"data:recordings/play-20260101T120000-1.txt|kept.txt|my own file\n"};
    QTest::newRow("records.lock to a file, pomuru.conf to a passwd file")
        << QStringList{"data:records.lock|lockfile|not a lock\n",
                       "config:pomuru.conf|passwd|" + QString::fromLatin1(kPasswd)};
}

void FilesInPlay::linksOutsideAreLeftAlone()
{
    QFETCH(QStringList, links);
    // A directory outside with files of the recordings' pattern, more than
    // the game keeps: a prune through a link would delete some.
    QVERIFY(QDir().mkpath(outside() + QStringLiteral("/recordings")));
    for (int i = 0; i < 15; ++i)
        QVERIFY(makeFile(outside() + QStringLiteral("/recordings/play-20250101T1200%1-7.txt").arg(i, 2, 10, QLatin1Char('0')),
                         "someone else's\n"));
    QStringList linkPaths;
    for (const QString &link : links) {
        const QStringList parts = link.split(QLatin1Char('|'));
        const QString where = parts[0].section(QLatin1Char(':'), 0, 0) == QLatin1String("data") ? dataDir() : configDir();
        const QString name = where + QLatin1Char('/') + parts[0].section(QLatin1Char(':'), 1);
        const QString target = outside() + QLatin1Char('/') + parts[1];
        if (!parts[1].endsWith(QLatin1Char('/')) && !parts[2].isEmpty())
            QVERIFY(makeFile(target, parts[2].toUtf8()));
        QVERIFY(QDir().mkpath(QFileInfo(name).path()));
        QVERIFY(makeLink(target, name));
        linkPaths << name;
    }
    const std::map<QString, QByteArray> before = snapshot(outside());

    QByteArray told;
    {
        CapturedStderr captured(home->filePath(QStringLiteral("stderr.txt")));
        {
            Game game(true, false);
            app::ExamWindow *window = game.toExamination();
            QVERIFY(window);
            apptest::ReturnOnBoxes boxes;
            QVERIFY(playClearFailureAndM(game, window, boxes));
            QVERIFY(game.end(window));
            // The play is held all along, whether written or not.
            const records::RecordBook book = game.store.book();
            QCOMPARE(book.levels[0].clears, 1);
            QCOMPARE(book.levels[1].failures, 1);
        }
        told = captured.restore();
    }
    const std::map<QString, QByteArray> after = snapshot(outside());
    for (const auto &[path, text] : before) {
        QVERIFY2(after.count(path), qPrintable(path + QStringLiteral(" is gone")));
        QVERIFY2(after.at(path) == text, qPrintable(path + QStringLiteral(" was changed")));
    }
    for (const auto &[path, text] : after)
        QVERIFY2(before.count(path), qPrintable(path + QStringLiteral(" was made")));
    for (const QString &link : linkPaths) {
        QVERIFY2(QFileInfo(link).isSymLink(), qPrintable(link + QStringLiteral(" is no link any more")));
        // A name the game never writes (its new files have names of their
        // own) need not be told; the records then are written beside it.
        const bool unused = link.endsWith(QLatin1String("/records.new"));
        if (unused) {
            const auto kept = records::RecordsStore::readOnly(dataDir().toStdString());
            QVERIFY(kept.book && kept.book->levels[1].failures == 1);
            QVERIFY(!QFileInfo(dataDir() + QStringLiteral("/records")).isSymLink());
        }
        QVERIFY2(linesNaming(told, link) == (unused ? 0 : 1),
                 qPrintable(QStringLiteral("%1 told %2 times in:\n%3").arg(link).arg(linesNaming(told, link)).arg(QString::fromUtf8(told))));
    }
}

void FilesInPlay::ownFilesElsewhereAreWrittenThroughTheirLinks()
{
    // A first play makes the game's own files; the player then keeps them
    // elsewhere (a dotfiles folder) and links them in.
    {
        Game game(true, false);
        app::ExamWindow *window = game.toExamination();
        QVERIFY(window);
        apptest::ReturnOnBoxes boxes;
        QVERIFY(playClearFailureAndM(game, window, boxes));
        QVERIFY(game.end(window));
    }
    const QString records = dataDir() + QStringLiteral("/records");
    const QString settings = configDir() + QStringLiteral("/pomuru.conf");
    const QString keptRecords = outside() + QStringLiteral("/records");
    const QString keptSettings = outside() + QStringLiteral("/pomuru.conf");
    QVERIFY(QFile::rename(records, keptRecords));
    QVERIFY(QFile::rename(settings, keptSettings));
    QVERIFY(makeLink(keptRecords, records));
    QVERIFY(makeLink(keptSettings, settings));
    const QByteArray settingsBefore = contents(keptSettings);
    QVERIFY(settingsBefore.contains("sound"));

    {
        Game game(true, false);
        QCOMPARE(game.store.book().levels[0].clears, 1); // read through the link
        const bool soundBefore = game.flow->settings().sound;
        app::ExamWindow *window = game.toExamination();
        QVERIFY(window);
        apptest::ReturnOnBoxes boxes;
        QVERIFY(playClearFailureAndM(game, window, boxes));
        QCOMPARE(game.flow->settings().sound, !soundBefore);
        QVERIFY(game.end(window));
    }
    QVERIFY(QFileInfo(records).isSymLink());
    QVERIFY(QFileInfo(settings).isSymLink());
    // What the next game reads, through the links: both plays.
    Game next(true, false);
    const records::RecordBook book = next.store.book();
    QCOMPARE(book.levels[0].clears, 2);
    QCOMPARE(book.levels[1].failures, 2);
    QCOMPARE(book.totals.examinationsStarted, 2);
    QVERIFY(contents(keptSettings) != settingsBefore); // M switched it back
}

namespace {

bool lockHeld(const QString &lock)
{
    return QProcess::execute(QStringLiteral("flock"), {QStringLiteral("-n"), lock, QStringLiteral("true")}) == 1;
}

// The real game's briefing to level 1 in play: 試験を行う, はじめから,
// 確認 and its box. The examination window's id, or none.
QString toLevelOne(const apptest::GamePlaces &places)
{
    using apptest::X11Player;
    const QString briefing = X11Player::waitForWindow(apptest::captionPattern(exam::designer::kBriefingCaption));
    if (briefing.isEmpty())
        return {};
    X11Player::click(briefing, places.examinationButton);
    const QString examination = X11Player::waitForWindow(QStringLiteral("^ポムル$"));
    if (examination.isEmpty())
        return {};
    X11Player::xdotool({"windowactivate", "--sync", examination});
    X11Player::click(examination, places.startOver);
    X11Player::xdotool({"key", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"}); // 確認
    if (X11Player::waitForWindow(QStringLiteral("^ポムル$"), 2).isEmpty())
        return {};
    X11Player::xdotool({"key", "Return"}); // the box: level 1 starts
    return examination;
}

QProcessEnvironment realGameEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("ja"));
    return environment;
}

} // namespace

// The real game with its recordings directory a link elsewhere: the
// prune at its end deletes nothing there, and says so once, though the
// game's loop has ended by then.
void FilesInPlay::theRealGameTellsTheLinksItLeftAlone()
{
    if (const QString missing = apptest::X11Player::missing(); !missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("needs ") + missing));
    const apptest::GamePlaces places = apptest::GamePlaces::measure();
    const QString elsewhere = outside() + QStringLiteral("/recordings");
    QVERIFY(QDir().mkpath(elsewhere));
    for (int i = 0; i < 15; ++i)
        QVERIFY(makeFile(elsewhere + QStringLiteral("/play-20250101T1200%1-7.txt").arg(i, 2, 10, QLatin1Char('0')),
                         "someone else's\n"));
    const QString link = dataDir() + QStringLiteral("/recordings");
    QVERIFY(makeLink(elsewhere, link));
    const std::map<QString, QByteArray> before = snapshot(outside());
    QProcess game;
    game.setProcessEnvironment(realGameEnvironment());
    game.start(apptest::gameProgram(), {});
    QVERIFY(game.waitForStarted());
    const auto stop = qScopeGuard([&] {
        game.kill();
        game.waitForFinished();
    });
    const QString examination = toLevelOne(places);
    QVERIFY(!examination.isEmpty());
    QTest::qWait(1000);
    apptest::X11Player::click(examination, places.quit); // 終わりにする
    QVERIFY2(game.waitForFinished(apptest::kX11WaitMs), "the game did not end");
    QCOMPARE(game.exitCode(), 0);
    const QByteArray told = game.readAllStandardError();
    std::fwrite(told.constData(), 1, static_cast<std::size_t>(told.size()), stderr);
    QVERIFY(snapshot(outside()) == before);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(linesNaming(told, link), 1);
}

namespace {

} // namespace

// Another game holds the records' lock (here a process standing for one
// stopped inside its commit): a game started meanwhile shows its first
// window at once and plays; its play is written once the lock is free.
void FilesInPlay::aLockHeldByAnotherGameDelaysNothing()
{
    if (const QString missing = apptest::X11Player::missing(); !missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("needs ") + missing));
    if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
        QSKIP("needs flock");
    const apptest::GamePlaces places = apptest::GamePlaces::measure();
    const QString lock = dataDir() + QStringLiteral("/records.lock");
    QProcess holder;
    // One process that holds it: the shell takes it, then becomes the sleep.
    holder.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec 9>>\"$0\"; flock -x 9; exec sleep 120"), lock});
    QVERIFY(holder.waitForStarted());
    QTRY_VERIFY(lockHeld(lock));

    QProcess game;
    game.setProcessEnvironment(realGameEnvironment());
    QElapsedTimer started;
    started.start();
    game.start(apptest::gameProgram(), {});
    QVERIFY(game.waitForStarted());
    QString first;
    while (first.isEmpty() && started.elapsed() < 10000)
        first = apptest::X11Player::xdotool({"search", "--onlyvisible", "--pid", QString::number(game.processId())})
                    .section(QLatin1Char('\n'), 0, 0);
    const qint64 firstWindowMs = started.elapsed();
    std::printf("the first window (%s) %lld ms after the start, the lock held by another\n",
                qPrintable(apptest::X11Player::run(QStringLiteral("xdotool"), {"getwindowname", first})),
                static_cast<long long>(firstWindowMs));
    const auto stop = qScopeGuard([&] {
        game.kill();
        game.waitForFinished();
        holder.kill();
        holder.waitForFinished();
    });
    QVERIFY2(!first.isEmpty() && firstWindowMs < 2000,
             qPrintable(QStringLiteral("no window within %1 ms").arg(firstWindowMs)));

    // It plays: 試験を行う, はじめから, 確認 and its box, level 1 in play.
    const QString examination = toLevelOne(places);
    QVERIFY(!examination.isEmpty());
    QTest::qWait(1500);
    QCOMPARE(game.state(), QProcess::Running);
    const auto before = records::RecordsStore::readOnly(dataDir().toStdString());
    QVERIFY(!before.book || before.book->levels[0].attempts == 0); // not written while the lock is held

    // The other lets go; the game ends by 終わりにする and writes its play.
    holder.kill();
    QVERIFY(holder.waitForFinished());
    apptest::X11Player::click(examination, places.quit);
    QVERIFY2(game.waitForFinished(apptest::kX11WaitMs), "the game did not end");
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
    const QByteArray told = game.readAllStandardError();
    std::fwrite(told.constData(), 1, static_cast<std::size_t>(told.size()), stderr);
    const auto after = records::RecordsStore::readOnly(dataDir().toStdString());
    QVERIFY2(after.book, qPrintable(after.refusal ? app::recordsNotice(*after.refusal) : QString()));
    QCOMPARE(after.book->totals.examinationsStarted, 1);
    QCOMPARE(after.book->levels[0].attempts, 1);
    // Said once, in the game's language (here Japanese: its windows are
    // found by their Japanese captions).
    const QByteArray words = noticeWords(records::Notice::Kind::LockHeld);
    QVERIFY(words.contains("このゲームの変化は"));
    QCOMPARE(static_cast<int>(told.count(words)), 1);
}

void FilesInPlay::aSlowDiskNeverStopsThePaintingNorTheKeys()
{
    if (qEnvironmentVariableIsEmpty("POMURU_SLOW_DISK_MS"))
        QSKIP("measured with the slow disk preloaded (tst_files_in_play_slow_disk) and without it "
              "(tst_files_in_play_disk), for comparison; run with POMURU_SLOW_DISK_MS set");
    const int slowMs = qEnvironmentVariableIntValue("POMURU_SLOW_DISK_MS");
    // Nobody watches: the play goes on whether or not the window has the keyboard.
    QVERIFY(makeFile(configDir() + QStringLiteral("/pomuru.conf"), "[play]\npause_when_left=false\n"));
    Game game(false, true); // the real clock: the window repaints as it ticks
    app::ExamWindow *window = game.toExamination();
    QVERIFY(window);

    // The gaps between the examination window's paints, the longest of
    // each step.
    struct PaintWatch : QObject {
        QElapsedTimer clock;
        qint64 last = -1;
        qint64 longest = 0;
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                const qint64 now = clock.elapsed();
                if (last >= 0)
                    longest = std::max(longest, now - last);
                last = now;
                ++paints;
            }
            return false;
        }
        void restart()
        {
            last = clock.elapsed();
            longest = 0;
        }
    } watch;
    watch.clock.start();
    window->installEventFilter(&watch);
    for (QWidget *child : window->findChildren<QWidget *>())
        child->installEventFilter(&watch);

    apptest::ReturnOnBoxes boxes;
    std::map<QString, qint64> gaps;
    const auto step = [&](const char *name, const std::function<bool()> &done) {
        watch.restart();
        const bool followed = QTest::qWaitFor(done, 20000);
        gaps[QString::fromUtf8(name)] = watch.longest;
        return followed;
    };
    // Level 1 waits with a full DEL gauge: 消去 passes it (the flash, then
    // level 2 waiting).
    apptest::pressKey(window, Qt::Key_E);
    QVERIFY(step("消去", [&] { return window->state().level == 2 && window->state().confirm.enabled; }));
    confirm(window);
    QVERIFY(step("確認 2", [&] { return inPlay(window); }));
    const bool failed = step("failure", [&] { return window->state().retry.enabled && !inPlay(window); });
    if (!failed)
        qWarning("no failure: level %d, in play %d, paused %d, active %d, box %d", window->state().level,
                 inPlay(window) ? 1 : 0, window->paused() ? 1 : 0, window->isActiveWindow() ? 1 : 0,
                 QApplication::activeModalWidget() ? 1 : 0);
    QVERIFY(failed);
    QVERIFY(step("the failure's end", [&] {
        QTest::qWait(1500);
        return !QApplication::activeModalWidget();
    }));
    window->activateWindow(); // the keyboard there, for M
    QVERIFY(QTest::qWaitForWindowActive(window));
    const bool soundBefore = game.flow->settings().sound;
    apptest::pressKey(window, Qt::Key_M);
    QVERIFY(step("M", [&] { return game.flow->settings().sound != soundBefore; }));
    apptest::pressKey(window, Qt::Key_F3);
    QVERIFY(step("F3", [&] { return game.flow->recordsWindow() && game.flow->recordsWindow()->isVisible(); }));
    QVERIFY(step("F3 open", [&] { QTest::qWait(300); return true; }));
    game.flow->recordsWindow()->close();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Keys in quick succession meanwhile: はじめから, Return for the box, 確認.
    apptest::pressKey(window, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(step("はじめから", [&] { return window->state().level == 1 && window->state().confirm.enabled; }));
    confirm(window);
    QVERIFY(step("確認 again", [&] { return inPlay(window); }));
    QVERIFY(game.end(window));

    // 消去 holds the picture 0.4 s by design before its flash: nothing
    // changes on the window to paint then (the same without the slow disk).
    constexpr qint64 kEraseHoldMs = 400;
    qint64 worst = 0;
    for (const auto &[name, ms] : gaps) {
        const qint64 beyond = name == QStringLiteral("消去") ? ms - kEraseHoldMs : ms;
        std::printf("repaint gap at %s: %lld ms (disk %d ms a call)\n", name.toUtf8().constData(),
                    static_cast<long long>(ms), slowMs);
        worst = std::max(worst, beyond);
    }
    std::printf("paints: %d; the longest gap beyond the design %lld ms\n", watch.paints, static_cast<long long>(worst));
    // The commits of 確認, the failure, 消去 (no clear of a debugging start's
    // level is counted), F3's seen and はじめから; M's save.
    const records::RecordBook book = game.store.book();
    QCOMPARE(book.levels[0].attempts, 1);
    QCOMPARE(book.levels[1].attempts, 1);
    QCOMPARE(book.levels[1].failures, 1);
    QCOMPARE(book.totals.examinationsStarted, 1);
    // The records file holds it all when the next game reads it.
    records::CommitQueue next(app::openPlayersRecords());
    QCOMPARE(next.book().levels, book.levels);
    QVERIFY2(worst <= 100, qPrintable(QStringLiteral("a repaint gap %1 ms beyond the design").arg(worst)));
}

namespace {

// A small tmpfs over `directory`, unmounted when it goes.
struct SmallDisk {
    QString directory;
    bool mounted = false;
    int error = 0;
    SmallDisk(const QString &where, const char *size) : directory(where)
    {
        const QByteArray options = QByteArray("size=") + size;
        mounted = ::mount("tmpfs", QFile::encodeName(where).constData(), "tmpfs", 0, options.constData()) == 0;
        error = mounted ? 0 : errno;
    }
    ~SmallDisk()
    {
        if (mounted)
            ::umount2(QFile::encodeName(directory).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    // Fills it to `leave` bytes free or fewer with a file of that name.
    bool fill(const QString &name, qint64 leave) const
    {
        QFile file(directory + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        for (;;) {
            const QStorageInfo disk(directory);
            if (disk.bytesAvailable() <= leave)
                return true;
            if (file.write(block) != block.size())
                return true;
        }
    }
};

} // namespace

void FilesInPlay::aFullDiskCostsOnlyItsMoment()
{
    if (::geteuid() != 0)
        QSKIP("mounting a small tmpfs needs root");
    SmallDisk disk(dataDir(), "2m");
    if (disk.error == EPERM) // root without the right to mount (a container)
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(disk.error))));
    QVERIFY2(disk.mounted, std::strerror(disk.error));
    QCOMPARE(QStorageInfo(dataDir()).fileSystemType(), QByteArray("tmpfs"));
    QByteArray told;
    records::RecordBook book;
    {
        CapturedStderr captured(home->filePath(QStringLiteral("stderr.txt")));
        // In Japanese: no translation is installed in here.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("遊びの記録はここで止まります：No space left on device")));
        Game game(true, false);
        app::ExamWindow *window = game.toExamination();
        QVERIFY(window);
        apptest::ReturnOnBoxes boxes;
        QVERIFY(disk.fill(QStringLiteral("filler"), 0));
        // 確認 on the full disk: its commit fails.
        apptest::pressKey(window, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(window->state().confirm.enabled);
        confirm(window);
        QTRY_VERIFY(inPlay(window));
        QVERIFY(game.store.drain(std::chrono::seconds(10)));
        QCOMPARE(records::RecordsStore::readOnly(dataDir().toStdString()).book->levels[0].attempts, 0);
        // Freed a second later.
        QTest::qWait(1000);
        QVERIFY(QFile::remove(dataDir() + QStringLiteral("/filler")));
        // The failure, then つづきから and a clear.
        for (int tick = 0; tick < 4000 && !window->state().failureBanner.visible; ++tick)
            game.wait();
        QVERIFY(window->state().failureBanner.visible);
        for (int tick = 0; tick < 1000 && !window->state().retry.enabled; ++tick)
            game.wait();
        QVERIFY(window->state().retry.enabled);
        apptest::menuItem(window, exam::Control::Retry)->trigger(); // つづきから
        QTRY_VERIFY(window->state().confirm.enabled);
        confirm(window);
        QTRY_VERIFY(inPlay(window));
        QVERIFY(playToTheErase(game, window));
        QVERIFY(game.end(window));
        told = captured.restore();
    }
    records::CommitQueue next(app::openPlayersRecords());
    book = next.book();
    QCOMPARE(book.levels[0].attempts, 2);
    QCOMPARE(book.levels[0].failures, 1);
    QCOMPARE(book.levels[0].clears, 1);
    QCOMPARE(book.totals.examinationsStarted, 1);
    QVERIFY2(told.contains("No space left on device"), told.constData()); // the records' failed commit
}

void FilesInPlay::aNearlyFullDiskKeepsTheClear()
{
    if (::geteuid() != 0)
        QSKIP("mounting a small tmpfs needs root");
    SmallDisk disk(dataDir(), "2m");
    if (disk.error == EPERM) // root without the right to mount (a container)
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(disk.error))));
    QVERIFY2(disk.mounted, std::strerror(disk.error));
    QByteArray told;
    {
        CapturedStderr captured(home->filePath(QStringLiteral("stderr.txt")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("遊びの記録はここで止まります：No space left on device")));
        Game game(true, false);
        app::ExamWindow *window = game.toExamination();
        QVERIFY(window);
        apptest::ReturnOnBoxes boxes;
        apptest::pressKey(window, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(window->state().confirm.enabled);
        confirm(window);
        QTRY_VERIFY(inPlay(window));
        QVERIFY(game.store.drain(std::chrono::seconds(10)));
        // Nearly full while the recording grows: room for the records, not
        // for the recording.
        QVERIFY(disk.fill(QStringLiteral("filler"), 258 * 1024));
        QVERIFY(playToTheErase(game, window));
        QVERIFY(game.end(window));
        told = captured.restore();
    }
    records::CommitQueue next(app::openPlayersRecords());
    QCOMPARE(next.book().levels[0].clears, 1);
    // Every commit of the records got through.
    QVERIFY2(!told.contains(noticeWords(records::Notice::Kind::CannotWrite)), told.constData());
}

QTEST_MAIN(FilesInPlay)
#include "tst_files_in_play.moc"
