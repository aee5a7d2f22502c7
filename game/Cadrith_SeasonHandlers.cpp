/*
 * Gives season objects their behaviour by kind. FillSeasonHandlers copies the kind table into an
 * object's handler slots; a start handler then picks the accepted seasons and prepares the object,
 * and the season handlers react to a change over a range of cells. Mushrooms keep their size in a
 * flag and set their own tiles, while trees read their tiles to decide where leaf piles lie and
 * whether the emitter shows. Fall and spring must compute the same ground point for a column,
 * since a pile is removed by its coordinates.
 */
#include "game/Cadrith_SeasonHandlers.h"

#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_StaticCollisionLineSegment.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_ParticleSystem.h"
#include "game/Cadrith_BasicSpriteClass.h"
#include "game/Cadrith_MyGame.h"
#include "game/Cadrith_WaterHandlers.h"
#include "game/Cadrith_WaterState.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Ray2D.h"
#include "math/Math_Vector2D.h"

namespace SeasonHandlersDetail {
constexpr std::uint8_t FallBankRow = static_cast<std::uint8_t>(Season::Fall);

// The reset every start handler begins with, then the accepted seasons.
void StartWith(BaseObject& object, std::initializer_list<Season> accepted) {
    // The water state is shared, so each object that starts resets it again; anything put there
    // before the last start handler has run is lost.
    GetWaterState().Reset();
    for (Season season : accepted)
        object.seasonAllowed[static_cast<int>(season)] = 1;
}

// Whether any visible cell of the map shows a fall tile.
bool AnyFallTile(const BaseObject& tree) {
    for (std::int32_t column = 0; column < tree.columnsCount; ++column)
        if (ColumnCarriesLeaves(tree, column))
            return true;
    return false;
}

void ShowEmitter(BaseObject& tree, bool visible) {
    if (tree.leavesEmitter)
        tree.leavesEmitter->SetVisible(visible);
}

} // namespace SeasonHandlersDetail

Orvane::ParticleSystem* FindParticleSystemByName(const Core::String& name) {
    return FindObjectByName<Orvane::ParticleSystem>(name);
}

void FillSeasonHandlers(BaseObject& object) {
    // The kind's value is the index into each table, unchecked here because RowsAreSound has
    // already proved at compile time that it lies above 0 and below KindSlots.
    for (const SeasonKindRow& row : SeasonKinds) {
        const auto slot = static_cast<std::size_t>(row.kind);
        object.updateHandlers[slot] = row.update;
        object.startHandlers[slot] = row.start;
        object.springHandlers[slot] = row.spring;
        object.summerHandlers[slot] = row.summer;
        object.fallHandlers[slot] = row.fall;
        object.winterHandlers[slot] = row.winter;
    }
    // These three slots are the same for every kind, so they sit outside the loop.
    object.rainCloudAdded = &RainCloudAdded;
    object.isSpringTile = &BaseObject::SpringTileSlot;
    object.rainCloudRemoved = &RainCloudRemoved;
}

void EmptyUpdate(BaseObject&, float) {}

void IgnoreSeason(BaseObject&, Math::Point2D, Math::Point2D, Math::Point2D) {}

void IgnoreSeason(Orvane::Game*, BaseObject&, Math::Point2D, Math::Point2D, Math::Point2D) {}

// --- Vines

void VineOnStart(BaseObject& vine) {
    SeasonHandlersDetail::StartWith(vine, {Season::Spring, Season::Summer});
}

// --- Mushrooms

void MushroomOnStart(BaseObject& mushroom) {
    SeasonHandlersDetail::StartWith(mushroom, {Season::Spring, Season::Summer});
    mushroom.rewriteTiles = 0;
}

void MushroomOnSpring(BaseObject& mushroom, Math::Point2D, Math::Point2D, Math::Point2D) {
    // Only a small mushroom grows, so a second spring in a row changes nothing.
    if (mushroom.mushroomSmall != 0)
        MushroomGrow(mushroom);
}

void MushroomOnSummer(BaseObject& mushroom, Math::Point2D, Math::Point2D, Math::Point2D) {
    if (mushroom.mushroomSmall == 0)
        MushroomShrink(mushroom);
}

// The fall and winter tables hold handlers that also take the game; this overload fits that
// signature and drops the pointer.
void MushroomOnSummer(Orvane::Game*, BaseObject& mushroom, Math::Point2D minCell,
                      Math::Point2D maxCell, Math::Point2D position) {
    MushroomOnSummer(mushroom, minCell, maxCell, position);
}

void MushroomGrow(BaseObject& mushroom) {
    using Orvane::TileBankEntry;
    mushroom.SetSeasonTile(0, 0, TileBankEntry(0, 0));
    mushroom.SetSeasonTile(1, 0, TileBankEntry(1, 0));
    mushroom.SetSeasonTile(0, 1, TileBankEntry(2, 0));
    mushroom.SetSeasonTile(1, 1, TileBankEntry(3, 0));
    mushroom.mushroomSmall = 0;
}

// The lower cells take bank row 1 and stay shown; the upper cells get the same two tiles but are
// hidden, which leaves a mushroom one cell high.
void MushroomShrink(BaseObject& mushroom) {
    using Orvane::TileBankEntry;
    mushroom.mushroomSmall = 1;
    mushroom.SetSeasonTile(0, 0, TileBankEntry(0, 1));
    mushroom.SetSeasonTile(1, 0, TileBankEntry(1, 1));
    mushroom.SetSeasonTile(0, 1, TileBankEntry(0, 1));
    mushroom.SetSeasonTile(1, 1, TileBankEntry(1, 1));
    mushroom.SetVisibleTile(0, 1, false);
    mushroom.SetVisibleTile(1, 1, false);
}

// --- Trees

void TreeOnStart(BaseObject& tree) {
    SeasonHandlersDetail::StartWith(tree, {Season::Spring, Season::Fall});
    // The emitter hangs at the height of the lowest row holding a seasonal
    // tile, at the tree's own x.
    Math::Point2D anchor(0.0f, 0.0f);
    bool anchored = false;
    // Rows count upward from the tree's position, so the first match is the lowest. For a tree at
    // y 100 whose first seasonal tile is in row 2, the anchor's y is 100 + 2 * TileSize. The inner
    // break leaves only the column loop; anchored ends the row loop.
    for (std::int32_t row = 0; row < tree.rowsCount && !anchored; ++row) {
        for (std::int32_t column = 0; column < tree.columnsCount; ++column) {
            const auto c = static_cast<std::uint32_t>(column);
            const auto r = static_cast<std::uint32_t>(row);
            if (tree.GetVisibleTile(c, r) &&
                tree.GetTile(c, r).Row < BaseObject::FirstSeasonlessBankRow) {
                anchor = Math::Point2D(tree.GetPosition().x,
                                       tree.GetPosition().y +
                                           static_cast<float>(BaseObject::TileSize * row));
                anchored = true;
                break;
            }
        }
    }
    Orvane::ParticleSystem* source = FindParticleSystemByName("leavesParticle");
    auto* holder = dynamic_cast<Orvane::Layer*>(tree.GetLayer());
    // Without a source system or a layer the tree simply gets no emitter; ShowEmitter tests for
    // that, and the piles work regardless.
    if (source == nullptr || holder == nullptr)
        return;
    Core::Ref<Orvane::ParticleSystem> emitter(source->Clone());
    if (!emitter)
        return;
    emitter->SetPosition(anchor);
    holder->AddGameObject(emitter.Get(), false, nullptr);
    // Hidden until TreeOnFall shows it.
    emitter->SetVisible(false);
    tree.leavesEmitter = emitter;
}

bool ColumnCarriesLeaves(const BaseObject& tree, std::int32_t column) {
    if (column < 0 || column >= tree.columnsCount)
        return false;
    const auto c = static_cast<std::uint32_t>(column);
    for (std::int32_t row = 0; row < tree.rowsCount; ++row) {
        const auto r = static_cast<std::uint32_t>(row);
        if (tree.GetVisibleTile(c, r) &&
            tree.GetTile(c, r).Row == SeasonHandlersDetail::FallBankRow)
            return true;
    }
    return false;
}

Math::Point2D FindGroundUnderColumn(const BaseObject& tree, std::int32_t column,
                                    Math::Point2D position) {
    Math::Point2D best(0.0f, 0.0f);
    const auto* holder = dynamic_cast<const Orvane::Layer*>(tree.GetLayer());
    const Collision2D::CollisionLayer* collision =
        holder != nullptr ? holder->GetLayerCollision() : nullptr;
    if (collision == nullptr)
        return best;
    Collision2D::StaticCollisionLineSegment* const* segments = collision->GetStaticLineSegments();
    const std::int32_t count = collision->GetStaticLineSegmentsNumber();
    if (segments == nullptr)
        return best;
    const float size = static_cast<float>(BaseObject::TileSize);
    // The ray starts above the tree's top row, so ground at any height below that edge can be hit,
    // including a ledge between the tree's own rows.
    const Math::Ray2D ray(Math::Point2D(position.x + size * static_cast<float>(column) + 16.0f,
                                        position.y + size * static_cast<float>(tree.rowsCount)),
                          Math::Vector2D(0.0f, -1.0f));
    bool found = false;
    // Slot 0 names no segment; removed segments leave empty slots.
    for (std::int32_t id = 1; id < count; ++id) {
        const Collision2D::StaticCollisionLineSegment* segment = segments[id];
        const Math::LineSegment2D* line = segment != nullptr ? segment->GetLineSegment() : nullptr;
        if (line == nullptr)
            continue;
        Math::Point2D hit(0.0f, 0.0f);
        Math::LineSegment2D overlap;
        if (ray.ClassifyToLineSegment(*line, hit, overlap) != Math::Classification::Intersect)
            continue;
        found = true;
        // A best of (0, 0) means no hit yet, so the first hit is taken even below zero: with hits
        // at y -64 and then -32, the first replaces the origin and the second wins as the higher.
        if (hit.y > best.y || (best.x == 0.0f && best.y == 0.0f))
            best = hit;
    }
    // Only a real hit gets the column's x; a miss must stay exactly (0, 0) so that placing and
    // removing agree.
    if (found)
        best.x = position.x + size * static_cast<float>(column);
    return best;
}

void TreeOnFall(Orvane::Game*, BaseObject& tree, Math::Point2D minCell, Math::Point2D maxCell,
                Math::Point2D position) {
    // The flag spares showing the emitter again while it is already on; the piles below are still
    // handled on every call.
    if (tree.leavesShown == 0) {
        tree.leavesShown = 1;
        SeasonHandlersDetail::ShowEmitter(tree, true);
    }
    // Looked up after the emitter is shown, so a level without a "leaves" sprite still gets its
    // falling leaves.
    BasicSpriteClass* pile = FindBasicSpriteByName("leaves");
    if (pile == nullptr)
        return;
    const BaseObject::Span columns = BaseObject::SpanOf(minCell.x, maxCell.x, tree.columnsCount);
    for (std::int32_t column = columns.begin; column < columns.end; ++column) {
        // The test reads the tiles as they stand now, so the season's tile rewrite has to be done
        // before this handler runs.
        if (!ColumnCarriesLeaves(tree, column))
            continue;
        const Math::Point2D ground = FindGroundUnderColumn(tree, column, position);
        tree.AddClone(pile, ground.x, ground.y);
    }
}

void TreeOnSpring(BaseObject& tree, Math::Point2D minCell, Math::Point2D maxCell,
                  Math::Point2D position) {
    const BaseObject::Span columns = BaseObject::SpanOf(minCell.x, maxCell.x, tree.columnsCount);
    for (std::int32_t column = columns.begin; column < columns.end; ++column) {
        // One remaining fall tile keeps the column's pile: if spring reaches two of three fall
        // cells, the third still carries leaves.
        if (ColumnCarriesLeaves(tree, column))
            continue;
        // This matches the point TreeOnFall used only while the tree's position and the static
        // segments below it are unchanged.
        const Math::Point2D ground = FindGroundUnderColumn(tree, column, position);
        tree.RemoveClone(ground.x, ground.y);
    }
    // Judged over the whole tree rather than the selected columns, because fall tiles outside the
    // selection must keep the emitter on.
    tree.leavesShown = SeasonHandlersDetail::AnyFallTile(tree) ? 1 : 0;
    SeasonHandlersDetail::ShowEmitter(tree, tree.leavesShown != 0);
}
