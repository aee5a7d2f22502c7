/*
 * Checks how a skinned image is cut into nine slices, drawn, clipped, saved and loaded, using a
 * renderer whose textures are fakes. The fixture writes a frame table to a scratch folder, gives
 * the matching texture a size and builds an image from the path the two share. Many tests then
 * change the image, call Render and look at the queue of submitted objects, which keeps growing
 * within a test, and at the slice objects that Render fills. The dirty flag links the two: a
 * setter that changes a value raises it, and a visible Render refills the slices and clears it.
 * Other tests patch the bytes of skin files and saved records.
 */
#include "GuiTestSupport.h"

#include "gui/Gui_GuiImage.h"
#include "gui/Gui_SkinFile.h"
#include "renderer/Renderer_TextureRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace GuiImageTest {

using GUI::GuiImage;
using GUI::NRectangle;
using GUI::SkinFrame;

// A 64 x 64 frame at the texture's origin with 16-pixel borders.
constexpr SkinFrame Square{.x = 0,
                           .y = 0,
                           .width = 64,
                           .height = 64,
                           .innerLeft = 16,
                           .innerRight = 48,
                           .innerBottom = 16,
                           .innerTop = 48};
// A second frame beside it with 8-pixel borders.
constexpr SkinFrame Thin{.x = 64,
                         .y = 0,
                         .width = 64,
                         .height = 64,
                         .innerLeft = 8,
                         .innerRight = 56,
                         .innerBottom = 8,
                         .innerTop = 56};

// Gtest builds a new fixture for each test, so the queue and the skins set up by one test do not
// carry over to the next through these members.
class GuiSkin : public GuiTest::Display {
protected:
    GuiSkin() : folder("skin") {}

    // Writes the skin files of name (frame table; the texture is a fake of
    // the given size) and answers the path without extension.
    Core::String Skin(const std::string& name, std::initializer_list<SkinFrame> frames,
                      int textureWidth = 64, int textureHeight = 64) {
        // The table and the texture must share this base path, because GuiImage is given one path
        // and derives both file names from it.
        const std::string base = folder / name;
        GuiTest::WriteSkinFile(base + ".gui",
                               std::span<const SkinFrame>(frames.begin(), frames.size()));
        // Slice texture coordinates are frame pixels divided by this size, so a skin with two
        // frames side by side has to pass 128 here or its expected coordinates would not hold.
        renderer->SetTextureSize(base + ".png", textureWidth, textureHeight);
        return Core::String(base);
    }

    // The image starts at position (0, 0) with the first frame of the table; tests that need
    // another place or frame set it afterwards.
    Core::Ref<GuiImage> Image(const Core::String& path, float width, float height) {
        return Core::Ref<GuiImage>(new GuiImage(path, Math::Point2D(width, height)));
    }

    // Takes just the position and size out of a textured rectangle, so that a comparison leaves
    // the texture coordinates out and they can be checked one by one with a float tolerance.
    static NRectangle Place(const GUI::TRectangle& r) { return r; }

    GuiTest::ScratchFolder folder;
    // Larger than the images drawn with it, so a test that passes it to Render sees no slice cut
    // or dropped by clipping.
    const NRectangle display{0, 0, 800, 600};
};

TEST_F(GuiSkin, NineSlicesStretchTheMiddleAndKeepTheBorders) {
    const auto image = Image(Skin("Square", {Square}), 100, 50);
    // With 16-pixel borders the middle column is 100 - 32 = 68 wide and the middle row 50 - 32 =
    // 18 high. The y axis points up, so the top row starts at 20 + 50 - 16 = 54.
    image->SetPosition({10, 20});
    EXPECT_EQ(image->GetLeftBorder(), 16.0f);
    EXPECT_EQ(image->GetRightBorder(), 16.0f);
    EXPECT_EQ(image->GetTopBorder(), 16.0f);
    EXPECT_EQ(image->GetBottomBorder(), 16.0f);
    const struct {
        GuiImage::Slice slice;
        NRectangle place;
        float u0, v0, u1, v1;
    } cases[] = {
        {GuiImage::TopLeft, {10, 54, 16, 16}, 0, 0.75f, 0.25f, 1},
        {GuiImage::Top, {26, 54, 68, 16}, 0.25f, 0.75f, 0.75f, 1},
        {GuiImage::TopRight, {94, 54, 16, 16}, 0.75f, 0.75f, 1, 1},
        {GuiImage::Left, {10, 36, 16, 18}, 0, 0.25f, 0.25f, 0.75f},
        {GuiImage::Centre, {26, 36, 68, 18}, 0.25f, 0.25f, 0.75f, 0.75f},
        {GuiImage::Right, {94, 36, 16, 18}, 0.75f, 0.25f, 1, 0.75f},
        {GuiImage::BottomLeft, {10, 20, 16, 16}, 0, 0, 0.25f, 0.25f},
        {GuiImage::Bottom, {26, 20, 68, 16}, 0.25f, 0, 0.75f, 0.25f},
        {GuiImage::BottomRight, {94, 20, 16, 16}, 0.75f, 0, 1, 0.25f},
    };
    for (const auto& test : cases) {
        const GUI::TRectangle& slice = image->GetSlice(test.slice);
        EXPECT_EQ(Place(slice), test.place) << "slice " << test.slice;
        // Corners run counterclockwise from the bottom left: 0 holds (u0, v0), 1 is at the right
        // edge, 2 holds (u1, v1) and 3 is at the top edge. Checking one value each of corners 1
        // and 3 catches a swapped winding that the two diagonal corners would miss.
        EXPECT_FLOAT_EQ(slice.GetTexCoord(0)[0], test.u0) << "slice " << test.slice;
        EXPECT_FLOAT_EQ(slice.GetTexCoord(0)[1], test.v0) << "slice " << test.slice;
        EXPECT_FLOAT_EQ(slice.GetTexCoord(2)[0], test.u1) << "slice " << test.slice;
        EXPECT_FLOAT_EQ(slice.GetTexCoord(2)[1], test.v1) << "slice " << test.slice;
        EXPECT_FLOAT_EQ(slice.GetTexCoord(1)[0], test.u1) << "slice " << test.slice;
        EXPECT_FLOAT_EQ(slice.GetTexCoord(3)[1], test.v1) << "slice " << test.slice;
    }
}

TEST_F(GuiSkin, AFrameCountsItsRowsUpFromTheImagesBottomRow) {
    // The frame sits 64 pixels up in a 64 x 128 texture: its v runs 0.5 to 1.
    const auto image = Image(Skin("Upper",
                                  {{.x = 0,
                                    .y = 64,
                                    .width = 64,
                                    .height = 64,
                                    .innerLeft = 16,
                                    .innerRight = 48,
                                    .innerBottom = 16,
                                    .innerTop = 48}},
                                  64, 128),
                             64, 64);
    // The bottom edge is 64 / 128 = 0.5, the top edge (64 + 64) / 128 = 1, and the centre starts
    // above the border at (64 + 16) / 128 = 0.625.
    EXPECT_FLOAT_EQ(image->GetSlice(GuiImage::BottomLeft).GetTexCoord(0)[1], 0.5f);
    EXPECT_FLOAT_EQ(image->GetSlice(GuiImage::TopLeft).GetTexCoord(2)[1], 1.0f);
    EXPECT_FLOAT_EQ(image->GetSlice(GuiImage::Centre).GetTexCoord(0)[1], 0.625f);
}

TEST_F(GuiSkin, ANarrowImageClampsItsMiddleToNothingButPlacesWithTheWholeBorders) {
    // The borders need 32 pixels but the image has 20, so the middle would be -12 wide and is
    // clamped to 0.
    const auto image = Image(Skin("Square", {Square}), 20, 50);
    image->SetPosition({100, 0});
    EXPECT_EQ(image->GetSlice(GuiImage::Centre).GetWidth(), 0.0f);
    EXPECT_EQ(image->GetSlice(GuiImage::Left).GetWidth(), 16.0f);
    // The right column is placed from the image's right edge, 100 + 20 - 16 = 104, and so overlaps
    // the left column, which reaches 116. Neither border is shrunk to fit.
    EXPECT_EQ(image->GetSlice(GuiImage::Right).GetLeft(), 104.0f);
    image->Render(display);
    // The left and right columns only: top, centre and bottom are empty.
    EXPECT_EQ(Queued().size(), 6u);
    for (const auto& object : Queued())
        for (int slice : {GuiImage::Top, GuiImage::Centre, GuiImage::Bottom})
            EXPECT_NE(object.Get(), image->GetSliceContext(slice).Get());
}

TEST_F(GuiSkin, SlicesAreRefilledOnlyWhenSomethingTheyShowChanged) {
    const auto image = Image(Skin("Square", {Square}), 100, 50);
    image->Render(display);
    EXPECT_EQ(Queued().size(), 9u);
    EXPECT_FALSE(image->IsDirty());
    // A mark the next fill would overwrite.
    const auto& centre = image->GetSliceContext(GuiImage::Centre);
    // The image's own depth is 0, so -5 can survive a Render only if the slice object was not
    // filled again. The reference stays valid throughout because refilling reuses the same object.
    centre->depth = -5.0f;
    image->Render(display);
    EXPECT_EQ(centre->depth, -5.0f) << "the same clip twice refills once";
    // The queue is not emptied between the two calls, so 9 + 9 objects are in it. Skipping the
    // refill must not skip the submission.
    EXPECT_EQ(Queued().size(), 18u) << "resubmitted every frame";

    // The image spans x 0 to 100 and lies wholly inside both clip rectangles, so it is the changed
    // rectangle itself, not a different visible part, that causes the refill.
    image->Render({0, 0, 400, 600});
    EXPECT_EQ(centre->depth, 0.0f) << "a new clip rectangle refills";

    centre->depth = -5.0f;
    image->SetColor({1, 0, 0, 1});
    EXPECT_TRUE(image->IsDirty());
    image->Render({0, 0, 400, 600});
    EXPECT_EQ(centre->depth, 0.0f);
    EXPECT_EQ(centre->color, (Math::Color{1, 0, 0, 1}));

    centre->depth = -5.0f;
    // Setters compare with the stored value before raising the flag. Opacity 1, depth 0 and
    // position (0, 0) are what the image has held since it was built.
    image->SetColor({1, 0, 0, 1});
    image->SetOpacity(1.0f);
    image->SetDepth(0.0f);
    image->SetPosition({0, 0});
    EXPECT_FALSE(image->IsDirty()) << "setting the same values changes nothing";
}

TEST_F(GuiSkin, TheSliceObjectsCarryTheImagesDepthOpacityAndClip) {
    const auto image = Image(Skin("Square", {Square}), 100, 50);
    // Leaves shared drawing state switched on that would mirror the slices, so the image has to
    // set the flip itself before it fills them.
    graphics->SetFlipHorizontal(true); // a drawer before this one
    image->SetDepth(2.5f);
    image->SetOpacity(0.5f);
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    image->Render({0, 0, 50, 600});
    const auto& centre = *image->GetSliceContext(GuiImage::Centre);
    EXPECT_EQ(centre.depth, 2.5f);
    EXPECT_EQ(centre.color, (Math::Color{0.2f, 0.4f, 0.6f, 0.5f}));
    // The centre runs from x = 16 to 84 and is cut at 50, so corner 1, on its right edge, moves in
    // to 50.
    EXPECT_EQ(centre.positions[1].x, 50.0f); // cut at the clip
    EXPECT_FLOAT_EQ(centre.texCoords[0], 0.25f) << "not mirrored";
    // The right column starts at x = 84, beyond the clip edge at 50, so nothing of it is left and
    // its state flag is cleared.
    EXPECT_EQ(image->GetSliceContext(GuiImage::Right)->GetStateFlag(), 0);
}

TEST_F(GuiSkin, AnInvisibleImageSubmitsAndRefillsNothing) {
    const auto image = Image(Skin("Square", {Square}), 100, 50);
    image->SetVisible(false);
    image->Render(display);
    EXPECT_TRUE(Queued().empty());
    // The flag has to stay up while the image is hidden; otherwise the first Render after showing
    // it would submit slice objects that were never filled.
    EXPECT_TRUE(image->IsDirty());
    EXPECT_FALSE(image->GetSliceContext(GuiImage::Centre)->effect);
}

TEST_F(GuiSkin, SetFrameIgnoresIndicesPastTheTableAndTheCurrentOne) {
    const auto image = Image(Skin("Two", {Square, Thin}, 128, 64), 100, 50);
    // A new image is dirty, so it is rendered once first; without this the checks below could not
    // tell an ignored call from one that changed something.
    image->Render(display);
    // The table holds frames 0 and 1, so 2 is the first index past its end.
    image->SetFrame(2);
    EXPECT_EQ(image->GetFrame(), 0u);
    EXPECT_FALSE(image->IsDirty());
    image->SetFrame(0);
    EXPECT_FALSE(image->IsDirty());
    image->SetFrame(1);
    EXPECT_EQ(image->GetFrame(), 1u);
    EXPECT_TRUE(image->IsDirty());
    EXPECT_EQ(image->GetLeftBorder(), 8.0f);
    // The second frame starts at x = 64 and its border is 8 wide, so the centre begins at pixel 72
    // of 128.
    EXPECT_FLOAT_EQ(image->GetSlice(GuiImage::Centre).GetTexCoord(0)[0], 72.0f / 128.0f);
}

TEST_F(GuiSkin, ChangingSkinKeepsSizeColourOpacityDepthAndAnExistingFrame) {
    const auto image = Image(Skin("Two", {Square, Thin}, 128, 64), 100, 50);
    image->SetFrame(1);
    image->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    image->SetOpacity(0.25f);
    image->SetDepth(3.0f);
    image->SetPosition({40, 40});
    // Builds a separate image and leaves this one as it was, which is why the same source can be
    // used again below.
    const auto same = image->CreateWithSkin(Skin("Other", {Square, Thin}, 128, 64));
    EXPECT_EQ(same->GetFrame(), 1u);
    EXPECT_EQ(same->GetWidth(), 100.0f);
    EXPECT_EQ(same->GetHeight(), 50.0f);
    EXPECT_EQ(same->GetColor(), (Math::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(same->GetOpacity(), 0.25f);
    EXPECT_EQ(same->GetDepth(), 3.0f);
    EXPECT_EQ(same->GetPosition(), (Math::Point2D{0, 0})) << "the owner places it";
    EXPECT_TRUE(same->IsDirty());

    // Frame 1 does not exist in a table of one, so the new image falls back to frame 0 instead of
    // keeping an index that is out of range.
    const auto fewer = image->CreateWithSkin(Skin("One", {Square}));
    EXPECT_EQ(fewer->GetFrame(), 0u);
}

// --- The ".gui" file as outside input.

TEST_F(GuiSkin, ACorruptSkinFileGivesAnImageThatDrawsNothingWithoutAnException) {
    const std::string base = folder / "Corrupt";
    // The texture has a valid size, so it can only be the frame table that keeps the image from
    // drawing.
    renderer->SetTextureSize(base + ".png", 64, 64);
    // Gives the four bytes of a count as they lie in memory, the form in which the table's leading
    // count is stored.
    const auto count = [](std::uint32_t n) {
        std::string bytes(4, '\0');
        std::memcpy(bytes.data(), &n, 4);
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"count cut short", std::string(3, '\x01')},
        {"huge count, no frames", count(0xFFFFFFFFu)},
        {"count of two, half a frame", count(2) + std::string(16, '\0')},
        {"count of zero", count(0)},
    };
    for (const auto& test : cases) {
        GuiTest::WriteBytes(base + ".gui", test.bytes.data(), test.bytes.size());
        Core::Ref<GuiImage> image;
        EXPECT_NO_THROW(image = Image(Core::String(base), 100, 50)) << test.what;
        // Must be an ASSERT, since the lines below dereference the image.
        ASSERT_TRUE(image) << test.what;
        EXPECT_TRUE(image->GetFrames().empty()) << test.what;
        EXPECT_FALSE(image->HasFrame()) << test.what;
        image->Render(display);
        EXPECT_TRUE(Queued().empty()) << test.what;
    }
    // No file at all.
    const auto missing = Image(Core::String(folder / "Missing"), 100, 50);
    EXPECT_TRUE(missing->GetFrames().empty());
    missing->Render(display);
    EXPECT_TRUE(Queued().empty());
}

TEST(GuiSkinFile, TheCountIsCappedAtTheWholeFramesTheBytesHold) {
    Core::MemoryFile file;
    const SkinFrame frames[] = {Square, Thin, Square};
    GUI::WriteSkinFrames(file, frames);
    // Claim a thousand frames; only the three that are there are read.
    const std::uint32_t claimed = 1000;
    // Overwrites the leading count and leaves the frames behind it untouched.
    std::memcpy(file.GetBuffer().GetData(), &claimed, 4);
    // Half a frame of trailing bytes.
    for (int i = 0; i < 16; ++i)
        file << std::uint8_t{0};
    // The bytes are now 4 + 3 * 32 + 16 = 116. Behind the count lie 112, which is 3.5 frames of 32
    // bytes, so the count is capped at 3.
    Core::MemoryFile reader(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    GUI::SkinFrames read;
    EXPECT_EQ(GUI::ReadSkinFrames(reader, read), 3u);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1], Thin);

    // A count below what is there reads that many.
    const std::uint32_t one = 1;
    std::memcpy(file.GetBuffer().GetData(), &one, 4);
    Core::MemoryFile first(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    EXPECT_EQ(GUI::ReadSkinFrames(first, read), 1u);
    EXPECT_EQ(read[0], Square);
}

// --- Save and Load.

TEST_F(GuiSkin, SaveAndLoadKeepSlicesBordersFramesAndColoursExactly) {
    const auto image = Image(Skin("Two", {Square, Thin}, 128, 64), 100.5f, 50.25f);
    image->SetFrame(1);
    image->SetPosition({12.5f, 7.0f});
    image->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    image->SetOpacity(0.7f);
    image->SetDepth(1.5f);
    // Stores the clip rectangle that the loaded image must give back, and clears the dirty flag,
    // so the loaded image being dirty shows that the flag is not carried over.
    image->Render({0, 0, 300, 200});

    Core::MemoryFile file;
    Core::WriteObject(file, image.Get());
    Core::MemoryFile reader(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    Core::Ref<GuiImage> loaded;
    Core::ReadObjectRef(reader, loaded);
    ASSERT_FALSE(reader.Failed());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), image->GetName());
    for (int k = 0; k < GuiImage::SliceCount; ++k)
        EXPECT_EQ(loaded->GetSlice(k), image->GetSlice(k)) << "slice " << k;
    EXPECT_EQ(loaded->GetLeftBorder(), image->GetLeftBorder());
    EXPECT_EQ(loaded->GetTopBorder(), image->GetTopBorder());
    EXPECT_EQ(loaded->GetTextureWidth(), 128.0f);
    EXPECT_EQ(loaded->GetTextureHeight(), 64.0f);
    EXPECT_TRUE(loaded->IsVisible());
    EXPECT_EQ(loaded->GetColor(), image->GetColor());
    EXPECT_EQ(loaded->GetOpacity(), 0.7f);
    EXPECT_EQ(loaded->GetWidth(), 100.5f);
    EXPECT_EQ(loaded->GetHeight(), 50.25f);
    EXPECT_EQ(loaded->GetDepth(), 1.5f);
    EXPECT_EQ(loaded->GetPosition(), image->GetPosition());
    EXPECT_EQ(loaded->GetFrame(), 1u);
    EXPECT_EQ(loaded->GetFrames(), image->GetFrames());
    EXPECT_EQ(loaded->GetClipRectangle(), NRectangle(0, 0, 300, 200));
    EXPECT_EQ(loaded->GetTexture(), image->GetTexture());
    EXPECT_TRUE(loaded->IsDirty());
    // Slice objects belong to one image; sharing them would let one image's refill change what the
    // other has submitted.
    EXPECT_NE(loaded->GetSliceContext(0), image->GetSliceContext(0));

    // This clip differs from the one used before saving, but the image fits inside both, so the
    // refilled corner must match.
    loaded->Render(display);
    EXPECT_EQ(loaded->GetSliceContext(GuiImage::Centre)->positions[0],
              image->GetSliceContext(GuiImage::Centre)->positions[0]);
}

TEST_F(GuiSkin, ALoadedFrameIndexPastTheTableMeansNoFrame) {
    const auto image = Image(Skin("Square", {Square}), 100, 50);
    Core::MemoryFile file;
    // Save is called directly, so the record starts with the name: a 4-byte length and then its
    // characters.
    image->Save(file);
    // The frame index sits after the name, the slices and fourteen floats.
    const std::size_t nameBytes = 4 + image->GetName().size();
    // After the name come 9 * 48 = 432 bytes of slices and 65 bytes of fixed fields, so the index
    // starts at nameBytes + 497. This sum depends on the order and sizes in which Save writes, and
    // must change along with them.
    const std::size_t at = nameBytes + 9 * 48 + 4 * 4 + 2 * 4 + 1 + 4 * 4 + 4 * 4 + 2 * 4;
    const std::uint32_t past = 7;
    std::memcpy(file.GetBuffer().GetData() + at, &past, 4);

    const Core::Ref<GuiImage> loaded(new GuiImage());
    loaded->Load(file);
    ASSERT_FALSE(file.Failed());
    // Load keeps the index as stored instead of correcting it, so drawing code has to ask HasFrame
    // first. Choosing a frame that exists makes the image usable again.
    EXPECT_EQ(loaded->GetFrame(), 7u);
    EXPECT_FALSE(loaded->HasFrame());
    loaded->Render(display);
    EXPECT_TRUE(Queued().empty());
    loaded->SetFrame(0);
    loaded->Render(display);
    EXPECT_EQ(Queued().size(), 9u);
}

TEST_F(GuiSkin, ARecordWithoutANameLoadsWithoutLookingUpAPicture) {
    // Saved with a frame and shown, but with no skin named.
    const auto named = Image(Skin("Square", {Square}), 100, 50);
    Core::MemoryFile file;
    named->Save(file);
    const std::size_t nameBytes = 4 + named->GetName().size();
    Core::MemoryFile unnamed;
    const std::uint32_t empty = 0;
    // A length of zero stands in for the name, and the rest of the record follows unchanged, so
    // the frame table is still there to load.
    unnamed.Write(&empty, 4);
    unnamed.Write(file.GetBuffer().GetData() + nameBytes,
                  static_cast<std::uint32_t>(file.GetBuffer().GetSize() - nameBytes));

    Core::MemoryFile reader(unnamed.GetBuffer().GetData(), unnamed.GetBuffer().GetSize());
    const Core::Ref<GuiImage> loaded(new GuiImage());
    loaded->Load(reader);
    ASSERT_FALSE(reader.Failed());
    EXPECT_TRUE(loaded->GetName().empty());
    EXPECT_TRUE(loaded->HasFrame());
    EXPECT_FALSE(loaded->GetTexture());
    // Adding the extension to an empty name would give just ".png"; the registry must not have
    // been asked to create that entry.
    EXPECT_EQ(Renderer::TextureRegistry::GetInstance()->Find(".png"), nullptr);
}

TEST_F(GuiSkin, ASavedRecordWhoseFrameCountOutrunsItsBytesIsRefused) {
    const auto image = Image(Skin("Square", {Square}), 100, 50);
    Core::MemoryFile file;
    image->Save(file);
    // The extra 4 at the end steps over the frame index to the frame count that follows it.
    const std::size_t at =
        4 + image->GetName().size() + 9 * 48 + 4 * 4 + 2 * 4 + 1 + 4 * 4 + 4 * 4 + 2 * 4 + 4;
    // At 32 bytes a frame this count asks for 2^33 bytes, which wraps to 0 in 32-bit arithmetic. A
    // size check made that way would accept it.
    const std::uint32_t huge = 0x10000000u;
    std::memcpy(file.GetBuffer().GetData() + at, &huge, 4);
    const Core::Ref<GuiImage> loaded(new GuiImage());
    EXPECT_NO_THROW(loaded->Load(file));
    EXPECT_TRUE(file.Failed());
    // The name comes before the count in the record, yet it is not kept: a load that fails partway
    // leaves the image as empty as it was built.
    EXPECT_TRUE(loaded->GetName().empty());
    EXPECT_TRUE(loaded->GetFrames().empty());
}

} // namespace GuiImageTest
