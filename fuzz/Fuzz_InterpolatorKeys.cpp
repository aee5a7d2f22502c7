// Fuzzes the two readers of interpolator keys: the key file (a count and
// (time, value) pairs) and the interpolator's save record. Whatever the
// bytes, the reader must not overrun, hang or allocate on a count's word.
// The curve of a key file must stay sorted, free of repeated times and safe
// to advance and read; a loaded record, whatever the order of its keys,
// must read finite values and keep a finite clock as it advances.

#include "FuzzSupport.h"

#include "framework/Orvane_Interpolator.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace FuzzInterpolatorKeys {

using FloatCurve = Orvane::Interpolator<float, Orvane::LinearInterpolation<float>>;

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// Advances and reads the curve; with finite set, every value read and the
// clock must be finite.
void Exercise(FloatCurve& curve, bool finite) {
    const float steps[] = {0.0f, 0.016f, 0.5f, -0.25f, 3.0f, 1e30f, -1e30f};
    for (float dt : steps) {
        curve.Advance(dt);
        const float value = curve.GetValue();
        Check(!finite || (std::isfinite(value) && std::isfinite(curve.currentTime)));
    }
    if (!curve.GetKeys().empty()) {
        const float times[] = {curve.startTime, curve.endTime,
                               0.5f * curve.startTime + 0.5f * curve.endTime};
        for (float time : times)
            Check(!finite || std::isfinite(curve.Evaluate(time)));
    }
}

void ReadAsKeyFile(const std::uint8_t* data, std::size_t size) {
    Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
    Core::Vector<Orvane::KeyFileKey> keys;
    const Orvane::KeyFileResult result = Orvane::ReadKeyFile(file, keys);
    Check(keys.size() <= size / 8);
    Check(result != Orvane::KeyFileResult::Unreadable || keys.empty());

    FloatCurve curve;
    curve.BeginKeys();
    for (const Orvane::KeyFileKey& key : keys)
        curve.AddKey(key.time, key.value);
    curve.EndKeys();
    const auto& sorted = curve.GetKeys();
    for (std::size_t i = 1; i < sorted.size(); ++i)
        Check(sorted[i - 1].time < sorted[i].time);
    if (!sorted.empty()) {
        Check(curve.startTime == sorted.front().time);
        Check(curve.endTime == sorted.back().time);
    }
    Exercise(curve, false);
}

void ReadAsSaveRecord(const std::uint8_t* data, std::size_t size) {
    Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
    FloatCurve curve;
    FloatCurve::Load(file, curve);
    if (file.Failed()) {
        Check(curve.GetKeys().empty());
        return;
    }
    // A record read whole writes back the bytes it was read from (the two
    // flag bytes come back as 0 or 1).
    Core::MemoryFile again;
    FloatCurve::Save(again, curve);
    const std::size_t used = size - static_cast<std::size_t>(file.GetRemaining());
    Check(again.GetBuffer().GetSize() == used);
    Check(std::memcmp(again.GetBuffer().GetData(), data, used - 2) == 0);
    Exercise(curve, true);
}

} // namespace FuzzInterpolatorKeys

namespace FuzzInterpolatorKeys {

// Key files and a save record as the project's own writers make them.
void WriteSeeds(Fuzz::Seeds& seeds) {
    const Orvane::KeyFileKey fade[] = {{0.0f, 0.0f}, {0.5f, 1.0f}, {2.5f, 1.0f}, {3.1f, 0.0f}};
    const Orvane::KeyFileKey unsorted[] = {{1.0f, 5.0f}, {0.0f, 3.0f}, {1.0f, 7.0f}};
    Core::MemoryFile fadeFile, unsortedFile, emptyFile, record;
    Orvane::WriteKeyFile(fadeFile, fade);
    Orvane::WriteKeyFile(unsortedFile, unsorted);
    Orvane::WriteKeyFile(emptyFile, {});
    FloatCurve curve;
    curve.BeginKeys();
    for (const Orvane::KeyFileKey& key : fade)
        curve.AddKey(key.time, key.value);
    curve.EndKeys();
    curve.currentTime = 1.25f;
    curve.isLooping = false;
    FloatCurve::Save(record, curve);
    seeds.Add("keys-fade", fadeFile);
    seeds.Add("keys-unsorted", unsortedFile);
    seeds.Add("keys-empty", emptyFile);
    seeds.Add("record-fade", record);
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace FuzzInterpolatorKeys

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    FuzzInterpolatorKeys::ReadAsKeyFile(data, size);
    FuzzInterpolatorKeys::ReadAsSaveRecord(data, size);
    return 0;
}
