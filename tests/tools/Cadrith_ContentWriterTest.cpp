/*
 * Checks the generated content tree by comparing what the content plan and the level rows promise
 * with what the engine's own readers decode from disk. Tests of sheets, sounds and particle images
 * walk the rows of each level, turn a file name into a path with EnginePath and load that file;
 * the walks count what they saw, so empty tables fail instead of passing unchecked. The tree under
 * GeneratedTree() is shared by the tests and only read. The one test that writes a tree puts it in
 * a temporary folder of its own.
 */
#include "tools/Cadrith_ContentWriter.h"
#include "tools/Cadrith_SoundContent.h"

#include "ContentTreeSupport.h"

#include "core/Core_File.h"
#include "engine/Engine_BitmapFont.h"
#include "framework/Orvane_Interpolator.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"
#include "gui/Gui_SkinFile.h"
#include "pal/PAL_FileSystem.h"
#include "pal/PAL_IconFile.h"
#include "renderer/Renderer_Surface.h"
#include "sound/Sound_Buffer.h"
#include "sound/Sound_Engine.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace ContentWriterTest {

namespace fs = std::filesystem;

using ContentTreeSupport::GeneratedTree;

// The engine path of a resource, as the game builds it: the folder, then the
// backslash path under it.
std::string EnginePath(const std::string& backslashPath) {
    // Nothing is inserted between the two parts, so backslashPath must begin with a backslash. The
    // folder keeps the separators it had, which makes the result a path for the engine's readers
    // rather than for std::filesystem.
    return GeneratedTree().string() + backslashPath;
}

// A file that cannot be opened gives an empty vector, the same result as an empty file.
std::vector<char> FileBytes(const fs::path& path) {
    // Binary mode and raw buffer iterators keep each byte as it is: no line-end translation and no
    // skipped white space.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The ASSERT leaves only this helper. After a failed load the sizes are not compared, but the
// calling test goes on to its next file.
void ExpectImageSize(const std::string& enginePath, int width, int height) {
    Renderer::Surface surface(0, 0, 0);
    ASSERT_TRUE(surface.LoadImage(enginePath)) << enginePath;
    EXPECT_EQ(surface.width, width) << enginePath;
    EXPECT_EQ(surface.height, height) << enginePath;
}

// Follows each sheet from its row to the plan and on to the image: the row's file must have a plan
// entry, the planned size must divide evenly into the row's grid, and the decoded image must have
// exactly that size.
TEST(ContentWriter, EverySheetTheSpriteRowsNameDecodesToTheSizeTheRowsDerive) {
    const CadrithContent::ContentPlan plan = CadrithContent::PlanContent();
    // The message reads errors.front() only when the assertion fails, and then the list has at
    // least one entry.
    ASSERT_TRUE(plan.errors.empty()) << plan.errors.front();
    int rowsSeen = 0;
    for (int level = 0; level < CadrithContent::LevelCount; ++level) {
        for (auto group : {LevelContent::LayerGroup::Hud, LevelContent::LayerGroup::World}) {
            for (const LevelContent::SpriteRow& row : LevelContent::SpriteRows(level, group).rows) {
                ++rowsSeen;
                for (const LevelContent::Sheet& sheet : row.Animations()) {
                    const auto planned = plan.sheets.find(sheet.file);
                    // A missing entry has to end the test, because the iterator is dereferenced
                    // next. The size checks after it only record a failure and let the remaining
                    // sheets be tested.
                    ASSERT_NE(planned, plan.sheets.end()) << sheet.file;
                    const CadrithContent::SheetPlan& size = planned->second;
                    // A whole number of frames in each direction of the grid.
                    EXPECT_EQ(size.Width() % sheet.columns, 0) << sheet.file;
                    EXPECT_EQ(size.Height() % sheet.rows, 0) << sheet.file;
                    ExpectImageSize(
                        EnginePath(std::string("\\Resources\\Animations\\") + sheet.file),
                        size.Width(), size.Height());
                }
            }
        }
    }
    EXPECT_GT(rowsSeen, 0);
}

// The expected sizes are literals instead of values from the plan, so a change in how sheets are
// planned cannot move the expectation along with the files.
TEST(ContentWriter, SheetsWithSizesOfTheirOwnKeepThem) {
    struct Case {
        const char* file;
        int width;
        int height;
    };
    const Case cases[] = {
        {.file = CadrithContent::FadeSheet, .width = 1, .height = 1},
        {.file = CadrithContent::SelectionBoxSheet, .width = 1, .height = 1},
        {.file = CadrithContent::BackgroundSheet, .width = 1920, .height = 1080},
    };
    for (const Case& c : cases)
        ExpectImageSize(EnginePath(std::string("\\Resources\\Animations\\") + c.file), c.width,
                        c.height);
}

TEST(ContentWriter, TheCharacterSheetsTakeTheirFramesFromTheCharactersActor) {
    // The character's actor is 64 x 64 on frame 0 of every animation: the
    // 2 x 2 walk sheet is 128 x 128 and the 2 x 1 stand sheet 128 x 64.
    const CadrithContent::ContentPlan plan = CadrithContent::PlanContent();
    // The lookups below use at(), which throws on a missing key.
    ASSERT_TRUE(plan.sheets.contains("WALK.png"));
    // Both checks are ratios between planned values: two frames of 64 make the walk sheet's width
    // of 128, and the stand sheet's single row of 64, doubled, makes the walk sheet's height.
    EXPECT_EQ(plan.sheets.at("WALK.png").frameWidth * 2, plan.sheets.at("WALK.png").Width());
    EXPECT_EQ(plan.sheets.at("STAND.png").Height() * 2, plan.sheets.at("WALK.png").Height());
}

// Finds the menu buttons by class and grid, then checks the size of one frame instead of the whole
// sheet. A frame height of 60 in two rows means a sheet 120 high.
TEST(ContentWriter, TwoByTwoButtonSheetsHoldButtonSizedFrames) {
    const CadrithContent::ContentPlan plan = CadrithContent::PlanContent();
    int buttons = 0;
    for (int level = 0; level < CadrithContent::LevelCount; ++level)
        for (auto group : {LevelContent::LayerGroup::Hud, LevelContent::LayerGroup::World})
            for (const LevelContent::SpriteRow& row : LevelContent::SpriteRows(level, group).rows) {
                // The check box is a button of one small frame; the menu
                // buttons are 2 x 2 grids (idle, over, pressed, disabled).
                const LevelContent::Sheet& grid = row.Animations()[0];
                // Class and grid are both needed: the character's walk sheet is a 2 x 2 grid as
                // well, and the check box is a button without one.
                if (row.spriteClass != LevelContent::SpriteClass::Button || grid.columns != 2 ||
                    grid.rows != 2)
                    continue;
                ++buttons;
                const CadrithContent::SheetPlan& sheet = plan.sheets.at(row.Animations()[0].file);
                EXPECT_EQ(sheet.frameHeight, 60) << sheet.file;
                // Button widths vary, so a range is accepted, with 134 and 225 themselves allowed.
                EXPECT_TRUE(sheet.frameWidth >= 134 && sheet.frameWidth <= 225) << sheet.file;
            }
    EXPECT_GT(buttons, 0);
}

// Plans two rows that name the same file into one plan. Asking for the same size again is
// accepted, while asking for another size must add an error.
TEST(ContentWriter, TwoRowsAskingOneSheetForTwoSizesAreRefused) {
    const LevelContent::Sheet sheet{"shared.png", 2, 1, {0.1f, 0.1f}, "shared"};
    CadrithContent::ContentPlan plan;
    // Two actors of different rectangles: the character (38) and a tile.
    const LevelContent::SpriteRow first{.name = "first", .sheet = sheet, .actor = 38};
    LevelContent::SpriteRow second = first;
    CadrithContent::PlanSpriteRow(plan, first);
    // The copy still has the first row's actor and so asks for the size already planned, which is
    // no conflict.
    CadrithContent::PlanSpriteRow(plan, second);
    EXPECT_TRUE(plan.errors.empty());
    const int width = plan.sheets.at("shared.png").Width();
    // Searches actors 0 to 63 for one that gives the sheet another width, so the test does not
    // depend on which actor has which rectangle.
    for (std::int8_t actor = 0; actor < 64; ++actor) {
        second.actor = actor;
        // Each candidate is first planned alone. An actor that causes an error by itself is passed
        // over, so that the error counted at the end comes from the clash of sizes.
        CadrithContent::ContentPlan probe;
        CadrithContent::PlanSpriteRow(probe, second);
        if (probe.errors.empty() && probe.sheets.at("shared.png").Width() != width) {
            CadrithContent::PlanSpriteRow(plan, second);
            // One clash is enough; planning more clashing rows could add errors and spoil the
            // count of one.
            break;
        }
    }
    // This also fails if the search found no actor of another width, since the plan would then
    // still have no errors.
    EXPECT_EQ(plan.errors.size(), 1u);
}

// Reads each wave file whole and holds it to 16 bits, one channel and some sample data.
TEST(ContentWriter, EverySoundTheRowsNamePassesTheWaveReader) {
    int sounds = 0;
    for (int level = 0; level < CadrithContent::LevelCount; ++level) {
        for (const LevelContent::SoundRow& row : LevelContent::SceneryRows(level).sounds) {
            ++sounds;
            SoundBuffer buffer;
            const std::string path = EnginePath(std::string("\\Resources\\Sounds\\") + row.wave);
            ASSERT_EQ(buffer.ReadAll(path), SoundBuffer::Success) << path;
            EXPECT_EQ(buffer.GetBitsPerSample(), 16) << path;
            EXPECT_EQ(buffer.GetChannels(), 1) << path;
            EXPECT_GT(buffer.GetSamples().size(), 0u) << path;
        }
    }
    EXPECT_GT(sounds, 0);
}

// The decoded samples of a generated sound, through the engine's reader.
std::vector<std::int16_t> SoundSamples(const std::string& enginePath) {
    // An unreadable file, or one of another sample width, comes back as an empty vector; the
    // caller's minimum length turns that into a failure.
    SoundBuffer buffer;
    if (buffer.ReadAll(enginePath) != SoundBuffer::Success || buffer.GetBitsPerSample() != 16)
        return {};
    // The reader's buffer counts bytes, two to a sample: 2000 bytes become 1000 values, and an odd
    // last byte would be dropped.
    std::vector<std::int16_t> samples(buffer.GetSamples().size() / 2);
    // Copying the bytes avoids reading them through a pointer of another type, which alignment and
    // aliasing rules could forbid. The values take the machine's byte order.
    std::memcpy(samples.data(), buffer.GetSamples().data(), samples.size() * 2);
    return samples;
}

// Root mean square as a share of full scale: samples of 16384 and -16384 give 16384 / 32768 = 0.5.
// An empty vector gives 0, like silence, and is picked out before the division.
double Rms(const std::vector<std::int16_t>& samples) {
    double sum = 0.0;
    for (std::int16_t sample : samples)
        sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0;
}

TEST(ContentWriter, EverySoundIsAudibleAndDiffersFromEveryOther) {
    // Each effect and track tells its own event: none silent, and no two
    // alike (the same event's copies included), sample for sample.
    std::map<std::string, std::vector<std::int16_t>> sounds;
    for (const std::string& name : CadrithContent::PlanContent().sounds)
        sounds[name] = SoundSamples(EnginePath("\\Resources\\Sounds\\" + name));
    // The music joins the same map under its full path, so it is compared with the effects as well
    // as with the other track.
    for (const char* music : {"\\Resources\\JukeBoxes\\main_menu\\mainMenuBGM.wav",
                              "\\Resources\\JukeBoxes\\level\\general_amb.wav"})
        sounds[music] = SoundSamples(EnginePath(music));
    ASSERT_GT(sounds.size(), 10u);
    for (const auto& [name, samples] : sounds) {
        SCOPED_TRACE(name);
        // A failed read, which arrives here as no samples, is caught by this line.
        EXPECT_GT(samples.size(), 1000u);
        // 0.03 of full scale is a level of about 983 in 16-bit units.
        EXPECT_GT(Rms(samples), 0.03);
    }
    for (auto a = sounds.begin(); a != sounds.end(); ++a) {
        // Starting after a compares each pair once and no sound with itself.
        for (auto b = std::next(a); b != sounds.end(); ++b) {
            // Mean distance over the shorter sound, as a share of full scale.
            const std::size_t common = std::min(a->second.size(), b->second.size());
            double distance = 0.0;
            // Both samples are widened to int before the subtraction, so even 32767 - (-32768) =
            // 65535 does not overflow.
            for (std::size_t i = 0; i < common; ++i)
                distance += std::abs(a->second[i] - b->second[i]);
            // If either sound is empty, common is 0. The distance is then set to 0, which fails
            // the check below, instead of dividing by zero.
            distance = common > 0 ? distance / static_cast<double>(common) / 32768.0 : 0.0;
            // The limit is a mean difference of about 328 units per sample.
            EXPECT_GT(distance, 0.01) << a->first << " sounds like " << b->first;
        }
    }
}

// Number suffixes do not change the event: jump_5 is still the jump and slice_click_0_2 the
// selection click. The word before them must match whole, so jumpy is unknown, and so is a suffix
// with nothing in front of it.
TEST(ContentWriter, EffectFilesAreReadAsTheirEvents) {
    using CadrithContent::SoundEvent;
    const std::pair<const char*, SoundEvent> cases[] = {
        {"jump.wav", SoundEvent::Jump},
        {"jump_5.wav", SoundEvent::Jump},
        {"slice_click_0_2.wav", SoundEvent::SelectionClick},
        {"slice_release.wav", SoundEvent::SelectionRelease},
        {"winter_3.wav", SoundEvent::Winter},
        {"fall.wav", SoundEvent::Fall},
        {"rain_amb_0_1.wav", SoundEvent::Rain},
        {"cave_amb.wav", SoundEvent::Cave},
        {"jumpy.wav", SoundEvent::Unknown},
        {"_1.wav", SoundEvent::Unknown},
    };
    for (const auto& [name, event] : cases)
        EXPECT_EQ(CadrithContent::EventOfSoundFile(name), event) << name;
}

// Reads each track as a stream would: open, chunks up to the end, rewind, then the first chunk
// again.
TEST(ContentWriter, TheMusicIsLongEnoughToStreamAndRewinds) {
    for (const char* music : {"\\Resources\\JukeBoxes\\main_menu\\mainMenuBGM.wav",
                              "\\Resources\\JukeBoxes\\level\\general_amb.wav"}) {
        SoundBuffer buffer;
        ASSERT_EQ(buffer.Open(EnginePath(music)), SoundBuffer::Success) << music;
        EXPECT_GT(buffer.GetDataSize(), SoundEngine::StreamThreshold) << music;
        // With this chunk size, 150000 bytes of data would arrive as 65536, 65536 and 18928 bytes,
        // followed by a read of 0.
        buffer.SetChunkSize(65536);
        std::uint32_t total = 0;
        std::uint32_t bytes = 0;
        // The end of the data is a successful read of 0 bytes and not an error code, so the loop
        // needs one read past the last chunk to stop.
        do {
            ASSERT_EQ(buffer.ReadChunk(bytes), SoundBuffer::Success) << music;
            total += bytes;
        } while (bytes > 0);
        EXPECT_EQ(total, buffer.GetDataSize()) << music;
        // Looping goes back to the first sample.
        ASSERT_EQ(buffer.RewindData(), SoundBuffer::Success) << music;
        ASSERT_EQ(buffer.ReadChunk(bytes), SoundBuffer::Success) << music;
        // A full chunk straight after a read of 0 bytes shows that the rewind left the end of the
        // data.
        EXPECT_EQ(bytes, 65536u) << music;
    }
}

// The particle images share one size, so 16 x 16 is written out here and not looked up in the
// plan.
TEST(ContentWriter, EveryParticleImageTheRowsNameDecodes) {
    int images = 0;
    for (int level = 0; level < CadrithContent::LevelCount; ++level)
        for (const LevelContent::ParticleSystemRow& row :
             LevelContent::SceneryRows(level).particleSystems) {
            ++images;
            ExpectImageSize(EnginePath(std::string("\\Resources\\ParticleSystems\\") + row.image),
                            16, 16);
        }
    EXPECT_GT(images, 0);
}

TEST(ContentWriter, TheKeyFilesHoldTheirCurves) {
    struct Case {
        const char* name;
        std::vector<Orvane::KeyFileKey> keys;
    };
    // Each key is a time and a value. SplashClass_fade, for example, rises from 0 to 1 by time 1,
    // holds until 2.1 and is back at 0 at 3.1.
    const Case cases[] = {
        {.name = "FadeClass_fadeIn", .keys = {{0.0f, 1.0f}, {1.0f, 0.0f}}},
        {.name = "FadeClass_fadeOut", .keys = {{0.0f, 0.0f}, {1.0f, 1.0f}}},
        {.name = "SplashClass_fade",
         .keys = {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.1f, 1.0f}, {3.1f, 0.0f}}},
        {.name = "End_Game_fadeIn", .keys = {{0.0f, 0.0f}, {3.0f, 1.0f}}},
        {.name = "End_Game_slideDown", .keys = {{0.0f, 400.0f}, {3.0f, 150.0f}}},
    };
    for (const Case& c : cases) {
        // A fresh vector for each file, so the size checked below counts that file's keys alone.
        Core::Vector<Orvane::KeyFileKey> keys;
        const std::string path = EnginePath(std::string("\\Resources\\Interpolators\\") + c.name);
        ASSERT_EQ(Orvane::ReadKeyFile(path.c_str(), keys), Orvane::KeyFileResult::Whole) << c.name;
        // The loop indexes both lists by the same i, so unequal lengths must end the test first.
        ASSERT_EQ(keys.size(), c.keys.size()) << c.name;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Exact: the fade-out must end at exactly 1.0 for the game to see it done.
            EXPECT_EQ(keys[i].time, c.keys[i].time) << c.name << " key " << i;
            EXPECT_EQ(keys[i].value, c.keys[i].value) << c.name << " key " << i;
        }
    }
}

TEST(ContentWriter, TheDefaultFontHasAGlyphGridAndMetrics) {
    // The path has no extension: the image check adds .png, while the font reader takes the base
    // as it is.
    const std::string font = EnginePath("\\Resources\\Fonts\\DefaultFont\\DefaultFont");
    // Cells are square and the sheet has as many rows as columns, so one length serves for width
    // and height.
    const int side = CadrithContent::FontCellSize * Engine::BitmapFont::CellsPerRow;
    ExpectImageSize(font + ".png", side, side);
    Engine::BitmapFont reader{Core::String(font)};
    EXPECT_EQ(reader.GetLineHeight(), static_cast<float>(CadrithContent::FontCellSize));
    // Covers codes 32 to 127. The space, code 32, is held to the same rule as the letters and
    // needs a width and an advance of its own.
    for (int c = 32; c < 128; ++c) {
        const Engine::Glyph glyph = reader.GetGlyph(c);
        // Comparing the code shows that the glyph is the one asked for and not another in its
        // place.
        EXPECT_EQ(glyph.code, c);
        EXPECT_GT(glyph.width, 0) << c;
        EXPECT_GT(glyph.advance, 0) << c;
    }
}

TEST(ContentWriter, TheSkinsHaveTheirFrameCountsInsideTheirImages) {
    for (const CadrithContent::SkinPlan& skin : CadrithContent::Skins) {
        // The folder and both files carry the skin's name, so one base path serves the .png and
        // the .gui.
        const std::string base =
            EnginePath(std::string("\\Resources\\Skins\\") + skin.name + "\\" + skin.name);
        Renderer::Surface image(0, 0, 0);
        ASSERT_TRUE(image.LoadImage(base + ".png")) << skin.name;
        GUI::SkinFrames frames;
        // The return value is compared with the planned frame count, so a file with too few or too
        // many frames stops the test.
        ASSERT_EQ(GUI::ReadSkinFile((base + ".gui").c_str(), frames),
                  static_cast<std::uint32_t>(skin.frames));
        for (const GUI::SkinFrame& frame : frames) {
            // Touching the edge is allowed: a frame at x 96 that is 32 wide just fits an image of
            // 128.
            EXPECT_LE(frame.x + frame.width, static_cast<float>(image.width)) << skin.name;
            EXPECT_LE(frame.y + frame.height, static_cast<float>(image.height)) << skin.name;
            EXPECT_LT(frame.innerLeft, frame.innerRight) << skin.name;
            // The inner top is the larger number, so inner heights count upwards from the frame's
            // bottom edge and can at most equal its height. The inner area may not be empty in
            // either direction.
            EXPECT_LT(frame.innerBottom, frame.innerTop) << skin.name;
            EXPECT_LE(frame.innerTop, frame.height) << skin.name;
        }
    }
    // These pictures have no frame file beside them in this test; decoding is the whole demand, at
    // whatever size.
    for (const char* flat :
         {"White.png", "Gray.png", "Overlays\\ComboDown.png", "Overlays\\ComboDownDisabled.png"}) {
        Renderer::Surface image(0, 0, 0);
        EXPECT_TRUE(image.LoadImage(EnginePath(std::string("\\Resources\\Skins\\") + flat)))
            << flat;
    }
}

TEST(ContentWriter, TheCursorAndTheIconDecodeAtTheirSizes) {
    ExpectImageSize(EnginePath("\\Resources\\Cursors\\Arrow.png"), 32, 32);
    SDL_Surface* icon =
        PAL::LoadIconFile(EnginePath("\\Resources\\GameIcon\\GameIcon.ico").c_str());
    // A null surface has to end the test here, since its fields are read next.
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->w, 32);
    EXPECT_EQ(icon->h, 32);
    SDL_FreeSurface(icon);
}

// Compares the trees in two steps: the same number of files, then the same bytes under each
// relative path of the first tree. Together they also rule out an extra file in the second tree.
TEST(ContentWriter, WritingTheTreeTwiceGivesIdenticalBytes) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path second =
        fs::path(testing::TempDir()) / ("cadrith_content_tree_again_" + std::to_string(::getpid()));
    // Files left by an earlier run with the same id would be counted below.
    fs::remove_all(second);
    ASSERT_TRUE(CadrithContent::WriteContentTree(second));
    std::vector<fs::path> firstFiles;
    for (const auto& entry : fs::recursive_directory_iterator(GeneratedTree()))
        if (entry.is_regular_file())
            firstFiles.push_back(fs::relative(entry.path(), GeneratedTree()));
    std::size_t secondCount = 0;
    for (const auto& entry : fs::recursive_directory_iterator(second))
        secondCount += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(firstFiles.size(), secondCount);
    // A file absent from the second tree reads as no bytes, which differs from any original that
    // has content.
    for (const fs::path& file : firstFiles)
        EXPECT_EQ(FileBytes(GeneratedTree() / file), FileBytes(second / file)) << file;
    // An empty folder adds nothing to the file counts or the byte comparison, so it is checked by
    // itself.
    EXPECT_TRUE(fs::is_directory(second / "Saves"));
    EXPECT_TRUE(fs::is_empty(second / "Saves"));
    fs::remove_all(second);
}

// Starts from the running program's own folder instead of GeneratedTree(). One key file and the
// Saves folder serve as samples of the tree there.
TEST(ContentWriter, TheBuildWroteTheTreeBesideTheExecutables) {
    const std::string folder = PAL::GetExecutableDirectory();
    Core::Vector<Orvane::KeyFileKey> keys;
    EXPECT_EQ(Orvane::ReadKeyFile((folder + "\\Resources\\Interpolators\\SplashClass_fade").c_str(),
                                  keys),
              Orvane::KeyFileResult::Whole);
    // The engine form of the folder: backslashes throughout.
    std::string saves = folder + "\\Saves";
    // Where the platform separates with slashes, std::filesystem would take a backslash as part of
    // a name, so the separators are turned before the check.
    for (char& c : saves)
        c = c == '\\' ? '/' : c;
    EXPECT_TRUE(fs::is_directory(saves)) << saves;
}

} // namespace ContentWriterTest
