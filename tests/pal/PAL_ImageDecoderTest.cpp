#include "pal/PAL_ImageDecoder.h"

#include "PAL_TestSupport.h"
#include "pal/PAL_Main.h"
#include "support/HostilePictures.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace PalImageDecoderTests {

using Bytes = std::vector<std::uint8_t>;

using PalTest::DecodeBytes;
using PalTest::NoLimit;
using PalTest::Surface;

// A PNG of width x height whose texels depend on the seed, so two pictures
// of one size differ.
Bytes MakePng(int width, int height, int seed) {
    Bytes rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(seed) * 31);
    return PalTest::EncodePng(rgba, width, height);
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Decodes the file through a stream on it, as the renderer does.
Surface DecodeFile(const std::string& path, std::uint64_t limit = NoLimit) {
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr)
        return nullptr;
    SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE);
    Surface decoded(PAL::DecodeImage(source, limit));
    SDL_RWclose(source);
    return decoded;
}

// Size and every row's bytes.
Bytes Contents(const Surface& surface) {
    Bytes bytes{static_cast<std::uint8_t>(surface->w), static_cast<std::uint8_t>(surface->h)};
    const Bytes texels = PalTest::SurfaceTexels(surface);
    bytes.insert(bytes.end(), texels.begin(), texels.end());
    return bytes;
}

class PalImagesDecodedAhead : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return folder.Path() + "/" + name; }

    PalTest::TemporaryFolder folder;
};

TEST_F(PalImagesDecodedAhead, AFileDecodedAheadIsHandedOnOnceWithTheSamePixels) {
    const Bytes first = MakePng(17, 9, 1);
    const Bytes second = MakePng(5, 12, 2);
    WriteFile(PathOf("first.png"), first);
    WriteFile(PathOf("second.png"), second);
    const Bytes expectedFirst = Contents(DecodeBytes(first));
    const Bytes expectedSecond = Contents(DecodeBytes(second));

    const PAL::ImagesDecodedAhead ahead({PathOf("first.png"), PathOf("missing.png"),
                                         PathOf("second.png")},
                                        NoLimit);
    const Surface taken = DecodeFile(PathOf("first.png"));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(Contents(taken), expectedFirst);
    EXPECT_EQ(ahead.TakenCount(), 1u);
    // Once taken, the file is decoded again, to the same pixels.
    const Surface again = DecodeFile(PathOf("first.png"));
    ASSERT_TRUE(again);
    EXPECT_EQ(Contents(again), expectedFirst);
    EXPECT_EQ(ahead.TakenCount(), 1u);
    const Surface other = DecodeFile(PathOf("second.png"));
    ASSERT_TRUE(other);
    EXPECT_EQ(Contents(other), expectedSecond);
    EXPECT_EQ(ahead.TakenCount(), 2u);
    EXPECT_FALSE(DecodeFile(PathOf("missing.png")));
}

// Holds the decoding thread before it opens the listed file `at` until the
// test opens the gate, or gives up after a long while (so that a decode
// that waits for the whole list ends the test with a failure, not a hang).
class Gate {
public:
    explicit Gate(std::size_t at) : at(at) {}

    // The hook for ImagesDecodedAhead.
    std::function<void(std::size_t)> Hook() {
        return [this](std::size_t listed) {
            if (listed != at)
                return;
            std::unique_lock hold(lock);
            reached = true;
            changed.notify_all();
            if (!changed.wait_for(hold, std::chrono::seconds(10), [this] { return open; }))
                gaveUp = true;
        };
    }
    // Waits until the thread stands at the gate.
    void WaitReached() {
        std::unique_lock hold(lock);
        changed.wait(hold, [this] { return reached; });
    }
    // Opens it; false when the thread had given up waiting.
    bool Open() {
        const std::lock_guard hold(lock);
        open = true;
        changed.notify_all();
        return !gaveUp;
    }

private:
    std::size_t at;
    std::mutex lock;
    std::condition_variable changed;
    bool reached = false;
    bool open = false;
    bool gaveUp = false;
};

TEST_F(PalImagesDecodedAhead, WhatIsNotTheFileItReadIsDecodedAsBefore) {
    const Bytes picture = MakePng(8, 8, 3);
    const Bytes rewritten = MakePng(6, 10, 4);
    Bytes damaged = picture;
    damaged.resize(damaged.size() / 2);
    WriteFile(PathOf("picture.png"), picture);
    WriteFile(PathOf("rewritten.png"), picture);
    WriteFile(PathOf("damaged.png"), damaged);

    // The thread is held before the damaged file, so it has read the
    // rewritten one before the test writes it again (on a busy machine it
    // could otherwise come to it only afterwards, and read the new bytes).
    Gate gate(2);
    const PAL::ImagesDecodedAhead ahead(
        {PathOf("picture.png"), PathOf("rewritten.png"), PathOf("damaged.png")}, NoLimit,
        gate.Hook());
    // A caller whose limit the picture exceeds is refused, as the decoder
    // refuses it; the picture stays on offer.
    EXPECT_FALSE(DecodeFile(PathOf("picture.png"), 8 * 8 * 4 - 1));
    EXPECT_EQ(ahead.TakenCount(), 0u);
    // The same bytes from memory are no file: decoded there.
    ASSERT_TRUE(DecodeBytes(picture));
    EXPECT_EQ(ahead.TakenCount(), 0u);
    // A file that was written again since gives its new pixels.
    gate.WaitReached();
    WriteFile(PathOf("rewritten.png"), rewritten);
    const Surface fresh = DecodeFile(PathOf("rewritten.png"));
    EXPECT_TRUE(gate.Open()); // on to the damaged file
    ASSERT_TRUE(fresh);
    EXPECT_EQ(Contents(fresh), Contents(DecodeBytes(rewritten)));
    EXPECT_EQ(ahead.TakenCount(), 0u);
    // A damaged file is refused as before.
    EXPECT_FALSE(DecodeFile(PathOf("damaged.png")));
    EXPECT_EQ(ahead.TakenCount(), 0u);
    // A stream part-way into the file (an icon's entry, say) is not the
    // picture: decoded there, it is none.
    {
        SDL_RWops* source = SDL_RWFromFP(std::fopen(PathOf("picture.png").c_str(), "rb"), SDL_TRUE);
        ASSERT_NE(source, nullptr);
        ASSERT_EQ(SDL_RWseek(source, 1, RW_SEEK_SET), 1);
        EXPECT_FALSE(Surface(PAL::DecodeImage(source, NoLimit)));
        SDL_RWclose(source);
    }
    EXPECT_EQ(ahead.TakenCount(), 0u);
    // Within the limit, the picture is handed on.
    const Surface taken = DecodeFile(PathOf("picture.png"));
    ASSERT_TRUE(taken);
    EXPECT_EQ(Contents(taken), Contents(DecodeBytes(picture)));
    EXPECT_EQ(ahead.TakenCount(), 1u);
}

TEST_F(PalImagesDecodedAhead, OnlyOneLivesAndNothingIsHandedOnAfterItsEnd) {
    const Bytes picture = MakePng(4, 4, 5);
    WriteFile(PathOf("picture.png"), picture);
    {
        const PAL::ImagesDecodedAhead first({PathOf("picture.png")}, NoLimit);
        const PAL::ImagesDecodedAhead second({PathOf("picture.png")}, NoLimit);
        ASSERT_TRUE(DecodeFile(PathOf("picture.png")));
        EXPECT_EQ(first.TakenCount(), 1u);
        EXPECT_EQ(second.TakenCount(), 0u);
    }
    {
        // Untaken, it goes with its owner.
        const PAL::ImagesDecodedAhead unused({PathOf("picture.png")}, NoLimit);
    }
    // Once the others are gone, a new one serves: none of them is left
    // registered in its place.
    const PAL::ImagesDecodedAhead later({PathOf("picture.png")}, NoLimit);
    ASSERT_TRUE(DecodeFile(PathOf("picture.png")));
    EXPECT_EQ(later.TakenCount(), 1u);
}

TEST_F(PalImagesDecodedAhead, ADecodeWaitsOnlyForItsOwnFileNeverForTheRestOfTheList) {
    struct Case {
        const char* what;
        std::vector<const char*> listed;
        std::size_t heldBefore; // the listed file the thread is held before
        std::size_t taken;
    };
    const Case cases[] = {
        {.what = "a picture not on the list is decoded at once",
         .listed = {"big.png"},
         .heldBefore = 0,
         .taken = 0},
        {.what = "a listed picture is handed on once the thread is done with it",
         .listed = {"small.png", "big.png"},
         .heldBefore = 1,
         .taken = 1},
    };
    WriteFile(PathOf("big.png"), MakePng(64, 64, 6));
    const Bytes small = MakePng(4, 4, 7);
    WriteFile(PathOf("small.png"), small);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gate gate(c.heldBefore);
        std::vector<std::string> paths;
        for (const char* name : c.listed)
            paths.push_back(PathOf(name));
        const PAL::ImagesDecodedAhead ahead(paths, NoLimit, gate.Hook());
        gate.WaitReached();
        const Surface decoded = DecodeFile(PathOf("small.png"));
        // Decoded while the thread was still held.
        EXPECT_TRUE(gate.Open());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(Contents(decoded), Contents(DecodeBytes(small)));
        EXPECT_EQ(ahead.TakenCount(), c.taken);
    }
}

// --- Decoding into the caller's memory.

class PalPictureMemory : public PalImagesDecodedAhead {};

Surface DecodeFileInto(const std::string& path, const PAL::PictureMemory& memory) {
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr)
        return nullptr;
    SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE);
    Surface decoded(PAL::DecodeImage(source, NoLimit, memory));
    SDL_RWclose(source);
    return decoded;
}

// A caller that keeps a picture in a buffer of its own has it decoded
// there, never copied in beside the decoder's: the same texels, for every
// format and for a picture decoded ahead (those two copied in once
// decoded), the surface only pointing at them. Memory that gives none
// leaves the decoder its own.
TEST_F(PalPictureMemory, APictureDecodedIntoTheCallersMemoryHasTheSameTexels) {
    struct Case {
        const char* what;
        Bytes file;
        bool ahead = false;
    };
    const Case cases[] = {
        {.what = "PNG", .file = MakePng(13, 7, 3)},
        {.what = "JPEG", .file = OrvaneTest::BaselineJpegOfZeros(32, 32, 4)},
        {.what = "24-bit BMP", .file = OrvaneTest::BmpFile(5, 3, 24, 0, Bytes(16 * 3, 77))},
        {.what = "PNG decoded ahead", .file = MakePng(9, 11, 4), .ahead = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = PathOf("picture");
        WriteFile(path, c.file);
        const Bytes expected = Contents(DecodeBytes(c.file));
        ASSERT_GT(expected.size(), 2u);
        std::optional<PAL::ImagesDecodedAhead> ahead;
        if (c.ahead)
            ahead.emplace(std::vector<std::string>{path}, NoLimit);
        std::vector<std::uint8_t> kept;
        {
            const Surface decoded =
                DecodeFileInto(path, [&kept](std::int32_t width, std::int32_t height) {
                    kept.resize(static_cast<std::size_t>(width) * height * 4);
                    return kept.data();
                });
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->pixels, kept.data());
            EXPECT_EQ(Contents(decoded), expected);
        }
        // The surface gone, its pixels stay the caller's.
        EXPECT_EQ(Bytes(kept.begin(), kept.end()), Bytes(expected.begin() + 2, expected.end()));
        if (ahead) {
            EXPECT_EQ(ahead->TakenCount(), 1u);
        }
        const Surface own = DecodeFileInto(path, [](std::int32_t, std::int32_t) -> void* {
            return nullptr;
        });
        ASSERT_TRUE(own);
        EXPECT_EQ(Contents(own), expected);
    }
}

// --- Decoding on several threads at once.

TEST_F(PalImagesDecodedAhead, PicturesDecodedOnFourWorkersAreThoseDecodedOnOne) {
    std::vector<std::uint8_t> rgba(23 * 17 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<std::uint8_t>(i * 13 + i / 7);
    WriteFile(PathOf("a.png"), MakePng(31, 19, 3));
    ASSERT_NE(stbi_write_jpg(PathOf("b.jpg").c_str(), 23, 17, 4, rgba.data(), 90), 0);
    ASSERT_NE(stbi_write_bmp(PathOf("c.bmp").c_str(), 23, 17, 4, rgba.data()), 0);
    const std::vector<std::string> paths = {PathOf("a.png"), PathOf("b.jpg"), PathOf("c.bmp")};
    std::vector<Bytes> expected;
    for (const std::string& path : paths) {
        const Surface decoded = DecodeFile(path);
        ASSERT_TRUE(decoded) << path;
        expected.push_back(Contents(decoded));
    }

    // Room for every item at once: four workers decode side by side.
    constexpr std::size_t Items = 48;
    std::vector<Bytes> seen(Items);
    PAL::ImageWorkAhead work(
        Items, [](std::size_t) { return std::uint64_t{1}; },
        [&](std::size_t item) {
            const Surface decoded = DecodeFile(paths[item % paths.size()]);
            seen[item] = decoded ? Contents(decoded) : Bytes();
        },
        Items, 4);
    ASSERT_EQ(work.GetThreadCount(), 4u);
    for (std::size_t item = 0; item < Items; ++item) {
        work.WaitFor(item);
        EXPECT_EQ(seen[item], expected[item % paths.size()]) << "decode " << item;
    }
}

// SIGTERM while the frame loop's thread waits on a picture (here one the
// decode-ahead thread is held before, as a slow decode would hold it), be
// it through a load's worker or by itself: the wait finds the quit message
// and ends at once with no picture, decoding stops, and the message is left
// for the frame loop, whose taking it lets pictures decode again.
TEST_F(PalImagesDecodedAhead, AQuitEndsAWaitOnAPictureAtOnce) {
    const Bytes picture = MakePng(8, 8, 11);
    WriteFile(PathOf("held.png"), picture);
    for (const bool throughAWorker : {true, false}) {
        SCOPED_TRACE(throughAWorker ? "a load's worker waits" : "the frame loop's thread waits");
        // SDL takes over only signals left at their default.
        std::signal(SIGTERM, SIG_DFL);
        PalTest::VideoScope video("dummy");
        ASSERT_TRUE(video.Started());
        PalTest::DrainEvents();
        Gate gate(0);
        bool decoded = true;
        {
            const PAL::ImagesDecodedAhead ahead({PathOf("held.png")}, NoLimit, gate.Hook());
            gate.WaitReached();
            if (throughAWorker) {
                std::atomic<bool> started{false};
                PAL::ImageWorkAhead work(
                    1, [](std::size_t) { return std::uint64_t{1}; },
                    [&](std::size_t) {
                        started = true;
                        decoded = static_cast<bool>(DecodeFile(PathOf("held.png")));
                    },
                    1, 1);
                ASSERT_EQ(work.GetThreadCount(), 1u);
                for (int spins = 0; spins < 10000 && !started; ++spins)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::raise(SIGTERM);
                work.WaitFor(0);
            } else {
                std::raise(SIGTERM);
                decoded = static_cast<bool>(DecodeFile(PathOf("held.png")));
            }
            // Over while the thread was still held.
            EXPECT_TRUE(gate.Open());
        }
        EXPECT_FALSE(decoded);
        EXPECT_FALSE(PumpMessages());
        // The message taken out, pictures decode again.
        const Surface after = DecodeFile(PathOf("held.png"));
        ASSERT_TRUE(after);
        EXPECT_EQ(Contents(after), Contents(DecodeBytes(picture)));
    }
}

// A quit the game asked for earlier in the frame lets the frame end as it
// would have: the wait goes on to its picture.
TEST_F(PalImagesDecodedAhead, AQuitAskedBeforeTheWaitLetsThePictureCome) {
    PalTest::VideoScope video("dummy");
    ASSERT_TRUE(video.Started());
    PalTest::DrainEvents();
    const Bytes picture = MakePng(8, 8, 13);
    WriteFile(PathOf("held.png"), picture);
    Gate gate(0);
    const PAL::ImagesDecodedAhead ahead({PathOf("held.png")}, NoLimit, gate.Hook());
    gate.WaitReached();
    PAL::Quit();
    // Opened once the wait has looked out for quits a few times.
    std::thread opener([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        gate.Open();
    });
    const Surface decoded = DecodeFile(PathOf("held.png"));
    opener.join();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(Contents(decoded), Contents(DecodeBytes(picture)));
    EXPECT_FALSE(PumpMessages());
}

// The game ending while its first pictures still decode (a quit before the
// first frame): the owner going stops the thread's decoding, so its end does
// not wait for a picture nobody will take.
TEST_F(PalImagesDecodedAhead, ThePictureUnderWayStopsWhenItsOwnerGoes) {
    WriteFile(PathOf("a.png"), MakePng(4, 4, 12));
    std::atomic<bool> entered{false};
    std::atomic<bool> stopSeen{false};
    {
        // The thread, about to decode the file, waits to be told to stop
        // (or gives up), as a long decode would.
        const PAL::ImagesDecodedAhead ahead({PathOf("a.png")}, NoLimit, [&](std::size_t) {
            entered = true;
            for (int spins = 0; spins < 10000 && !PAL::DecodingStopped(); ++spins)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stopSeen = PAL::DecodingStopped();
        });
        for (int spins = 0; spins < 10000 && !entered; ++spins)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(entered);
    }
    EXPECT_TRUE(stopSeen);
    // Elsewhere decoding goes on.
    EXPECT_TRUE(DecodeFile(PathOf("a.png")));
}

// --- Work on pictures done ahead.

TEST(PalImageWorkAhead, EveryItemIsPreparedOnceAndReadyWhenTheCallerWaitsForIt) {
    struct Case {
        const char* what;
        std::size_t threads;
        std::uint64_t aheadBytes;
        std::size_t waitedFor; // items the caller waits for before it ends
    };
    const Case cases[] = {
        {"no workers: the caller prepares each", 0, 100, 40},
        {"one worker", 1, 3, 40},
        {"three workers, room for many", 3, 100, 40},
        {"three workers, room for none beyond the first", 3, 0, 40},
        {"ended halfway: the rest is never waited for", 3, 5, 17},
    };
    constexpr std::size_t Items = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written by the preparing thread without a lock: the caller reads
        // them after WaitFor, which must order the two.
        std::vector<std::size_t> made(Items, 0);
        std::vector<std::atomic<int>> prepared(Items);
        std::mutex threadsLock;
        std::set<std::thread::id> preparers;
        {
            PAL::ImageWorkAhead work(
                Items, [](std::size_t item) { return std::uint64_t{1} + item % 3; },
                [&](std::size_t item) {
                    made[item] = item * 7 + 1;
                    prepared[item].fetch_add(1);
                    const std::lock_guard hold(threadsLock);
                    preparers.insert(std::this_thread::get_id());
                },
                c.aheadBytes, c.threads);
            EXPECT_EQ(work.GetThreadCount(), c.threads);
            for (std::size_t item = 0; item < c.waitedFor; ++item) {
                work.WaitFor(item);
                EXPECT_EQ(made[item], item * 7 + 1) << item;
            }
            // An item passed already is ready at once.
            work.WaitFor(0);
        }
        // Once each: those waited for certainly, the others if they started.
        for (std::size_t item = 0; item < Items; ++item) {
            EXPECT_LE(prepared[item].load(), 1) << item;
            if (item < c.waitedFor) {
                EXPECT_EQ(prepared[item].load(), 1) << item;
            }
        }
        // The caller prepares what no worker has started when it needs it:
        // without workers, everything.
        if (c.threads == 0)
            EXPECT_EQ(preparers, std::set<std::thread::id>{std::this_thread::get_id()});
        else
            EXPECT_LE(preparers.size(), c.threads + 1);
    }
}

TEST(PalImageWorkAhead, ItemsBeyondTheBudgetStartOnlyOnceTheCallerPassesThoseBefore) {
    // Item 4 alone is over the budget: it starts when it is the caller's
    // next, and the items before it, of 10 each, two at a time after the
    // caller's.
    const std::vector<std::uint64_t> bytes = {10, 10, 10, 10, 30, 10, 10};
    constexpr std::uint64_t Budget = 20;
    // Items started once the caller has waited for item k (and the workers
    // have started all they may).
    const std::vector<int> startedAfter = {3, 4, 4, 4, 7, 7, 7};
    std::atomic<int> started{0};
    PAL::ImageWorkAhead work(
        bytes.size(), [&](std::size_t item) { return bytes[item]; },
        [&](std::size_t) { started.fetch_add(1); }, Budget, 4);
    for (std::size_t item = 0; item < bytes.size(); ++item) {
        SCOPED_TRACE(item);
        work.WaitFor(item);
        // The workers are free: what may start, starts.
        for (int spins = 0; spins < 10000 && started.load() < startedAfter[item]; ++spins)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Given time to go too far, they do not.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(started.load(), startedAfter[item]);
    }
}

TEST(PalImageWorkAhead, TheCallerTakesTheNextItemWhileAWorkerIsStillOnTheOneItNeeds) {
    // One worker, held on item 0 until item 1 is prepared: only a caller
    // that works while it waits lets item 0 finish. A caller that sits
    // waiting would see item 0 only once the worker gives up.
    constexpr auto GiveUpAfter = std::chrono::seconds(20);
    std::mutex lock;
    std::condition_variable changed;
    bool secondPrepared = false;
    bool firstGaveUp = false;
    std::thread::id firstPreparer;
    std::thread::id secondPreparer;
    PAL::ImageWorkAhead work(
        3, [](std::size_t) { return std::uint64_t{1}; },
        [&](std::size_t item) {
            std::unique_lock hold(lock);
            if (item == 0) {
                firstPreparer = std::this_thread::get_id();
                changed.notify_all();
                firstGaveUp = !changed.wait_for(hold, GiveUpAfter, [&] { return secondPrepared; });
            } else if (item == 1) {
                secondPreparer = std::this_thread::get_id();
                secondPrepared = true;
                changed.notify_all();
            }
        },
        10, 1);
    ASSERT_EQ(work.GetThreadCount(), 1u);
    {
        // The worker has started item 0 before the caller asks for it.
        std::unique_lock hold(lock);
        ASSERT_TRUE(changed.wait_for(hold, GiveUpAfter,
                                     [&] { return firstPreparer != std::thread::id{}; }));
    }
    work.WaitFor(0);
    const std::lock_guard hold(lock);
    EXPECT_FALSE(firstGaveUp);
    EXPECT_EQ(secondPreparer, std::this_thread::get_id());
    EXPECT_NE(firstPreparer, std::this_thread::get_id());
}

TEST(PalImageWorkAhead, TheFirstItemIsAWorkersEvenWhenTheCallerAsksBeforeAnyWorkerRuns) {
    // The caller asks for item 1 at once, mostly before the worker has had
    // a chance to run: it may prepare item 1 itself, but leaves item 0 to
    // the worker.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::mutex lock;
        std::vector<std::thread::id> preparers(2);
        PAL::ImageWorkAhead work(
            2, [](std::size_t) { return std::uint64_t{1}; },
            [&](std::size_t item) {
                const std::lock_guard hold(lock);
                preparers[item] = std::this_thread::get_id();
            },
            10, 1);
        ASSERT_EQ(work.GetThreadCount(), 1u);
        work.WaitFor(1);
        work.WaitFor(0);
        const std::lock_guard hold(lock);
        EXPECT_NE(preparers[0], std::this_thread::get_id());
        EXPECT_NE(preparers[0], std::thread::id{});
    }
}

TEST(PalImageWorkAhead, TheFirstItemWaitedForLastIsPreparedWhenTheWaitReturns) {
    // One worker, held on item 0 until the caller has used items 1 and 2
    // (which it prepares itself meanwhile): waiting for item 0 then returns
    // only with item 0 prepared, though it counts as passed.
    constexpr auto GiveUpAfter = std::chrono::seconds(20);
    std::mutex lock;
    std::condition_variable changed;
    bool laterUsed = false;
    bool firstGaveUp = false;
    bool firstStarted = false;
    std::vector<int> made(3, 0);
    PAL::ImageWorkAhead work(
        3, [](std::size_t) { return std::uint64_t{1}; },
        [&](std::size_t item) {
            if (item == 0) {
                std::unique_lock hold(lock);
                firstStarted = true;
                changed.notify_all();
                firstGaveUp = !changed.wait_for(hold, GiveUpAfter, [&] { return laterUsed; });
                hold.unlock();
                // Still working when the caller starts to wait for it.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            made[item] = static_cast<int>(item) + 1;
        },
        10, 1);
    ASSERT_EQ(work.GetThreadCount(), 1u);
    {
        std::unique_lock hold(lock);
        ASSERT_TRUE(changed.wait_for(hold, GiveUpAfter, [&] { return firstStarted; }));
    }
    work.WaitFor(1);
    work.WaitFor(2);
    EXPECT_EQ(made[1], 2);
    EXPECT_EQ(made[2], 3);
    {
        const std::lock_guard hold(lock);
        laterUsed = true;
    }
    changed.notify_all();
    work.WaitFor(0);
    EXPECT_EQ(made[0], 1);
    const std::lock_guard hold(lock);
    EXPECT_FALSE(firstGaveUp);
}

} // namespace PalImageDecoderTests
