// The game's message filter, fed by Qt itself: Qt's own warning about a
// missing runtime directory is kept out of the player's terminal, and
// everything else the game or Qt says still gets through.

#include "app/platform/platform_notices.h"

#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QList<QPair<QtMsgType, QString>> heard;

void record(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    heard.append({type, message});
}

} // namespace

class PlatformNotices : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        heard.clear();
        qInstallMessageHandler(record); // stands for the terminal
        app::installPlatformNoticeFilter();
    }
    void cleanup() { qInstallMessageHandler(nullptr); }
    void qtsRuntimeDirWarningIsKeptOut();
    void lateScreenReaderQuestionIsKeptOut();
    void otherMessagesPassThrough();
};

// Catches a Qt that words its warning otherwise than the filter expects: the
// warning is Qt's own, asked for as the game's start-up asks for it.
// It also fails once Qt stops warning: then the filter has nothing left to do.
void PlatformNotices::qtsRuntimeDirWarningIsKeptOut()
{
    QTemporaryDir tmp; // Qt makes its fallback runtime directory in here, afresh
    QVERIFY(tmp.isValid());
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    QLoggingCategory::setFilterRules(QStringLiteral("pomuru.platform.debug=true"));
    QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QLoggingCategory::setFilterRules(QString());

    for (const auto &[type, message] : std::as_const(heard))
        QVERIFY2(type != QtWarningMsg, qPrintable(message));
    QCOMPARE(heard.size(), 1); // kept for whoever asks for the platform's debug messages
    QCOMPARE(heard[0].first, QtDebugMsg);
    QVERIFY(heard[0].second.contains(QLatin1String("XDG_RUNTIME_DIR")));
}

// Qt's accessibility bridge warns when a screen reader asks after a control
// that is already gone (a box just closed); the category and words are Qt
// 6.8's. Only that warning of that category is kept out.
void PlatformNotices::lateScreenReaderQuestionIsKeptOut()
{
    const QLoggingCategory bridge("qt.accessibility.atspi");
    const QLoggingCategory other("qt.qpa.xcb");
    qCWarning(bridge) << "Could not find accessible on path:" << "/org/a11y/atspi/accessible/2147483672";
    qCWarning(bridge) << "Could not connect to the accessibility bus";
    qCWarning(other) << "Could not find accessible on path:" << "/x";
    QCOMPARE(heard.size(), 2);
    QCOMPARE(heard[0].first, QtWarningMsg);
    QVERIFY(heard[0].second.startsWith(QLatin1String("Could not connect")));
    QCOMPARE(heard[1].first, QtWarningMsg);
}

// Catches a filter that swallows more than Qt's runtime-directory warning.
void PlatformNotices::otherMessagesPassThrough()
{
    qWarning("Sound file not used: x.WAV is empty");
    qWarning("QStandardPaths: wrong permissions on runtime directory /tmp/x");
    qCritical("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'");
    QCOMPARE(heard.size(), 3);
    QCOMPARE(heard[0].second, QString("Sound file not used: x.WAV is empty"));
    QCOMPARE(heard[1].first, QtWarningMsg);
    QCOMPARE(heard[2].first, QtCriticalMsg);
}

QTEST_GUILESS_MAIN(PlatformNotices)
#include "tst_platform_notices.moc"
