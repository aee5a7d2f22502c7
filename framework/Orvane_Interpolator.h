#pragma once

// Orvane::Interpolator<V, P>: a key-framed curve of values over time that its
// owner advances every frame and reads (fades, slides). The game uses
// Interpolator<float, LinearInterpolation<float>>: float values, linear
// between neighbouring keys.
//
// Keys are (time in seconds, value) pairs in a counted key list. Copies of an
// interpolator share one list until one of them edits its keys (BeginKeys) or
// loads (Load); each then has a list of its own. The list stays small (a
// handful of keys): evaluation scans it whole.
//
// An interpolator is a plain value held inside its owner. The owner reads its
// keys once, from a key file under the executable's folder
// ("\Resources\Interpolators\<Owner>_<curve>", see KeyFilePath), restarts the
// curve by setting currentTime, stops a one-shot curve at its end by clearing
// isLooping, and saves and loads the interpolator with its own data.
//
// Key file (little-endian, no header, nothing after the keys): u32 count N,
// then N pairs (f32 time, f32 value). Keys need not be sorted; of keys with
// equal times the first in the file is kept.
//
// Save record: u32 N, N pairs (f32 time, f32 value) in list order, f32
// endTime, f32 startTime, f32 currentTime, u8 isLooping, u8 isEditing. Load
// takes the record as it stands: the keys in its order (unsorted keys and
// repeated times included), the times and both flags. It refuses only a
// time or value that is not finite. Evaluation never divides by zero on
// such keys: the key after the last one at or before a time always lies
// after that time.
//
// Key lists keep the class name "Object": they are never registered nor
// written into object graphs. Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_RecordRanges.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace Orvane {

// --- Key files (non-template, in Orvane_Interpolator.cpp)

// One key as a key file holds it.
struct KeyFileKey {
    float time = 0.0f;
    float value = 0.0f;
};

// Appended to the executable's folder to make a curve's key-file path.
inline constexpr std::string_view KeyFileFolder = "\\Resources\\Interpolators\\";

// The engine path of the key file of a curve: the executable's folder,
// "\Resources\Interpolators\" and curveName ("FadeClass_fadeIn").
Core::String KeyFilePath(std::string_view curveName);

// How a key file read went.
enum class KeyFileResult {
    Whole,      // every key the count announced was there
    Truncated,  // the file ends before its count's worth of keys: the whole keys before the end were read
    Unreadable, // the file does not open, or ends inside its count: no keys
};

// Appends the keys of a key-file stream to keys. The count is never trusted
// beyond the bytes that are there: a count larger than the stream can hold is
// refused as a size (nothing is reserved or looped for it), and reading stops
// at the last whole key.
KeyFileResult ReadKeyFile(Core::File& file, Core::Vector<KeyFileKey>& keys);
// Opens path (an engine path) as a disk file and reads it as above.
KeyFileResult ReadKeyFile(const char* path, Core::Vector<KeyFileKey>& keys);
// Writes count and keys in key-file form.
void WriteKeyFile(Core::File& file, std::span<const KeyFileKey> keys);

// --- Interpolation policies

// The value between two keys on a straight line. Float values so far apart
// that their difference leaves the float range take the same line in
// double precision, so finite keys give a finite value.
template <typename V>
struct LinearInterpolation {
    static V Interpolate(const V& from, const V& to, float fraction) {
        const V value = from + (to - from) * fraction;
        if constexpr (std::is_floating_point_v<V>) {
            if (!std::isfinite(value)) {
                const double wide = static_cast<double>(from);
                return static_cast<V>(wide + (static_cast<double>(to) - wide) * fraction);
            }
        }
        return value;
    }
};

// --- The interpolator

template <typename V, typename Policy>
class Interpolator {
public:
    struct Key {
        float time = 0.0f; // seconds
        V value{};
    };

    // The counted key list that copies share.
    class Keys : public Core::Object {
    public:
        Keys() = default;
        explicit Keys(const Core::Vector<Key>& keys) : keys(keys) {}
        Core::Vector<Key> keys;
    };

    // No keys, currentTime 0, looping, not editing.
    Interpolator() : keys(new (__FILE__, __LINE__) Keys()) {}
    // Copies share the key list (one more reference) and copy the times and
    // flags.
    Interpolator(const Interpolator&) = default;
    Interpolator& operator=(const Interpolator&) = default;

    // Adds the keys of a key file (path: an engine path, usually
    // KeyFilePath(curve)) to the keys already there, then sorts them as
    // EndKeys does. A missing or unreadable file changes nothing; a file
    // shorter than its count gives its whole keys. True when the file was
    // read whole.
    bool ReadKeys(const Core::String& path);

    // The key edit: BeginKeys gives this interpolator a list of its own (a
    // copy of the current keys) and sets isEditing; AddKey appends while
    // editing; EndKeys sorts by time (stable: of equal times the first added
    // stays first), keeps only the first key of each run of equal times,
    // takes startTime and endTime from the first and last keys, and clears
    // isEditing. currentTime is left as it is.
    void BeginKeys();
    void AddKey(float time, const V& value);
    void EndKeys();

    // Moves currentTime by dt (seconds; may be negative). Nothing happens
    // while editing or without keys. Before startTime (or on a time that is
    // not a number) it stops at startTime; past endTime it stops at endTime,
    // or when looping goes back by startTime + endTime (the usual wrap when
    // the first key lies at 0; a result still before startTime is raised to
    // it by the next Advance). A wrap that leaves the float range starts
    // over at startTime: the curve would otherwise stand at infinity.
    void Advance(float dt);
    // The curve at time: before the first key the first key's value, at or
    // after the last key the last key's value, linear in between. The key
    // list must not be empty.
    V Evaluate(float time) const;
    // Evaluate(currentTime); V() while editing or without keys.
    V GetValue() const;

    const Core::Vector<Key>& GetKeys() const { return keys->keys; }
    bool SharesKeysWith(const Interpolator& other) const { return keys == other.keys; }

    static Core::File& Save(Core::File& file, const Interpolator& interpolator);
    // Reads the save record into a key list of its own, in file order (no
    // sorting: the record holds what was saved). A malformed record (a count
    // the stream cannot hold, a short stream, or a time or value that is not
    // finite) leaves the interpolator as it was and the stream failed.
    static Core::File& Load(Core::File& file, Interpolator& interpolator);

    Core::Ref<Keys> keys; // never null
    float endTime = 0.0f;    // time of the last key after the last edit; 0 without keys
    float startTime = 0.0f;  // time of the first key after the last edit; 0 without keys
    float currentTime = 0.0f;
    bool isLooping = true;
    // Set between BeginKeys and EndKeys; the curve stands still and reads 0.
    bool isEditing = false;

private:
    static bool IsUsableValue(const V& value) {
        if constexpr (std::is_floating_point_v<V>)
            return std::isfinite(value);
        else
            return true;
    }

    // i0: the last key in list order whose time is <= time, i1 the one after
    // it (i0 itself for the last key); both 0 when no key is that early.
    void FindKeys(float time, std::size_t& i0, std::size_t& i1) const;
};

template <typename V, typename Policy>
bool Interpolator<V, Policy>::ReadKeys(const Core::String& path) {
    Core::Vector<KeyFileKey> read;
    const KeyFileResult result = ReadKeyFile(path.c_str(), read);
    if (result == KeyFileResult::Unreadable)
        return false;
    BeginKeys();
    for (const KeyFileKey& key : read)
        AddKey(key.time, V(key.value));
    EndKeys();
    return result == KeyFileResult::Whole;
}

template <typename V, typename Policy>
void Interpolator<V, Policy>::BeginKeys() {
    isEditing = true;
    keys = new (__FILE__, __LINE__) Keys(keys->keys);
}

template <typename V, typename Policy>
void Interpolator<V, Policy>::AddKey(float time, const V& value) {
    if (isEditing)
        keys->keys.push_back(Key{time, value});
}

template <typename V, typename Policy>
void Interpolator<V, Policy>::EndKeys() {
    Core::Vector<Key>& list = keys->keys;
    // A key at a time that is not a number has no place on the curve, and it
    // would leave the sort without an order.
    std::erase_if(list, [](const Key& key) { return std::isnan(key.time); });
    if (list.empty()) {
        startTime = 0.0f;
        endTime = 0.0f;
        isEditing = false;
        return;
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    list.erase(std::unique(list.begin(), list.end(),
                           [](const Key& a, const Key& b) { return a.time == b.time; }),
               list.end());
    endTime = list.back().time;
    startTime = list.front().time;
    isEditing = false;
}

template <typename V, typename Policy>
void Interpolator<V, Policy>::Advance(float dt) {
    if (isEditing || keys->keys.empty())
        return;
    const float t = currentTime + dt;
    if (!(startTime <= t)) // also catches a time that is not a number
        currentTime = startTime;
    else if (t <= endTime)
        currentTime = t;
    else if (!isLooping)
        currentTime = endTime;
    else if (const float wrapped = t - (startTime + endTime); Core::IsFinite(wrapped))
        currentTime = wrapped;
    else
        currentTime = startTime;
}

template <typename V, typename Policy>
void Interpolator<V, Policy>::FindKeys(float time, std::size_t& i0, std::size_t& i1) const {
    const Core::Vector<Key>& list = keys->keys;
    i0 = 0;
    i1 = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].time <= time) {
            i0 = i;
            i1 = i + 1 < list.size() ? i + 1 : i;
        }
    }
}

template <typename V, typename Policy>
V Interpolator<V, Policy>::Evaluate(float time) const {
    const Core::Vector<Key>& list = keys->keys;
    if (list.empty())
        return V(); // a caller's slip: nothing to read, nothing to overrun
    std::size_t i0 = 0;
    std::size_t i1 = 0;
    FindKeys(time, i0, i1);
    if (i0 == i1)
        return list[i1].value;
    // Key i1 lies after time and key i0 at or before it, whatever the order
    // of the list, so the span is above 0. Keys so far apart that it leaves
    // the float range give the fraction in double precision.
    const float from = list[i0].time;
    const float to = list[i1].time;
    float fraction = (time - from) / (to - from);
    if (!Core::IsFinite(to - from))
        fraction = static_cast<float>((static_cast<double>(time) - from) /
                                      (static_cast<double>(to) - from));
    return Policy::Interpolate(list[i0].value, list[i1].value, fraction);
}

template <typename V, typename Policy>
V Interpolator<V, Policy>::GetValue() const {
    if (isEditing || keys->keys.empty())
        return V();
    return Evaluate(currentTime);
}

template <typename V, typename Policy>
Core::File& Interpolator<V, Policy>::Save(Core::File& file, const Interpolator& interpolator) {
    const Core::Vector<Key>& list = interpolator.keys->keys;
    file << static_cast<std::uint32_t>(list.size());
    for (const Key& key : list)
        file << key.time << key.value;
    file << interpolator.endTime << interpolator.startTime << interpolator.currentTime
         << interpolator.isLooping << interpolator.isEditing;
    return file;
}

template <typename V, typename Policy>
Core::File& Interpolator<V, Policy>::Load(Core::File& file, Interpolator& interpolator) {
    const std::uint32_t count = Core::ReadCount(file, sizeof(float) + sizeof(V));
    if (file.Failed())
        return file;
    Core::Ref<Keys> loaded(new (__FILE__, __LINE__) Keys());
    loaded->keys.resize(count);
    for (Key& key : loaded->keys)
        file >> key.time >> key.value;
    float endTime = 0.0f;
    float startTime = 0.0f;
    float currentTime = 0.0f;
    bool isLooping = true;
    bool isEditing = false;
    file >> endTime >> startTime >> currentTime >> isLooping >> isEditing;
    if (file.Failed())
        return file;
    bool usable = Core::AllFinite({endTime, startTime, currentTime});
    for (const Key& key : loaded->keys)
        usable = usable && Core::IsFinite(key.time) && IsUsableValue(key.value);
    if (!Core::RequireUsable(file, usable))
        return file;
    interpolator.keys = loaded;
    interpolator.endTime = endTime;
    interpolator.startTime = startTime;
    interpolator.currentTime = currentTime;
    interpolator.isLooping = isLooping;
    interpolator.isEditing = isEditing;
    return file;
}

} // namespace Orvane
