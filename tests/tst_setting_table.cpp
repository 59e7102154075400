// The setting table drives the settings window and the game: each setting
// has its control in the window, named as the table says, in the table's
// order, with its label in Japanese and in English; a setting that needs a
// switch follows it; and a change made in the window is in the settings
// file at once and reaches the game's flow, each setting alone.

#include "app/app_flow.h"
#include "app/setting_effects.h"
#include "app/settings/setting_table.h"
#include "app/windows/settings_window.h"
#include "tests/app_test_support.h"
#include "tests/setting_choices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTranslator>

#include <algorithm>

namespace {

const app::Setting &settingOf(const QString &key)
{
    const app::Setting *setting = app::findSetting(key.toStdString());
    Q_ASSERT(setting);
    return *setting;
}

bool isJapanese(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3040; });
}

// The game's English installed for as long as it lives.
struct English {
    QTranslator translator;
    bool installed = false;
    English()
    {
        installed = translator.load(QStringLiteral(":/i18n/pomuru_en.qm"))
                    && QCoreApplication::installTranslator(&translator);
    }
    ~English() { QCoreApplication::removeTranslator(&translator); }
    English(const English &) = delete;
    English &operator=(const English &) = delete;
};

// A source text of the table as the window must show it: the Japanese
// itself, or its English, which must be there and be English.
QString shownText(const char *source, bool english)
{
    const QString japanese = QString::fromUtf8(source);
    if (!english)
        return japanese;
    const QString translation = QCoreApplication::translate(app::kSettingTextContext, source);
    if (translation == japanese || isJapanese(translation))
        return QStringLiteral("(no English for %1)").arg(japanese);
    return translation;
}

// The text the window shows a control with: a check box's own, or the
// form's label before it.
QString labelOf(QWidget *window, QWidget *control)
{
    if (auto *box = qobject_cast<QCheckBox *>(control))
        return box->text();
    auto *form = window->findChild<QFormLayout *>();
    auto *label = form ? qobject_cast<QLabel *>(form->labelForField(control)) : nullptr;
    return label ? label->text() : QString();
}

// Sets `control` to `value` as the player would, through the control.
void choose(QWidget *control, int value)
{
    if (auto *box = qobject_cast<QCheckBox *>(control))
        box->setChecked(value != 0);
    else if (auto *slider = qobject_cast<QSlider *>(control))
        slider->setValue(value);
    else if (auto *list = qobject_cast<QComboBox *>(control))
        list->setCurrentIndex(list->findData(value));
}

// The game on its examination window, with a settings file of the test's.
struct Game {
    apptest::AnsweringPresenter messages;
    app::SettingsFile file;
    std::unique_ptr<app::AppFlow> flow;
    QList<app::GameSettings> told;

    explicit Game(const QString &path) : file(path)
    {
        app::AppFlow::Setup setup;
        setup.effectDurations = app::EffectDurations::instant();
        setup.messages = &messages;
        setup.settingsFile = &file;
        setup.settingsChanged = [this](const app::GameSettings &settings) { told << settings; };
        flow = std::make_unique<app::AppFlow>(std::move(setup));
        flow->start();
        QTRY_VERIFY(flow->briefing());
        apptest::processUnloads();
        QTest::keyClick(flow->briefing(), Qt::Key_Return);
        apptest::processUnloads();
    }
};

} // namespace

class SettingTable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { apptest::setUpApplication(); }
    void everySettingHasItsControl_data();
    void everySettingHasItsControl();
    void controlsAreInTheTablesOrder();
    void aSettingThatNeedsASwitchFollowsIt_data();
    void aSettingThatNeedsASwitchFollowsIt();
    void everyEffectIsOfASetting();
    void aChangeIsKeptAndReachesTheGame_data();
    void aChangeIsKeptAndReachesTheGame();
};

void SettingTable::everySettingHasItsControl_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("english");
    for (const app::Setting &setting : app::settingTable()) {
        QTest::addRow("%s, Japanese", setting.key) << QString::fromLatin1(setting.key) << false;
        QTest::addRow("%s, English", setting.key) << QString::fromLatin1(setting.key) << true;
    }
}

void SettingTable::everySettingHasItsControl()
{
    QFETCH(QString, key);
    QFETCH(bool, english);
    const app::Setting &setting = settingOf(key);
    std::unique_ptr<English> translation;
    if (english) {
        translation = std::make_unique<English>();
        QVERIFY(translation->installed);
    }
    app::SettingsWindow window{app::GameSettings{}};
    auto *control = window.findChild<QWidget *>(QLatin1String(setting.control));
    QVERIFY2(control, setting.control);
    QCOMPARE(labelOf(&window, control), shownText(setting.label, english));
    switch (setting.kind) {
    case app::SettingKind::Switch:
        QVERIFY(qobject_cast<QCheckBox *>(control));
        QCOMPARE(qobject_cast<QCheckBox *>(control)->isChecked(), setting.byDefault != 0);
        break;
    case app::SettingKind::Steps: {
        auto *slider = qobject_cast<QSlider *>(control);
        QVERIFY(slider);
        QCOMPARE(slider->minimum(), setting.lowest);
        QCOMPARE(slider->maximum(), setting.highest);
        QCOMPARE(slider->value(), setting.byDefault);
        break;
    }
    case app::SettingKind::Named: {
        auto *list = qobject_cast<QComboBox *>(control);
        QVERIFY(list);
        QCOMPARE(list->count(), static_cast<int>(setting.named.size()));
        for (int i = 0; i < list->count(); ++i) {
            const app::NamedValue &named = setting.named[static_cast<std::size_t>(i)];
            QCOMPARE(list->itemData(i).toInt(), named.value);
            QCOMPARE(list->itemText(i),
                     named.translated ? shownText(named.label, english) : QString::fromUtf8(named.label));
        }
        QCOMPARE(list->currentData().toInt(), setting.byDefault);
        break;
    }
    }
    if (setting.note) {
        auto *note = window.findChild<QLabel *>(QLatin1String(setting.noteName));
        QVERIFY2(note, setting.noteName);
        QCOMPARE(note->text(), shownText(setting.note, english));
    }
}

// The keyboard goes through the settings in the table's order, then to
// the button that closes the window.
void SettingTable::controlsAreInTheTablesOrder()
{
    app::SettingsWindow window{app::GameSettings{}};
    QList<QWidget *> expected;
    for (const app::Setting &setting : app::settingTable())
        expected << window.findChild<QWidget *>(QLatin1String(setting.control));
    expected << window.findChild<QPushButton *>();
    QList<QWidget *> chain;
    QWidget *at = &window;
    while ((at = at->nextInFocusChain()) != &window)
        if (at->focusPolicy() & Qt::TabFocus)
            chain << at;
    QCOMPARE(chain, expected);
}

void SettingTable::aSettingThatNeedsASwitchFollowsIt_data()
{
    QTest::addColumn<QString>("key");
    for (const app::Setting &setting : app::settingTable())
        if (setting.needs)
            QTest::newRow(setting.key) << QString::fromLatin1(setting.key);
}

void SettingTable::aSettingThatNeedsASwitchFollowsIt()
{
    QFETCH(QString, key);
    const app::Setting &setting = settingOf(key);
    const QString neededKey = QLatin1String(setting.needs);
    const app::Setting &needed = settingOf(neededKey);
    QCOMPARE(needed.kind, app::SettingKind::Switch);
    app::GameSettings off;
    needed.field.set(off, 0);
    app::SettingsWindow window(off);
    auto *control = window.findChild<QWidget *>(QLatin1String(setting.control));
    auto *switchControl = window.findChild<QCheckBox *>(QLatin1String(needed.control));
    QVERIFY(control && switchControl);
    QVERIFY(!control->isEnabled());
    switchControl->setChecked(true);
    QVERIFY(control->isEnabled());
    window.showSettings(off);
    QVERIFY(!control->isEnabled());
}

// What a setting changes in the examination is told of a setting the
// table holds.
void SettingTable::everyEffectIsOfASetting()
{
    for (const app::SettingEffect &effect : app::settingEffects()) {
        QVERIFY2(app::findSetting(effect.key), effect.key);
        QVERIFY2(effect.intoWindow, effect.key);
    }
}

void SettingTable::aChangeIsKeptAndReachesTheGame_data()
{
    QTest::addColumn<QString>("key");
    for (const app::Setting &setting : app::settingTable())
        QTest::newRow(setting.key) << QString::fromLatin1(setting.key);
}

// One control changed in the window: that setting alone is new, in the
// file, in the flow and in what the game is told.
void SettingTable::aChangeIsKeptAndReachesTheGame()
{
    QFETCH(QString, key);
    const app::Setting &setting = settingOf(key);
    QTemporaryDir config;
    const QString path = config.path() + QStringLiteral("/pomuru.conf");
    Game game(path);
    QVERIFY(game.flow->examination());
    apptest::menuItem(game.flow->examination(), "settings")->trigger();
    QWidget *window = game.flow->settingsWindow();
    QVERIFY(window && window->isVisible());

    const int chosen = settingtest::awayFromDefault(setting);
    choose(window->findChild<QWidget *>(QLatin1String(setting.control)), chosen);
    app::GameSettings expected;
    setting.field.set(expected, chosen);
    QCOMPARE(game.told, QList<app::GameSettings>{expected});
    QVERIFY(game.file.finishSaves()); // written off the window's thread
    QCOMPARE(game.flow->settings(), expected);
    QCOMPARE(QSettings(path, QSettings::IniFormat).value(key).toString(), settingtest::fileText(setting, chosen));
    QCOMPARE(app::SettingsFile(path).load(), expected);
    // Playing by ear reaches the examination window at once.
    QCOMPARE(game.flow->examination()->playByEarOn(), expected.playByEar);
}

QTEST_MAIN(SettingTable)
#include "tst_setting_table.moc"
