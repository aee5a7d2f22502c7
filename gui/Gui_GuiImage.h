#pragma once

// GUI::GuiImage: a skin image, stretched to any size without distorting its
// borders.
//
// A skin named N lives in its own folder: GUI::GetSkinPath(N) gives the path
// without extension, to which the image appends ".gui" (the frame table,
// "gui/Gui_SkinFile.h") and ".png" (the texture, without mipmaps). The
// current frame is cut into nine slices by its inner lines: four corners
// that keep their size, four edges that stretch one way, and the centre that
// stretches both ways; nothing is tiled. Borders larger than the image are
// clamped in size, but the slices are placed with the unclamped borders.
//
// Drawing is retained: the image owns one screen object per slice and
// refills them only when something they show has changed (dirty) or the clip
// rectangle moved; a still image costs at most nine submissions a frame.
// Slices smaller than 1 x 1 pixel are not submitted. An image without a
// current frame (no ".gui" file, an empty table, or a loaded frame index past
// the table) draws nothing.
//
// Record in an object graph (registered as "GUI::GuiImage"):
//   name (string); the nine slices in slice order, twelve floats each (left,
//   bottom, width, height, then u, v of corners 0 to 3); the left, right,
//   top and bottom borders; texture width and height (floats); visible
//   (byte); colour (4 floats); opacity, width, height, depth (floats);
//   position (2 floats); current frame (u32); the frame table (u32 count,
//   eight floats a frame); the clip rectangle (4 floats).

#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "gui/Gui_ImageRenderContext.h"
#include "gui/Gui_NRectangle.h"
#include "gui/Gui_SkinFile.h"
#include "gui/Gui_TRectangle.h"
#include "math/Math_Color.h"
#include "math/Math_Point2D.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>

namespace GUI {

class GuiImage : public Core::Object {
public:
    // The slices, in the order of the slice arrays.
    enum Slice : int {
        TopLeft,
        Top,
        TopRight,
        Left,
        Centre,
        Right,
        BottomLeft,
        Bottom,
        BottomRight,
        SliceCount
    };

    // What the class registry makes: an empty name, zero values, invisible;
    // Load supplies the rest.
    GuiImage();
    // The skin at name (the path without extension) at size (width, height),
    // visible, white, opaque, frame 0, placed at (0, 0). An empty name reads
    // nothing and leaves the image invisible with zero values.
    GuiImage(const Core::String& name, const Math::Point2D& size);
    // The skin at name with model's visibility, opacity, size, depth and
    // colour, and model's frame when the new table has it (else frame 0). The
    // position and clip rectangle are not taken over.
    GuiImage(const Core::String& name, const GuiImage& model);
    ~GuiImage() override;

    // A new image of the skin at name that keeps this one's size, colour,
    // opacity, depth and frame: how a control changes its skin.
    Core::Ref<GuiImage> CreateWithSkin(const Core::String& name) const;

    // Setters mark the image dirty only when the value changes.
    void SetPosition(const Math::Point2D& position);
    void SetWidth(float value);
    void SetHeight(float value);
    // Ignored for an index past the table or the current index.
    void SetFrame(std::uint32_t index);
    void SetColor(const Math::Color& value);
    void SetOpacity(float value);
    void SetDepth(float value);
    // Does not mark the image dirty: nothing is refilled by showing it.
    void SetVisible(bool on) { visible = on ? 1 : 0; }

    // Sizes and texture coordinates of the slices for the current frame (all
    // zero without one), and their places from the position and the borders.
    // Neither marks the image dirty.
    void ComputeSlices();
    void PlaceSlices();

    // Refills the slice objects when dirty or when clip differs from the last
    // fill's (needs the GUI's drawing context; without one the image stays
    // dirty).
    void Prepare(const NRectangle& clip);
    // When visible and with a current frame: Prepare, then queue every slice
    // of at least 1 x 1 pixel.
    void Render(const NRectangle& clip);

    Core::File& Save(Core::File& file) override;
    // A stream that fails on the way, or whose frame count outruns its bytes,
    // changes nothing.
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override;

    // --- Inspection.
    const Core::String& GetName() const { return name; }
    const TRectangle& GetSlice(int slice) const;
    const Core::Ref<ImageRenderContext>& GetSliceContext(int slice) const;
    float GetLeftBorder() const { return leftBorder; }
    float GetRightBorder() const { return rightBorder; }
    float GetTopBorder() const { return topBorder; }
    float GetBottomBorder() const { return bottomBorder; }
    const Core::Ref<Renderer::ITexture>& GetTexture() const { return texture; }
    float GetTextureWidth() const { return textureWidth; }
    float GetTextureHeight() const { return textureHeight; }
    bool IsVisible() const { return visible != 0; }
    const Math::Color& GetColor() const { return color; }
    float GetOpacity() const { return opacity; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    float GetDepth() const { return depth; }
    const Math::Point2D& GetPosition() const { return position; }
    std::uint32_t GetFrame() const { return currentFrame; }
    const SkinFrames& GetFrames() const { return frames; }
    // The current frame exists in the table.
    bool HasFrame() const { return currentFrame < frames.size(); }
    bool IsDirty() const { return dirty != 0; }
    const NRectangle& GetClipRectangle() const { return clipRectangle; }

private:
    // Reads name + ".gui" and takes name + ".png".
    void LoadSkin();
    void CreateSliceContexts();

    Core::String name;
    TRectangle slices[SliceCount];
    float leftBorder = 0.0f;
    float rightBorder = 0.0f;
    float topBorder = 0.0f;
    float bottomBorder = 0.0f;
    Core::Ref<Renderer::ITexture> texture;
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    std::uint8_t visible = 0;
    Math::Color color = Math::Color::Black;
    float opacity = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float depth = 0.0f;
    Math::Point2D position;
    std::uint32_t currentFrame = 0;
    SkinFrames frames;
    Core::Ref<ImageRenderContext> sliceContexts[SliceCount];
    std::uint8_t dirty = 0;
    NRectangle clipRectangle;
};

} // namespace GUI
