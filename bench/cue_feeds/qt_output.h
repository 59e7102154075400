#pragma once
// The Qt feeds' output: the server's default device in the mixer's format,
// and a note of what the sink was given.

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>

#include <chrono>

namespace feeds {

// The default output; says the sound is lost and ends when there is none.
QAudioDevice outputDevice();

// 16-bit frames at the mixer's rate and channels.
QAudioFormat mixFormat();

// Sets the sink's buffer to `buffer` of sound.
void setBuffer(QAudioSink &sink, std::chrono::milliseconds buffer);

// Notes (feeds::note) the buffer and period the sink works with.
void noteSink(const char *feed, const QAudioSink &sink);

} // namespace feeds
