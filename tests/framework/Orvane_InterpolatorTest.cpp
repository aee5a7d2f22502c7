/*
 * Tests the keyframe curve Orvane::Interpolator with float keys: how it evaluates, advances its
 * clock, sorts and shares its keys, and how it reads them from saved records and key files.
 * CurveOf builds a curve through the normal edit cycle of BeginKeys, AddKey and EndKeys, and
 * KeysOf turns its keys back into plain pairs to compare. The KeyFiles fixture gives the file
 * tests a temporary folder and hands them engine paths for ReadKeys. Many tests walk a table of
 * named cases, and SCOPED_TRACE puts the case into a failure message. Save and Load tests pass the
 * same MemoryFile from one to the other without a rewind, so they rely on reading from the start
 * of what was written.
 */
#include "support/AllocationCounter.h"

#include "framework/Orvane_Interpolator.h"

#include "core/Core_Path.h"
#include "pal/PAL_FileSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using FloatCurve = Orvane::Interpolator<float, Orvane::LinearInterpolation<float>>;
using Key = Orvane::KeyFileKey;

// The keys go through EndKeys, so the curve comes back sorted, without repeated or NaN times, and
// with startTime and endTime set from what is left. A test that needs a list EndKeys would change
// has to fill the keys by hand.
FloatCurve CurveOf(std::initializer_list<Key> keys) {
    FloatCurve curve;
    curve.BeginKeys();
    for (const Key& key : keys)
        curve.AddKey(key.time, key.value);
    curve.EndKeys();
    return curve;
}

// Pairs compare with ==, so one EXPECT_EQ checks times, values and order of the whole list. A NaN
// in either list would make it fail, because NaN does not equal itself.
std::vector<std::pair<float, float>> KeysOf(const FloatCurve& curve) {
    std::vector<std::pair<float, float>> pairs;
    for (const auto& key : curve.GetKeys())
        pairs.emplace_back(key.time, key.value);
    return pairs;
}

// Raw key-file bytes: a count, then as many floats as given (an odd number
// makes a file that ends inside a key).
std::vector<std::uint8_t> KeyFileBytes(std::uint32_t count, std::initializer_list<float> floats) {
    // The count takes the first four bytes and the floats follow at four bytes apiece, in the
    // machine's own byte order. A count of 3 with five floats gives 4 + 20 = 24 bytes: two whole
    // keys of 8 bytes and half of a third.
    std::vector<std::uint8_t> bytes(sizeof(count));
    std::memcpy(bytes.data(), &count, sizeof(count));
    for (float value : floats) {
        std::uint8_t raw[sizeof(float)];
        std::memcpy(raw, &value, sizeof(float));
        bytes.insert(bytes.end(), raw, raw + sizeof(float));
    }
    return bytes;
}

// Key files in a folder of the test's own, named by engine paths.
class KeyFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Tests within one process share the name, which works because TearDown removes the folder
        // before the next SetUp makes it again.
        folder = std::filesystem::temp_directory_path() /
                 ("orvane_keys_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes bytes to name and gives the file's engine path.
    Core::String Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller gets the path and reads the file. Opening it also empties a file
        // already there under that name.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return PathOf(name);
    }
    // Writes keys through the project's own key-file writer.
    Core::String WriteKeys(const std::string& name, std::initializer_list<Key> keys) {
        Core::MemoryFile file;
        Orvane::WriteKeyFile(file, std::span<const Key>(keys.begin(), keys.size()));
        const Core::MemoryBuffer& buffer = file.GetBuffer();
        // The braces hold two pointers, which picks the vector's range constructor: the bytes are
        // copied out of the memory file before it goes away.
        return Write(name, {buffer.GetData(), buffer.GetData() + buffer.GetSize()});
    }
    Core::String PathOf(const std::string& name) const {
        return Core::ToEnginePath((folder / name).string());
    }

    std::filesystem::path folder;
};

TEST(Interpolator, EvaluatesLinearlyBetweenKeysAndHoldsTheEndValuesOutside) {
    const FloatCurve curve = CurveOf({{0.0f, 0.0f}, {2.0f, 1.0f}});
    struct Case {
        float time, expected;
    };
    const Case cases[] = {
        {.time = 0.5f, .expected = 0.25f}, // a quarter of the way
        {.time = 0.0f, .expected = 0.0f},  // at the first key exactly
        {.time = -1.0f, .expected = 0.0f}, // before the first key: its value
        {.time = 2.0f, .expected = 1.0f},  // at the last key
        {.time = 5.0f, .expected = 1.0f},  // past the end: the last value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Exact comparison works here because the expected values 0, 0.25 and 1 have exact float
        // forms. With a slope of 1/2, time 0.5 gives 0.25.
        EXPECT_EQ(curve.Evaluate(c.time), c.expected);
    }
}

TEST(Interpolator, AdvanceClampsToTheEndsUnlessLoopingAndWrapsByStartPlusEnd) {
    struct Case {
        const char* what;
        float firstKey;
        bool looping;
        float from, dt, expected;
    };
    // The last key is at 2 in every case, so firstKey alone moves the start. Wrapping subtracts
    // start plus end: from 1.9 by 0.5 the time is 2.4, which becomes 0.4 with a start of 0 and
    // -0.6 with a start of 1. The expected values are written as the same float operations, not as
    // rounded decimals, because the comparison is exact.
    const Case cases[] = {
        {"past the end without looping stops at the end", 0.0f, false, 1.9f, 0.5f, 2.0f},
        {"inside the curve moves by dt", 0.0f, false, 0.5f, 0.25f, 0.75f},
        {"a negative dt below the start stops at the start", 0.0f, true, 0.2f, -1.0f, 0.0f},
        {"a time that is not a number goes to the start", 0.5f, true, 1.0f,
         std::numeric_limits<float>::quiet_NaN(), 0.5f},
        {"past the end looping wraps back by the end time", 0.0f, true, 1.9f, 0.5f,
         (1.9f + 0.5f) - 2.0f},
        // With the first key after 0 the wrap overshoots the start; the next
        // Advance raises it to the start.
        {"past the end looping wraps back by start plus end", 1.0f, true, 1.9f, 0.5f,
         (1.9f + 0.5f) - 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FloatCurve curve = CurveOf({{c.firstKey, 3.0f}, {2.0f, 7.0f}});
        curve.isLooping = c.looping;
        curve.currentTime = c.from;
        curve.Advance(c.dt);
        EXPECT_EQ(curve.currentTime, c.expected);
    }

    FloatCurve late = CurveOf({{1.0f, 3.0f}, {2.0f, 7.0f}});
    late.currentTime = 1.9f;
    // The curve loops by default, so this call wraps 2.4 to about -0.6. The next one adds 0.1,
    // finds about -0.5 still below the start, and gives exactly 1.
    late.Advance(0.5f);
    late.Advance(0.1f);
    EXPECT_EQ(late.currentTime, 1.0f);
}

// Keys so far apart that a difference of times or values leaves the float
// range still give the point on the line between them, never an infinity,
// a NaN or the first key's value for the whole stretch.
TEST(Interpolator, EvaluateKeepsTheLineBetweenKeysTooFarApartToSubtract) {
    // The largest float is about 3.4e38, so far itself fits but far minus -far, 6e38, does not.
    const float far = 3.0e38f;
    struct Case {
        const char* what;
        Key from, to;
        float time, expected;
    };
    // In the last case times and values run over the same range, so the line is value = time and
    // far / 2 must come back as itself.
    const Case cases[] = {
        {"values whose difference overflows", {0.0f, -far}, {1.0f, far}, 0.5f, 0.0f},
        {"times whose difference overflows", {-far, 0.0f}, {far, 1.0f}, 0.0f, 0.5f},
        {"both", {-far, -far}, {far, far}, far / 2, far / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FloatCurve curve = CurveOf({c.from, c.to});
        // Allows a few units in the last place, since an evaluation that avoids the overflow may
        // round differently from the plain formula.
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.expected);
    }
}

// A looping curve whose wrap would leave the float range (its start and end
// add up past it) starts over at its start instead of stopping at infinity
// for good.
TEST(Interpolator, ALoopingCurveWhoseWrapOverflowsStartsOverAtItsStart) {
    // Start plus end is -5e38, which becomes minus infinity as a float. The clock moves from -2e38
    // to -1e38, past the end, and subtracting that sum would give plus infinity, from which no
    // later wrap could return.
    FloatCurve curve = CurveOf({{-3.0e38f, 1.0f}, {-2.0e38f, 2.0f}});
    curve.currentTime = -2.0e38f;
    curve.Advance(1.0e38f);
    EXPECT_EQ(curve.currentTime, -3.0e38f);
    EXPECT_EQ(curve.GetValue(), 1.0f);
}

TEST(Interpolator, AOneShotCurveReadsItsLastValueAtTheEnd) {
    FloatCurve curve = CurveOf({{0.0f, 0.0f}, {2.0f, 0.8f}});
    curve.isLooping = false;
    curve.currentTime = 1.9f;
    curve.Advance(0.5f);
    // The clock stops at 2 and not at 2.4, so the value is the last key's own 0.8, without
    // rounding from interpolation.
    EXPECT_EQ(curve.GetValue(), 0.8f);
}

TEST(Interpolator, EndKeysSortsStablyAndKeepsTheFirstOfEqualTimes) {
    // Times 3 and 1 both come twice. The sort must be stable for "first" to mean first added: 30
    // stays ahead of 31 and 10 ahead of 11, and the later ones are dropped, leaving four of six
    // keys.
    const FloatCurve curve = CurveOf(
        {{3.0f, 30.0f}, {1.0f, 10.0f}, {3.0f, 31.0f}, {0.0f, 0.0f}, {1.0f, 11.0f}, {2.0f, 20.0f}});
    const std::vector<std::pair<float, float>> expected = {
        {0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}, {3.0f, 30.0f}};
    EXPECT_EQ(KeysOf(curve), expected);
    EXPECT_EQ(curve.startTime, 0.0f);
    EXPECT_EQ(curve.endTime, 3.0f);
    EXPECT_FALSE(curve.isEditing);
}

TEST(Interpolator, AKeyAtATimeThatIsNotANumberIsDropped) {
    // NaN compares false with every number, so such a key has no place in the order and would
    // break the comparison a sort depends on.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const FloatCurve curve = CurveOf({{1.0f, 1.0f}, {nan, 5.0f}, {0.0f, 2.0f}, {nan, 6.0f}});
    const std::vector<std::pair<float, float>> expected = {{0.0f, 2.0f}, {1.0f, 1.0f}};
    EXPECT_EQ(KeysOf(curve), expected);
}

TEST(Interpolator, WhileEditingItStandsStillAndReadsZero) {
    FloatCurve curve = CurveOf({{0.0f, 4.0f}, {1.0f, 6.0f}});
    curve.currentTime = 0.5f;
    // Opening an edit keeps the keys already there, so after EndKeys the curve reads 5 again,
    // halfway between 4 and 6 at the unchanged time 0.5.
    curve.BeginKeys();
    curve.Advance(0.25f);
    EXPECT_EQ(curve.currentTime, 0.5f);
    EXPECT_EQ(curve.GetValue(), 0.0f);
    curve.EndKeys();
    EXPECT_EQ(curve.GetValue(), 5.0f);

    curve.AddKey(9.0f, 9.0f); // outside an edit: ignored
    EXPECT_EQ(curve.GetKeys().size(), 2u);
}

TEST(Interpolator, ANewInterpolatorLoopsAndHasNoKeys) {
    FloatCurve curve;
    EXPECT_TRUE(curve.isLooping);
    EXPECT_FALSE(curve.isEditing);
    EXPECT_TRUE(curve.GetKeys().empty());
    // With no keys, start and end are both 0, so a looping clock has nowhere to go and the value
    // reads as zero.
    curve.Advance(1.0f);
    EXPECT_EQ(curve.currentTime, 0.0f);
    EXPECT_EQ(curve.GetValue(), 0.0f);
}

TEST(Interpolator, CopiesShareTheirKeysUntilOneOfThemEditsOrLoads) {
    FloatCurve original = CurveOf({{0.0f, 1.0f}, {1.0f, 2.0f}});
    original.currentTime = 0.5f;
    original.isLooping = false;

    // The clock and the loop flag belong to the single copy; the key list is what the two have in
    // common.
    FloatCurve copy = original;
    EXPECT_TRUE(copy.SharesKeysWith(original));
    EXPECT_EQ(copy.currentTime, 0.5f);
    EXPECT_FALSE(copy.isLooping);

    // Beginning to edit must give the copy a list of its own. Otherwise the key added at 2 would
    // show up in original as well.
    copy.BeginKeys();
    copy.AddKey(2.0f, 3.0f);
    copy.EndKeys();
    EXPECT_FALSE(copy.SharesKeysWith(original));
    EXPECT_EQ(original.GetKeys().size(), 2u);
    EXPECT_EQ(copy.GetKeys().size(), 3u);

    FloatCurve loaded = original;
    Core::MemoryFile file;
    FloatCurve::Save(file, original);
    FloatCurve::Load(file, loaded);
    ASSERT_FALSE(file.Failed());
    // Loading gives loaded its own list even though the keys are equal, so this checks which list
    // is held and the next line checks its contents.
    EXPECT_FALSE(loaded.SharesKeysWith(original));
    EXPECT_EQ(KeysOf(loaded), KeysOf(original));
}

TEST(Interpolator, SaveAndLoadKeepKeysInListOrderWithTheirTimesAndFlags) {
    FloatCurve source = CurveOf({{0.25f, 0.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}});
    // Before the start: a looping curve's wrap leaves it there (see Advance).
    source.currentTime = -0.5f;
    source.isLooping = false;

    Core::MemoryFile file;
    FloatCurve::Save(file, source);
    // The count takes 4 bytes, three keys 8 each, the three times 12 together and the two flags
    // one each: 4 + 24 + 12 + 2 = 42. A change to this sum means records saved earlier no longer
    // load.
    EXPECT_EQ(file.GetBuffer().GetSize(), 4u + 3 * 8 + 12 + 2);

    FloatCurve loaded;
    FloatCurve::Load(file, loaded);
    ASSERT_FALSE(file.Failed());
    // Load must use up exactly what Save wrote, or whatever follows the record in a larger file
    // would be read from the wrong place.
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(KeysOf(loaded), KeysOf(source));
    EXPECT_EQ(loaded.startTime, 0.25f);
    EXPECT_EQ(loaded.endTime, 2.0f);
    EXPECT_EQ(loaded.currentTime, -0.5f);
    EXPECT_FALSE(loaded.isLooping);
    EXPECT_FALSE(loaded.isEditing);
}

// A record is loaded as it was written: keys in list order, unsorted or at
// one time twice, times and flags as they stand, whatever EndKeys would have
// made of them. Only a time or value that is not finite is refused. A
// loaded curve reads finite values at every time and its clock stays finite
// as it advances, looping or not.
TEST(Interpolator, LoadRefusesOnlyATimeOrValueThatIsNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const float top = std::numeric_limits<float>::max();
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> keys;
        float start, end, current;
        bool editing = false;
        // Cases marked refused check that target keeps what it had; the others check that it takes
        // the record's fields unchanged.
        bool refused = false;
    };
    const Case cases[] = {
        {"keys out of order", {{2.0f, 20.0f}, {0.0f, 0.0f}, {1.0f, 10.0f}}, 2.0f, 1.0f, 0.5f},
        {"two keys at one time", {{0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 2.0f}}, 0.0f, 1.0f, 1.0f},
        {"a start and an end that are not its keys",
         {{0.0f, 0.0f}, {1.0f, 1.0f}},
         0.25f,
         2.0f,
         0.0f},
        {"a start after its end", {{0.0f, 0.0f}, {1.0f, 1.0f}}, 1.0f, 0.0f, 0.5f},
        {"times without keys", {}, 0.0f, 1.0f, 0.5f},
        {"an edit under way", {{0.0f, 0.0f}, {1.0f, 1.0f}}, 0.0f, 1.0f, 0.0f, true},
        {"values at the ends of the float range", {{0.0f, -top}, {1.0f, top}}, 0.0f, 1.0f, 0.5f},
        {"times at the ends of the float range", {{-top, 1.0f}, {top, 2.0f}}, -top, top, 0.0f},
        {"a current time far past the end", {{0.0f, 0.0f}, {1.0f, 1.0f}}, 0.0f, 1.0f, 1.0e30f},
        {"a key time that is not a number",
         {{0.0f, 0.0f}, {nan, 1.0f}},
         0.0f,
         1.0f,
         0.0f,
         false,
         true},
        {"an endless key time", {{0.0f, 0.0f}, {infinity, 1.0f}}, 0.0f, 1.0f, 0.0f, false, true},
        {"a key value that is not a number", {{0.0f, nan}}, 0.0f, 0.0f, 0.0f, false, true},
        {"an endless key value", {{0.0f, -infinity}}, 0.0f, 0.0f, 0.0f, false, true},
        {"an endless start", {{0.0f, 0.0f}}, -infinity, 0.0f, 0.0f, false, true},
        {"an end that is not a number", {{0.0f, 0.0f}}, 0.0f, nan, 0.0f, false, true},
        {"a current time that is not a number", {{0.0f, 0.0f}}, 0.0f, 0.0f, nan, false, true},
        {"an endless current time", {{0.0f, 0.0f}}, 0.0f, 0.0f, infinity, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FloatCurve source;
        // The keys are pushed straight into the list and EndKeys is never called, so disorder,
        // repeated times and NaN survive into the record. BeginKeys comes before source.keys is
        // used, and the flag and times are set afterwards to overwrite what it left.
        source.BeginKeys();
        for (const auto& [time, value] : c.keys)
            source.keys->keys.push_back({time, value});
        source.isEditing = c.editing;
        source.startTime = c.start;
        source.endTime = c.end;
        source.currentTime = c.current;
        source.isLooping = false;
        Core::MemoryFile file;
        FloatCurve::Save(file, source);

        // The target starts with a key and a clock at 5, which no case uses, so a refused load
        // that changed anything would show.
        FloatCurve target = CurveOf({{5.0f, 50.0f}});
        target.currentTime = 5.0f;
        FloatCurve::Load(file, target);
        EXPECT_EQ(file.Failed(), c.refused);
        if (c.refused) {
            const std::vector<std::pair<float, float>> kept = {{5.0f, 50.0f}};
            EXPECT_EQ(KeysOf(target), kept);
            EXPECT_EQ(target.currentTime, 5.0f);
            continue;
        }
        EXPECT_EQ(KeysOf(target), c.keys);
        EXPECT_EQ(target.startTime, c.start);
        EXPECT_EQ(target.endTime, c.end);
        EXPECT_EQ(target.currentTime, c.current);
        EXPECT_EQ(target.isEditing, c.editing);
        EXPECT_FALSE(target.isLooping);

        for (const auto& [time, value] : c.keys) {
            // Looks at the key, at both sides of it and halfway to zero. For a key at the top of
            // the float range, adding 0.5 rounds back to the same time, and half of it lies well
            // inside the curve.
            for (float at : {time, time - 0.5f, time + 0.5f, 0.5f * time})
                EXPECT_TRUE(std::isfinite(target.Evaluate(at))) << "at " << at;
        }
        // The second pass goes on from the clock the first one left. For times from -top to top
        // that clock is at top, and adding top again overflows, so the looping curve has to bring
        // an infinite sum back to a finite time.
        for (bool looping : {false, true}) {
            target.isLooping = looping;
            for (float dt : {0.016f, 0.5f, 3.0f, 1.0e30f, -1.0e30f, top}) {
                target.Advance(dt);
                EXPECT_TRUE(std::isfinite(target.currentTime)) << "after " << dt;
                EXPECT_TRUE(std::isfinite(target.GetValue())) << "after " << dt;
            }
        }
    }
}

TEST(Interpolator, LoadRefusesAMalformedRecordAndKeepsWhatItHad) {
    const FloatCurve saved = CurveOf({{0.0f, 1.0f}, {1.0f, 2.0f}});
    Core::MemoryFile good;
    FloatCurve::Save(good, saved);
    const Core::MemoryBuffer& buffer = good.GetBuffer();
    const std::vector<std::uint8_t> bytes(buffer.GetData(), buffer.GetData() + buffer.GetSize());

    struct Case {
        const char* what;
        std::vector<std::uint8_t> record;
    };
    // The count is the first thing in the record. At 8 bytes a key, this one announces over 17
    // billion bytes, while the whole record has 4 + 16 + 12 + 2 = 34.
    std::vector<std::uint8_t> hugeCount = bytes;
    const std::uint32_t huge = 0x7FFFFFFF;
    std::memcpy(hugeCount.data(), &huge, sizeof(huge));
    // The cuts leave 33 bytes without the last flag, 9 bytes with five of the first key's eight,
    // and 2 bytes with half a count. The first is the strictest: keys and times read well before
    // the failure, so Load may not change target until the whole record has been read.
    const Case cases[] = {
        {"a count the record cannot hold", hugeCount},
        {"a record cut inside the flags", {bytes.begin(), bytes.end() - 1}},
        {"a record cut inside a key", {bytes.begin(), bytes.begin() + 9}},
        {"a record cut inside the count", {bytes.begin(), bytes.begin() + 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FloatCurve target = CurveOf({{5.0f, 50.0f}});
        target.currentTime = 5.0f;
        Core::MemoryFile file(c.record.data(), static_cast<std::uint32_t>(c.record.size()));
        FloatCurve::Load(file, target);
        EXPECT_TRUE(file.Failed());
        const std::vector<std::pair<float, float>> kept = {{5.0f, 50.0f}};
        EXPECT_EQ(KeysOf(target), kept);
        EXPECT_EQ(target.currentTime, 5.0f);
        EXPECT_EQ(target.startTime, 5.0f);
    }
}

TEST_F(KeyFiles, AKeyFileIsSortedAndKeepsTheFirstKeyOfARepeatedTime) {
    const Core::String path = WriteKeys("curve", {{1.0f, 5.0f}, {0.0f, 3.0f}, {1.0f, 7.0f}});
    FloatCurve curve;
    // ReadKeys needs no BeginKeys or EndKeys around it: it leaves the keys sorted and the start
    // and end times set. At time 1 the file's earlier value 5 wins over 7.
    EXPECT_TRUE(curve.ReadKeys(path));
    const std::vector<std::pair<float, float>> expected = {{0.0f, 3.0f}, {1.0f, 5.0f}};
    EXPECT_EQ(KeysOf(curve), expected);
    EXPECT_EQ(curve.startTime, 0.0f);
    EXPECT_EQ(curve.endTime, 1.0f);
}

TEST_F(KeyFiles, KeysOfAFileAreAddedToTheKeysAlreadyThere) {
    const Core::String path = WriteKeys("more", {{2.0f, 9.0f}, {0.0f, 8.0f}});
    FloatCurve curve = CurveOf({{0.0f, 1.0f}, {1.0f, 2.0f}});
    EXPECT_TRUE(curve.ReadKeys(path));
    // Keys already in the curve count as earlier than the file's, so at time 0 the old value 1
    // stays and the file's 8 is dropped. The file's key at 2 is new and moves the end.
    const std::vector<std::pair<float, float>> expected = {{0.0f, 1.0f}, {1.0f, 2.0f}, {2.0f, 9.0f}};
    EXPECT_EQ(KeysOf(curve), expected);
    EXPECT_EQ(curve.endTime, 2.0f);
}

TEST_F(KeyFiles, AnEmptyOrMissingFileGivesNoKeys) {
    struct Case {
        const char* what;
        Core::String path;
        // The result expected from ReadKeys: true when the file held as many keys as its count
        // announced, which a count of zero does.
        bool whole;
    };
    const Case cases[] = {
        {"a count of zero", Write("empty", KeyFileBytes(0, {})), true},
        {"a file of no bytes", Write("nothing", {}), false},
        {"a file that ends inside its count", Write("stub", {1, 0}), false},
        {"a file that is not there", PathOf("absent"), false},
        {"a folder", Core::ToEnginePath(folder.string()), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FloatCurve curve;
        EXPECT_EQ(curve.ReadKeys(c.path), c.whole);
        EXPECT_TRUE(curve.GetKeys().empty());
        EXPECT_EQ(curve.startTime, 0.0f);
        EXPECT_EQ(curve.endTime, 0.0f);
        EXPECT_FALSE(curve.isEditing);
        curve.Advance(0.5f);
        EXPECT_EQ(curve.currentTime, 0.0f);
        EXPECT_EQ(curve.GetValue(), 0.0f);
    }

    FloatCurve kept = CurveOf({{0.0f, 1.0f}, {1.0f, 2.0f}});
    // The second holder makes an edit visible: had ReadKeys begun one before finding the file
    // absent, kept would have its own list with the same two keys, and the size check alone would
    // pass.
    FloatCurve sharer = kept;
    EXPECT_FALSE(kept.ReadKeys(PathOf("absent")));
    EXPECT_EQ(kept.GetKeys().size(), 2u);
    EXPECT_TRUE(kept.SharesKeysWith(sharer)); // a missing file edits nothing
}

TEST_F(KeyFiles, AShortFileStopsAtItsLastWholeKeyAndACountItCannotHoldReservesNothing) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::vector<std::pair<float, float>> expected;
    };
    // A false result does not mean an empty curve: the whole keys before the break are kept and
    // sorted, as the second case shows with its times 1 and 0. Half a key adds nothing.
    const Case cases[] = {
        {"three announced, two and a half there", KeyFileBytes(3, {0.0f, 1.0f, 1.0f, 2.0f, 2.0f}),
         {{0.0f, 1.0f}, {1.0f, 2.0f}}},
        {"four billion announced, two there", KeyFileBytes(0xFFFFFFFFu, {1.0f, 2.0f, 0.0f, 1.0f}),
         {{0.0f, 1.0f}, {1.0f, 2.0f}}},
        {"one announced, half a key there", KeyFileBytes(1, {4.0f}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts before the curve exists, so the requests made while reading fall inside the span.
        const OrvaneTest::PoolSpan allocations;
        FloatCurve curve;
        // The cases write to one name in turn. The 20 bytes of the second replace the 24 of the
        // first completely, so no old tail is read as a key.
        EXPECT_FALSE(curve.ReadKeys(Write("short", c.bytes)));
        EXPECT_EQ(KeysOf(curve), c.expected);
        // The count drives no allocation and no loop of its own size.
        EXPECT_LT(allocations.Requests(), 32u);
    }
}

TEST_F(KeyFiles, ReadingIntoOneCopyLeavesTheOtherCopysKeys) {
    const Core::String path = WriteKeys("copy", {{0.0f, 0.0f}, {4.0f, 1.0f}});
    FloatCurve first = CurveOf({{0.0f, 5.0f}});
    FloatCurve second = first;
    EXPECT_TRUE(second.ReadKeys(path));
    EXPECT_EQ(first.GetKeys().size(), 1u);
    // The file holds two keys, but its key at 0 meets the one already there, so second gains just
    // the key at 4.
    EXPECT_EQ(second.GetKeys().size(), 2u);
    EXPECT_FALSE(first.SharesKeysWith(second));
}

TEST(KeyFilePath, IsTheCurveNameUnderTheInterpolatorFolderOfTheExecutable) {
    // Engine paths use backslashes whatever the platform. The same folder is built below from
    // native parts, so the test fails if the two ways of naming it disagree.
    EXPECT_EQ(Orvane::KeyFilePath("FadeClass_fadeIn"),
              Core::String(PAL::GetExecutableDirectory()) +
                  "\\Resources\\Interpolators\\FadeClass_fadeIn");

    // And it reaches a real file there.
    const std::filesystem::path folder =
        std::filesystem::path(Core::ToNativePath(PAL::GetExecutableDirectory()).c_str()) /
        "Resources" / "Interpolators";
    // The folder may not exist beside the test executable yet. It is left in place afterwards, and
    // just the file named with the process id is removed.
    std::filesystem::create_directories(folder);
    const std::string name = "OrvaneTest_" + std::to_string(::getpid());
    {
        // The inner block ends the life of the DiskFile before ReadKeys opens the same file.
        Core::DiskFile file(Core::ToEnginePath((folder / name).string()).c_str(),
                            Core::DiskFile::WriteMode);
        const Key keys[] = {{0.0f, 0.5f}, {1.0f, 1.5f}};
        Orvane::WriteKeyFile(file, keys);
    }
    FloatCurve curve;
    EXPECT_TRUE(curve.ReadKeys(Orvane::KeyFilePath(name)));
    std::filesystem::remove(folder / name);
    // The curve holds its keys in memory, so it can be evaluated after the file is gone: halfway
    // between 0.5 and 1.5 is 1.
    EXPECT_EQ(curve.Evaluate(0.5f), 1.0f);
}

} // namespace
