/*
 * Sets up and reports the QAudioSink that both Qt feeds play through: device and format go into
 * its constructor, the buffer is set before it starts, and the note is written once it has
 * started.
 */
#include "bench/cue_feeds/qt_output.h"

#include "bench/cue_feeds/feed_start.h"
#include "bench/cue_feeds/game_link.h"
#include "sound/cue_pcm.h"

#include <QMediaDevices>

#include <string>

namespace feeds {

QAudioDevice outputDevice()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        soundLost("no audio device");
    return device;
}

QAudioFormat mixFormat()
{
    QAudioFormat format;
    format.setSampleRate(sound::kMixRate);
    format.setChannelCount(sound::kMixChannels);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

void setBuffer(QAudioSink &sink, std::chrono::milliseconds buffer)
{
    // bytesForDuration counts in microseconds, so 40 ms is handed over as 40000.
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(buffer).count();
    sink.setBufferSize(static_cast<qsizetype>(sink.format().bytesForDuration(us)));
}

void noteSink(const char *feed, const QAudioSink &sink)
{
    const QAudioFormat format = sink.format();
    // durationForBytes answers in microseconds; dividing by 1000 turns 40000 into 40 ms.
    note(std::string(feed) + ": sink buffer " + std::to_string(format.durationForBytes(sink.bufferSize()) / 1000) +
         " ms (" + std::to_string(sink.bufferSize()) + " bytes)");
}

} // namespace feeds
