// The sound switch and the settings window in the running game: M ends the
// sound players and starts them again, a new volume reaches the running
// players without starting them again (and the next ones open at it), and
// every choice is in the settings file at once, so the next run finds it.

#include "app/app_flow.h"
#include "app/windows/settings_window.h"
#include "exam/level_in_play.h"
#include "tests/app_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>

namespace {

// Sound players as objects of their own, so the test sees them end.
struct Players {
    QList<QPointer<QObject>> opened;
    QList<int> openedAt; // the volume each was opened at
    QList<int> volumes;  // the volumes told to running players
    QList<bool> levelHeard; // what they were told, in order
    int cues = 0;           // how many they were given
    int running() const
    {
        return static_cast<int>(std::count_if(opened.begin(), opened.end(), [](const auto &p) { return !p.isNull(); }));
    }
    app::CuePlayersOpener opener()
    {
        return [this](QObject *owner, int volumePercent) -> app::CueSink {
            opened << new QObject(owner);
            openedAt << volumePercent;
            return {[this](exam::Cue) { ++cues; }, [this](bool heard) { levelHeard << heard; },
                    [this](int percent) { volumes << percent; }};
        };
    }
};

struct Game {
    apptest::AnsweringPresenter messages;
    Players players;
    app::SettingsFile file;
    std::unique_ptr<app::AppFlow> flow;
    QList<app::GameSettings> told;

    // The settings as the file keeps them, once the writes asked for are done.
    app::GameSettings kept(const QString &path)
    {
        if (!file.finishSaves())
            return {};
        return app::SettingsFile(path).load();
    }

    Game(const QString &path, const app::GameSettings &settings) : file(path)
    {
        app::AppFlow::Setup setup;
        setup.effectDurations = app::EffectDurations::instant();
        setup.openCuePlayers = players.opener();
        setup.messages = &messages;
        setup.settings = settings;
        setup.settingsFile = &file;
        setup.settingsChanged = [this](const app::GameSettings &s) { told << s; };
        flow = std::make_unique<app::AppFlow>(std::move(setup));
        flow->start();
        QTRY_VERIFY(flow->briefing());
        apptest::processUnloads();
        QTest::keyClick(flow->briefing(), Qt::Key_Return);
        apptest::processUnloads();
    }
    app::ExamWindow *window() const { return flow->examination(); }
    void pressM() const { QTest::keyClick(window(), Qt::Key_M); }
};

} // namespace

class SoundSwitch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { apptest::setUpApplication(); }
    void mKeepsOnePlayerAndSilencesIt_data();
    void mKeepsOnePlayerAndSilencesIt();
    void settingsWindowKeepsEveryChoiceAtOnce();
};

void SoundSwitch::mKeepsOnePlayerAndSilencesIt_data()
{
    QTest::addColumn<bool>("soundAtStart");
    QTest::newRow("sound on at the start") << true;
    QTest::newRow("sound off at the start") << false;
}

// The players open the first time the sound is on and stay: M off tells
// them no level is heard and gives them no cue; M on needs no new player.
void SoundSwitch::mKeepsOnePlayerAndSilencesIt()
{
    QFETCH(bool, soundAtStart);
    QTemporaryDir config;
    const QString path = config.path() + QStringLiteral("/pomuru.conf");
    app::GameSettings settings;
    settings.sound = soundAtStart;
    Game game(path, settings);
    QVERIFY(game.window());
    QCOMPARE(game.players.running(), soundAtStart ? 1 : 0);
    QCOMPARE(game.window()->soundOn(), soundAtStart);

    // A level in play, so that the players hear it while the sound is on.
    apptest::menuItem(game.window(), exam::Control::StartOver)->trigger();
    QTRY_VERIFY(game.window()->state().confirm.enabled);
    game.window()->findChild<QAbstractButton *>(app::designerObjectName(exam::Control::Confirm))->click(); // 確認
    QTRY_VERIFY(exam::levelInPlay(game.window()->state()));

    game.pressM();
    QCOMPARE(game.window()->soundOn(), !soundAtStart);
    QCOMPARE(game.players.running(), 1);
    QCOMPARE(game.players.levelHeard.last(), !soundAtStart);
    QCOMPARE(game.kept(path).sound, !soundAtStart); // kept at once
    game.pressM();
    QCOMPARE(game.window()->soundOn(), soundAtStart);
    QCOMPARE(game.players.running(), 1);
    QCOMPARE(game.players.levelHeard.last(), soundAtStart);
    QCOMPARE(game.kept(path).sound, soundAtStart);
    QCOMPARE(game.players.opened.size(), 1);
}

void SoundSwitch::settingsWindowKeepsEveryChoiceAtOnce()
{
    QTemporaryDir config;
    const QString path = config.path() + QStringLiteral("/pomuru.conf");
    Game game(path, app::GameSettings{});
    QSignalSpy asked(game.window(), &app::ExamWindow::settingsAsked);
    apptest::menuItem(game.window(), "settings")->trigger();
    QCOMPARE(asked.count(), 1);
    auto *window = qobject_cast<app::SettingsWindow *>(game.flow->settingsWindow());
    QVERIFY(window && window->isVisible());

    // A new volume: the running players take it as they play.
    window->findChild<QSlider *>(QStringLiteral("volume"))->setValue(2);
    QCOMPARE(game.kept(path).volume, 2);
    QCOMPARE(game.told.last().volumePercent(), 40);
    QCOMPARE(game.players.opened.size(), 1);
    QCOMPARE(game.players.running(), 1);
    QCOMPARE(game.players.volumes, QList<int>{40});

    window->findChild<QCheckBox *>(QStringLiteral("autoPause"))->setChecked(false);
    QCOMPARE(game.kept(path).autoPause, false);
    auto *language = window->findChild<QComboBox *>(QStringLiteral("language"));
    language->setCurrentIndex(language->findData(static_cast<int>(app::LanguageChoice::English)));
    QCOMPARE(game.kept(path).language, app::LanguageChoice::English);
    window->findChild<QCheckBox *>(QStringLiteral("sound"))->setChecked(false);
    QVERIFY(!game.window()->soundOn());
    QCOMPARE(game.players.running(), 1); // silent, not ended

    // M while the window is open: the window shows it, and the players
    // that ran play on at the volume chosen while the sound was on.
    game.pressM();
    QVERIFY(window->findChild<QCheckBox *>(QStringLiteral("sound"))->isChecked());
    QVERIFY(game.window()->soundOn());
    QCOMPARE(game.players.running(), 1);
    QCOMPARE(game.players.openedAt, QList<int>{100});
    QCOMPARE(game.players.volumes, QList<int>{40});
    app::GameSettings expected;
    expected.volume = 2;
    expected.autoPause = false;
    expected.language = app::LanguageChoice::English;
    QCOMPARE(game.kept(path), expected);
}

QTEST_MAIN(SoundSwitch)
#include "tst_sound_switch.moc"
