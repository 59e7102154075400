#pragma once
// What the figures were measured on.

#include <QString>

namespace bench {

QString cpuModel();       // the first "model name" of /proc/cpuinfo
int logicalCpus();
QString loadAverage();    // the 1, 5 and 15 minute load averages

} // namespace bench
