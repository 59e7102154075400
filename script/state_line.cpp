/*
 * Writes one JSON object per call straight into the caller's string, through a small writer that
 * puts the opening brace when built and the closing one when destroyed. A key goes in first and
 * places the comma before it, then exactly one value must follow. The function at the end fixes
 * the order of the keys and draws on the examination's state and on what the host has noted down.
 */
#include "script/state_line.h"

#include "exam/control_switches.h"
#include "exam/designer_names.h"

#include <charconv>

namespace script {

namespace {

class JsonLine {
public:
    explicit JsonLine(std::string &out) : out(out) { out += '{'; }
    // The line is complete only once the writer is gone, so nothing else may be appended to the
    // string during its lifetime.
    ~JsonLine() { out += "}\n"; }

    void key(std::string_view name)
    {
        if (!first)
            out += ',';
        first = false;
        string(name);
        out += ':';
    }

    void number(long long value)
    {
        // A 64-bit value takes at most 20 characters with its sign, so to_chars always has room
        // and ec can go unchecked.
        char buf[24];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        out.append(buf, end);
    }

    void boolean(bool value) { out += value ? "true" : "false"; }

    void string(std::string_view text)
    {
        out += '"';
        for (const char c : text) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static constexpr char hex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[(c >> 4) & 0xf];
                    out += hex[c & 0xf];
                } else {
                    out += c;
                }
            }
        }
        out += '"';
    }

    // An int argument would be ambiguous between these two overloads, which is why image() and
    // timer() widen their numbers to long long first.
    void value(long long v) { number(v); }
    void value(bool v) { boolean(v); }

    // A control as the list of its properties: "Image1":[0,3840,480,480,false].
    template <typename... Values> void properties(std::string_view name, Values... values)
    {
        key(name);
        out += '[';
        // The fold runs from left to right: the separator is empty before the first value and a
        // comma before each later one.
        const char *separator = "";
        ((out += separator, value(values), separator = ","), ...);
        out += ']';
    }

    void image(std::string_view name, const exam::Image &image)
    {
        properties(name, static_cast<long long>(image.left), static_cast<long long>(image.top),
             static_cast<long long>(image.width), static_cast<long long>(image.height), image.visible);
    }

    void timer(std::string_view name, const exam::Timer &timer)
    {
        properties(name, timer.enabled, static_cast<long long>(timer.interval));
    }

    // Turns each item into text through the callback and writes it as a JSON string; an empty
    // range gives [].
    template <typename Range, typename Fn>
    void list(std::string_view name, const Range &items, Fn text)
    {
        key(name);
        out += '[';
        bool firstItem = true;
        for (const auto &item : items) {
            if (!firstItem)
                out += ',';
            firstItem = false;
            string(text(item));
        }
        out += ']';
    }

private:
    std::string &out;
    bool first = true;
};

// Gives list() one plain function to take, since the callback's type cannot be deduced from
// designerName, which serves several types.
std::string_view cueName(exam::Cue cue)
{
    return exam::designerName(cue);
}

// The rules' texts are dumped in the game's own language.
std::string_view japanese(exam::TextId text)
{
    return exam::sourceText(text);
}

// An absent text is written as "", not as null, so the key holds a string either way.
std::string_view japanese(const std::optional<exam::TextId> &text)
{
    return text ? japanese(*text) : std::string_view{};
}

} // namespace

// Appends without clearing, so several lines can gather in one string before it is written out.
void appendStateLine(std::string &out, const exam::ExamState &s, const exam::RecordingHost &host)
{
    namespace designer = exam::designer;
    using exam::designerName;
    using exam::designerNumber;
    JsonLine j(out);
    // The spelled-out return type hands list() a view of the host's string; a deduced one would
    // copy each name.
    j.list("windows", host.windows, [](const std::string &w) -> std::string_view { return w; });
    j.key(designer::kLevel), j.number(s.level);
    j.key(designer::kBall1Sideways), j.number(designerNumber(s.ball1Sideways));
    j.key(designer::kBall1Vertical), j.number(designerNumber(s.ball1Vertical));
    j.key(designer::kBall2Sideways), j.number(designerNumber(s.ball2Sideways));
    j.key(designer::kBall2Vertical), j.number(designerNumber(s.ball2Vertical));
    j.key(designer::kExaminerMouth), j.number(designerNumber(s.examinerMouth));
    j.image(designer::kBall1, s.ball1);
    j.image(designer::kExaminee, s.examinee);
    j.image(designer::kFailureBanner, s.failureBanner);
    j.image(designer::kHitMark, s.hitMark);
    j.image(designer::kBall2, s.ball2);
    j.image(designer::kEraseFlash, s.eraseFlash);
    j.image(designer::kCeiling, s.ceiling);
    j.image(designer::kExaminerMouthClosed, s.examinerMouthClosed);
    j.image(designer::kBug, s.bug);
    j.key(designer::kPkGauge), j.number(s.pkGauge.width);
    j.key(designer::kDelGauge), j.number(s.delGauge.width);
    for (const exam::TimerId id : exam::kTimers)
        j.timer(designerName(id), s.timers[id]);
    // enabledBy is a pointer to a member of the state, so the table alone decides whose enabled
    // flag stands for each control.
    for (const exam::ControlSwitch &c : exam::kControlSwitches)
        j.key(designerName(c.control)), j.boolean((s.*c.enabledBy).enabled);
    j.key(designer::kLevelDisplay), j.string(japanese(s.levelDisplay));
    j.key(designer::kExaminerMessage), j.string(japanese(s.examinerMessage));
    j.list("msgbox", host.messages, [](exam::TextId m) { return japanese(m); });
    j.list("cues", host.cues, cueName);
}

} // namespace script
