/*
 * Adapts C stdio streams to the callback signatures vorbisfile expects and hands out one constant
 * table of its functions, gated by an atomic count of binds.
 */
#include "sound/Sound_VorbisEntryPoints.h"

#include <atomic>
#include <cstdio>
#include <sys/types.h>

namespace SoundVorbisDetail {

std::size_t Read(void* buffer, std::size_t size, std::size_t count, void* file) {
    return std::fread(buffer, size, count, static_cast<std::FILE*>(file));
}

int Seek(void* file, ogg_int64_t offset, int whence) {
    return fseeko(static_cast<std::FILE*>(file), static_cast<off_t>(offset), whence);
}

int Close(void* file) {
    return std::fclose(static_cast<std::FILE*>(file));
}

long Tell(void* file) {
    return std::ftell(static_cast<std::FILE*>(file));
}

constexpr VorbisEntryPoints table = {
    .open = ov_open_callbacks,
    .info = ov_info,
    .timeTotal = ov_time_total,
    .pcmTotal = ov_pcm_total,
    .read = ov_read,
    .pcmSeek = ov_pcm_seek,
    .clear = ov_clear,
    .stdioCallbacks = {Read, Seek, Close, Tell},
};

// Relaxed ordering is enough throughout, since the count publishes no other data: the table is a
// compile-time constant.
std::atomic<int> bindCount{0};

} // namespace SoundVorbisDetail

void BindVorbisEntryPoints() {
    SoundVorbisDetail::bindCount.fetch_add(1, std::memory_order_relaxed);
}

void UnbindVorbisEntryPoints() {
    int count = SoundVorbisDetail::bindCount.load(std::memory_order_relaxed);
    // A failed exchange reloads count, so zero is tested again before each retry: two threads
    // unbinding at a count of 1 leave 0, not -1.
    while (count > 0 && !SoundVorbisDetail::bindCount.compare_exchange_weak(
                            count, count - 1, std::memory_order_relaxed)) {
    }
}

const VorbisEntryPoints* GetVorbisEntryPoints() {
    return SoundVorbisDetail::bindCount.load(std::memory_order_relaxed) > 0
               ? &SoundVorbisDetail::table
               : nullptr;
}
