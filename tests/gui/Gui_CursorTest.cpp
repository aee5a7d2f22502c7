/*
 * Checks that a cursor draws its image as a quad placed by its hot spot, and that a manager draws
 * whichever cursor it currently holds. The fixture supplies one arrow cursor; tests draw it
 * directly or through a manager, then read back the quad and the render queue. One test feeds a
 * mouse position from a scripted device source, which has to be installed before the mouse is used
 * and removed after it is gone. The save and load tests go through memory files, one of them cut
 * short to make loading fail.
 */
#include "GuiTestSupport.h"
#include "support/FakeDeviceSource.h"

#include "core/Core_ClassRegistry.h"
#include "gui/Gui_Cursor.h"
#include "gui/Gui_CursorManager.h"
#include "gui/Gui_GuiImage.h"
#include "gui/Gui_MousePosition.h"
#include "gui/Gui_ResourcePaths.h"
#include "input/Input_Mouse.h"
#include "renderer/Renderer_TextureRegistry.h"

#include <gtest/gtest.h>

#include <limits>

namespace GuiCursorTest {

using GUI::Cursor;
using GUI::CursorManager;

class GuiCursor : public GuiTest::Display {
protected:
    GuiCursor() : arrow(new Cursor(GUI::GetCursorPath("Arrow.png"))) {
        // With y growing upwards, (0, 32) is the top left corner of the 32 pixel quad, so the
        // image hangs below the mouse.
        arrow->SetHotSpot({0.0f, 32.0f});
    }

    const Engine::TextRenderContext& Quad() const { return *arrow->GetRenderContext(); }

    Core::Ref<Cursor> arrow;
};

TEST_F(GuiCursor, TheHotSpotSitsOnTheMouseAndTheQuadIs32PixelsWhateverTheImage) {
    // An image neither square nor 32 pixels wide: a quad sized from it would fail the corner
    // checks below.
    renderer->SetTextureSize(std::string(GUI::GetCursorPath("Arrow.png")), 64, 16);
    const Core::Ref<Cursor> cursor(new Cursor(GUI::GetCursorPath("Arrow.png")));
    cursor->SetHotSpot({0.0f, 32.0f});
    cursor->Draw({100.0f, 200.0f}, 0.016f);
    const Engine::TextRenderContext& quad = *cursor->GetRenderContext();
    // Bottom left is the mouse minus the hot spot, (100 - 0, 200 - 32); the opposite corner lies
    // 32 further each way, at (132, 200).
    EXPECT_EQ(quad.positions[0], (Math::Vector3D{100, 168, 0}));
    EXPECT_EQ(quad.positions[2], (Math::Vector3D{132, 200, 0}));
    EXPECT_EQ(quad.texCoords[0], 0.0f);
    EXPECT_EQ(quad.texCoords[4], 1.0f);
    EXPECT_EQ(quad.texCoords[5], 1.0f);
    EXPECT_EQ(quad.texture, cursor->GetTexture());
    EXPECT_TRUE(cursor->GetTexture()->HasMipmaps());
    // After every other screen object.
    EXPECT_EQ(quad.depth, std::numeric_limits<float>::max());
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0].Get(), cursor->GetRenderContext().Get());
}

TEST_F(GuiCursor, DrawingStartsFromAResetDrawingState) {
    // Each leftover would show if it were used: the clip would remove the whole quad, the flip
    // would put 1 in the first texture coordinate, and the opacity would make the colour
    // transparent.
    graphics->SetClipRectangle({0, 0, 10, 10});
    graphics->SetFlipHorizontal(true);
    graphics->SetOpacity(0.0f);
    arrow->Draw({100.0f, 200.0f}, 0.0f);
    EXPECT_EQ(Quad().GetStateFlag(), 1);
    EXPECT_EQ(Quad().color, Math::Color::White);
    EXPECT_EQ(Quad().texCoords[0], 0.0f);
}

TEST_F(GuiCursor, AtTheRightEdgeThePartOutsideTheDisplayIsCutAwayWithItsTexture) {
    arrow->Draw({790.0f, 300.0f}, 0.0f);
    // The quad would reach 790 + 32 = 822; cut at 800 it keeps 10 of its 32 pixels, and the same
    // share of the texture.
    EXPECT_EQ(Quad().positions[1].x, 800.0f);
    EXPECT_FLOAT_EQ(Quad().texCoords[2], 10.0f / 32.0f);
    arrow->Draw({800.0f, 300.0f}, 0.0f); // less than a pixel left
    EXPECT_EQ(Quad().GetStateFlag(), 0);
    // The one entry is from the first draw; the invisible quad was not queued again.
    EXPECT_EQ(Queued().size(), 1u);
}

TEST_F(GuiCursor, AManagerWithoutACursorDrawsAndQueuesNothing) {
    CursorManager manager;
    EXPECT_EQ(CursorManager::GetInstance(), &manager);
    manager.Update(0.016f);
    EXPECT_TRUE(Queued().empty());
    // Without a mouse the position is (0, 0): a hot spot there keeps the
    // quad on the display.
    arrow->SetHotSpot({0.0f, 0.0f});
    manager.SetCursor(arrow);
    manager.Update(0.016f);
    EXPECT_EQ(Queued().size(), 1u);
    manager.SetCursor(nullptr);
    manager.Update(0.016f);
    // The queue is not cleared in between, so an unchanged count shows that the update without a
    // cursor added nothing.
    EXPECT_EQ(Queued().size(), 1u);
}

TEST_F(GuiCursor, TheManagerDrawsTheCurrentCursorAtTheGuiMousePosition) {
    OrvaneTest::FakeDeviceSource source;
    source.clientArea = {0, 0, 800, 600};
    // The source is a local that the input system points to. The inner block destroys the mouse
    // and the manager first, and only then is the source taken out.
    Input::SetDeviceSource(&source);
    {
        const Core::Ref<Input::Mouse> mouse = Input::Mouse::Create();
        mouse->SetWindow(OrvaneTest::FakeWindow());
        // Screen row 399 from the top is row 200 from the bottom.
        source.cursorX = 100;
        source.cursorY = 399;
        mouse->Update();
        mouse->Update();
        // Rows count from 0, so the flip is 600 - 1 - 399 = 200.
        ASSERT_EQ(GUI::GetGuiMousePosition(), (Math::Point2D{100.0f, 200.0f}));

        CursorManager manager;
        manager.SetCursor(arrow);
        manager.Update(0.0f);
        EXPECT_EQ(Quad().positions[0], (Math::Vector3D{100, 168, 0}));
    }
    Input::SetDeviceSource(nullptr);
    EXPECT_EQ(GUI::GetGuiMousePosition(), (Math::Point2D{0.0f, 0.0f}));
}

TEST_F(GuiCursor, SaveAndLoadKeepTheHotSpotAndTheImagePath) {
    const Core::Ref<CursorManager> manager(new CursorManager());
    manager->SetCursor(arrow);
    Core::MemoryFile file;
    Core::WriteObject(file, manager.Get());

    Core::MemoryFile reader(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    Core::Ref<CursorManager> loaded;
    Core::ReadObjectRef(reader, loaded);
    ASSERT_FALSE(reader.Failed());
    ASSERT_TRUE(loaded);
    const Core::Ref<Cursor> cursor = loaded->GetCursor();
    ASSERT_TRUE(cursor);
    // Loading builds a new cursor instead of finding the existing one.
    EXPECT_NE(cursor, arrow);
    EXPECT_EQ(cursor->GetHotSpot(), (Math::Point2D{0.0f, 32.0f}));
    EXPECT_EQ(cursor->GetFileName(), arrow->GetFileName());
    // The same image, shared through the texture registry; a screen object of
    // its own.
    EXPECT_EQ(cursor->GetTexture(), arrow->GetTexture());
    ASSERT_TRUE(cursor->GetRenderContext());
    EXPECT_NE(cursor->GetRenderContext(), arrow->GetRenderContext());
}

TEST_F(GuiCursor, ACursorCutShortOnLoadStaysAsItWas) {
    Core::MemoryFile file;
    arrow->Save(file);
    // The missing bytes are at the end, so Load has already read data when it fails; none of that
    // may reach the cursor.
    Core::MemoryFile truncated(file.GetBuffer().GetData(), file.GetBuffer().GetSize() - 2);
    const Core::Ref<Cursor> cursor(new Cursor());
    const Core::Ref<Renderer::ITexture> texture = cursor->GetTexture();
    cursor->Load(truncated);
    EXPECT_TRUE(truncated.Failed());
    EXPECT_EQ(cursor->GetHotSpot(), (Math::Point2D{0.0f, 0.0f}));
    EXPECT_TRUE(cursor->GetFileName().empty());
    EXPECT_EQ(cursor->GetTexture(), texture);
}

TEST_F(GuiCursor, AnEmptyPathTakesTheRegistrysTextureOfThatNameAsAnyPathDoes) {
    const Core::Ref<Renderer::ITexture> ofEmptyName =
        Renderer::TextureRegistry::GetTexture("", true);
    ASSERT_TRUE(ofEmptyName);
    // What the class registry makes before Load supplies a path.
    const Core::Ref<Cursor> made(new Cursor());
    EXPECT_EQ(made->GetTexture(), ofEmptyName);
    // A saved cursor whose path is empty, loaded over the arrow.
    Core::MemoryFile file;
    made->Save(file);
    Core::MemoryFile reader(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    // The arrow already has a path and a texture, so Load has to replace both.
    arrow->Load(reader);
    ASSERT_FALSE(reader.Failed());
    EXPECT_TRUE(arrow->GetFileName().empty());
    EXPECT_EQ(arrow->GetTexture(), ofEmptyName);
}

TEST(GuiRegistrations, EveryGuiClassNameCreatesItsObject) {
    for (const char* name : {"GUI::Cursor", "GUI::CursorManager", "GUI::GuiImage"}) {
        // The name must work in both directions: it creates an object, and that object reports the
        // same name. The assertion stops the test before a null object is used.
        const Core::Ref<Core::Object> object(Core::CreateObject(name));
        ASSERT_TRUE(object) << name;
        EXPECT_STREQ(object->GetClassName(), name);
    }
}

} // namespace GuiCursorTest
