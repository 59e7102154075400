// Qt's repeated warnings about a machine without sound become one notice;
// everything else the game or Qt says still gets through.

#include "platform_notices.h"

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
    void noAudioDeviceIsToldOnceAsANotice();
    void otherWarningsPassThrough();
};

void PlatformNotices::noAudioDeviceIsToldOnceAsANotice()
{
    qWarning("PulseAudioService: pa_context_connect() failed");
    qWarning("No audio device detected");
    qWarning("No audio device detected");
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'");
    QCOMPARE(heard.size(), 1);
    QCOMPARE(heard[0].first, QtInfoMsg);
    QCOMPARE(heard[0].second, QString("No audio device: the game plays without sound."));
}

void PlatformNotices::otherWarningsPassThrough()
{
    qWarning("Sound file not used: x.WAV is empty");
    qWarning("No audio device detected on the moon");
    qCritical("No audio device detected");
    QCOMPARE(heard.size(), 3);
    QCOMPARE(heard[0].second, QString("Sound file not used: x.WAV is empty"));
    QCOMPARE(heard[1].second, QString("No audio device detected on the moon"));
    QCOMPARE(heard[2].first, QtCriticalMsg);
}

QTEST_GUILESS_MAIN(PlatformNotices)
#include "tst_platform_notices.moc"
