// The collision records of a saved game, and the whole collision world: the
// first byte picks the reader, the rest is its record. A record that loads is used as the pass would use
// it (reset, written and committed past its buffers), saved, and read back
// to the same bytes; a refused one must leave nothing behind but a failed
// stream.

#include "FuzzSupport.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_CollisionGrid.h"
#include "collision/Collision_CollisionResults.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"
#include "collision/Collision_TileMap.h"
#include "collision/Collision_TileMapFile.h"
#include "core/Core_File.h"

#include <cstdlib>
#include <cstring>

namespace {

// Each input becomes one attempt to load a collision record and, if the load succeeds, a burst of
// use on the loaded object. The entry point copies everything after the first byte into a memory
// file and takes that byte modulo ReaderCount to choose a case. Most cases compare two successive
// saves; the actor is only reloaded, and the grid is not saved at all. A broken expectation ends
// in abort, while a refused load simply returns. WriteSeeds produces the same layout, an
// enumerator byte followed by Save output, so reordering these values changes which reader an
// existing input reaches.
enum Reader : std::uint8_t {
    Results,
    Actor,
    Grid,
    Circle,
    Segment,
    Geometry,
    TileMapContact,
    Dynamic,
    Map,
    World,
    ReaderCount
};

// A stream reading a copy of bytes.
void Open(Core::MemoryFile& file, const void* bytes, std::size_t count) {
    // Callers load from the file straight after this without rewinding, so they rely on reading to
    // begin at the first byte written here.
    file.Write(bytes, static_cast<std::uint32_t>(count));
}

// Returns a copy of the buffer, so two saves can be compared by length and content with a plain
// vector comparison.
Core::Vector<std::uint8_t> Bytes(const Core::MemoryFile& file) {
    const Core::MemoryBuffer& buffer = file.GetBuffer();
    return Core::Vector<std::uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

// Saving what was loaded and loading that again must give the same bytes.
template <typename T>
void ExpectStableRoundTrip(const T& loaded) {
    // The comparison is between two saves, not against the fuzz input, because the input may hold
    // bytes after the record that Load never reads.
    Core::MemoryFile first;
    loaded.Save(first);
    T again;
    Core::MemoryFile copy;
    Open(copy, first.GetBuffer().GetData(), first.GetBuffer().GetSize());
    // Refusing bytes that Save has just produced counts as a failure, unlike refusing the fuzz
    // input.
    if (!again.Load(copy))
        std::abort();
    Core::MemoryFile second;
    again.Save(second);
    if (Bytes(first) != Bytes(second))
        std::abort();
}

// The pass's use of loaded results: reset, then a record written and
// committed into every array until each has grown.
void UseResults(Collision2D::CollisionResults& results) {
    results.Reset();
    for (int i = 0; i < 12; ++i) {
        // Each record follows the same order: Next gives the entry to fill, and the matching
        // Commit comes after the write.
        results.NextBoundingRectangle().id = i;
        results.CommitBoundingRectangleResult();
        // This reference is used only until CommitDynamicGeometryResult, since that commit may
        // grow the array holding the geometry. Each round commits just one circle and one segment
        // to it, so repeated commits into a single geometry are left to the Geometry case.
        Collision2D::DGEO_C& geometry = results.NextDynamicGeometry();
        geometry.NextCircle().numberOfIntersectedPoints = 1;
        geometry.CommitCircleResult();
        geometry.NextLineSegment().numberOfIntersectedPoints = 1;
        geometry.CommitLineSegmentResult();
        results.CommitDynamicGeometryResult();
        results.NextCircle().userId = 1;
        results.CommitCircleResult();
        results.NextLineSegment().userId = 1;
        results.CommitLineSegmentResult();
        Collision2D::TMAP_C& map = results.NextTileMap();
        map.AddNewEntry(Collision2D::TMAP_DATA());
        map.AddStaticEntry(Collision2D::TMAP_DATA_BASE());
        results.CommitTileMapResult();
    }
}

// Works on heap actors because DestroyCollisionActorTree is what releases them; no delete follows.
// The saved bytes must load again, but they are not compared with a second save.
void ReadActor(Core::File& file) {
    auto* actor = new Collision2D::CollisionActor();
    if (actor->Load(file)) {
        Core::MemoryFile saved;
        actor->Save(saved);
        auto* again = new Collision2D::CollisionActor();
        Core::MemoryFile copy;
        Open(copy, saved.GetBuffer().GetData(), saved.GetBuffer().GetSize());
        if (!again->Load(copy))
            std::abort();
        Collision2D::DestroyCollisionActorTree(again);
    }
    // Runs after a refused load as well, so it has to cope with a tree that was only partly read.
    Collision2D::DestroyCollisionActorTree(actor);
}

void ReadGrid(Core::File& file) {
    Collision2D::CollisionGrid grid;
    if (!grid.Load(file))
        return;
    // The pass files objects everywhere, inside the grid and out.
    const float points[][2] = {{-1e30f, -1e30f}, {0, 0}, {1e30f, 1e30f}, {123.5f, -7}};
    for (const auto& point : points) {
        std::int32_t column = 0, row = 0;
        // Column and row are used only when GetCell reports success; a point it rejects adds
        // nothing.
        if (grid.GetCell(point[0], point[1], column, row)) {
            grid.AddDynamicObject(column, row, 1);
            grid.AddStaticCircle(column, row, 2);
            // The offset moves away from the cell just found: from column 0, row 0 it asks for
            // column 5, row -5, so the grid also receives a negative row.
            grid.AddStaticLineSegment(column + 5, row - 5, 3);
        }
    }
    grid.ClearAllDynamicObjects();
}

// A loaded dynamic object bound to an actor and taken through a pass's
// preparation, partner list and commit.
void UseDynamicObject(Collision2D::DynamicObject& object) {
    // These three are locals linked by address, while the object belongs to the caller and
    // outlives them. That is why the links are undone at the end of the function.
    Collision2D::CollisionActor actor;
    Collision2D::CollisionAnimation animation;
    Collision2D::CollisionFrame frame;
    frame.SetBoundingRectangle({10, -5, 5, -10}, true);
    frame.AddLineSegment({-5, -10}, {5, -10}, 0, true);
    frame.AddHotSpot({0, -10}, true);
    animation.AddCollisionFrame(&frame);
    actor.AddCollisionAnimation(&animation);
    object.AddCollisionData(&actor, 0, 0);
    object.PrepareForCollision();
    for (std::int32_t i = 0; i < 12; ++i)
        object.AddCollidedObject(i);
    UseResults(object.collisionResults);
    object.CommitPose();
    // Unbinds the object before the local actor goes away; otherwise it would keep the address of
    // a destroyed actor.
    object.SetCollisionActor(nullptr, 0, 0);
    // Both lists hold addresses of stack objects, so they are emptied before any destructor runs.
    animation.collisionFrames.clear();
    actor.collisionAnimations.clear();
}

// A loaded map updated and queried over its whole extent.
void UseTileMap(Collision2D::TileMap& map) {
    map.Update(0.5f);
    // The same value serves as x and y, so the probes lie on a diagonal, from far outside the map
    // on one side to far outside on the other. The returned ids are dropped: the queries only have
    // to finish.
    for (std::int32_t direction = 1; direction <= 8; ++direction)
        for (float x : {-1e30f, 0.0f, 17.0f, 1e30f})
            (void)map.GetCollidedCellId({x, x}, direction);
}

// A loaded world saved again reads back to the same bytes; its dynamic
// objects are bound to an actor and the world runs a few passes with every
// object moving, then is cleared.
void UseWorld(Collision2D::CollisionEngine& engine) {
    Core::MemoryFile first;
    engine.Save(first);
    {
        // The second world lives only in this block, so it is gone before the first one is bound
        // and stepped.
        Collision2D::CollisionEngine again;
        Core::MemoryFile copy;
        Open(copy, first.GetBuffer().GetData(), first.GetBuffer().GetSize());
        if (!again.Load(copy))
            std::abort();
        Core::MemoryFile second;
        again.Save(second);
        if (Bytes(first) != Bytes(second))
            std::abort();
    }
    Collision2D::CollisionActor actor;
    Collision2D::CollisionAnimation animation;
    Collision2D::CollisionFrame frame;
    frame.SetBoundingRectangle({16, -16, 16, -16}, true);
    frame.AddLineSegment({-16, -16}, {16, -16}, 0, true);
    frame.AddCircle({0, 0}, 10, 1, true);
    frame.AddHotSpot({0, -16}, true);
    animation.AddCollisionFrame(&frame);
    actor.AddCollisionAnimation(&animation);
    // Slots are visited from 1 up to, but not including, dynamicObjectCount. A slot in that range
    // can be empty, hence the null test before binding.
    for (Collision2D::CollisionLayer* layer : engine.layers)
        for (std::int32_t slot = 1; slot < layer->dynamicObjectCount; ++slot)
            if (Collision2D::DynamicObject* object = layer->GetDynamicObject(slot))
                object->AddCollisionData(&actor, 0, 0);
    for (int pass = 0; pass < 3; ++pass) {
        // Each pass requests a step of +13 in x and -9 in y from the current position, so three
        // passes request 39 and -27 in total.
        for (Collision2D::CollisionLayer* layer : engine.layers)
            for (std::int32_t slot = 1; slot < layer->dynamicObjectCount; ++slot)
                if (Collision2D::DynamicObject* object = layer->GetDynamicObject(slot))
                    object->SetPosition({object->position.x + 13.0f, object->position.y - 9.0f});
        engine.Update(0.25f);
    }
    // The world is cleared while the actor its objects were bound to is still alive; only then are
    // the borrowed lists emptied.
    engine.Clear();
    animation.collisionFrames.clear();
    actor.collisionAnimations.clear();
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    auto add = [&seeds](const char* name, Reader reader, const auto& value) {
        Core::MemoryFile file;
        // The enumerator is below ReaderCount, so the modulo in the entry point leaves it
        // unchanged: World is 9, and 9 % 10 is 9.
        file << static_cast<std::uint8_t>(reader);
        value.Save(file);
        seeds.Add(name, file);
    };
    Collision2D::CollisionResults results;
    add("results-fresh", Results, results);
    // Must come before the two seeds that take element 0, because its commits are what fill those
    // arrays.
    UseResults(results);
    add("results-busy", Results, results);
    add("geometry", Geometry, results.dynamicGeometries[0]);
    add("tile-map-contact", TileMapContact, results.tileMaps[0]);

    Collision2D::CollisionActor actor;
    Collision2D::CollisionAnimation animation;
    Collision2D::CollisionFrame frame;
    frame.SetBoundingRectangle({20, -10, 10, -20}, true);
    frame.AddLineSegment({-10, -20}, {10, -20}, 1, true);
    frame.AddCircle({0, 5}, 8, 4, true);
    frame.AddHotSpot({5, -20}, true);
    animation.AddCollisionFrame(&frame);
    actor.AddCollisionAnimation(&animation);
    add("actor", Actor, actor);
    // The frame's shapes belong to it; the lists only borrowed it.
    animation.collisionFrames.clear();
    actor.collisionAnimations.clear();

    Collision2D::CollisionGrid grid;
    grid.Set({0, 0}, 640, 480, 4, 6, 100);
    grid.AddStaticCircle(1, 1, 1);
    grid.AddStaticLineSegment(2, 3, 4);
    grid.AddDynamicObject(0, 0, 7);
    add("grid", Grid, grid);

    Collision2D::StaticCollisionCircle circle;
    // The shape is allocated here and never deleted here, so its lifetime rests with the collision
    // object.
    circle.SetCircle(new Math::Circle2D({10, 20}, 5));
    add("static-circle", Circle, circle);
    Collision2D::StaticCollisionLineSegment segment;
    segment.SetLineSegment(new Math::LineSegment2D({0, 0}, {100, 0}));
    add("static-segment", Segment, segment);

    Collision2D::DynamicObject object;
    object.SetPosition({10, 20});
    object.AddCollidedObject(3);
    UseResults(object.collisionResults);
    add("dynamic-object", Dynamic, object);

    Collision2D::TileMap map;
    Collision2D::TileMapFile file;
    file.numberOfColumns = 3;
    file.numberOfRows = 2;
    file.tileSize = 32;
    file.tiles.resize(2);
    // The three lists of a tile have matching lengths: two entries each for this tile, one each
    // for the next.
    file.tiles[0] = {{0.5f, 0.5f}, {1, 2}, {3, 4}};
    file.tiles[1] = {{1.0f}, {5}, {6}};
    // The map has 3 columns and 2 rows. These two entries name its last and first cells, leaving
    // four of the six unlisted.
    file.cells.push_back({2, 1, 1});
    file.cells.push_back({0, 0, 0});
    map.Fill(file);
    add("tile-map", Map, map);

    // A world of two layers: shapes, a tile map and dynamic objects with a
    // freed slot, after a pass.
    Collision2D::CollisionEngine world;
    world.Clear();
    world.AddLayer();
    world.AddLayer();
    world.SetLayerGrid(0, {0, 0}, 1000, 800, 100);
    auto* floor = new Collision2D::StaticCollisionLineSegment();
    floor->SetLineSegment(new Math::LineSegment2D({0, 100}, {1000, 100}));
    world.AddObject(*floor, 0, {0, 0});
    auto* ball = new Collision2D::StaticCollisionCircle();
    ball->SetCircle(new Math::Circle2D({300, 300}, 40));
    world.AddObject(*ball, 0, {0, 0});
    // The world gets a heap clone, since map itself is a local.
    Collision2D::TileMap* placed = map.Clone();
    // 64 is 2 rows of 32 and 96 is 3 columns of 32, so the rectangle matches the map described
    // above.
    placed->SetBoundingRectangle(64, 0, 96, 0);
    world.AddObject(*placed, 0, {500, 100});
    Collision2D::CollisionObjectId ids[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto* dynamic = new Collision2D::DynamicObject();
        dynamic->SetCollisionType(1);
        dynamic->SetCanCollid(0, true);
        // Objects 0 and 1 go to layer 0 with x values 200 and 240; object 2 goes to layer 1 with
        // 280.
        ids[i] = world.AddObject(*dynamic, i == 2 ? 1 : 0, {200.0f + 40.0f * static_cast<float>(i), 130});
    }
    // Removing the middle object before the update makes the pass, and then the save, deal with
    // the gap.
    world.RemoveObject(ids[1]);
    world.Update(0.1f);
    add("world", World, world);
    Collision2D::CollisionEngine empty;
    add("world-empty", World, empty);
    world.Clear();
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no reader byte. The upper limit of 1,048,576 bytes also keeps the length
    // within the 32-bit count used by Open.
    if (size < 1 || size > (1u << 20))
        return 0;
    Core::MemoryFile file;
    Open(file, data + 1, size - 1);
    // There are ten readers, so a first byte of 13 selects Circle, whose value is 3.
    switch (data[0] % ReaderCount) {
    case Results: {
        Collision2D::CollisionResults results;
        if (results.Load(file)) {
            // The round trip comes first because UseResults resets and overwrites what was loaded.
            ExpectStableRoundTrip(results);
            UseResults(results);
        }
        break;
    }
    case Actor:
        ReadActor(file);
        break;
    case Grid:
        ReadGrid(file);
        break;
    case Circle: {
        Collision2D::StaticCollisionCircle circle;
        if (circle.Load(file))
            ExpectStableRoundTrip(circle);
        break;
    }
    case Segment: {
        Collision2D::StaticCollisionLineSegment segment;
        if (segment.Load(file))
            ExpectStableRoundTrip(segment);
        break;
    }
    case Geometry: {
        Collision2D::DGEO_C geometry;
        if (geometry.Load(file)) {
            ExpectStableRoundTrip(geometry);
            geometry.Reset();
            // Commits without calling NextCircle first, so the array must grow even when no record
            // was written.
            for (int i = 0; i < 12; ++i)
                geometry.CommitCircleResult();
        }
        break;
    }
    case TileMapContact: {
        Collision2D::TMAP_C map;
        if (map.Load(file)) {
            ExpectStableRoundTrip(map);
            // There is no reset here, so the 30 entries are added on top of whatever the record
            // loaded.
            for (int i = 0; i < 30; ++i)
                map.AddNewEntry(Collision2D::TMAP_DATA());
        }
        break;
    }
    case Dynamic: {
        Collision2D::DynamicObject object;
        if (object.Load(file)) {
            ExpectStableRoundTrip(object);
            UseDynamicObject(object);
        }
        break;
    }
    case Map: {
        Collision2D::TileMap map;
        if (map.Load(file)) {
            ExpectStableRoundTrip(map);
            UseTileMap(map);
        }
        break;
    }
    case World: {
        Collision2D::CollisionEngine engine;
        if (engine.Load(file))
            UseWorld(engine);
        // Runs whether or not the load succeeded. After UseWorld it is a second Clear, so clearing
        // an already cleared engine has to work.
        engine.Clear();
        break;
    }
    // Not reached, since every remainder from 0 to 9 has its own case.
    default:
        break;
    }
    return 0;
}
