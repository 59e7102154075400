#include "app/settings/game_settings.h"

#include "app/settings/setting_table.h"
#include "app/settings/settings_ini.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

// Files moved aside that are kept; older ones go.
constexpr int kKeptDamaged = 3;

void say(const QString &line)
{
    std::fprintf(stderr, "pomuru: %s\n", qPrintable(line));
}

// In the game's language: the translation installed in the application.
QString words(const char *source)
{
    return QCoreApplication::translate("app::SettingsFile", source);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What a settings file holds for the game.
struct FileContent {
    GameSettings settings;
    QStringList badKeys; // ours, with a value the game cannot use: each keeps its default
};

// A key as a settings file of any version of the game writes it
// ("group/name"); anything else means the file is not one.
bool looksLikeOurs(const QString &key)
{
    static const QRegularExpression kKey(QStringLiteral("^[a-z][a-z0-9_]*/[a-z][a-z0-9_]*$"));
    return kKey.match(key).hasMatch();
}

bool allOurs(const IniFile &file)
{
    return std::all_of(file.values.begin(), file.values.end(), [](const auto &each) { return looksLikeOurs(each.first); });
}

// Reads each of our keys on its own: a bad value costs that setting alone,
// and a key a newer version wrote is left alone.
FileContent readSettings(const IniFile &file)
{
    FileContent content;
    for (const Setting &setting : settingTable()) {
        const QString key = QLatin1String(setting.key);
        if (const std::optional<QString> text = file.value(key)) {
            if (const auto value = readSetting(setting, *text))
                setting.field.set(content.settings, *value);
            else
                content.badKeys << key;
        }
    }
    return content;
}

// Whether the file could be written: its directory is writable, or could be
// made in the nearest one that exists.
bool canWrite(const QFileInfo &info)
{
    if (info.exists())
        return info.isFile() && info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
    QFileInfo dir(info.absolutePath());
    while (!dir.exists() && !dir.isRoot() && dir.absoluteFilePath() != dir.absolutePath())
        dir = QFileInfo(dir.absolutePath());
    return dir.isDir() && dir.isWritable();
}

// A file read whole, without blocking and within the bound.
struct Read {
    enum class Outcome { Read, Missing, NotRegular, TooLarge, Unreadable } outcome = Outcome::Missing;
    QByteArray bytes;
    qint64 size = 0;
    QString why;
};

Read readBounded(const QByteArray &path)
{
    Read read;
    // O_NONBLOCK: a FIFO in its place answers at once instead of waiting
    // for a writer.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        read.outcome = errno == ENOENT || errno == ENOTDIR ? Read::Outcome::Missing : Read::Outcome::Unreadable;
        read.why = systemReason(errno);
        return read;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        read.outcome = Read::Outcome::NotRegular;
    } else if (info.st_size > kMaxSettingsFileBytes) {
        read.outcome = Read::Outcome::TooLarge;
        read.size = info.st_size;
    } else {
        read.outcome = Read::Outcome::Read;
        char block[4096];
        for (;;) {
            const ssize_t got = ::read(fd, block, sizeof block);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                read.outcome = Read::Outcome::Unreadable;
                read.why = systemReason(errno);
                break;
            }
            if (got == 0)
                break;
            read.bytes.append(block, got);
            if (read.bytes.size() > kMaxSettingsFileBytes) { // it grew as it was read
                read.outcome = Read::Outcome::TooLarge;
                read.size = read.bytes.size();
                break;
            }
        }
    }
    ::close(fd);
    return read;
}

// Moves a damaged file aside, keeping the last few moved so.
std::optional<QString> moveAside(const QString &file)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    QString aside = file + QStringLiteral(".damaged-") + stamp;
    for (int n = 1; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = file + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n).rightJustified(2, QLatin1Char('0'));
    if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()) != 0)
        return std::nullopt;
    const QFileInfo info(file);
    QDir dir(info.absolutePath());
    // Only the game's own, by its own pattern: regular files, never a link's
    // target; the oldest moved (the rename set its change time) go first.
    std::vector<std::pair<std::int64_t, QString>> moved;
    for (const QString &name : dir.entryList({info.fileName() + QStringLiteral(".damaged-*")},
                                             QDir::Files | QDir::System | QDir::Hidden)) {
        struct stat each {};
        if (::lstat(QFile::encodeName(dir.filePath(name)).constData(), &each) == 0 && S_ISREG(each.st_mode))
            moved.emplace_back(std::int64_t(each.st_ctim.tv_sec) * 1'000'000'000 + each.st_ctim.tv_nsec, name);
    }
    std::sort(moved.begin(), moved.end());
    for (std::size_t i = 0; i + kKeptDamaged < moved.size(); ++i)
        ::unlink(QFile::encodeName(dir.filePath(moved[i].second)).constData());
    return aside;
}

QByteArray canonical(const QByteArray &path)
{
    char *resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return {};
    QByteArray out(resolved);
    std::free(resolved);
    return out;
}

} // namespace

struct SettingsFile::State {
    QString file;
    // Where the settings are written: the file, or the file its link points to.
    QByteArray target;
    bool throughLink = false;
    bool leftAlone = false; // what is there is not the game's to write
    IniFile kept;           // the file as read: a newer version's keys stay
    bool toldCannotSave = false;

    std::mutex writing; // one write at a time, whoever writes
    std::mutex queue;
    std::condition_variable changed;
    std::optional<GameSettings> next;
    bool busy = false;
    bool threadRunning = false;
    bool stopping = false; // the file is gone: the thread ends once idle

    void cannotSave(const QString &why = {})
    {
        if (std::exchange(toldCannotSave, true))
            return;
        if (why.isEmpty())
            say(words(QT_TRANSLATE_NOOP("app::SettingsFile", "設定を %1 に保存できません：変更はゲームの終わりまで保ちます"))
                    .arg(file));
        else
            say(words(QT_TRANSLATE_NOOP("app::SettingsFile",
                                       "設定を %1 に保存できません（%2）：変更はゲームの終わりまで保ちます"))
                    .arg(file, why));
    }
    bool write(const GameSettings &settings);
};

bool SettingsFile::State::write(const GameSettings &settings)
{
    const std::lock_guard lock(writing);
    if (leftAlone)
        return false;
    IniFile out = kept;
    for (const Setting &setting : settingTable())
        if (const QVariant value = settingInFile(setting, setting.field.get(settings)); value.isValid())
            out.set(QLatin1String(setting.key), value.toString());
    const QByteArray text = iniText(out);

    const QByteArray path = throughLink ? target : QFile::encodeName(file);
    if (throughLink && canonical(QFile::encodeName(file)) != target) {
        leftAlone = true;
        say(words(QT_TRANSLATE_NOOP("app::SettingsFile", "設定のファイル %1 はよそへのリンクに変わりました："
                                                        "そのままにして、変更はゲームの終わりまで保ちます"))
                .arg(file));
        return false;
    }
    const QFileInfo info(QFile::decodeName(path));
    QDir().mkpath(info.absolutePath());
    struct stat before {};
    const bool existed = ::lstat(path.constData(), &before) == 0;
    if (existed && !S_ISREG(before.st_mode)) {
        cannotSave(words(QT_TRANSLATE_NOOP("app::SettingsFile", "そこにファイルでないものがあります")));
        return false;
    }
    // A new file of its own name beside it, renamed into its place.
    QByteArray made;
    int fd = -1;
    for (int n = 0; fd < 0 && n < 100; ++n) {
        made = path + ".new-" + QByteArray::number(::getpid()) + '-' + QByteArray::number(n);
        fd = ::open(made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        cannotSave(systemReason(errno));
        return false;
    }
    if (existed)
        ::fchmod(fd, before.st_mode & 07777); // the player's own permissions stay
    qsizetype done = 0;
    int error = 0;
    while (done < text.size() && !error) {
        const ssize_t n = ::write(fd, text.constData() + done, static_cast<std::size_t>(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            error = n < 0 ? errno : ENOSPC;
        else
            done += n;
    }
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(made.constData(), path.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(made.constData());
        cannotSave(systemReason(error));
        return false;
    }
    kept = out;
    return true;
}

GameSettings::GameSettings()
{
    for (const Setting &setting : settingTable())
        setting.field.set(*this, setting.byDefault);
}

SettingsFile::SettingsFile()
    : SettingsFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                   + QStringLiteral("/pomuru/pomuru.conf"))
{
}

SettingsFile::SettingsFile(QString path) : state(std::make_shared<State>())
{
    state->file = std::move(path);
}

SettingsFile::~SettingsFile()
{
    if (!finishSaves())
        say(words(QT_TRANSLATE_NOOP("app::SettingsFile", "設定を時間内に %1 に書けませんでした：最後の変更は失われます"))
                .arg(state->file));
    const std::lock_guard lock(state->queue);
    state->stopping = true;
    state->changed.notify_all();
}

const QString &SettingsFile::path() const
{
    return state->file;
}

GameSettings SettingsFile::load()
{
    State &s = *state;
    const QByteArray name = QFile::encodeName(s.file);
    const auto leaveAlone = [&](const QString &what) {
        s.leftAlone = true;
        say(words(QT_TRANSLATE_NOOP("app::SettingsFile", "設定のファイル %1 は%2：そのままにして、ゲームは初めの設定で遊び、"
                                                        "変更はゲームの終わりまで保ちます"))
                .arg(s.file, what));
        return GameSettings{};
    };
    struct stat link {};
    if (::lstat(name.constData(), &link) != 0) {
        if (!canWrite(QFileInfo(s.file)))
            s.cannotSave();
        return {}; // a first run: nothing chosen yet
    }
    s.throughLink = S_ISLNK(link.st_mode);
    if (s.throughLink) {
        s.target = canonical(name);
        if (s.target.isEmpty())
            return leaveAlone(words(QT_TRANSLATE_NOOP("app::SettingsFile", "何も指さないリンクです")));
    }
    const QString target = QFile::decodeName(s.target);
    const Read read = readBounded(name);
    switch (read.outcome) {
    case Read::Outcome::Missing:
    case Read::Outcome::NotRegular:
        return leaveAlone(s.throughLink ? words(QT_TRANSLATE_NOOP("app::SettingsFile",
                                                                 "リンクで、その先の %1 はファイルではありません"))
                                              .arg(target)
                                        : words(QT_TRANSLATE_NOOP("app::SettingsFile", "ファイルではありません")));
    case Read::Outcome::Unreadable:
        return leaveAlone(words(QT_TRANSLATE_NOOP("app::SettingsFile", "読めません（%1）")).arg(read.why));
    case Read::Outcome::TooLarge:
    case Read::Outcome::Read:
        break;
    }
    std::optional<IniFile> ini;
    const bool tooLarge = read.outcome == Read::Outcome::TooLarge;
    if (tooLarge || !(ini = parseIni(read.bytes)) || !allOurs(*ini)) {
        // Another program's file, reached through a link, is not ours to move.
        if (s.throughLink)
            return leaveAlone(words(QT_TRANSLATE_NOOP("app::SettingsFile",
                                                     "リンクで、その先の %1 はこのゲームの設定のファイルではありません"))
                                  .arg(target));
        const QString size = QString::number(read.size);
        const QString most = QString::number(kMaxSettingsFileBytes);
        if (const std::optional<QString> aside = moveAside(s.file)) {
            const QString damage = tooLarge ? words(QT_TRANSLATE_NOOP("app::SettingsFile",
                                                                     "大きさが %1 バイトで、設定のファイルの %2 バイトを超えています"))
                                                  .arg(size, most)
                                            : words(QT_TRANSLATE_NOOP("app::SettingsFile", "壊れています"));
            say(words(QT_TRANSLATE_NOOP("app::SettingsFile",
                                       "設定のファイル %1 は%2：%3 に移して、ゲームは初めの設定で遊びます"))
                    .arg(s.file, damage, *aside));
            return {};
        }
        return leaveAlone(tooLarge ? words(QT_TRANSLATE_NOOP("app::SettingsFile",
                                                            "大きさが %1 バイトで、設定のファイルの %2 バイトを超えていて、移せません"))
                                         .arg(size, most)
                                   : words(QT_TRANSLATE_NOOP("app::SettingsFile", "壊れていて、移せません")));
    }
    s.kept = *ini;
    const FileContent content = readSettings(*ini);
    if (!content.badKeys.isEmpty())
        say(words(QT_TRANSLATE_NOOP("app::SettingsFile",
                                   "設定のファイル %1 には %2 にゲームの使えない値があります：初めの値を使います"))
                .arg(s.file, content.badKeys.join(QLatin1String(", "))));
    if (!canWrite(QFileInfo(s.throughLink ? QFile::decodeName(s.target) : s.file)))
        s.cannotSave();
    return content.settings;
}

bool SettingsFile::save(const GameSettings &settings)
{
    return state->write(settings);
}

void SettingsFile::saveLater(const GameSettings &settings)
{
    State &s = *state;
    const std::lock_guard lock(s.queue);
    s.next = settings; // the latest wins over one not begun
    s.changed.notify_all();
    if (std::exchange(s.threadRunning, true))
        return;
    // The thread holds the state: a disk that hangs past the game's end
    // leaves it waiting on memory that is still there.
    std::thread([shared = state] {
        State &t = *shared;
        std::unique_lock wait(t.queue);
        for (;;) {
            t.changed.wait(wait, [&] { return t.next.has_value() || t.stopping; });
            if (!t.next)
                return;
            const GameSettings settings = *std::exchange(t.next, std::nullopt);
            t.busy = true;
            wait.unlock();
            t.write(settings);
            wait.lock();
            t.busy = false;
            t.changed.notify_all();
        }
    }).detach();
}

bool SettingsFile::finishSaves(int ms)
{
    State &s = *state;
    std::unique_lock wait(s.queue);
    return s.changed.wait_for(wait, std::chrono::milliseconds(ms), [&] { return !s.next && !s.busy; });
}

} // namespace app
