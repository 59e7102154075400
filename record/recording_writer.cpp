#include "record/recording_writer.h"

#include "script/event_line.h"

#include <charconv>

namespace record {

namespace {

// "click Command1" is the longest event; two spaces more before its time.
constexpr std::size_t kEventColumn = 16;

void appendTime(std::string &out, std::int64_t us)
{
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), us);
    out.append(digits, result.ptr);
}

} // namespace

std::string headerLine()
{
    std::string line = "# ";
    line += kHeaderWords;
    line += ' ';
    line += std::to_string(kFormatVersion);
    return line;
}

std::string formatLine(const RecordedEntry &entry)
{
    std::string line;
    if (entry.kind == EntryKind::Click || entry.kind == EntryKind::Tick) {
        line = entry.kind == EntryKind::Click ? script::eventLine(script::ClickEvent{entry.control})
                                              : script::eventLine(script::TickEvent{entry.timer});
        line.append(line.size() < kEventColumn ? kEventColumn - line.size() : 1, ' ');
        line += "# at ";
    } else {
        line = "# ";
        line += noteWord(entry.kind);
        line += " at ";
    }
    appendTime(line, entry.timeUs);
    line += " us";
    return line;
}

void RecordingWriter::begin(std::string &out) const
{
    out += headerLine();
    out += '\n';
}

bool RecordingWriter::append(const RecordedEntry &entry, std::string &out)
{
    if (auto reason = entries.accept(entry)) {
        why = std::move(*reason);
        return false;
    }
    why.clear();
    out += formatLine(entry);
    out += '\n';
    return true;
}

std::optional<std::string> writeRecording(const std::vector<RecordedEntry> &entries)
{
    RecordingWriter writer;
    std::string out;
    writer.begin(out);
    for (const RecordedEntry &entry : entries)
        if (!writer.append(entry, out))
            return std::nullopt;
    return out;
}

} // namespace record
