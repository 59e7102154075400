/*
 * Describes the machine from /proc and the standard library; a file that can't be opened reads as
 * empty text, so the model falls back to "unknown CPU" and the load average to nothing.
 */
#include "bench/machine_info.h"

#include <QFile>
#include <QStringList>

#include <thread>

namespace bench {

namespace {

// Files of /proc have no size; read them through to the end.
QString readProc(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString cpuModel()
{
    QString model = QStringLiteral("unknown CPU");
    bool virtualMachine = false;
    const QStringList lines = readProc("/proc/cpuinfo").split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("model name"))) {
            model = line.section(QLatin1Char(':'), 1).trimmed();
        } else if (line.startsWith(QLatin1String("flags"))) {
            virtualMachine = line.section(QLatin1Char(':'), 1).split(QLatin1Char(' ')).contains(QLatin1String("hypervisor"));
            // The flags come after the model name in a processor's block, so stopping here keeps
            // the first processor's values.
            break;
        }
    }
    return virtualMachine ? model + QStringLiteral(" (virtual machine)") : model;
}

int logicalCpus()
{
    return static_cast<int>(std::thread::hardware_concurrency());
}

QString loadAverage()
{
    const QStringList fields = readProc("/proc/loadavg").split(QLatin1Char(' '));
    // Drops the fields after the third: "0.10 0.20 0.30 1/200 4321" gives "0.10 0.20 0.30".
    return fields.mid(0, 3).join(QLatin1Char(' '));
}

} // namespace bench
