#include "app/command_line.h"

#include "app/qt_options.h"
#include "app/records_listing.h"
#include "app/replay_file.h"
#include "record/recording_writer.h"
#include "record/replay_pace.h"
#include "records/records_store.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QTranslator>

#include <optional>

#ifndef POMURU_VERSION
#error "POMURU_VERSION is set by the build"
#endif

namespace app {

namespace {

// The game's texts in its language, before there is an application to
// install the translation in: `english` is the translation, or null.
class Texts {
public:
    explicit Texts(const QTranslator *english) : english(english) {}
    QString operator()(const char *source) const
    {
        const QString text = english ? english->translate("app::CommandLine", source) : QString();
        return text.isEmpty() ? QString::fromUtf8(source) : text;
    }

private:
    const QTranslator *english;
};

#define POMURU_TEXT(source) QT_TRANSLATE_NOOP("app::CommandLine", source)

CommandLine answer(QString text)
{
    CommandLine commandLine;
    commandLine.action = CommandLine::Action::Answer;
    commandLine.text = std::move(text);
    return commandLine;
}

// A mistake of use, in a file the player gave or the game keeps, or a
// value that is none of those there are (its line names them).
enum class Mistake { OfUse, InFile, OfValue };

CommandLine refusal(const Texts &texts, const QString &what, Mistake mistake)
{
    CommandLine commandLine;
    commandLine.action = CommandLine::Action::Refuse;
    commandLine.text = QStringLiteral("pomuru: %1\n").arg(what);
    if (mistake == Mistake::OfUse)
        commandLine.text += texts(POMURU_TEXT("詳しくは 'pomuru --help' を見てください。")) + QLatin1Char('\n');
    return commandLine;
}

// The option as the player wrote it, dashes and all, for one the parser
// names without them.
QString asWritten(const QStringList &arguments, const QString &name)
{
    // Starts at 1 to pass over the program's name and stops at "--", after which nothing is an
    // option. Cutting at the equals sign drops a value: for the name record, "-record=" gives
    // "-record". With no match the bare name is returned.
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != QLatin1String("--"); ++i) {
        const QString option = arguments[i].section(QLatin1Char('='), 0, 0);
        if (option == QLatin1Char('-') + name || option == QLatin1String("--") + name)
            return option;
    }
    return name;
}

// The parser's own words ("Missing value after '--replay'.") said as the
// game says its mistakes.
QString inOurWords(QString parserText)
{
    // The text lands in the middle of refusal's line, after "pomuru: ", so the full stop and the
    // capital go: the result is "missing value after '--replay'".
    if (parserText.endsWith(QLatin1Char('.')))
        parserText.chop(1);
    // An empty string has no first character to change.
    if (!parserText.isEmpty())
        parserText[0] = parserText[0].toLower();
    return parserText;
}

QString helpText(const Texts &texts, const QCommandLineParser &parser)
{
    // The parser's usage line names the program only once there is an
    // application, and there is none yet; its heading of the options is in
    // English, as Qt's own texts are without an application.
    QString text = parser.helpText();
    text = text.mid(text.indexOf(QLatin1Char('\n')));
    text.replace(QStringLiteral("\nOptions:\n"), QLatin1Char('\n') + texts(POMURU_TEXT("オプション：")) + QLatin1Char('\n'));
    return texts(POMURU_TEXT("使い方：pomuru [オプション]")) + text + QLatin1Char('\n')
           + texts(POMURU_TEXT("Qt 自身のオプション（-platform NAME、-style NAME など）は Qt に渡されます。"))
           + QLatin1Char('\n');
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments, const QTranslator *english)
{
    const Texts texts(english);
    QCommandLineParser parser;
    // Long options with one dash or two, as Qt takes its own, which the
    // parser knows (hidden) so that it lets them through to QApplication.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        texts(POMURU_TEXT("ポムル、超能力の検定試験のアクションゲーム：はね回るポムルを屈折させ、消去します。")));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  texts(POMURU_TEXT("このヘルプを表示して終わります。")));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     texts(POMURU_TEXT("バージョンを表示して終わります。")));
    const QCommandLineOption record(QStringLiteral("record"),
                                    texts(POMURU_TEXT("試験を遊びながら FILE に記録します。")),
                                    QStringLiteral("FILE"));
    const QCommandLineOption replay(QStringLiteral("replay"),
                                    texts(POMURU_TEXT("FILE に記録された試験を再生します。")),
                                    QStringLiteral("FILE"));
    const QCommandLineOption speed(QStringLiteral("speed"),
                                   texts(POMURU_TEXT("記録の N 倍の速さで再生します：1、2、4、8 か 16。")),
                                   QStringLiteral("N"));
    const QCommandLineOption showRecords(QStringLiteral("records"),
                                         texts(POMURU_TEXT("記録を表にして表示し、終わります。")));
    parser.addOptions({help, version, showRecords, record, replay, speed});
    addQtOptions(parser);

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return refusal(texts, texts(POMURU_TEXT("知らないオプション '%1'")).arg(asWritten(arguments, unknown.first())),
                           Mistake::OfUse);
        return refusal(texts, inOurWords(parser.errorText()), Mistake::OfUse);
    }
    if (parser.isSet(help))
        return answer(helpText(texts, parser));
    if (parser.isSet(version))
        return answer(QStringLiteral("pomuru " POMURU_VERSION "\n"));
    if (parser.isSet(showRecords)) {
        const RecordsListing listing = listRecords(records::recordsDirectoryFromEnvironment(), english);
        return listing.read ? answer(listing.text) : refusal(texts, listing.text, Mistake::InFile);
    }
    if (!parser.positionalArguments().isEmpty())
        return refusal(texts, texts(POMURU_TEXT("思いがけない引数 '%1'")).arg(parser.positionalArguments().first()),
                       Mistake::OfUse);

    CommandLine play;
    play.platform = parser.value(QStringLiteral("platform"));
    play.display = parser.value(QStringLiteral("display"));
    if (parser.isSet(record)) {
        play.recordTo = parser.value(record); // the last one given
        if (play.recordTo.isEmpty())
            return refusal(texts, texts(POMURU_TEXT("%1 にはファイルが要ります")).arg(asWritten(arguments, record.names().first())),
                           Mistake::OfUse);
        // At once, before any window: a FIFO or a link there would only be
        // refused when the examination begins.
        if (const auto problem = record::recordingTargetProblem(QFile::encodeName(play.recordTo).toStdString()))
            return refusal(texts,
                           texts(POMURU_TEXT("%1 には記録できません：%2"))
                               .arg(play.recordTo, QString::fromStdString(*problem)),
                           Mistake::InFile);
    }
    const QStringList replays = parser.values(replay);
    if (replays.size() > 1)
        return refusal(texts, texts(POMURU_TEXT("再生できる記録は一度に一つです")), Mistake::OfUse);
    if (!replays.isEmpty()) {
        if (replays.first().isEmpty())
            return refusal(texts, texts(POMURU_TEXT("%1 にはファイルが要ります")).arg(asWritten(arguments, replay.names().first())),
                           Mistake::OfUse);
        QString error;
        std::optional<std::vector<record::RecordedEntry>> entries = readReplay(replays.first(), error, english);
        if (!entries)
            return refusal(texts, error, Mistake::InFile);
        play.replay = std::move(*entries);
    }
    if (parser.isSet(speed)) {
        // One line: the speeds there are say what was meant.
        bool number = false;
        const QString given = parser.value(speed);
        play.replaySpeed = given.toInt(&number);
        if (!number || !record::ReplayPace::validSpeed(play.replaySpeed))
            return refusal(texts,
                           texts(POMURU_TEXT("%1 は 1、2、4、8 か 16 です（'%2' ではなく）"))
                               .arg(asWritten(arguments, speed.names().first()), given),
                           Mistake::OfValue);
        if (replays.isEmpty())
            return refusal(texts,
                           texts(POMURU_TEXT("%1 は --replay の速さです")).arg(asWritten(arguments, speed.names().first())),
                           Mistake::OfValue);
    }
    return play;
}

// Keeps the program's name at index 0, which the parser and asWritten both skip.
QStringList argumentList(int argc, const char *const *argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace app
