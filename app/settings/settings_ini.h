#pragma once
// The settings file's text: a small INI file, "[group]" lines and
// "name=value" lines under them, as the game writes it,
//
//   [sound]
//   on=true
//   volume=3
//
// read from bytes already in memory (the file is read whole first, within
// its bound) and written back with every key it held, ours or not.

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace app {

struct IniFile {
    // "group/name" and the value's text, in the file's order.
    std::vector<std::pair<QString, QString>> values;

    std::optional<QString> value(const QString &key) const;
    void set(const QString &key, const QString &text);
};

// The keys and values of an INI text; none when it is not one (a line that
// is neither blank, a comment, a "[group]" nor "name=value"; bytes that are
// not text).
std::optional<IniFile> parseIni(const QByteArray &bytes);
// The text of the file: its groups in the order they first come.
QByteArray iniText(const IniFile &file);

} // namespace app
