/*
 * Keeps the render state in memory and forwards to the backend what the device needs to hear. A
 * typical setter notes the call, checks its index, drops a value equal to the kept one, stores the
 * new value and then calls a Send method, which reads the value back from the kept state. Texture
 * calls also select a unit and track which unit state was last applied to its texture. Draw calls
 * are checked here, so a backend's SendDraw gets a positive count, a start of at least 0 and a
 * drawable kind.
 */
#include "renderer/Renderer_RendererBase.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace Renderer {

namespace rendererBaseDetail {

// --- The projection arithmetic of gluProject and gluUnProject, in doubles.

using Matrix4d = double[16];

// Computes a times b, so b acts first on a vector. Matrices are stored by columns: row r of column
// c is at 4 * c + r, which puts row 1 of column 3 at 13.
void Multiply(const Math::Matrix4& a, const Math::Matrix4& b, Matrix4d out) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(a.m[4 * k + r]) * b.m[4 * c + k];
            out[4 * c + r] = sum;
        }
}

// Multiplies the matrix by a column vector. The two arrays must be distinct, because the input is
// still read after the first results are written.
void Transform(const Matrix4d m, const double in[4], double out[4]) {
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
}

// Gauss-Jordan elimination with partial pivoting; false for a singular
// matrix.
bool Invert(const Matrix4d m, Matrix4d out) {
    // The left half holds the matrix and the right half the identity. The steps that turn the left
    // into the identity turn the right into the inverse. Here the first subscript is the row,
    // unlike the column storage of m.
    double work[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            work[r][c] = m[4 * c + r];
            work[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    for (int column = 0; column < 4; ++column) {
        // The largest remaining entry of the column becomes the pivot, which avoids dividing by
        // zero when a usable row lies further down and keeps rounding errors small.
        int pivot = column;
        for (int r = column + 1; r < 4; ++r)
            if (std::fabs(work[r][column]) > std::fabs(work[pivot][column]))
                pivot = r;
        // Only an exact zero counts as singular; a nearly singular matrix is still inverted, with
        // correspondingly large values.
        if (work[pivot][column] == 0.0)
            return false;
        std::swap(work[pivot], work[column]);
        const double scale = 1.0 / work[column][column];
        for (double& value : work[column])
            value *= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == column)
                continue;
            // Saved first, because the loop below overwrites this very entry when it reaches the
            // pivot column.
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

// Cannot equal a state kind, since those are numbered from 0; it marks a unit whose texture has
// had no unit state applied yet.
constexpr std::int8_t NoUnitState = -1;

} // namespace rendererBaseDetail

RendererBase::RendererBase(const RendererSettings& initial) : settings(initial) {
    // Starts with the whole back buffer and the full depth range. Nothing is sent from here: a
    // virtual call in a base constructor would not reach the derived backend.
    viewport = {0, 0, settings.width, settings.height, 0.0f, 1.0f};
    std::fill(std::begin(appliedUnitState), std::end(appliedUnitState),
              rendererBaseDetail::NoUnitState);
}

void RendererBase::KeepTextureUnitCount(std::int32_t count) {
    // At least one unit must remain, because DeviceUnit falls back to unit 0, and the upper bound
    // keeps selected units within the texture slots.
    textureUnitCount = std::clamp(count, 1, TextureSlotCount);
}

std::int32_t RendererBase::DeviceUnit(std::int32_t unit) const {
    // With one unit, a request for unit 3 gives 0; with eight it gives 3.
    return unit >= 0 && unit < textureUnitCount ? unit : 0;
}

void RendererBase::SelectUnit(std::int32_t unit) {
    const std::int32_t selected = DeviceUnit(unit);
    if (selected == currentTextureUnit)
        return;
    currentTextureUnit = selected;
    SendTextureUnit();
}

const float* RendererBase::GetTexCoordArray(std::int32_t unit) const {
    return unit >= 0 && unit < TextureSlotCount ? texCoordArrays[unit] : nullptr;
}

Core::Ref<IBuffer> RendererBase::GetVertexBuffer(std::int32_t index) const {
    return index >= 0 && index < VertexBufferCount ? vertexBuffers[index] : Core::Ref<IBuffer>();
}

// Sends the kept state again without comparing, for a device that no longer holds it. Units are
// set directly because SelectUnit would skip the one already marked as current.
void RendererBase::ResendKeptState() {
    // The loops below move through the units, so the selected one is remembered and put back after
    // the texture matrices.
    const std::int32_t selected = currentTextureUnit;
    // Textures first, so that each unit's state lands on its texture.
    for (std::int32_t unit = textureUnitCount - 1; unit >= 0; --unit) {
        currentTextureUnit = unit;
        SendTextureUnit();
        SendTexture(boundTextures[unit]);
    }
    for (int i = 0; i < StateKindCount; ++i) {
        const auto kind = static_cast<StateKind>(i);
        // Several unit states share a device unit when there are too few. They go out in the order
        // of their kinds, and appliedUnitState ends up naming the last one sent.
        if (IsTextureUnitState(kind)) {
            const std::int32_t unit = DeviceUnit(UnitOf(kind));
            if (unit != currentTextureUnit) {
                currentTextureUnit = unit;
                SendTextureUnit();
            }
            appliedUnitState[unit] = static_cast<std::int8_t>(kind);
        }
        SendState(kind);
    }
    // Stops at the smaller count: a matrix is sent only for a unit that exists on the device and
    // has a kept matrix.
    for (std::int32_t unit = 0; unit < std::min(textureUnitCount, TextureMatrixCount); ++unit) {
        currentTextureUnit = unit;
        SendTextureUnit();
        SendTextureMatrix(unit);
    }
    currentTextureUnit = selected;
    SendTextureUnit();

    for (std::int32_t index = 0; index < LightCount; ++index)
        SendLight(index);
    // The colour is about to be sent, so the device holds it again whatever an earlier colour
    // array did to it.
    currentColorHeld = true;
    SendCurrentColor();
    SendClientArray(ClientArray::Vertex, 0);
    SendClientArray(ClientArray::Normal, 0);
    SendClientArray(ClientArray::Color, 0);
    SendClientArray(ClientArray::SecondaryColor, 0);
    for (std::int32_t unit = 0; unit < TextureSlotCount; ++unit)
        SendClientArray(ClientArray::TexCoord, unit);
    SendModelview();
    SendProjection();
    SendViewport();
    SendLineStipple();
}

// --- States

template <typename T>
void RendererBase::KeepState(T& kept, const T& state, StateKind kind) {
    if (kept == state)
        return;
    // Must be stored before sending: SendState receives only the kind, so the backend has to look
    // up the value in the kept states.
    kept = state;
    SendState(kind);
}

template <typename T>
void RendererBase::KeepTextureUnit(T& kept, const T& state, StateKind kind) {
    // Selecting comes before the early return, so this unit is the current one even when the state
    // itself needs no sending.
    SelectUnit(UnitOf(kind));
    // Filters and wraps belong to the texture: a state already applied to
    // this unit's texture is not applied again.
    const bool applied = appliedUnitState[currentTextureUnit] == static_cast<std::int8_t>(kind);
    // Both tests are needed. With one device unit, setting the states of units 0, 1 and 0 again
    // finds the third equal to its kept value, yet unit 1's state was applied last, so it has to
    // be sent.
    if (applied && kept == state)
        return;
    kept = state;
    appliedUnitState[currentTextureUnit] = static_cast<std::int8_t>(kind);
    SendState(kind);
}

// Makes the setter and getter of one state class. Name must exist both as a StateKind and, with
// Set and Get in front, as an Operation; member is the field of RenderStates that holds the value.
#define ORVANE_KEPT_STATE(Name, Type, member)                                                      \
    void RendererBase::Set##Name(const Type& state) {                                              \
        Note(Operation::Set##Name, -1);                                                            \
        KeepState(states.member, state, StateKind::Name);                                          \
    }                                                                                              \
    void RendererBase::Get##Name(Type& state) const {                                              \
        Note(Operation::Get##Name, -1);                                                            \
        state = states.member;                                                                     \
    }

ORVANE_KEPT_STATE(Material, Material, material)
ORVANE_KEPT_STATE(NormalizeNormals, NormalizeNormalsState, normalizeNormals)
ORVANE_KEPT_STATE(Lighting, LightingState, lighting)
ORVANE_KEPT_STATE(Line, LineState, line)
ORVANE_KEPT_STATE(Point, PointState, point)
ORVANE_KEPT_STATE(Dithering, DitheringState, dithering)
ORVANE_KEPT_STATE(TriangleOffset, TriangleOffsetState, triangleOffset)
ORVANE_KEPT_STATE(StencilBuffer, StencilBufferState, stencilBuffer)
ORVANE_KEPT_STATE(DepthBuffer, DepthBufferState, depthBuffer)
ORVANE_KEPT_STATE(Shading, ShadingState, shading)
ORVANE_KEPT_STATE(Filling, FillingState, filling)
ORVANE_KEPT_STATE(Fog, FogState, fog)
ORVANE_KEPT_STATE(Culling, CullingState, culling)
ORVANE_KEPT_STATE(AlphaTesting, AlphaTestingState, alphaTesting)
ORVANE_KEPT_STATE(AlphaBlending, AlphaBlendingState, alphaBlending)
ORVANE_KEPT_STATE(Scissor, ScissorState, scissor)
ORVANE_KEPT_STATE(ColorMask, ColorMaskState, colorMask)

#undef ORVANE_KEPT_STATE

// A texture-unit state selects its unit first: without enough units every
// unit's state lands on unit 0.
#define ORVANE_KEPT_TEXTURE_UNIT(N)                                                                \
    void RendererBase::SetTextureUnit##N(const TextureUnit##N##State& state) {                     \
        Note(Operation::SetTextureUnit##N, -1);                                                    \
        KeepTextureUnit(states.textureUnit##N, state, StateKind::TextureUnit##N);                  \
    }                                                                                              \
    void RendererBase::GetTextureUnit##N(TextureUnit##N##State& state) const {                     \
        Note(Operation::GetTextureUnit##N, -1);                                                    \
        state = states.textureUnit##N;                                                             \
    }

ORVANE_KEPT_TEXTURE_UNIT(0)
ORVANE_KEPT_TEXTURE_UNIT(1)
ORVANE_KEPT_TEXTURE_UNIT(2)
ORVANE_KEPT_TEXTURE_UNIT(3)
ORVANE_KEPT_TEXTURE_UNIT(4)
ORVANE_KEPT_TEXTURE_UNIT(5)
ORVANE_KEPT_TEXTURE_UNIT(6)
ORVANE_KEPT_TEXTURE_UNIT(7)

#undef ORVANE_KEPT_TEXTURE_UNIT

// --- Textures, lights, colour

void RendererBase::SetTexture(std::int32_t unit, const Core::Ref<ITexture>& texture) {
    // Noted before the range check, so a call with a bad unit still appears in a recording
    // although it changes nothing.
    Note(Operation::SetTexture, unit);
    if (unit < 0 || unit >= TextureSlotCount)
        return;
    SelectUnit(unit);
    // Kept under the unit asked for, while the bound texture below is kept under the device unit.
    // With a single unit, GetTexture(3) still returns what was set for 3.
    textures[unit] = texture;
    // Names sharing one picture bind that picture's texture: the device sees
    // one texture, as it holds one.
    const ITexture* device = texture ? texture->GetPixelSource() : nullptr;
    const std::uint32_t handle = device != nullptr ? device->GetHandle() : 0;
    // The handle is compared as well as the object, so a texture that has received a new handle
    // since it was bound is bound again.
    if (boundTextures[currentTextureUnit] == device && boundHandles[currentTextureUnit] == handle)
        return;
    boundTextures[currentTextureUnit] = device;
    boundHandles[currentTextureUnit] = handle;
    // The newly bound texture has not been given this unit's filters and wraps, so the next unit
    // state must go through even if its value is unchanged.
    appliedUnitState[currentTextureUnit] = rendererBaseDetail::NoUnitState;
    SendTexture(device);
}

Core::Ref<ITexture> RendererBase::GetTexture(std::int32_t unit) const {
    Note(Operation::GetTexture, unit);
    return unit >= 0 && unit < TextureSlotCount ? textures[unit] : Core::Ref<ITexture>();
}

void RendererBase::SetLight(std::int32_t index, const Core::Ref<Light>& light) {
    Note(Operation::SetLight, index);
    if (index < 0 || index >= LightCount)
        return;
    // Sent without comparing: the light is a shared object, and its fields may have changed behind
    // the same reference.
    lights[index] = light;
    SendLight(index);
}

Core::Ref<Light> RendererBase::GetLight(std::int32_t index) const {
    Note(Operation::GetLight, index);
    return index >= 0 && index < LightCount ? lights[index] : Core::Ref<Light>();
}

void RendererBase::SetTexGenPlane(const Math::Vector4D& plane) {
    Note(Operation::SetTexGenPlane, -1);
    texGenPlane = plane;
    // The device sees the plane when a unit state is applied: let the next
    // one through.
    std::fill(std::begin(appliedUnitState), std::end(appliedUnitState),
              rendererBaseDetail::NoUnitState);
}

void RendererBase::SetCurrentColor(const Math::Color& color) {
    Note(Operation::SetCurrentColor, -1);
    // Equality alone is not enough. After white is set and a draw uses a colour array, setting
    // white again must be sent, because the device's own colour is no longer known.
    if (currentColorHeld && currentColor == color)
        return;
    currentColor = color;
    currentColorHeld = true;
    SendCurrentColor();
}

Math::Color RendererBase::GetCurrentColor() const {
    Note(Operation::GetCurrentColor, -1);
    return currentColor;
}

// --- Client arrays

void RendererBase::KeepArray(const float*& kept, const float* pointer, ClientArray array,
                             std::int32_t unit) {
    // Only the address is compared, so new data at the same address sends nothing. The arrays are
    // not copied here and must stay valid for as long as draws may read them.
    if (kept == pointer)
        return;
    kept = pointer;
    SendClientArray(array, unit);
}

void RendererBase::SetVertexArray(const float* positions) {
    Note(Operation::SetVertexArray, -1);
    KeepArray(vertexArray, positions, ClientArray::Vertex, 0);
}

void RendererBase::SetNormalArray(const float* normals) {
    Note(Operation::SetNormalArray, -1);
    KeepArray(normalArray, normals, ClientArray::Normal, 0);
}

void RendererBase::SetColorArray(const float* colors) {
    Note(Operation::SetColorArray, -1);
    KeepArray(colorArray, colors, ClientArray::Color, 0);
}

void RendererBase::SetSecondaryColorArray(const float* colors) {
    Note(Operation::SetSecondaryColorArray, -1);
    KeepArray(secondaryColorArray, colors, ClientArray::SecondaryColor, 0);
}

void RendererBase::SetTexCoordArray(std::int32_t unit, const float* coordinates) {
    Note(Operation::SetTexCoordArray, unit);
    if (unit < 0 || unit >= TextureSlotCount)
        return;
    KeepArray(texCoordArrays[unit], coordinates, ClientArray::TexCoord, unit);
}

// Both index setters share one pointer, and the later call also decides the index width. Nothing
// is sent; the next Draw or DrawRange passes both on. A null pointer makes those draws unindexed.
void RendererBase::SetIndexArray32(const std::uint32_t* indices) {
    Note(Operation::SetIndexArray32, -1);
    indexArray = indices;
    indices16 = false;
}

void RendererBase::SetIndexArray16(const std::uint16_t* indices) {
    Note(Operation::SetIndexArray16, -1);
    indexArray = indices;
    indices16 = true;
}

void RendererBase::SetPrimitiveKind(PrimitiveKind kind) {
    Note(Operation::SetPrimitiveKind, -1);
    // Stored unchecked; Draw and DrawRange do nothing while the kept kind is not drawable.
    primitiveKind = kind;
}

PrimitiveKind RendererBase::GetPrimitiveKind() const {
    Note(Operation::GetPrimitiveKind, -1);
    return primitiveKind;
}

// --- Draws

void RendererBase::SendAnyDraw(Operation operation, PrimitiveKind kind, std::int32_t first,
                               std::int32_t count, const void* indices, bool sixteenBit) {
    SendDraw(operation, kind, first, count, indices, sixteenBit);
    // A colour array leaves the device's current colour undefined.
    if (colorArray != nullptr)
        currentColorHeld = false;
}

void RendererBase::DrawKept(Operation operation, std::int32_t first, std::int64_t count) {
    // The count arrives in 64 bits so that it can be checked before it is narrowed. The range 0 to
    // INT32_MAX holds 2147483648 vertices, one too many, and is dropped.
    if (vertexArray == nullptr || count <= 0 || count > INT32_MAX || first < 0 ||
        !IsDrawablePrimitiveKind(primitiveKind))
        return;
    SendAnyDraw(operation, primitiveKind, first, static_cast<std::int32_t>(count), indexArray,
                indices16);
}

void RendererBase::DrawRange(std::int32_t first, std::int32_t last) {
    Note(Operation::DrawRange, -1);
    // Both ends are included: 2 to 5 sends four vertices. A last below first gives zero or less
    // and draws nothing. Widening last first keeps the sum from overflowing.
    DrawKept(Operation::DrawRange, first, static_cast<std::int64_t>(last) - first + 1);
}

void RendererBase::Draw(std::int32_t count) {
    Note(Operation::Draw, -1);
    DrawKept(Operation::Draw, 0, count);
}

void RendererBase::DrawPrimitives(PrimitiveKind kind, std::int32_t first,
                                  std::int32_t primitiveCount) {
    Note(Operation::DrawPrimitives, -1);
    // Works from its own kind and leaves the one kept by SetPrimitiveKind alone. It also ignores a
    // kept index array, passing null so that the draw is unindexed.
    const std::int64_t count = VerticesForPrimitives(kind, primitiveCount);
    if (count <= 0 || count > INT32_MAX || first < 0 || !IsDrawablePrimitiveKind(kind))
        return;
    SendAnyDraw(Operation::DrawPrimitives, kind, first, static_cast<std::int32_t>(count), nullptr,
                false);
}

void RendererBase::DrawIndexedPrimitives(PrimitiveKind kind, std::int32_t firstIndex,
                                         std::int32_t primitiveCount) {
    Note(Operation::DrawIndexedPrimitives, -1);
    const std::int64_t count = VerticesForPrimitives(kind, primitiveCount);
    // Without an index buffer there is nothing to read the indices from.
    if (!indexBuffer || indexBuffer->GetData() == nullptr || count <= 0 || count > INT32_MAX ||
        firstIndex < 0 || !IsDrawablePrimitiveKind(kind))
        return;
    // Here the start is a position in the index buffer, and the index width comes from the buffer,
    // not from the index array setters.
    SendAnyDraw(Operation::DrawIndexedPrimitives, kind, firstIndex,
                static_cast<std::int32_t>(count), indexBuffer->GetData(),
                !indexBuffer->UsesIndices32());
}

void RendererBase::SetVertexBuffer(std::int32_t index, const Core::Ref<IBuffer>& buffer) {
    Note(Operation::SetVertexBuffer, index);
    if (index < 0 || index >= VertexBufferCount)
        return;
    // The old buffer is unbound while the slot still refers to it and before the new one is bound.
    // Setting the same buffer again therefore leaves it bound; the opposite order would end with
    // it unbound.
    if (vertexBuffers[index]) {
        vertexBuffers[index]->Unbind();
        --vertexBuffersBound;
    }
    vertexBuffers[index] = buffer;
    // Counts the occupied slots: replacing a buffer takes one off and adds one, and setting null
    // only takes one off.
    if (buffer)
        ++vertexBuffersBound;
    if (buffer)
        buffer->Bind();
}

void RendererBase::SetIndexBuffer(const Core::Ref<IBuffer>& buffer) {
    Note(Operation::SetIndexBuffer, -1);
    if (indexBuffer)
        indexBuffer->Unbind();
    // Null leaves no index buffer, and DrawIndexedPrimitives then returns without drawing.
    indexBuffer = buffer;
    if (buffer)
        buffer->Bind();
}

void RendererBase::DrawSurface(const DrawSurfaceParameters& parameters) {
    Note(Operation::DrawSurface, -1);
    QueueSurface(parameters);
}

void RendererBase::DrawRectangle(float x1, float y1, float x2, float y2) {
    Note(Operation::DrawRectangle, -1);
    // Passes only the corners, with no vertex array check, and does not go through SendAnyDraw, so
    // a kept colour array does not mark the current colour as lost.
    SendRectangle(x1, y1, x2, y2);
}

// --- Line stipple

void RendererBase::SetLineStipple(bool enabled) {
    Note(Operation::SetLineStipple, -1);
    if (lineStipple == enabled)
        return;
    lineStipple = enabled;
    // The switch, pattern and factor share one Send method without arguments, so a change to one
    // of them has the backend read the kept values afresh.
    SendLineStipple();
}

bool RendererBase::IsLineStipple() const {
    Note(Operation::IsLineStipple, -1);
    return lineStipple;
}

void RendererBase::SetLineStipplePattern(std::uint16_t pattern) {
    Note(Operation::SetLineStipplePattern, -1);
    if (lineStipplePattern == pattern)
        return;
    lineStipplePattern = pattern;
    SendLineStipple();
}

std::uint16_t RendererBase::GetLineStipplePattern() const {
    Note(Operation::GetLineStipplePattern, -1);
    return lineStipplePattern;
}

void RendererBase::SetLineStippleFactor(std::int32_t factor) {
    Note(Operation::SetLineStippleFactor, -1);
    if (lineStippleFactor == factor)
        return;
    lineStippleFactor = factor;
    SendLineStipple();
}

std::int32_t RendererBase::GetLineStippleFactor() const {
    Note(Operation::GetLineStippleFactor, -1);
    return lineStippleFactor;
}

// --- Frame, viewport, matrices

void RendererBase::Present() {
    Note(Operation::Present, -1);
    SendPresent();
}

void RendererBase::SetViewport(const ViewportRect& rect) {
    Note(Operation::SetViewport, -1);
    // Compared with the rectangle last asked for, not with what the device made of it.
    if (viewport == rect)
        return;
    viewport = rect;
    SendViewport();
}

ViewportRect RendererBase::GetViewport() const {
    Note(Operation::GetViewport, -1);
    // Asks the backend, so the answer can differ from the kept rectangle: the recording renderer
    // reports a requested width of 20000 as 16384. Project and Unproject use the kept one.
    return QueryViewport();
}

void RendererBase::SetWorldMatrix(const Math::Matrix4& matrix) {
    Note(Operation::SetWorldMatrix, -1);
    if (world == matrix)
        return;
    world = matrix;
    // The world matrix acts first, then the view. The product is kept so that sends and
    // projections need not form it again.
    modelview = view * world;
    SendModelview();
}

Math::Matrix4 RendererBase::GetWorldMatrix() const {
    Note(Operation::GetWorldMatrix, -1);
    return world;
}

void RendererBase::SetViewMatrix(const Math::Matrix4& matrix) {
    Note(Operation::SetViewMatrix, -1);
    if (view == matrix)
        return;
    view = matrix;
    // Recomputed here as well, so world and view may be set in either order.
    modelview = view * world;
    SendModelview();
}

Math::Matrix4 RendererBase::GetViewMatrix() const {
    Note(Operation::GetViewMatrix, -1);
    return view;
}

void RendererBase::SetProjectionMatrix(const Math::Matrix4& matrix) {
    Note(Operation::SetProjectionMatrix, -1);
    if (projection == matrix)
        return;
    projection = matrix;
    SendProjection();
}

Math::Matrix4 RendererBase::GetProjectionMatrix() const {
    Note(Operation::GetProjectionMatrix, -1);
    return projection;
}

void RendererBase::SetTextureMatrix(std::int32_t unit, const Math::Matrix4& matrix) {
    Note(Operation::SetTextureMatrix, unit);
    // Eight matrices are kept: a unit beyond them is ignored.
    if (unit < 0 || unit >= TextureMatrixCount)
        return;
    // The unit is selected even when the matrix turns out to be unchanged, so later unit work
    // starts from the same place either way.
    SelectUnit(unit);
    if (textureMatrices[unit] == matrix)
        return;
    textureMatrices[unit] = matrix;
    SendTextureMatrix(unit);
}

Math::Matrix4 RendererBase::GetTextureMatrix(std::int32_t unit) const {
    Note(Operation::GetTextureMatrix, unit);
    return unit >= 0 && unit < TextureMatrixCount ? textureMatrices[unit] : Math::Matrix4();
}

bool RendererBase::Project(Math::Vector3D& out, const Math::Vector3D& in) const {
    Note(Operation::Project, -1);
    return TransformPoint(false, out, in);
}

bool RendererBase::Unproject(Math::Vector3D& out, const Math::Vector3D& in) const {
    Note(Operation::Unproject, -1);
    return TransformPoint(true, out, in);
}

// Serves both directions. On failure it returns false and leaves out untouched. A backend is not
// asked anything: the kept matrices and viewport are enough.
bool RendererBase::TransformPoint(bool inverse, Math::Vector3D& out,
                                  const Math::Vector3D& in) const {
    using rendererBaseDetail::Invert;
    using rendererBaseDetail::Matrix4d;
    using rendererBaseDetail::Multiply;
    using rendererBaseDetail::Transform;
    Matrix4d product;
    // Takes a point from object space straight to clip space, with the modelview acting before the
    // projection.
    Multiply(projection, modelview, product);
    if (!inverse) {
        const double point[4] = {in.x, in.y, in.z, 1.0};
        double clip[4];
        Transform(product, point, clip);
        // A w of zero has no perspective division, so the point has no place in the window.
        if (clip[3] == 0.0)
            return false;
        const double x = clip[0] / clip[3], y = clip[1] / clip[3], z = clip[2] / clip[3];
        // Maps -1 to 1 onto the viewport. With x 0 and width 800, a value of 0 lands at 400 and
        // 0.5 at 600.
        out.x = static_cast<float>(viewport.x + (1.0 + x) * viewport.width / 2.0);
        out.y = static_cast<float>(viewport.y + (1.0 + y) * viewport.height / 2.0);
        // Depth goes from -1 to 1 onto 0 to 1; the viewport's own near and far depth play no part.
        out.z = static_cast<float>((1.0 + z) / 2.0);
        return true;
    }
    Matrix4d inverted;
    // An empty viewport is refused as well, because its sides are divisors in the next step.
    if (!Invert(product, inverted) || viewport.width == 0 || viewport.height == 0)
        return false;
    // Undoes the window mapping: 600 in a viewport 800 wide gives 0.75 * 2 - 1 = 0.5, the value
    // that Project started from.
    const double window[4] = {(in.x - viewport.x) / viewport.width * 2.0 - 1.0,
                              (in.y - viewport.y) / viewport.height * 2.0 - 1.0, in.z * 2.0 - 1.0,
                              1.0};
    double object[4];
    Transform(inverted, window, object);
    if (object[3] == 0.0)
        return false;
    // The inverse gives homogeneous coordinates, so dividing by the fourth is what brings back the
    // object position.
    out.x = static_cast<float>(object[0] / object[3]);
    out.y = static_cast<float>(object[1] / object[3]);
    out.z = static_cast<float>(object[2] / object[3]);
    return true;
}

// --- Clears and read-back

void RendererBase::ClearColorBuffer(const Math::Color& color) {
    Note(Operation::ClearColorBuffer, -1);
    // The flags choose the buffers; depth and stencil are only fillers here, as are the unused
    // values in the two single clears below.
    SendClear(true, false, false, color, 1.0f, 0);
}

void RendererBase::ClearDepthBuffer(float depth) {
    Note(Operation::ClearDepthBuffer, -1);
    SendClear(false, true, false, Math::Color(), depth, 0);
}

void RendererBase::ClearStencilBuffer(std::int32_t value) {
    Note(Operation::ClearStencilBuffer, -1);
    SendClear(false, false, true, Math::Color(), 1.0f, value);
}

void RendererBase::ClearBuffers(const Math::Color& color, float depth, std::int32_t stencil) {
    Note(Operation::ClearBuffers, -1);
    SendClear(true, true, true, color, depth, stencil);
}

void RendererBase::ReadPixels(std::uint8_t* out) const {
    Note(Operation::ReadPixels, -1);
    // A null target or an empty back buffer ends here, so ReadBackPixels may rely on both. The
    // caller's memory must hold all rows as the backend lays them out, including any padding.
    if (out == nullptr || settings.width <= 0 || settings.height <= 0)
        return;
    ReadBackPixels(out);
}

// --- Settings and display

void RendererBase::SetSettings(const RendererSettings& newSettings) {
    Note(Operation::SetSettings, -1);
    // Replaces the record and sends nothing, so a changed vsync value reaches the backend only
    // through SetVSync.
    settings = newSettings;
}

RendererSettings RendererBase::GetSettings() const {
    Note(Operation::GetSettings, -1);
    return settings;
}

FixedTriple RendererBase::GetFixedTriple() const {
    Note(Operation::GetFixedTriple, -1);
    return {};
}

void RendererBase::ToggleFullScreen() {
    Note(Operation::ToggleFullScreen, -1);
    SwitchFullScreen();
}

void RendererBase::SetVSync(bool on) {
    Note(Operation::SetVSync, -1);
    // Stored first, because SendVSync takes no argument. There is no comparison, so setting the
    // same value sends it again.
    settings.vsync = on;
    SendVSync();
}

bool RendererBase::GetVSync() const {
    Note(Operation::GetVSync, -1);
    return settings.vsync;
}

} // namespace Renderer
