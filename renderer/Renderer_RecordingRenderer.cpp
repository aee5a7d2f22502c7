#include "renderer/Renderer_RecordingRenderer.h"

#include "renderer/Renderer_FakeTexture.h"
#include "renderer/Renderer_Surface.h"

#include <algorithm>
#include <cmath>

namespace Renderer {

namespace {

constexpr const char* operationNames[] = {
#define ORVANE_OPERATION_NAME(name) #name,
    ORVANE_RENDERER_OPERATIONS(ORVANE_OPERATION_NAME)
#undef ORVANE_OPERATION_NAME
};
static_assert(std::size(operationNames) == OperationCount,
              "IRenderer has 104 operations after those of Core::Object");

// --- The projection arithmetic of gluProject and gluUnProject, in doubles.

using Matrix4d = double[16];

void Multiply(const Math::Matrix4& a, const Math::Matrix4& b, Matrix4d out) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(a.m[4 * k + r]) * b.m[4 * c + k];
            out[4 * c + r] = sum;
        }
}

void Transform(const Matrix4d m, const double in[4], double out[4]) {
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
}

// Gauss-Jordan elimination with partial pivoting; false for a singular
// matrix.
bool Invert(const Matrix4d m, Matrix4d out) {
    double work[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            work[r][c] = m[4 * c + r];
            work[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int r = column + 1; r < 4; ++r)
            if (std::fabs(work[r][column]) > std::fabs(work[pivot][column]))
                pivot = r;
        if (work[pivot][column] == 0.0)
            return false;
        std::swap(work[pivot], work[column]);
        const double scale = 1.0 / work[column][column];
        for (double& value : work[column])
            value *= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == column)
                continue;
            const double factor = work[r][column];
            for (int c = 0; c < 8; ++c)
                work[r][c] -= factor * work[column][c];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[4 * c + r] = work[r][c + 4];
    return true;
}

std::uint8_t ToByte(float channel) {
    const float clamped = std::clamp(channel, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

} // namespace

const char* GetOperationName(Operation operation) {
    const auto index = static_cast<std::size_t>(operation);
    return index < std::size(operationNames) ? operationNames[index] : "?";
}

bool IsQuery(Operation operation) {
    const std::string_view name = GetOperationName(operation);
    return name.starts_with("Get") || name.starts_with("Is") || name == "Project" ||
           name == "Unproject";
}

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
    SetCurrentRenderer(renderer.Get());
    return renderer;
}

RecordingRenderer::RecordingRenderer(const RendererSettings& settings, bool withTextureRegistry)
    : settings(settings) {
    viewport = {0, 0, settings.width, settings.height, 0.0f, 1.0f};
    hardwareViewport = viewport;
    if (withTextureRegistry)
        textureRegistry =
            std::make_unique<TextureRegistry>([this](const Core::String& fileName, bool mipmaps) {
                return MakeFakeTexture(fileName, mipmaps);
            });
}

RecordingRenderer::~RecordingRenderer() {
    StopBeingCurrent();
    textureRegistry.reset();
}

Core::Ref<ITexture> RecordingRenderer::MakeFakeTexture(const Core::String& fileName, bool mipmaps) {
    TextureSize size;
    auto chosen = textureSizes.find(fileName);
    if (chosen != textureSizes.end())
        size = chosen->second;
    else
        PeekSurfaceSize(fileName, size.width, size.height);
    return FakeTexture::Create(size.width, size.height, fileName, mipmaps);
}

// --- Recording

void RecordingRenderer::Record(Operation operation, std::int32_t index) const {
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

void RecordingRenderer::RecordDraw(Operation operation, std::int32_t kind, std::int32_t first,
                                   std::int32_t count, const void* indices, bool sixteenBit) {
    RecordedDraw draw;
    draw.operation = operation;
    draw.primitiveKind = static_cast<PrimitiveKind>(kind);
    draw.first = first;
    draw.count = count;
    draw.indexed = indices != nullptr;
    draw.indices16 = draw.indexed && sixteenBit;
    const std::size_t vertices = static_cast<std::size_t>(count);
    if (draw.indexed) {
        draw.indices.resize(vertices);
        for (std::size_t i = 0; i < vertices; ++i) {
            const std::size_t at = static_cast<std::size_t>(first) + i;
            draw.indices[i] = sixteenBit ? static_cast<const std::uint16_t*>(indices)[at]
                                         : static_cast<const std::uint32_t*>(indices)[at];
        }
    }
    auto vertexAt = [&](std::size_t i) -> std::size_t {
        return draw.indexed ? draw.indices[i] : static_cast<std::size_t>(first) + i;
    };
    if (vertexArray != nullptr)
        for (std::size_t i = 0; i < vertices; ++i) {
            const float* p = vertexArray + 3 * vertexAt(i);
            draw.positions.push_back({p[0], p[1], p[2]});
        }
    if (texCoordArrays[0] != nullptr)
        for (std::size_t i = 0; i < vertices; ++i) {
            const float* t = texCoordArrays[0] + 2 * vertexAt(i);
            draw.texCoords.push_back({t[0], t[1]});
        }
    if (colorArray != nullptr)
        for (std::size_t i = 0; i < vertices; ++i) {
            const float* c = colorArray + 4 * vertexAt(i);
            draw.colors.push_back({c[0], c[1], c[2], c[3]});
        }
    for (int unit = 0; unit < 8; ++unit)
        draw.textures[unit] = textures[unit];
    draw.states = states;
    draw.currentColor = currentColor;
    draw.world = world;
    draw.view = view;
    draw.modelview = modelview;
    draw.projection = projection;
    for (int unit = 0; unit < 8; ++unit)
        draw.textureMatrices[unit] = textureMatrices[unit];
    draw.viewport = viewport;
    calls.back().draw = static_cast<std::int32_t>(draws.size());
    draws.push_back(std::move(draw));
}

// --- Configuration and extra state

void RecordingRenderer::SetGLExtensions(std::initializer_list<std::string_view> names) {
    extensions.clear();
    for (std::string_view name : names)
        extensions.emplace_back(name);
}

bool RecordingRenderer::HasGLExtension(std::string_view name) const {
    return std::find(extensions.begin(), extensions.end(), name) != extensions.end();
}

void RecordingRenderer::SetTextureUnitCount(std::int32_t count) {
    textureUnitCount = std::clamp(count, 1, 32);
}

void RecordingRenderer::SetTextureSize(std::string_view fileName, std::int32_t width,
                                       std::int32_t height) {
    textureSizes[Core::String(fileName)] = {width, height};
}

const float* RecordingRenderer::GetTexCoordArray(std::int32_t unit) const {
    return unit >= 0 && unit < 32 ? texCoordArrays[unit] : nullptr;
}

Core::Ref<IBuffer> RecordingRenderer::GetVertexBuffer(std::int32_t index) const {
    return index >= 0 && index < 16 ? vertexBuffers[index] : Core::Ref<IBuffer>();
}

// --- States

#define ORVANE_RECORD_STATE(Name, Type, member)                                                    \
    void RecordingRenderer::Set##Name(const Type& state) {                                         \
        Record(Operation::Set##Name);                                                              \
        states.member = state;                                                                     \
    }                                                                                              \
    void RecordingRenderer::Get##Name(Type& state) const {                                         \
        Record(Operation::Get##Name);                                                              \
        state = states.member;                                                                     \
    }

ORVANE_RECORD_STATE(Material, Material, material)
ORVANE_RECORD_STATE(NormalizeNormals, NormalizeNormalsState, normalizeNormals)
ORVANE_RECORD_STATE(Lighting, LightingState, lighting)
ORVANE_RECORD_STATE(Line, LineState, line)
ORVANE_RECORD_STATE(Point, PointState, point)
ORVANE_RECORD_STATE(Dithering, DitheringState, dithering)
ORVANE_RECORD_STATE(TriangleOffset, TriangleOffsetState, triangleOffset)
ORVANE_RECORD_STATE(StencilBuffer, StencilBufferState, stencilBuffer)
ORVANE_RECORD_STATE(DepthBuffer, DepthBufferState, depthBuffer)
ORVANE_RECORD_STATE(Shading, ShadingState, shading)
ORVANE_RECORD_STATE(Filling, FillingState, filling)
ORVANE_RECORD_STATE(Fog, FogState, fog)
ORVANE_RECORD_STATE(Culling, CullingState, culling)
ORVANE_RECORD_STATE(AlphaTesting, AlphaTestingState, alphaTesting)
ORVANE_RECORD_STATE(AlphaBlending, AlphaBlendingState, alphaBlending)
ORVANE_RECORD_STATE(Scissor, ScissorState, scissor)
ORVANE_RECORD_STATE(ColorMask, ColorMaskState, colorMask)

#undef ORVANE_RECORD_STATE

// A texture-unit state also selects its unit, as the hardware call does:
// without enough units every unit's state lands on unit 0.
#define ORVANE_RECORD_TEXTURE_UNIT(N)                                                              \
    void RecordingRenderer::SetTextureUnit##N(const TextureUnit##N##State& state) {                \
        Record(Operation::SetTextureUnit##N);                                                      \
        states.textureUnit##N = state;                                                             \
        currentTextureUnit = textureUnitCount > N ? N : 0;                                         \
    }                                                                                              \
    void RecordingRenderer::GetTextureUnit##N(TextureUnit##N##State& state) const {                \
        Record(Operation::GetTextureUnit##N);                                                      \
        state = states.textureUnit##N;                                                             \
    }

ORVANE_RECORD_TEXTURE_UNIT(0)
ORVANE_RECORD_TEXTURE_UNIT(1)
ORVANE_RECORD_TEXTURE_UNIT(2)
ORVANE_RECORD_TEXTURE_UNIT(3)
ORVANE_RECORD_TEXTURE_UNIT(4)
ORVANE_RECORD_TEXTURE_UNIT(5)
ORVANE_RECORD_TEXTURE_UNIT(6)
ORVANE_RECORD_TEXTURE_UNIT(7)

#undef ORVANE_RECORD_TEXTURE_UNIT

// --- Textures, lights, colour

void RecordingRenderer::SelectUnit(std::int32_t unit) {
    currentTextureUnit = unit >= 0 && unit < textureUnitCount ? unit : 0;
}

void RecordingRenderer::SetTexture(std::int32_t unit, const Core::Ref<ITexture>& texture) {
    Record(Operation::SetTexture, unit);
    if (unit < 0 || unit >= 32)
        return;
    SelectUnit(unit);
    textures[unit] = texture;
}

Core::Ref<ITexture> RecordingRenderer::GetTexture(std::int32_t unit) const {
    Record(Operation::GetTexture, unit);
    return unit >= 0 && unit < 32 ? textures[unit] : Core::Ref<ITexture>();
}

void RecordingRenderer::SetLight(std::int32_t index, const Core::Ref<Light>& light) {
    Record(Operation::SetLight, index);
    if (index >= 0 && index < 8)
        lights[index] = light;
}

Core::Ref<Light> RecordingRenderer::GetLight(std::int32_t index) const {
    Record(Operation::GetLight, index);
    return index >= 0 && index < 8 ? lights[index] : Core::Ref<Light>();
}

void RecordingRenderer::SetTexGenPlane(const Math::Vector4D& plane) {
    Record(Operation::SetTexGenPlane);
    texGenPlane = plane;
}

void RecordingRenderer::SetCurrentColor(const Math::Color& color) {
    Record(Operation::SetCurrentColor);
    currentColor = color;
}

Math::Color RecordingRenderer::GetCurrentColor() const {
    Record(Operation::GetCurrentColor);
    return currentColor;
}

// --- Arrays and draws

void RecordingRenderer::SetVertexArray(const float* positions) {
    Record(Operation::SetVertexArray);
    vertexArray = positions;
}

void RecordingRenderer::SetNormalArray(const float* normals) {
    Record(Operation::SetNormalArray);
    normalArray = normals;
}

void RecordingRenderer::SetColorArray(const float* colors) {
    Record(Operation::SetColorArray);
    colorArray = colors;
}

void RecordingRenderer::SetSecondaryColorArray(const float* colors) {
    Record(Operation::SetSecondaryColorArray);
    secondaryColorArray = colors;
}

void RecordingRenderer::SetTexCoordArray(std::int32_t unit, const float* coordinates) {
    Record(Operation::SetTexCoordArray, unit);
    if (unit >= 0 && unit < 32)
        texCoordArrays[unit] = coordinates;
}

void RecordingRenderer::SetIndexArray32(const std::uint32_t* indices) {
    Record(Operation::SetIndexArray32);
    indexArray = indices;
    indices16 = false;
}

void RecordingRenderer::SetIndexArray16(const std::uint16_t* indices) {
    Record(Operation::SetIndexArray16);
    indexArray = indices;
    indices16 = true;
}

void RecordingRenderer::SetPrimitiveKind(PrimitiveKind kind) {
    Record(Operation::SetPrimitiveKind);
    primitiveKind = kind;
}

PrimitiveKind RecordingRenderer::GetPrimitiveKind() const {
    Record(Operation::GetPrimitiveKind);
    return primitiveKind;
}

void RecordingRenderer::DrawRange(std::int32_t first, std::int32_t last) {
    Record(Operation::DrawRange);
    const std::int64_t count = static_cast<std::int64_t>(last) - first + 1;
    if (vertexArray == nullptr || count <= 0 || first < 0 || count > INT32_MAX ||
        !IsDrawablePrimitiveKind(primitiveKind))
        return;
    RecordDraw(Operation::DrawRange, primitiveKind, first, static_cast<std::int32_t>(count),
               indexArray, indices16);
}

void RecordingRenderer::Draw(std::int32_t count) {
    Record(Operation::Draw);
    if (vertexArray == nullptr || count <= 0 || !IsDrawablePrimitiveKind(primitiveKind))
        return;
    RecordDraw(Operation::Draw, primitiveKind, 0, count, indexArray, indices16);
}

void RecordingRenderer::DrawPrimitives(PrimitiveKind kind, std::int32_t first,
                                       std::int32_t primitiveCount) {
    Record(Operation::DrawPrimitives);
    const std::int64_t count = VerticesForPrimitives(kind, primitiveCount);
    if (count <= 0 || count > INT32_MAX || first < 0)
        return;
    RecordDraw(Operation::DrawPrimitives, kind, first, static_cast<std::int32_t>(count), nullptr,
               false);
}

void RecordingRenderer::DrawIndexedPrimitives(PrimitiveKind kind, std::int32_t firstIndex,
                                              std::int32_t primitiveCount) {
    Record(Operation::DrawIndexedPrimitives);
    const std::int64_t count = VerticesForPrimitives(kind, primitiveCount);
    // Without an index buffer there is nothing to read the indices from.
    if (!indexBuffer || indexBuffer->GetData() == nullptr || count <= 0 || count > INT32_MAX ||
        firstIndex < 0)
        return;
    RecordDraw(Operation::DrawIndexedPrimitives, kind, firstIndex, static_cast<std::int32_t>(count),
               indexBuffer->GetData(), !indexBuffer->UsesIndices32());
}

void RecordingRenderer::SetVertexBuffer(std::int32_t index, const Core::Ref<IBuffer>& buffer) {
    Record(Operation::SetVertexBuffer, index);
    if (index < 0 || index >= 16)
        return;
    if (vertexBuffers[index])
        vertexBuffers[index]->Unbind();
    vertexBuffers[index] = buffer;
    if (buffer)
        buffer->Bind();
}

void RecordingRenderer::SetIndexBuffer(const Core::Ref<IBuffer>& buffer) {
    Record(Operation::SetIndexBuffer);
    if (indexBuffer)
        indexBuffer->Unbind();
    indexBuffer = buffer;
    if (buffer)
        buffer->Bind();
}

void RecordingRenderer::DrawSurface(const DrawSurfaceParameters& parameters) {
    Record(Operation::DrawSurface);
    surfaceDraws.push_back(parameters);
    queuedSurfaces.push_back(parameters);
}

void RecordingRenderer::DrawRectangle(float x1, float y1, float x2, float y2) {
    Record(Operation::DrawRectangle);
    const float corners[12] = {x1, y1, 0.0f, x2, y1, 0.0f, x2, y2, 0.0f, x1, y2, 0.0f};
    // The rectangle takes no arrays: draw its corners as a fan of its own.
    const float* savedVertices = std::exchange(vertexArray, corners);
    const float* savedCoordinates = std::exchange(texCoordArrays[0], nullptr);
    const float* savedColors = std::exchange(colorArray, nullptr);
    RecordDraw(Operation::DrawRectangle, PrimitiveTriangleFan, 0, 4, nullptr, false);
    vertexArray = savedVertices;
    texCoordArrays[0] = savedCoordinates;
    colorArray = savedColors;
}

// --- Line stipple

void RecordingRenderer::SetLineStipple(bool enabled) {
    Record(Operation::SetLineStipple);
    lineStipple = enabled;
}

bool RecordingRenderer::IsLineStipple() const {
    Record(Operation::IsLineStipple);
    return lineStipple;
}

void RecordingRenderer::SetLineStipplePattern(std::uint16_t pattern) {
    Record(Operation::SetLineStipplePattern);
    lineStipplePattern = pattern;
}

std::uint16_t RecordingRenderer::GetLineStipplePattern() const {
    Record(Operation::GetLineStipplePattern);
    return lineStipplePattern;
}

void RecordingRenderer::SetLineStippleFactor(std::int32_t factor) {
    Record(Operation::SetLineStippleFactor);
    lineStippleFactor = factor;
}

std::int32_t RecordingRenderer::GetLineStippleFactor() const {
    Record(Operation::GetLineStippleFactor);
    return lineStippleFactor;
}

// --- Frame

void RecordingRenderer::Present() {
    Record(Operation::Present);
    // The raster pass runs the queued copies and empties the queue, which
    // releases their surfaces.
    queuedSurfaces.clear();
    ++presentCount;
}

void RecordingRenderer::SetViewport(const ViewportRect& rect) {
    Record(Operation::SetViewport);
    viewport = rect;
    // The hardware refuses a negative size and keeps its rectangle; larger
    // sizes are cut to its limit, and the depth range to 0 to 1.
    if (rect.width >= 0 && rect.height >= 0) {
        hardwareViewport.x = rect.x;
        hardwareViewport.y = rect.y;
        hardwareViewport.width = std::min(rect.width, MaxViewportSize);
        hardwareViewport.height = std::min(rect.height, MaxViewportSize);
    }
    hardwareViewport.nearDepth = std::clamp(rect.nearDepth, 0.0f, 1.0f);
    hardwareViewport.farDepth = std::clamp(rect.farDepth, 0.0f, 1.0f);
}

ViewportRect RecordingRenderer::GetViewport() const {
    Record(Operation::GetViewport);
    return hardwareViewport;
}

// --- Matrices

void RecordingRenderer::SetWorldMatrix(const Math::Matrix4& matrix) {
    Record(Operation::SetWorldMatrix);
    world = matrix;
    modelview = view * world;
}

Math::Matrix4 RecordingRenderer::GetWorldMatrix() const {
    Record(Operation::GetWorldMatrix);
    return world;
}

void RecordingRenderer::SetViewMatrix(const Math::Matrix4& matrix) {
    Record(Operation::SetViewMatrix);
    view = matrix;
    modelview = view * world;
}

Math::Matrix4 RecordingRenderer::GetViewMatrix() const {
    Record(Operation::GetViewMatrix);
    return view;
}

void RecordingRenderer::SetProjectionMatrix(const Math::Matrix4& matrix) {
    Record(Operation::SetProjectionMatrix);
    projection = matrix;
}

Math::Matrix4 RecordingRenderer::GetProjectionMatrix() const {
    Record(Operation::GetProjectionMatrix);
    return projection;
}

void RecordingRenderer::SetTextureMatrix(std::int32_t unit, const Math::Matrix4& matrix) {
    Record(Operation::SetTextureMatrix, unit);
    if (unit < 0 || unit >= 8)
        return;
    SelectUnit(unit);
    textureMatrices[unit] = matrix;
}

Math::Matrix4 RecordingRenderer::GetTextureMatrix(std::int32_t unit) const {
    Record(Operation::GetTextureMatrix, unit);
    return unit >= 0 && unit < 8 ? textureMatrices[unit] : Math::Matrix4();
}

bool RecordingRenderer::Project(Math::Vector3D& out, const Math::Vector3D& in) const {
    Record(Operation::Project);
    Matrix4d product;
    Multiply(projection, modelview, product);
    const double point[4] = {in.x, in.y, in.z, 1.0};
    double clip[4];
    Transform(product, point, clip);
    if (clip[3] == 0.0)
        return false;
    const double x = clip[0] / clip[3], y = clip[1] / clip[3], z = clip[2] / clip[3];
    out.x = static_cast<float>(viewport.x + (1.0 + x) * viewport.width / 2.0);
    out.y = static_cast<float>(viewport.y + (1.0 + y) * viewport.height / 2.0);
    out.z = static_cast<float>((1.0 + z) / 2.0);
    return true;
}

bool RecordingRenderer::Unproject(Math::Vector3D& out, const Math::Vector3D& in) const {
    Record(Operation::Unproject);
    Matrix4d product, inverse;
    Multiply(projection, modelview, product);
    if (!Invert(product, inverse) || viewport.width == 0 || viewport.height == 0)
        return false;
    const double window[4] = {(in.x - viewport.x) / viewport.width * 2.0 - 1.0,
                              (in.y - viewport.y) / viewport.height * 2.0 - 1.0, in.z * 2.0 - 1.0,
                              1.0};
    double object[4];
    Transform(inverse, window, object);
    if (object[3] == 0.0)
        return false;
    out.x = static_cast<float>(object[0] / object[3]);
    out.y = static_cast<float>(object[1] / object[3]);
    out.z = static_cast<float>(object[2] / object[3]);
    return true;
}

// --- Clears and read-back

void RecordingRenderer::ClearColorBuffer(const Math::Color& color) {
    Record(Operation::ClearColorBuffer);
    clearColor = color;
}

void RecordingRenderer::ClearDepthBuffer(float depth) {
    Record(Operation::ClearDepthBuffer);
    clearDepth = depth;
}

void RecordingRenderer::ClearStencilBuffer(std::int32_t value) {
    Record(Operation::ClearStencilBuffer);
    clearStencil = value;
}

void RecordingRenderer::ClearBuffers(const Math::Color& color, float depth, std::int32_t stencil) {
    Record(Operation::ClearBuffers);
    clearColor = color;
    clearDepth = depth;
    clearStencil = stencil;
}

void RecordingRenderer::ReadPixels(std::uint8_t* out) const {
    Record(Operation::ReadPixels);
    if (out == nullptr || settings.width <= 0 || settings.height <= 0)
        return;
    const std::size_t rowBytes = (static_cast<std::size_t>(settings.width) * 3 + 3) / 4 * 4;
    const std::uint8_t rgb[3] = {ToByte(clearColor.r), ToByte(clearColor.g), ToByte(clearColor.b)};
    for (std::int32_t y = 0; y < settings.height; ++y) {
        std::uint8_t* row = out + rowBytes * static_cast<std::size_t>(y);
        for (std::int32_t x = 0; x < settings.width; ++x)
            std::copy(rgb, rgb + 3, row + 3 * static_cast<std::size_t>(x));
    }
}

// --- Settings, display

void RecordingRenderer::SetSettings(const RendererSettings& newSettings) {
    Record(Operation::SetSettings);
    settings = newSettings;
}

RendererSettings RecordingRenderer::GetSettings() const {
    Record(Operation::GetSettings);
    return settings;
}

FixedTriple RecordingRenderer::GetFixedTriple() const {
    Record(Operation::GetFixedTriple);
    return {};
}

void RecordingRenderer::ToggleFullScreen() {
    Record(Operation::ToggleFullScreen);
    if (settings.fullScreen)
        settings.fullScreen = false;
    else if (fullScreenAvailable)
        settings.fullScreen = true;
}

void RecordingRenderer::SetVSync(bool on) {
    Record(Operation::SetVSync);
    settings.vsync = on;
}

bool RecordingRenderer::GetVSync() const {
    Record(Operation::GetVSync);
    return settings.vsync;
}

} // namespace Renderer
