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

#include <optional>

#ifndef POMURU_VERSION
#error "POMURU_VERSION is set by the build"
#endif

namespace app {

namespace {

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

CommandLine refusal(const QString &what, Mistake mistake)
{
    CommandLine commandLine;
    commandLine.action = CommandLine::Action::Refuse;
    commandLine.text = QStringLiteral("pomuru: %1\n").arg(what);
    if (mistake == Mistake::OfUse)
        commandLine.text += QStringLiteral("Try 'pomuru --help' for more information.\n");
    return commandLine;
}

// The option as the player wrote it, dashes and all, for one the parser
// names without them.
QString asWritten(const QStringList &arguments, const QString &name)
{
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
    if (parserText.endsWith(QLatin1Char('.')))
        parserText.chop(1);
    if (!parserText.isEmpty())
        parserText[0] = parserText[0].toLower();
    return parserText;
}

QString helpText(const QCommandLineParser &parser)
{
    // The parser's usage line names the program only once there is an
    // application, and there is none yet.
    const QString text = parser.helpText();
    return QStringLiteral("Usage: pomuru [options]") + text.mid(text.indexOf(QLatin1Char('\n')))
           + QStringLiteral("\nQt's own options, such as -platform NAME and -style NAME, are passed on to Qt.\n");
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Long options with one dash or two, as Qt takes its own, which the
    // parser knows (hidden) so that it lets them through to QApplication.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Pomuru, a psychic examination action game: deflect and erase the bouncing balls."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption record(QStringLiteral("record"),
                                    QStringLiteral("Record the examination into FILE as it is played."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption replay(QStringLiteral("replay"),
                                    QStringLiteral("Play the examination recorded in FILE back."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption speed(QStringLiteral("speed"),
                                   QStringLiteral("Replay at N times the recorded speed: 1, 2, 4, 8 or 16."),
                                   QStringLiteral("N"));
    const QCommandLineOption showRecords(QStringLiteral("records"),
                                     QStringLiteral("Show the records as a table and exit."));
    parser.addOptions({help, version, showRecords, record, replay, speed});
    addQtOptions(parser);

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return refusal(QStringLiteral("unknown option '%1'").arg(asWritten(arguments, unknown.first())),
                           Mistake::OfUse);
        return refusal(inOurWords(parser.errorText()), Mistake::OfUse);
    }
    if (parser.isSet(help))
        return answer(helpText(parser));
    if (parser.isSet(version))
        return answer(QStringLiteral("pomuru " POMURU_VERSION "\n"));
    if (parser.isSet(showRecords)) {
        const RecordsListing listing = listRecords(records::recordsDirectoryFromEnvironment());
        return listing.read ? answer(listing.text) : refusal(listing.text, Mistake::InFile);
    }
    if (!parser.positionalArguments().isEmpty())
        return refusal(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()),
                       Mistake::OfUse);

    CommandLine play;
    play.platform = parser.value(QStringLiteral("platform"));
    play.display = parser.value(QStringLiteral("display"));
    if (parser.isSet(record)) {
        play.recordTo = parser.value(record); // the last one given
        if (play.recordTo.isEmpty())
            return refusal(QStringLiteral("%1 needs a file").arg(asWritten(arguments, record.names().first())),
                           Mistake::OfUse);
        // At once, before any window: a FIFO or a link there would only be
        // refused when the examination begins.
        if (const auto problem = record::recordingTargetProblem(QFile::encodeName(play.recordTo).toStdString()))
            return refusal(QStringLiteral("cannot record the play into %1: it %2")
                               .arg(play.recordTo, QString::fromStdString(*problem)),
                           Mistake::InFile);
    }
    const QStringList replays = parser.values(replay);
    if (replays.size() > 1)
        return refusal(QStringLiteral("one recording at a time can be replayed"), Mistake::OfUse);
    if (!replays.isEmpty()) {
        if (replays.first().isEmpty())
            return refusal(QStringLiteral("%1 needs a file").arg(asWritten(arguments, replay.names().first())),
                           Mistake::OfUse);
        QString error;
        std::optional<std::vector<record::RecordedEntry>> entries = readReplay(replays.first(), error);
        if (!entries)
            return refusal(error, Mistake::InFile);
        play.replay = std::move(*entries);
    }
    if (parser.isSet(speed)) {
        // One line: the speeds there are say what was meant.
        bool number = false;
        const QString given = parser.value(speed);
        play.replaySpeed = given.toInt(&number);
        if (!number || !record::ReplayPace::validSpeed(play.replaySpeed))
            return refusal(QStringLiteral("%1 is 1, 2, 4, 8 or 16, not '%2'")
                               .arg(asWritten(arguments, speed.names().first()), given),
                           Mistake::OfValue);
        if (replays.isEmpty())
            return refusal(QStringLiteral("%1 is the speed of a --replay").arg(asWritten(arguments, speed.names().first())),
                           Mistake::OfValue);
    }
    return play;
}

QStringList argumentList(int argc, const char *const *argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace app
