// Which switch of the state enables which control: each control follows its
// own switch and no other, in the rules and in the state line.

#include "exam/designer_names.h"
#include "exam/examination.h"
#include "exam/null_host.h"
#include "exam/recording_host.h"
#include "script/state_line.h"

#include <QTest>

#include <string>

using exam::Control;

Q_DECLARE_METATYPE(exam::Control)

namespace {

// Written out here, not taken from the game's table, so that a swapped row
// there shows.
exam::Switch &switchOf(exam::ExamState &s, Control control)
{
    switch (control) {
    case Control::Deflect: return s.deflect;
    case Control::Erase: return s.erase;
    case Control::Confirm: return s.confirm;
    case Control::StartOver: return s.startOver;
    case Control::Retry: return s.retry;
    case Control::Quit: return s.quit;
    }
    Q_UNREACHABLE();
}

// Every switch `others`, but the one of `control`, which is `on`.
exam::ExamState onlyOneDiffers(Control control, bool on)
{
    exam::ExamState s;
    for (const Control c : exam::kControls)
        switchOf(s, c).enabled = !on;
    switchOf(s, control).enabled = on;
    return s;
}

std::string stateLine(const exam::ExamState &s)
{
    std::string line;
    script::appendStateLine(line, s, exam::RecordingHost{});
    return line;
}

std::string entry(Control control, bool enabled)
{
    return '"' + std::string(exam::designerName(control)) + "\":" + (enabled ? "true" : "false");
}

} // namespace

class ControlSwitches : public QObject {
    Q_OBJECT

private slots:
    void eachControlFollowsItsOwnSwitch_data();
    void eachControlFollowsItsOwnSwitch();
    void stateLineListsTheControlsInTheirOrder();
};

void ControlSwitches::eachControlFollowsItsOwnSwitch_data()
{
    QTest::addColumn<Control>("control");
    QTest::addColumn<bool>("on");
    for (const Control c : exam::kControls) {
        const QByteArray name(exam::designerName(c).data(), qsizetype(exam::designerName(c).size()));
        QTest::addRow("%s on, the others off", name.constData()) << c << true;
        QTest::addRow("%s off, the others on", name.constData()) << c << false;
    }
}

void ControlSwitches::eachControlFollowsItsOwnSwitch()
{
    QFETCH(Control, control);
    QFETCH(bool, on);
    const exam::ExamState s = onlyOneDiffers(control, on);

    exam::NullHost host;
    const exam::Examination rules(host, s);
    const std::string line = stateLine(s);
    for (const Control c : exam::kControls) {
        const bool expected = c == control ? on : !on;
        QCOMPARE(rules.isEnabled(c), expected);
        QCOMPARE(rules.takes(c), expected); // a click on it is delivered, or not
        QVERIFY2(line.find(entry(c, expected)) != std::string::npos, line.c_str());
    }
}

void ControlSwitches::stateLineListsTheControlsInTheirOrder()
{
    // The recordings and the tests' expected lines have them together, in
    // this order, after the timers and before the level display.
    const std::string line = stateLine({});
    const std::string controls = R"("Timer5":[false,60],"Command1":true,"Command2":true,"Command3":false,)"
                                 R"("hajime":true,"tuduki":true,"owari":true,"Text1":)";
    QVERIFY2(line.find(controls) != std::string::npos, line.c_str());
}

QTEST_APPLESS_MAIN(ControlSwitches)
#include "tst_control_switches.moc"
