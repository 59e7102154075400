/*
 * Turns INI text into one flat, ordered list of "group/name" pairs and turns such a list back into
 * text. Parsing is all or nothing: one bad line or byte yields no file at all. It stores each pair
 * through set(), so a key given twice keeps its first place and takes its last value.
 */
#include "app/settings/settings_ini.h"

#include <QStringList>

#include <algorithm>

namespace app {

std::optional<QString> IniFile::value(const QString &key) const
{
    const auto at = std::find_if(values.begin(), values.end(), [&](const auto &each) { return each.first == key; });
    if (at == values.end())
        return std::nullopt;
    return at->second;
}

void IniFile::set(const QString &key, const QString &text)
{
    // Overwriting in place keeps the key's position, and so the order in which iniText() writes
    // it.
    const auto at = std::find_if(values.begin(), values.end(), [&](const auto &each) { return each.first == key; });
    if (at != values.end())
        at->second = text;
    else
        values.emplace_back(key, text);
}

std::optional<IniFile> parseIni(const QByteArray &bytes)
{
    // A NUL byte is valid UTF-8, so the check after decoding would let it through.
    if (bytes.contains('\0'))
        return std::nullopt;
    const QString text = QString::fromUtf8(bytes);
    // Decoding puts U+FFFD in place of malformed bytes; a text that really holds that character is
    // refused too.
    if (text.contains(QChar::ReplacementCharacter))
        return std::nullopt; // not UTF-8 text
    IniFile file;
    QString group;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Trimming also takes off the '\r' of Windows line ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                return std::nullopt;
            group = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        // The first '=' splits the line: "a=b=c" is the name "a" with the value "b=c".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return std::nullopt;
        const QString name = line.left(equals).trimmed();
        QString value = line.mid(equals + 1).trimmed();
        // The size test keeps a lone quote mark from counting as both ends. One pair comes off,
        // and no escapes are read.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // Keys outside a group stand alone, as in [General].
        const bool general = group.isEmpty() || group == QLatin1String("General");
        file.set(general ? name : group + QLatin1Char('/') + name, value);
    }
    return file;
}

QByteArray iniText(const IniFile &file)
{
    // Groups are gathered first, so a key that set() appended at the end is still written under
    // its own group's single heading.
    QStringList groups;
    for (const auto &[key, value] : file.values) {
        const QString group = key.section(QLatin1Char('/'), 0, 0);
        if (!groups.contains(group))
            groups << group;
    }
    QByteArray out;
    for (const QString &group : groups) {
        if (!out.isEmpty())
            out += '\n';
        out += '[' + group.toUtf8() + "]\n";
        for (const auto &[key, value] : file.values)
            if (key.section(QLatin1Char('/'), 0, 0) == group)
                out += key.section(QLatin1Char('/'), 1).toUtf8() + '=' + value.toUtf8() + '\n';
    }
    return out;
}

} // namespace app
