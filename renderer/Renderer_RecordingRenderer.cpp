/*
 * Stands in for a graphics device by writing down what it is asked to do. RendererBase notes a
 * call, which arrives at OnCall, and then calls a Send method if something has to reach the
 * device; for draws that method copies the vertices and the state in force into a RecordedDraw.
 * The draw is linked to the newest recorded call, so the call must be noted before the draw is
 * sent. Viewport, clear values and queued surfaces are emulated just far enough for queries and
 * read-back to answer.
 */
#include "renderer/Renderer_RecordingRenderer.h"

#include "renderer/Renderer_FakeTexture.h"
#include "renderer/Renderer_Surface.h"

#include <algorithm>
#include <cmath>

namespace Renderer {

namespace recordingDetail {

// Clamps before scaling, so values outside 0 to 1 cannot wrap round in the byte. Halves round away
// from zero: 0.5 becomes 127.5 and then 128.
std::uint8_t ToByte(float channel) {
    const float clamped = std::clamp(channel, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

} // namespace recordingDetail

std::string RecordedCall::GetName() const {
    std::string name = GetOperationName(operation);
    if (index >= 0) {
        name += '(';
        name += std::to_string(index);
        name += ')';
    }
    return name;
}

// --- Creation

Core::Ref<RecordingRenderer> RecordingRenderer::Create(std::int32_t width, std::int32_t height) {
    return Create(RendererSettings(width, height), true);
}

Core::Ref<RecordingRenderer> RecordingRenderer::Create(const RendererSettings& settings,
                                                       bool withTextureRegistry) {
    Core::Ref<RecordingRenderer> renderer(new (__FILE__, __LINE__)
                                              RecordingRenderer(settings, withTextureRegistry));
    // The caller's reference is what keeps the renderer alive; the destructor takes it out of the
    // current slot again.
    SetCurrentRenderer(renderer.Get());
    return renderer;
}

RecordingRenderer::RecordingRenderer(const RendererSettings& settings, bool withTextureRegistry)
    : RendererBase(settings) {
    reportsCalls = true;
    KeepTextureUnitCount(8);
    // The base constructor sets the kept viewport without sending it, so the emulated hardware has
    // to be given the same rectangle here.
    hardwareViewport = GetKeptViewport();
    if (withTextureRegistry)
        textureRegistry =
            std::make_unique<TextureRegistry>([this](const Core::String& fileName, bool mipmaps) {
                return MakeFakeTexture(fileName, mipmaps);
            });
}

RecordingRenderer::~RecordingRenderer() {
    // The registry goes explicitly, while the members its callback reads through this, such as
    // textureSizes, still exist, and before the recorded draws release their textures.
    StopBeingCurrent();
    textureRegistry.reset();
}

Core::Ref<ITexture> RecordingRenderer::MakeFakeTexture(const Core::String& fileName, bool mipmaps) {
    TextureSize size;
    // A size given through SetTextureSize wins, and the file is then not measured. It counts only
    // when the texture is made, so it has to be set before the first load.
    auto chosen = textureSizes.find(fileName);
    if (chosen != textureSizes.end())
        size = chosen->second;
    else
        PeekSurfaceSize(fileName, size.width, size.height);
    return FakeTexture::Create(size.width, size.height, fileName, mipmaps);
}

// --- Recording

void RecordingRenderer::OnCall(Operation operation, std::int32_t index) const {
    // The draw link starts at -1 and is filled in by RecordDraw if the call draws. The list is
    // mutable because const getters are recorded too.
    calls.push_back({operation, index, -1});
}

std::vector<std::string> RecordingRenderer::GetCallNames(CallFilter filter) const {
    std::vector<std::string> names;
    names.reserve(calls.size());
    for (const RecordedCall& call : calls)
        if (filter == CallFilter::All || !IsQuery(call.operation))
            names.push_back(call.GetName());
    return names;
}

std::size_t RecordingRenderer::CountCalls(Operation operation) const {
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(),
                      [&](const RecordedCall& call) { return call.operation == operation; }));
}

void RecordingRenderer::ClearRecording() {
    calls.clear();
    draws.clear();
    surfaceDraws.clear();
}

void RecordingRenderer::SendDraw(Operation operation, PrimitiveKind kind, std::int32_t first,
                                 std::int32_t count, const void* indices, bool indices16) {
    RecordDraw(operation, kind, first, count, indices, indices16, GetVertexArray(),
               GetTexCoordArray(0), GetColorArray());
}

void RecordingRenderer::SendRectangle(float x1, float y1, float x2, float y2) {
    // The corners run round the rectangle at z 0, so the fan gives two triangles: 0, 0, 10, 5
    // becomes (0,0), (10,0), (10,5), (0,5).
    const float corners[12] = {x1, y1, 0.0f, x2, y1, 0.0f, x2, y2, 0.0f, x1, y2, 0.0f};
    RecordDraw(Operation::DrawRectangle, PrimitiveTriangleFan, 0, 4, nullptr, false, corners,
               nullptr, nullptr);
}

void RecordingRenderer::RecordDraw(Operation operation, PrimitiveKind kind, std::int32_t first,
                                   std::int32_t count, const void* indices, bool sixteenBit,
                                   const float* positions, const float* texCoords,
                                   const float* colors) {
    RecordedDraw draw;
    draw.operation = operation;
    draw.primitiveKind = kind;
    draw.first = first;
    draw.count = count;
    draw.indexed = indices != nullptr;
    draw.indices16 = draw.indexed && sixteenBit;
    const std::size_t vertices = static_cast<std::size_t>(count);
    if (draw.indexed) {
        draw.indices.resize(vertices);
        for (std::size_t i = 0; i < vertices; ++i) {
            // For an indexed draw, first counts indices, not vertices: first 6 and count 3 read
            // entries 6, 7 and 8.
            const std::size_t at = static_cast<std::size_t>(first) + i;
            draw.indices[i] = sixteenBit ? static_cast<const std::uint16_t*>(indices)[at]
                                         : static_cast<const std::uint32_t*>(indices)[at];
        }
    }
    // Maps the i-th vertex drawn to its place in the arrays. Indices 2, 0, 1 pick vertices 2, 0,
    // 1; without indices, first 5 picks 5, 6, 7.
    auto vertexAt = [&](std::size_t i) -> std::size_t {
        return draw.indexed ? draw.indices[i] : static_cast<std::size_t>(first) + i;
    };
    // Vertex data is copied, so the caller may change or free its arrays after the draw. The
    // arrays are tightly packed: three floats a position, two a texture coordinate, four a colour.
    if (positions != nullptr)
        for (std::size_t i = 0; i < vertices; ++i) {
            const float* p = positions + 3 * vertexAt(i);
            draw.positions.push_back({p[0], p[1], p[2]});
        }
    if (texCoords != nullptr)
        for (std::size_t i = 0; i < vertices; ++i) {
            const float* t = texCoords + 2 * vertexAt(i);
            draw.texCoords.push_back({t[0], t[1]});
        }
    if (colors != nullptr)
        for (std::size_t i = 0; i < vertices; ++i) {
            const float* c = colors + 4 * vertexAt(i);
            draw.colors.push_back({c[0], c[1], c[2], c[3]});
        }
    for (int unit = 0; unit < 8; ++unit)
        draw.textures[unit] = TextureSlot(unit);
    draw.states = GetStates();
    // Read through the kept values, because an interface getter such as GetWorldMatrix notes a
    // call of its own, which would enter the recording and become the last call below.
    draw.currentColor = KeptCurrentColor();
    draw.world = KeptWorld();
    draw.view = KeptView();
    draw.modelview = GetModelviewMatrix();
    draw.projection = KeptProjection();
    for (int unit = 0; unit < 8; ++unit)
        draw.textureMatrices[unit] = KeptTextureMatrix(unit);
    draw.viewport = GetKeptViewport();
    // Taken before the push, the size is the index the new draw is about to get.
    calls.back().draw = static_cast<std::int32_t>(draws.size());
    draws.push_back(std::move(draw));
}

// --- Configuration

void RecordingRenderer::SetGLExtensions(std::initializer_list<std::string_view> names) {
    extensions.clear();
    for (std::string_view name : names)
        extensions.emplace_back(name);
}

bool RecordingRenderer::HasGLExtension(std::string_view name) const {
    return std::find(extensions.begin(), extensions.end(), name) != extensions.end();
}

void RecordingRenderer::SetTextureSize(std::string_view fileName, std::int32_t width,
                                       std::int32_t height) {
    textureSizes[Core::String(fileName)] = {width, height};
}

// --- What the hardware would do

void RecordingRenderer::QueueSurface(const DrawSurfaceParameters& parameters) {
    // One copy belongs to the recording and goes with ClearRecording; the other waits for
    // SendPresent.
    surfaceDraws.push_back(parameters);
    queuedSurfaces.push_back(parameters);
}

void RecordingRenderer::SendPresent() {
    queuedSurfaces.clear();
    ++presentCount;
}

void RecordingRenderer::SendViewport() {
    const ViewportRect rect = GetKeptViewport();
    // A negative side rejects the whole rectangle, position included, while the depth range below
    // still takes effect. A request of 20000 x 600 is kept as 16384 x 600.
    if (rect.width >= 0 && rect.height >= 0) {
        hardwareViewport.x = rect.x;
        hardwareViewport.y = rect.y;
        hardwareViewport.width = std::min(rect.width, MaxViewportSize);
        hardwareViewport.height = std::min(rect.height, MaxViewportSize);
    }
    hardwareViewport.nearDepth = std::clamp(rect.nearDepth, 0.0f, 1.0f);
    hardwareViewport.farDepth = std::clamp(rect.farDepth, 0.0f, 1.0f);
}

void RecordingRenderer::SendClear(bool color, bool depth, bool stencil,
                                  const Math::Color& colorValue, float depthValue,
                                  std::int32_t stencilValue) {
    if (color)
        clearColor = colorValue;
    if (depth)
        clearDepth = depthValue;
    if (stencil)
        clearStencil = stencilValue;
}

void RecordingRenderer::ReadBackPixels(std::uint8_t* out) const {
    using recordingDetail::ToByte;
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes (15 + 3)
    // / 4 * 4 = 16. The padding bytes are left unwritten.
    const std::size_t rowBytes = (static_cast<std::size_t>(settings.width) * 3 + 3) / 4 * 4;
    const std::uint8_t rgb[3] = {ToByte(clearColor.r), ToByte(clearColor.g), ToByte(clearColor.b)};
    for (std::int32_t y = 0; y < settings.height; ++y) {
        std::uint8_t* row = out + rowBytes * static_cast<std::size_t>(y);
        for (std::int32_t x = 0; x < settings.width; ++x)
            std::copy(rgb, rgb + 3, row + 3 * static_cast<std::size_t>(x));
    }
}

void RecordingRenderer::SwitchFullScreen() {
    // Leaving full screen works even when the display would refuse to enter it.
    if (settings.fullScreen)
        settings.fullScreen = false;
    else if (fullScreenAvailable)
        settings.fullScreen = true;
}

} // namespace Renderer
