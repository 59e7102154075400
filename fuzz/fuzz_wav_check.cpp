// libFuzzer target for the cue-file check: the input is written to a file
// and checked as a cue would be. Whatever the bytes, the check must answer
// without a crash, a hang or a leak, give a reason exactly when it refuses,
// answer the same twice, and let through only what a plain reading of the
// RIFF chunks also finds to be a complete 8- or 16-bit mono or stereo PCM
// wave file.

#include "sound/wav_check.h"

#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

std::uint32_t le(std::string_view b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// The chunks read one after the other, as simply as the format allows.
bool completePcmWave(std::string_view b)
{
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
        return false;
    std::uint32_t frameBytes = 0;
    std::size_t pos = 12;
    while (pos <= b.size() && b.size() - pos >= 8) {
        const std::string_view id = b.substr(pos, 4);
        const std::size_t size = le(b, pos + 4, 4);
        const std::size_t body = pos + 8;
        if (size > b.size() - body)
            return false;
        if (id == "data")
            return frameBytes != 0 && size > 0 && size % frameBytes == 0;
        if (id == "fmt ") {
            if (frameBytes != 0 || size < 16)
                return false;
            const std::uint32_t tag = le(b, body, 2), channels = le(b, body + 2, 2);
            const std::uint32_t align = le(b, body + 12, 2), bits = le(b, body + 14, 2);
            if (tag != 1 || (bits != 8 && bits != 16) || (channels != 1 && channels != 2)
                || align != channels * bits / 8)
                return false;
            frameBytes = align;
        }
        pos = body + size + size % 2; // odd chunks are padded to an even length
    }
    return false;
}

[[noreturn]] void fail(const char *what, const sound::WavCheck &check)
{
    std::fprintf(stderr, "fuzz_wav_check: %s (playable %d, reason '%s')\n", what, int(check.playable),
                 qPrintable(check.reason));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("cue.wav"));

    std::FILE *file = std::fopen(qPrintable(path), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort(); // the fuzzer's own temporary file; nothing to learn from the check

    const sound::WavCheck check = sound::checkWavFile(path);
    if (check.playable != check.reason.isEmpty())
        fail("a reason must be given exactly when the file is refused", check);
    const sound::WavCheck again = sound::checkWavFile(path);
    if (again.playable != check.playable || again.reason != check.reason)
        fail("the same file was judged twice differently", again);
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    if (check.playable && !completePcmWave(bytes))
        fail("let through a file that is not a complete PCM wave", check);
    return 0;
}
