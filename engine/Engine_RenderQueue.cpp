/*
 * Collects the items that drawables submit while a viewport's scene is walked, then draws them in
 * an order that suits their kind. Submit completes an item and picks its list. Flush draws
 * backgrounds, opaque items grouped by shared state, blended items by depth and, at the last
 * viewport, the overlay. Flush leaves the lists filled, so Clear has to follow it before the next
 * viewport is collected. Screen objects take a separate path through RenderScreenObjects, which
 * empties their list itself. The depth-sorted passes share one key array and one scratch array, so
 * they must not be nested.
 */
#include "engine/Engine_RenderQueue.h"

#include "engine/Engine_Camera.h"
#include "engine/Engine_SceneGraph.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_PresetEffects.h"
#include "renderer/Renderer_ScissorState.h"
#include "renderer/Renderer_Technique.h"
#include "renderer/Renderer_TexturingState.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <tuple>

namespace Engine {

namespace {

RenderQueue* queueInstance = nullptr;

const Math::Matrix4 identityMatrix;

// The overlay camera: a 45-degree field of view between 1 and 10000.
constexpr float OverlayFieldOfView = 45.0f;
constexpr float OverlayNear = 1.0f;
constexpr float OverlayFar = 10000.0f;

// Maps a float to an unsigned integer of the same order, with every float
// (NaN included) in a total order, so that a degenerate depth can never
// break the sort.
std::uint32_t OrderedBits(float value) {
    // Positive floats get the top bit set and so rank above negative ones, whose bits are inverted
    // so that larger magnitudes rank lower. For example -2 becomes 0x3FFFFFFF, -1 becomes
    // 0x407FFFFF and 1 becomes 0xBF800000. Negative zero ranks just below positive zero and counts
    // as a different depth.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

// The depth fills the high word and the list index the low word, so comparing keys as integers
// sorts by depth and then by submission. The index must fit in 32 bits.
std::uint64_t DepthKey(float depth, std::size_t index) {
    return static_cast<std::uint64_t>(OrderedBits(depth)) << 32 | static_cast<std::uint32_t>(index);
}

std::size_t IndexOf(std::uint64_t key) {
    return static_cast<std::size_t>(key & 0xFFFFFFFFu);
}

// Lists shorter than this are sorted by comparison: the counting passes'
// tables cost more than they save there.
constexpr std::size_t CountingSortFrom = 256;
// Eleven bits cover a 32-bit depth in three passes, at shifts 32, 43 and 54; the last pass has
// only ten bits left to read.
constexpr int DigitBits = 11;
constexpr std::uint32_t DigitCount = 1u << DigitBits;

} // namespace

// Sorts the keys in ascending order and leaves the result in keys on either path. The scratch
// array's contents are overwritten, and it is resized only when the counting passes run.
void SortDepthKeys(Core::Vector<std::uint64_t>& keys, Core::Vector<std::uint64_t>& scratch) {
    const std::size_t count = keys.size();
    // The counting passes never look at the low word, so they match a full sort only if the
    // indices already ascend. A short list, or one in another order, goes to std::sort.
    bool indicesAscending = count >= CountingSortFrom;
    for (std::size_t i = 1; indicesAscending && i < count; ++i)
        indicesAscending = IndexOf(keys[i - 1]) < IndexOf(keys[i]);
    if (!indicesAscending) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    // Least significant digit first over the depth's 32 bits; each pass is
    // stable, so equal depths keep their ascending indices: the order
    // std::sort gives the whole keys, which are all different.
    scratch.resize(count);
    // The two arrays swap roles after each pass that moves keys, so from is the one holding the
    // latest order.
    std::uint64_t* from = keys.data();
    std::uint64_t* to = scratch.data();
    std::uint32_t offsets[DigitCount];
    for (int shift = 32; shift < 64; shift += DigitBits) {
        std::fill(std::begin(offsets), std::end(offsets), 0u);
        for (std::size_t i = 0; i < count; ++i)
            ++offsets[(from[i] >> shift) & (DigitCount - 1)];
        // A digit every key shares moves nothing.
        if (offsets[(from[0] >> shift) & (DigitCount - 1)] == count)
            continue;
        // Turns the counts into starting positions: counts 3, 0, 2 become 0, 3, 3.
        std::uint32_t next = 0;
        for (std::uint32_t& offset : offsets) {
            const std::uint32_t bucket = offset;
            offset = next;
            next += bucket;
        }
        // Walking forwards and advancing the bucket's position after each write is what keeps the
        // pass stable.
        for (std::size_t i = 0; i < count; ++i)
            to[offsets[(from[i] >> shift) & (DigitCount - 1)]++] = from[i];
        std::swap(from, to);
    }
    // After an odd number of moving passes the result lies in scratch and has to be copied back.
    if (from != keys.data())
        std::copy(from, from + count, keys.data());
}

namespace {

// The texture an effect carries in its object entry 1, or null.
Core::Ref<Renderer::ITexture> TextureOf(const Renderer::Effect& effect) {
    // An entry of another type fails the cast and counts as no texture.
    const Core::Ref<Core::Object> object = effect.GetObject(Renderer::Effect::TextureObject);
    return Core::Ref<Renderer::ITexture>(dynamic_cast<Renderer::ITexture*>(object.Get()));
}

// For its lifetime, the scissor (0, 0, width, height) switched off and the
// viewport over the whole display; the renderer's own come back at its end.
class WholeDisplayScope {
public:
    // The renderer's scissor and viewport are read before they are replaced, since the destructor
    // puts these saved values back. The renderer is held by reference and must outlive the scope.
    WholeDisplayScope(Renderer::IRenderer& renderer, std::int32_t width, std::int32_t height)
        : renderer(renderer) {
        renderer.GetScissor(savedScissor);
        Renderer::ScissorState scissor;
        scissor.x = 0;
        scissor.y = 0;
        scissor.width = width;
        scissor.height = height;
        scissor.isEnabled = false;
        renderer.SetScissor(scissor);
        savedViewport = renderer.GetViewport();
        renderer.SetViewport({0, 0, width, height, 0.0f, 1.0f});
    }
    ~WholeDisplayScope() {
        renderer.SetViewport(savedViewport);
        renderer.SetScissor(savedScissor);
    }
    WholeDisplayScope(const WholeDisplayScope&) = delete;
    WholeDisplayScope& operator=(const WholeDisplayScope&) = delete;

private:
    Renderer::IRenderer& renderer;
    Renderer::ScissorState savedScissor;
    Renderer::ViewportRect savedViewport;
};

// The arrays, colour and draw of a screen object or background; drawLast is
// the last index drawn.
void DrawScreenGeometry(Renderer::IRenderer& renderer, const ScreenObject& object,
                        std::int32_t primitiveKind, std::int32_t drawLast) {
    // The caller has already bound the texture, technique and pass. With no colour array set, the
    // object's single current colour applies to the whole draw.
    renderer.SetWorldMatrix(object.GetMatrix());
    renderer.SetTextureMatrix(0, object.GetTextureMatrix());
    renderer.SetColorArray(nullptr);
    renderer.SetSecondaryColorArray(nullptr);
    renderer.SetNormalArray(nullptr);
    const Math::Vector3D* positions = object.GetPositions();
    // The positions are passed as a run of floats starting at the first x; the test avoids forming
    // a member address from a null pointer.
    renderer.SetVertexArray(positions != nullptr ? &positions->x : nullptr);
    renderer.SetIndexArray16(object.GetIndices());
    renderer.SetTexCoordArray(0, object.GetTexCoords());
    renderer.SetCurrentColor(object.GetColor());
    renderer.SetPrimitiveKind(static_cast<Renderer::PrimitiveKind>(primitiveKind));
    // An object without indices arrives with drawLast -1: nothing is drawn, but the arrays are
    // still reset below.
    if (drawLast >= 0)
        renderer.DrawRange(0, drawLast);
    // The arrays belong to the object, so their addresses must not stay bound once it may be gone.
    renderer.SetColorArray(nullptr);
    renderer.SetSecondaryColorArray(nullptr);
    renderer.SetNormalArray(nullptr);
    renderer.SetVertexArray(nullptr);
    renderer.SetIndexArray16(nullptr);
    renderer.SetTexCoordArray(0, nullptr);
}

} // namespace

RenderQueue::RenderQueue()
    : linesEffect(Renderer::CreateUntexturedEffect()),
      pointsEffect(Renderer::CreateUntexturedEffect2()),
      quadEffect(Renderer::CreateModulatedTextureEffect()),
      backgroundEffect(Renderer::CreateReplaceTextureEffect()),
      particleEffect(Renderer::CreateParticleEffect()), quadMesh(new (__FILE__, __LINE__) Mesh()) {
    // The unit quad, centred on the origin: a sprite scales it by its frame
    // size in its world matrix.
    const Math::Vector3D corners[6] = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f},
                                       {0.5f, 0.5f, 0.0f},   {0.5f, 0.5f, 0.0f},
                                       {-0.5f, 0.5f, 0.0f},  {-0.5f, -0.5f, 0.0f}};
    const float texCoords[6][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
    // DrawQuadBatch depends on this vertex order: it reads the four distinct corners from vertices
    // 0, 1, 2 and 4. Change the two together.
    for (std::uint32_t i = 0; i < 6; ++i) {
        quadMesh->AddPosition(corners[i]);
        quadMesh->AddTexCoord(texCoords[i][0], texCoords[i][1]);
        quadMesh->AddIndex(i);
    }
    quadMesh->AddSubMesh(0, 5, true);
    // The newest queue becomes the one GetInstance returns.
    queueInstance = this;
}

RenderQueue::~RenderQueue() {
    // A queue that a newer one has replaced leaves the newer one registered when it is destroyed.
    if (queueInstance == this)
        queueInstance = nullptr;
}

RenderQueue* RenderQueue::GetInstance() {
    return queueInstance;
}

void RenderQueue::SetCamera(const Core::Ref<Camera>& newCamera) {
    camera = newCamera;
}

const Core::Ref<Camera>& RenderQueue::GetCamera() const {
    return camera;
}

// With two viewports this is true while viewport 1 is current. Without a scene graph it is false,
// and overlay items are then neither accepted nor drawn.
bool RenderQueue::IsLastViewport() {
    const SceneGraph* sceneGraph = SceneGraph::currentSceneGraph;
    return sceneGraph != nullptr &&
           sceneGraph->GetCurrentViewport() == sceneGraph->GetViewportCount() - 1;
}

// At this distance the field of view spans exactly displayHeight units at z = 0, so one unit there
// is one pixel. A height of 1080 gives about 1304, which has to lie between the overlay camera's
// near and far planes.
float RenderQueue::OverlayCameraDistance(float displayHeight) {
    // Half the field of view, 22.5 degrees, in radians.
    return static_cast<float>(displayHeight / (2.0 * std::tan(0.39269908169872414)));
}

// For lines and points the primitive kind overrides the effect the item carries. The pointer is
// borrowed and may be null for other kinds.
Renderer::Effect* RenderQueue::EffectFor(const RenderItem& item) const {
    switch (item.primitiveKind) {
    case Renderer::PrimitiveLines:
        return linesEffect.Get();
    case Renderer::PrimitivePoints:
        return pointsEffect.Get();
    default:
        return item.effect.Get();
    }
}

// Completes the caller's item in place, then stores a copy in the chosen list. An item for which
// no list is chosen is dropped silently; this is how overlay items are kept out of every viewport
// but the last and so are collected once.
void RenderQueue::Submit(RenderItem& item) {
    Core::Vector<RenderItem>* list = nullptr;
    if (item.useDefaultQuad) {
        item.effect = quadEffect;
        item.mesh = quadMesh;
        if (!item.isOverlay)
            list = &blendedItems;
        else if (IsLastViewport())
            list = &overlayItems;
    } else if (item.isOverlay) {
        if (IsLastViewport()) {
            if (item.useParticleEffect)
                item.effect = particleEffect;
            list = &overlayItems;
        }
    } else if (item.mesh) {
        // Read before the particle effect replaces the item's own, so the list is chosen by the
        // effect the drawable supplied or by the sub-mesh's transparent flag.
        const bool blended = item.effect && item.effect->isBlended;
        if (item.useParticleEffect)
            item.effect = particleEffect;
        if (item.mesh->HasSubMesh(item.subMeshIndex))
            list = item.mesh->GetSubMesh(item.subMeshIndex).transparent || blended ? &blendedItems
                                                                                   : &opaqueItems;
    } else if (item.primitiveKind == Renderer::PrimitivePoints ||
               item.primitiveKind == Renderer::PrimitiveLines) {
        list = &blendedItems;
    }

    if (list == nullptr || EffectFor(item) == nullptr)
        return;
    // Default quads and overlay items have not had their sub-mesh index tested above, and DrawItem
    // uses it without a test.
    if (item.mesh && !item.mesh->HasSubMesh(item.subMeshIndex))
        return;
    list->push_back(item);
}

void RenderQueue::SubmitBackground(TextRenderContext& background) {
    if (!background.texture)
        return;
    // The shared effect is written into the caller's object as well as into the queued copy.
    background.effect = backgroundEffect;
    backgrounds.push_back(background);
}

void RenderQueue::Flush() {
    // The draw functions below use renderer without testing it again, so this check has to come
    // first.
    if (renderer == nullptr)
        return;
    DrawBackgrounds(*renderer);
    DrawOpaque();
    // Blended items follow the opaque ones because they mix with the colours already drawn.
    DrawByDepth(blendedItems);
    if (IsLastViewport())
        DrawOverlay(*renderer);
}

void RenderQueue::Clear() {
    opaqueItems.clear();
    blendedItems.clear();
    backgrounds.clear();
    // Call this while the flushed viewport is still current: at any viewport but the last, the
    // overlay list is kept.
    if (IsLastViewport())
        overlayItems.clear();
}

void RenderQueue::AddScreenObject(const Core::Ref<ScreenObject>& object) {
    if (object && object->HasEffect())
        screenObjects.push_back(object);
}

void RenderQueue::ClearScreenObjects() {
    screenObjects.clear();
}

void RenderQueue::DrawBackgrounds(Renderer::IRenderer& r) {
    // The viewport, view and projection are read before anything is changed; the matrices are
    // restored at the end even if no background is drawn.
    const Renderer::ViewportRect rect = r.GetViewport();
    const Math::Matrix4 savedView = r.GetViewMatrix();
    r.SetViewMatrix(identityMatrix);
    const Math::Matrix4 savedProjection = r.GetProjectionMatrix();

    // A rectangle without area has no pixel units to project to.
    if (rect.width > 0 && rect.height > 0 && !backgrounds.empty()) {
        const auto x = static_cast<float>(rect.x);
        const auto y = static_cast<float>(rect.y);
        // One unit is one pixel, measured from the display's origin and not the viewport's: a
        // rectangle at x 100 with width 640 projects x from 100 to 740.
        r.SetProjectionMatrix(Math::Matrix4::Orthographic2D(
            x, x + static_cast<float>(rect.width), y, y + static_cast<float>(rect.height)));

        // What a background binds: neighbours that share a texture, technique
        // or pass bind it once.
        struct Binding {
            // These are borrowed pointers, compared for identity and used only within the loop
            // below.
            Renderer::ITexture* texture = nullptr;
            Renderer::Technique* technique = nullptr;
            Renderer::Pass* pass = nullptr;
        };
        const auto bindingOf = [this](std::size_t i) {
            Binding binding;
            const TextRenderContext& background = backgrounds[i];
            binding.texture = background.texture.Get();
            if (background.effect) {
                binding.technique = background.effect->GetTechnique(0).Get();
                if (binding.technique != nullptr)
                    binding.pass = binding.technique->GetPass(0).Get();
            }
            return binding;
        };

        // Empty bindings stand before the first background and after the last, so the first always
        // binds what it has and the last always releases it.
        Binding previous;
        Binding current = bindingOf(0);
        for (std::size_t i = 0; i < backgrounds.size(); ++i) {
            const Binding next = i + 1 < backgrounds.size() ? bindingOf(i + 1) : Binding();
            const TextRenderContext& background = backgrounds[i];
            // For textures A, A, B, the first background binds A, the second releases it and the
            // third binds and releases B. Techniques follow the same pattern, which pairs each
            // Begin with one End.
            if (current.texture != nullptr && current.texture != previous.texture)
                r.SetTexture(0, background.texture);
            if (current.technique != nullptr && current.technique != previous.technique)
                current.technique->Begin();
            if (current.pass != nullptr && current.pass != previous.pass)
                current.pass->Apply();
            // Two triangles, whatever the index count.
            DrawScreenGeometry(r, background, Renderer::PrimitiveTriangles, 5);
            if (current.technique != nullptr && current.technique != next.technique)
                current.technique->End();
            if (current.texture != nullptr && current.texture != next.texture)
                r.SetTexture(0, nullptr);
            previous = current;
            current = next;
        }
    }

    // DrawScreenGeometry leaves the last background's texture matrix on unit 0.
    r.SetTextureMatrix(0, identityMatrix);
    r.SetProjectionMatrix(savedProjection);
    r.SetViewMatrix(savedView);
}

// Draws the opaque items grouped by effect, then mesh, then sub-mesh. The addresses serve only to
// bring equal objects together; the order of the groups has no meaning.
void RenderQueue::DrawOpaque() {
    batchKeys.clear();
    for (std::size_t i = 0; i < opaqueItems.size(); ++i) {
        const RenderItem& item = opaqueItems[i];
        // Sorting these small keys avoids moving whole items with their matrices and references.
        batchKeys.push_back({reinterpret_cast<std::uintptr_t>(item.effect.Get()),
                             reinterpret_cast<std::uintptr_t>(item.mesh.Get()), item.subMeshIndex,
                             static_cast<std::uint32_t>(i)});
    }
    // The item index is not compared, so items with equal keys may be drawn in either order.
    std::sort(batchKeys.begin(), batchKeys.end(), [](const BatchKey& a, const BatchKey& b) {
        return std::tie(a.effect, a.mesh, a.subMesh) < std::tie(b.effect, b.mesh, b.subMesh);
    });
    for (const BatchKey& key : batchKeys)
        DrawItem(*renderer, opaqueItems[key.item]);
}

// Draws a list by ascending z, and by submission order within one depth unless orderAtDepth asks
// otherwise. It serves both the blended and the overlay list and uses depthKeys throughout, so
// nothing it calls may rebuild that array.
void RenderQueue::DrawByDepth(Core::Vector<RenderItem>& items) {
    depthKeys.clear();
    bool mixedOrders = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        RenderItem& item = items[i];
        // The z of the world origin: the translation's, without division.
        item.depth = item.world.m[14];
        depthKeys.push_back(DepthKey(item.depth, i));
        // Comparing with the first item is enough: if any two orders differ, at least one differs
        // from the first.
        mixedOrders = mixedOrders || item.orderAtDepth != items.front().orderAtDepth;
    }
    SortDepthKeys(depthKeys, depthKeyScratch);
    // Only a list whose items ask for different orders can need them.
    if (mixedOrders)
        OrderWithinDepths(items);
    std::size_t first = 0;
    while (first < depthKeys.size()) {
        const RenderItem& item = items[IndexOf(depthKeys[first])];
        // IsBatchable comes first because it also establishes that the effect is not null before
        // it is dereferenced.
        if (!IsBatchable(item) || GeneratesTexCoords(*item.effect)) {
            DrawItem(*renderer, item);
            ++first;
            continue;
        }
        // The run of like neighbours that starts here; without batching,
        // every quad is a batch of its own, drawn the same way.
        std::size_t last = first + 1;
        // Only neighbours are joined, since reaching past an item would break the depth order.
        // Quads Q1, Q2, a mesh, then Q3 give a batch of two, the mesh, and a batch of one. The
        // generated-coordinates test need not be repeated, because the run shares one effect.
        if (batching)
            while (last < depthKeys.size()) {
                const RenderItem& next = items[IndexOf(depthKeys[last])];
                if (!IsBatchable(next) || !SameBatch(item, next))
                    break;
                ++last;
            }
        DrawQuadBatch(*renderer, items, first, last);
        first = last;
    }
}

void RenderQueue::OrderWithinDepths(const Core::Vector<RenderItem>& items) {
    // The keys of one depth share their high word and stand in submission
    // order. A run whose items ask for different orders at their depth is
    // put in that order by one counting pass, which keeps submission order
    // among equals and allocates nothing once the scratch has grown.
    const auto depthOf = [](std::uint64_t key) { return key >> 32; };
    // Moves orderAtDepth from -128..127 to 0..255, which matches the 256 counters below.
    const auto slotOf = [&items](std::uint64_t key) {
        return static_cast<std::size_t>(items[IndexOf(key)].orderAtDepth + 128);
    };
    std::size_t first = 0;
    while (first < depthKeys.size()) {
        std::size_t last = first + 1;
        bool ordered = true;
        while (last < depthKeys.size() && depthOf(depthKeys[last]) == depthOf(depthKeys[first])) {
            // Runs already in ascending order are noticed here and skip the counting pass.
            ordered = ordered && slotOf(depthKeys[last - 1]) <= slotOf(depthKeys[last]);
            ++last;
        }
        if (!ordered) {
            std::uint32_t offsets[256] = {};
            for (std::size_t k = first; k < last; ++k)
                ++offsets[slotOf(depthKeys[k])];
            std::uint32_t next = 0;
            for (std::uint32_t& offset : offsets) {
                const std::uint32_t count = offset;
                offset = next;
                next += count;
            }
            // The scratch array may still be too small, because SortDepthKeys does not size it
            // when it uses std::sort.
            if (depthKeyScratch.size() < last - first)
                depthKeyScratch.resize(last - first);
            // Orders 1, 0, 1, 0 on items a, b, c, d give b, d, a, c.
            for (std::size_t k = first; k < last; ++k)
                depthKeyScratch[offsets[slotOf(depthKeys[k])]++] = depthKeys[k];
            std::copy_n(depthKeyScratch.begin(), last - first,
                        depthKeys.begin() + static_cast<std::ptrdiff_t>(first));
        }
        first = last;
    }
}

bool RenderQueue::IsBatchable(const RenderItem& item) const {
    // An affine carry keeps w at 1, so the processor's positions and
    // texture coordinates are the ones the pipeline would compute.
    const float* w = item.world.m;
    const float* t = item.textureMatrix.m;
    return item.mesh.Get() == quadMesh.Get() && item.subMeshIndex == 0 && !item.useParticleEffect &&
           item.effect && item.primitiveKind == Renderer::PrimitiveTriangles && w[3] == 0.0f &&
           w[7] == 0.0f && w[15] == 1.0f && t[3] == 0.0f && t[7] == 0.0f && t[15] == 1.0f;
}

// Colour and both matrices may differ within a batch, since DrawQuadBatch writes their effect into
// the vertices.
bool RenderQueue::SameBatch(const RenderItem& a, const RenderItem& b) {
    // A default quad's texture is its own, others' are their effect's.
    // Textures of different names are different textures, whatever their
    // pixels.
    return a.effect.Get() == b.effect.Get() && a.useDefaultQuad == b.useDefaultQuad &&
           (!a.useDefaultQuad || a.texture.Get() == b.texture.Get()) &&
           a.primitiveKind == b.primitiveKind;
}

bool RenderQueue::GeneratesTexCoords(const Renderer::Effect& effect) const {
    // Generated coordinates go through the texture matrix after the
    // processor's work would have: such quads are drawn one by one.
    const Core::Ref<Renderer::Technique> technique = effect.GetTechnique(0);
    const Core::Ref<Renderer::Pass> pass = technique ? technique->GetPass(0) : nullptr;
    // The first texture unit state found in the pass decides.
    if (pass)
        for (std::int32_t i = 0; i < pass->GetCount(); ++i)
            if (const auto* unit =
                    dynamic_cast<const Renderer::TextureUnit0State*>(pass->GetState(i).Get()))
                return unit->isTexGenEnabled;
    // A pass without such a state leaves the renderer's current one in force, so that one is asked
    // instead.
    Renderer::TextureUnit0State kept;
    renderer->GetTextureUnit0(kept);
    return kept.isTexGenEnabled;
}

// Draws the quads at positions first to last - 1 of depthKeys in one call. They must all be
// batchable and match the first one under SameBatch, because only the first one's effect and
// texture are bound.
void RenderQueue::DrawQuadBatch(Renderer::IRenderer& r, const Core::Vector<RenderItem>& items,
                                std::size_t first, std::size_t last) {
    const RenderItem& lead = items[IndexOf(depthKeys[first])];
    // All default quads share one effect, so this batch's texture has to be stored there before
    // TextureOf reads it back.
    if (lead.useDefaultQuad)
        lead.effect->SetObject(Renderer::Effect::TextureObject, lead.texture);
    Renderer::Effect& effect = *lead.effect;
    const Core::Ref<Renderer::Technique> technique = effect.GetTechnique(0);
    const Core::Ref<Renderer::ITexture> texture = TextureOf(effect);
    const Core::Ref<Renderer::Pass> pass = technique ? technique->GetPass(0) : nullptr;

    const Mesh& quad = *quadMesh;
    const std::size_t quads = last - first;
    const std::size_t vertices = quads * 6;
    // Ten quads make 60 vertices: 180 position floats, 120 texture coordinates and 240 colour
    // components.
    batchPositions.resize(vertices * 3);
    batchTexCoords.resize(vertices * 2);
    batchColors.resize(vertices * 4);
    float* position = batchPositions.data();
    float* texCoord = batchTexCoords.data();
    float* color = batchColors.data();
    // The unit quad's six vertices (two triangles, in its mesh's order)
    // repeat two of its four corners: each corner is carried once, by the
    // item's world and texture matrices, and written where the mesh has it.
    constexpr std::uint32_t corners[4] = {0, 1, 2, 4};
    // Corner 3 is the mesh's vertex 4, so the six vertices map to these corners.
    constexpr int cornerOfVertex[6] = {0, 1, 2, 2, 3, 0};
    for (std::size_t k = first; k < last; ++k) {
        const RenderItem& item = items[IndexOf(depthKeys[k])];
        const float* w = item.world.m;
        const float* t = item.textureMatrix.m;
        float carried[4][5];
        for (int c = 0; c < 4; ++c) {
            const Math::Vector3D& p = quad.GetPositions()[corners[c]];
            const Mesh::TexCoord& uv = quad.GetTexCoords()[corners[c]];
            // The matrices are stored by columns, with the translation in elements 12 to 14. A
            // sprite 64 wide at x 100, without rotation, has w[0] = 64 and w[12] = 100, which puts
            // its left corners at 68 and its right ones at 132.
            carried[c][0] = w[0] * p.x + w[4] * p.y + w[8] * p.z + w[12];
            carried[c][1] = w[1] * p.x + w[5] * p.y + w[9] * p.z + w[13];
            carried[c][2] = w[2] * p.x + w[6] * p.y + w[10] * p.z + w[14];
            carried[c][3] = t[0] * uv.u + t[4] * uv.v + t[12];
            carried[c][4] = t[1] * uv.u + t[5] * uv.v + t[13];
        }
        // Colour is written per vertex, where DrawItem uses the current colour, so that
        // differently coloured quads can share a draw.
        for (const int c : cornerOfVertex) {
            *position++ = carried[c][0];
            *position++ = carried[c][1];
            *position++ = carried[c][2];
            *texCoord++ = carried[c][3];
            *texCoord++ = carried[c][4];
            *color++ = item.color.r;
            *color++ = item.color.g;
            *color++ = item.color.b;
            *color++ = item.color.a;
        }
    }

    r.SetPrimitiveKind(Renderer::PrimitiveTriangles);
    r.SetTexture(0, texture);
    if (technique)
        technique->Begin();
    if (pass)
        pass->Apply();
    r.SetVertexArray(batchPositions.data());
    r.SetIndexArray32(nullptr);
    r.SetNormalArray(nullptr);
    r.SetColorArray(batchColors.data());
    r.SetSecondaryColorArray(nullptr);
    r.SetTexCoordArray(0, batchTexCoords.data());
    // The vertices already include each item's world and texture matrices; setting those again
    // would apply them twice.
    r.SetWorldMatrix(identityMatrix);
    r.SetTextureMatrix(0, identityMatrix);
    r.Draw(static_cast<std::int32_t>(vertices));
    quad.ClearArrays(r);
    if (technique)
        technique->End();
    r.SetTexture(0, nullptr);
}

void RenderQueue::DrawOverlay(Renderer::IRenderer& r) {
    const Renderer::RendererSettings settings = r.GetSettings();
    const std::int32_t width = settings.width;
    const std::int32_t height = settings.height;
    // A display without area has no aspect to project with.
    if (width <= 0 || height <= 0)
        return;

    // A named object, so that the whole display stays in force until the function returns.
    const WholeDisplayScope display(r, width, height);
    const Math::Matrix4 savedView = r.GetViewMatrix();
    const Math::Matrix4 savedProjection = r.GetProjectionMatrix();
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    r.SetProjectionMatrix(
        Math::Matrix4::Perspective(OverlayFieldOfView, w / h, OverlayNear, OverlayFar));
    // The camera looks at the centre of the display: at 1920 by 1080, the plane z = 0 shows x from
    // -960 to 960 and y from -540 to 540.
    r.SetViewMatrix(Math::Matrix4::Translation(0.0f, 0.0f, -OverlayCameraDistance(h)));

    DrawByDepth(overlayItems);

    r.SetViewMatrix(savedView);
    r.SetProjectionMatrix(savedProjection);
}

void RenderQueue::DrawItem(Renderer::IRenderer& r, const RenderItem& item) {
    // The shared effects hold one texture at a time, so the item's own must be stored just before
    // its draw and before TextureOf reads it.
    if ((item.useDefaultQuad || item.useParticleEffect) && item.effect)
        item.effect->SetObject(Renderer::Effect::TextureObject, item.texture);

    Renderer::Effect* effect = EffectFor(item);
    if (effect == nullptr)
        return;
    const Core::Ref<Renderer::Technique> technique = effect->GetTechnique(0);
    const Core::Ref<Renderer::ITexture> texture = TextureOf(*effect);
    const Core::Ref<Renderer::Pass> pass = technique ? technique->GetPass(0) : nullptr;

    r.SetPrimitiveKind(static_cast<Renderer::PrimitiveKind>(item.primitiveKind));
    r.SetTexture(0, texture);
    if (item.useParticleEffect) {
        // The blend factors also live in the shared effect. They are written and updated for each
        // particle item before the pass is applied, or the previous item's factors would carry
        // over.
        if (auto* particles = dynamic_cast<Renderer::ParticleEffect*>(effect)) {
            particles->srcBlendFactor = item.srcBlendFactor;
            particles->dstBlendFactor = item.dstBlendFactor;
            particles->Update();
        }
    }
    if (technique)
        technique->Begin();
    if (pass)
        pass->Apply();

    // A mesh brings its own arrays and sub-mesh range; an item without one draws vertexCount
    // vertices straight from the borrowed vertexArray.
    if (item.mesh) {
        const Mesh& mesh = *item.mesh;
        mesh.SetArrays(r);
        r.SetCurrentColor(item.color);
        r.SetWorldMatrix(item.world);
        r.SetTextureMatrix(0, item.textureMatrix);
        mesh.DrawSubMesh(r, item.subMeshIndex);
        mesh.ClearArrays(r);
    } else {
        r.SetWorldMatrix(item.world);
        r.SetVertexArray(item.vertexArray != nullptr ? &item.vertexArray->x : nullptr);
        r.SetCurrentColor(item.color);
        r.Draw(item.vertexCount);
        r.SetVertexArray(nullptr);
        r.SetColorArray(nullptr);
    }

    if (technique)
        technique->End();
    r.SetTexture(0, nullptr);
}

void RenderQueue::RenderScreenObjects() {
    if (renderer == nullptr) {
        // The list is emptied even when nothing can be drawn, so it does not grow from one call to
        // the next.
        screenObjects.clear();
        return;
    }
    Renderer::IRenderer& r = *renderer;
    const Renderer::RendererSettings settings = r.GetSettings();
    const std::int32_t width = settings.width;
    const std::int32_t height = settings.height;

    depthKeys.clear();
    // Lower depths are drawn first, and objects of equal depth in the order they were added.
    for (std::size_t i = 0; i < screenObjects.size(); ++i)
        depthKeys.push_back(DepthKey(screenObjects[i]->GetDepth(), i));
    SortDepthKeys(depthKeys, depthKeyScratch);

    DrawScreenObjects(r, width, height);
    // Objects last for one drawing only and have to be added again for the next.
    screenObjects.clear();
}

void RenderQueue::DrawScreenObjects(Renderer::IRenderer& r, std::int32_t width,
                                    std::int32_t height) {
    const WholeDisplayScope display(r, width, height);
    const Math::Matrix4 savedView = r.GetViewMatrix();
    r.SetViewMatrix(identityMatrix);
    const Math::Matrix4 savedProjection = r.GetProjectionMatrix();

    // A display without area draws no objects, but the matrices are still restored below.
    if (width > 0 && height > 0) {
        r.SetProjectionMatrix(Math::Matrix4::Orthographic2D(0.0f, static_cast<float>(width), 0.0f,
                                                            static_cast<float>(height)));
        // The keys were built before the loop, so an object added during it has no key: it is not
        // drawn, and the caller then clears it with the rest.
        for (const std::uint64_t key : depthKeys) {
            // Counted for the draw: a preparation hook may add objects.
            const Core::Ref<ScreenObject> object = screenObjects[IndexOf(key)];
            const Core::Ref<Renderer::Effect> effect = object->GetEffect();
            const Core::Ref<Renderer::Technique> technique =
                effect ? effect->GetTechnique(0) : nullptr;
            const Core::Ref<Renderer::ITexture> texture = object->GetTexture();
            const Core::Ref<Renderer::Pass> pass = technique ? technique->GetPass(0) : nullptr;
            // Runs before the object's texture and pass are bound and before its geometry is read,
            // so arrays that it rebuilds are the ones drawn.
            object->Prepare();
            if (texture)
                r.SetTexture(0, texture);
            if (technique)
                technique->Begin();
            if (pass)
                pass->Apply();
            // All of the object's indices: a string holds six per glyph.
            DrawScreenGeometry(r, *object, object->GetPrimitiveKind(), object->GetIndexCount() - 1);
            if (technique)
                technique->End();
            if (texture)
                r.SetTexture(0, nullptr);
        }
    }

    // The last object's texture matrix is still set on unit 0 and must not reach later draws.
    r.SetTextureMatrix(0, identityMatrix);
    r.SetProjectionMatrix(savedProjection);
    r.SetViewMatrix(savedView);
}

} // namespace Engine
