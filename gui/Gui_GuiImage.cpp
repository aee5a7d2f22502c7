#include "gui/Gui_GuiImage.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_FileFloats.h"
#include "gui/Gui_Display.h"
#include "gui/Gui_Graphics.h"
#include "renderer/Renderer_TextureRegistry.h"

namespace GUI {

namespace GuiImageDetail {

const Core::ClassRegistration registration("GUI::GuiImage", &Core::CreateInstance<GuiImage>);

// v when it lies in 0 to limit; limit above it; 0 below 0.
float Clamp(float v, float limit) {
    if (v > limit)
        return limit;
    return v >= 0.0f ? v : 0.0f;
}

// One column or row of the nine-slice grid: its size on screen and its span
// of texture coordinates.
struct Band {
    float size;
    float from;
    float to;
};

} // namespace GuiImageDetail

GuiImage::GuiImage() : GuiImage(Core::String(), Math::Point2D(32.0f, 32.0f)) {}

GuiImage::GuiImage(const Core::String& skinName, const Math::Point2D& size) {
    CreateSliceContexts();
    if (skinName.empty())
        return;
    name = skinName;
    visible = 1;
    opacity = 1.0f;
    width = size.x;
    height = size.y;
    depth = 0.0f;
    color = Math::Color::White;
    currentFrame = 0;
    LoadSkin();
    ComputeSlices();
    PlaceSlices();
    dirty = 1;
}

GuiImage::GuiImage(const Core::String& skinName, const GuiImage& model) : name(skinName) {
    CreateSliceContexts();
    visible = model.visible;
    opacity = model.opacity;
    width = model.width;
    height = model.height;
    depth = model.depth;
    color = model.color;
    LoadSkin();
    currentFrame = model.currentFrame < frames.size() ? model.currentFrame : 0;
    ComputeSlices();
    PlaceSlices();
    dirty = 1;
}

GuiImage::~GuiImage() = default;

void GuiImage::CreateSliceContexts() {
    for (Core::Ref<ImageRenderContext>& context : sliceContexts)
        context = new (__FILE__, __LINE__) ImageRenderContext();
}

void GuiImage::LoadSkin() {
    ReadSkinFile((name + ".gui").c_str(), frames);
    texture = Renderer::TextureRegistry::GetTexture(name + ".png", false);
    textureWidth = texture ? static_cast<float>(texture->GetWidth()) : 0.0f;
    textureHeight = texture ? static_cast<float>(texture->GetHeight()) : 0.0f;
}

Core::Ref<GuiImage> GuiImage::CreateWithSkin(const Core::String& skinName) const {
    return Core::Ref<GuiImage>(new (__FILE__, __LINE__) GuiImage(skinName, *this));
}

void GuiImage::SetPosition(const Math::Point2D& value) {
    if (value == position)
        return;
    position = value;
    PlaceSlices();
    dirty = 1;
}

void GuiImage::SetWidth(float value) {
    if (value == width)
        return;
    width = value;
    ComputeSlices();
    PlaceSlices();
    dirty = 1;
}

void GuiImage::SetHeight(float value) {
    if (value == height)
        return;
    height = value;
    ComputeSlices();
    PlaceSlices();
    dirty = 1;
}

void GuiImage::SetFrame(std::uint32_t index) {
    if (index >= frames.size() || index == currentFrame)
        return;
    currentFrame = index;
    ComputeSlices();
    PlaceSlices();
    dirty = 1;
}

void GuiImage::SetColor(const Math::Color& value) {
    if (value == color)
        return;
    color = value;
    dirty = 1;
}

void GuiImage::SetOpacity(float value) {
    if (value == opacity)
        return;
    opacity = value;
    dirty = 1;
}

void GuiImage::SetDepth(float value) {
    if (value == depth)
        return;
    depth = value;
    dirty = 1;
}

void GuiImage::ComputeSlices() {
    using GuiImageDetail::Band;
    using GuiImageDetail::Clamp;
    if (!HasFrame()) {
        // Nothing to cut: every slice empty, so nothing is ever submitted.
        leftBorder = rightBorder = topBorder = bottomBorder = 0.0f;
        for (TRectangle& slice : slices) {
            slice.width = 0.0f;
            slice.height = 0.0f;
        }
        return;
    }
    const SkinFrame& f = frames[currentFrame];
    leftBorder = f.innerLeft;
    rightBorder = f.width - f.innerRight;
    topBorder = f.height - f.innerTop;
    bottomBorder = f.innerBottom;

    // Texture coordinates of a frame-relative position; 0 on a texture
    // without texels.
    const auto u = [&](float a) { return textureWidth > 0.0f ? (f.x + a) / textureWidth : 0.0f; };
    const auto v = [&](float b) { return textureHeight > 0.0f ? (f.y + b) / textureHeight : 0.0f; };
    const Band columns[3] = {
        {Clamp(leftBorder, width), u(0.0f), u(f.innerLeft)},
        {Clamp(width - leftBorder - rightBorder, width), u(f.innerLeft), u(f.innerRight)},
        {Clamp(rightBorder, width), u(f.innerRight), u(f.width)},
    };
    // Bottom to top.
    const Band rows[3] = {
        {Clamp(bottomBorder, height), v(0.0f), v(f.innerBottom)},
        {Clamp(height - topBorder - bottomBorder, height), v(f.innerBottom), v(f.innerTop)},
        {Clamp(topBorder, height), v(f.innerTop), v(f.height)},
    };
    // Slice order is top row first, left to right.
    for (int k = 0; k < SliceCount; ++k) {
        const Band& column = columns[k % 3];
        const Band& row = rows[2 - k / 3];
        TRectangle& slice = slices[k];
        slice.width = column.size;
        slice.height = row.size;
        slice.SetTexCoord(0, column.from, row.from);
        slice.SetTexCoord(1, column.to, row.from);
        slice.SetTexCoord(2, column.to, row.to);
        slice.SetTexCoord(3, column.from, row.to);
    }
}

void GuiImage::PlaceSlices() {
    const float x[3] = {position.x, position.x + leftBorder, position.x + width - rightBorder};
    // Top row first.
    const float y[3] = {position.y + height - topBorder, position.y + bottomBorder, position.y};
    for (int k = 0; k < SliceCount; ++k) {
        slices[k].left = x[k % 3];
        slices[k].bottom = y[k / 3];
    }
}

void GuiImage::Prepare(const NRectangle& clip) {
    if (!(clip == clipRectangle)) {
        clipRectangle = clip;
        dirty = 1;
    }
    Graphics* graphics = GetGraphics();
    if (!dirty || graphics == nullptr)
        return;
    graphics->Reset();
    graphics->SetClipRectangle(clip);
    graphics->SetDepth(depth);
    graphics->SetOpacity(opacity);
    graphics->SetColor(color);
    for (int k = 0; k < SliceCount; ++k)
        graphics->DrawImage(sliceContexts[k], slices[k], texture);
    dirty = 0;
}

void GuiImage::Render(const NRectangle& clip) {
    if (!visible || !HasFrame())
        return;
    Prepare(clip);
    Graphics* graphics = GetGraphics();
    if (graphics == nullptr)
        return;
    for (int k = 0; k < SliceCount; ++k)
        if (slices[k].IsValid())
            graphics->Submit(sliceContexts[k]);
}

const TRectangle& GuiImage::GetSlice(int slice) const {
    return slices[slice >= 0 && slice < SliceCount ? slice : 0];
}

const Core::Ref<ImageRenderContext>& GuiImage::GetSliceContext(int slice) const {
    return sliceContexts[slice >= 0 && slice < SliceCount ? slice : 0];
}

Core::File& GuiImage::Save(Core::File& file) {
    file << name;
    for (const TRectangle& slice : slices)
        file << slice;
    file << leftBorder << rightBorder << topBorder << bottomBorder;
    file << textureWidth << textureHeight << visible << color;
    file << opacity << width << height << depth;
    Core::WriteFloats(file, {position.x, position.y});
    file << currentFrame;
    WriteSkinFrames(file, frames);
    file << clipRectangle;
    return file;
}

Core::File& GuiImage::Load(Core::File& file) {
    // Read into a copy of every field, committed only when the whole record
    // was there.
    Core::String readName;
    TRectangle readSlices[SliceCount];
    float borders[4] = {};
    float textureSize[2] = {};
    std::uint8_t readVisible = 0;
    Math::Color readColor;
    float values[4] = {}; // opacity, width, height, depth
    float readPosition[2] = {};
    std::uint32_t readFrame = 0;
    SkinFrames readFrames;
    NRectangle readClip;

    file >> readName;
    for (TRectangle& slice : readSlices)
        file >> slice;
    Core::ReadFloats(file, borders);
    Core::ReadFloats(file, textureSize);
    file >> readVisible >> readColor;
    Core::ReadFloats(file, values);
    Core::ReadFloats(file, readPosition);
    file >> readFrame;
    // Inside a saved record a count that outruns the bytes is damage: the
    // stream is refused, not read in part.
    readFrames.resize(Core::ReadCount(file, SkinFrame::FileSize));
    for (SkinFrame& frame : readFrames)
        ReadSkinFrame(file, frame);
    file >> readClip;
    if (file.Failed())
        return file;

    name = readName;
    for (int k = 0; k < SliceCount; ++k)
        slices[k] = readSlices[k];
    leftBorder = borders[0];
    rightBorder = borders[1];
    topBorder = borders[2];
    bottomBorder = borders[3];
    textureWidth = textureSize[0];
    textureHeight = textureSize[1];
    visible = readVisible;
    color = readColor;
    opacity = values[0];
    width = values[1];
    height = values[2];
    depth = values[3];
    position = {readPosition[0], readPosition[1]};
    // Kept as read: an index past the table means no frame (HasFrame), and
    // the image draws nothing until SetFrame names a real one.
    currentFrame = readFrame;
    frames = std::move(readFrames);
    clipRectangle = readClip;

    // A record without a name (an image the class registry made and nothing
    // loaded) names no skin. Its picture would be ".png", a file of that name
    // in whatever folder the program was started from, outside the game's
    // tree, and the look-up would report it unreadable on standard error: it
    // takes no texture.
    texture = name.empty() ? nullptr : Renderer::TextureRegistry::GetTexture(name + ".png", false);
    CreateSliceContexts();
    dirty = 1;
    return file;
}

const char* GuiImage::GetClassName() const {
    return "GUI::GuiImage";
}

std::uint32_t GuiImage::GetSize() const {
    return sizeof(GuiImage);
}

} // namespace GUI
