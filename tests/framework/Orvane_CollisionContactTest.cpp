// The collision query over a result set and the contact generator on the
// real physics engine. The result sets are written here as the collision
// pass writes them: the free record at index count, then a commit.

#include "GameTestSupport.h"

#include "collision/Collision_CollisionResults.h"
#include "framework/Orvane_CollisionQuery.h"
#include "framework/Orvane_ContactGenerator.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_PhysicsEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Collision2D::CollisionResults;
using GameTest::GameFixture;
using Orvane::CollisionQuery;
using Orvane::GameObject;

// The name matters beyond messages: the query finds sprites and tile maps by it, and the pair
// query tests tell objects apart with it.
Core::Ref<GameObject> Named(const char* name) {
    Core::Ref<GameObject> object(new GameObject());
    object->SetName(name);
    return object;
}

// A shape record with points (x, y) and normals (0, 1).
template <typename Record>
void FillShape(Record& record, std::uint32_t userId, std::vector<Math::Point2D> points,
               float penetration = 1.5f) {
    // A template because line segments and circles have separate record types with the same field
    // names. The points passed in must fit the record's fixed arrays.
    record.userId = userId;
    record.numberOfIntersectedPoints = static_cast<std::int32_t>(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        record.contactPoint[k] = points[k];
        record.normal[k] = Math::Vector2D(0.0f, 1.0f);
    }
    record.penetrationDistance = penetration;
}

void AddStaticLineSegment(CollisionResults& results, std::uint32_t userId,
                          std::vector<Math::Point2D> points, std::int32_t mySegment = 0) {
    Collision2D::LNS_C& record = results.NextLineSegment();
    FillShape(record, userId, points);
    // A recognisable position: the contact test for static points expects (1, 2) back as the
    // contact's first position.
    record.contactPosition = Math::Point2D(1.0f, 2.0f);
    // Own segment ids are stored once per contact point, in step with the points, so a record
    // without points names no own segment.
    for (std::size_t k = 0; k < points.size(); ++k)
        record.myLineSegmentUserId[k] = mySegment;
    results.CommitLineSegmentResult();
}

void AddStaticCircle(CollisionResults& results, std::uint32_t userId, std::int32_t myCircle) {
    Collision2D::CIR_C& record = results.NextCircle();
    FillShape(record, userId, {{0.0f, 0.0f}});
    record.myCircleUserId[0] = myCircle;
    results.CommitCircleResult();
}

// A detailed contact with other, holding one line-segment record.
void AddSprite(CollisionResults& results, GameObject* other, const Math::Point2D& at,
               std::uint32_t otherSegment, std::vector<Math::Point2D> points) {
    Collision2D::DGEO_C& record = results.NextDynamicGeometry();
    record.collidedOwner = other;
    record.contactPosition = at;
    FillShape(record.NextLineSegment(), otherSegment, points);
    // Until the commit the same free record is handed out again, so the own id 9 lands in the
    // record just filled and not in a new one.
    record.NextLineSegment().myLineSegmentUserId[0] = 9;
    record.CommitLineSegmentResult();
    results.CommitDynamicGeometryResult();
    // The sprite also gets a bounding rectangle record, so it is found whichever value the query's
    // detail flag has.
    Collision2D::BRECT_C& rectangle = results.NextBoundingRectangle();
    rectangle.collidedOwner = other;
    results.CommitBoundingRectangleResult();
}

void AddTileMap(CollisionResults& results, GameObject* map,
                std::vector<Collision2D::TMAP_DATA_BASE> cells) {
    Collision2D::TMAP_C& record = results.NextTileMap();
    record.collidedOwner = map;
    // Clears entries left in a reused record before new ones are added. The owner set just above
    // survives this, since the tests read it back afterwards.
    record.Reset();
    for (const auto& cell : cells) {
        // Each cell goes into both lists in the same order, so an index means the same cell
        // whether static or new entries are asked for.
        record.AddStaticEntry(cell);
        Collision2D::TMAP_DATA entry;
        // Only the base part of the entry is assigned; the fields that TMAP_DATA adds keep their
        // initial values.
        static_cast<Collision2D::TMAP_DATA_BASE&>(entry) = cell;
        record.AddNewEntry(entry);
    }
    results.CommitTileMapResult();
}

// --- The query.

TEST(CollisionQuery, AnEmptyViewAnswersNothing) {
    // A query with no result set behind it has to answer like an empty one: zero counts, null
    // records, false and no tile entries.
    const CollisionQuery query;
    EXPECT_TRUE(query.IsEmpty());
    EXPECT_FALSE(query.ObjectInCollision());
    EXPECT_EQ(query.GetNumberOfCollidedSprites(true), 0);
    EXPECT_EQ(query.GetNumberOfCollidedTileMaps(), 0);
    EXPECT_EQ(query.GetCollidedSprite(0, false), nullptr);
    EXPECT_EQ(query.GetCollidedLineSegment(0), nullptr);
    EXPECT_FALSE(query.IsCollidedWithLineSegment(0));
    EXPECT_FALSE(query.IsMyCircleCollided(0));
    const std::int32_t filters[3] = {-1, -1, 0};
    EXPECT_TRUE(query.GetTileMapEntries(true, 255, filters, 3, 0, 0).empty());
}

TEST(CollisionQuery, CountsAndRecordsAreThoseOfTheCurrentPass) {
    Core::Ref<GameObject> crate = Named("crate");
    Core::Ref<GameObject> vine = Named("vine");
    CollisionResults results;
    AddStaticLineSegment(results, 0, {{1.0f, 1.0f}});
    AddStaticLineSegment(results, 4, {{1.0f, 1.0f}});
    AddStaticCircle(results, 7, 3);
    AddSprite(results, crate.Get(), {0.0f, 0.0f}, 12, {{0.0f, 0.0f}});
    AddTileMap(results, vine.Get(), {{}});
    const CollisionQuery query(&results);

    EXPECT_TRUE(query.ObjectInCollision());
    EXPECT_EQ(query.GetNumberOfCollidedLineSegments(), 2);
    EXPECT_EQ(query.GetNumberOfCollidedCircles(), 1);
    EXPECT_EQ(query.GetNumberOfCollidedSprites(true), 1);
    EXPECT_EQ(query.GetNumberOfCollidedSprites(false), 1);
    EXPECT_EQ(query.GetCollidedSprite(0, true), crate.Get());
    EXPECT_EQ(query.GetCollidedSprite(0, false), crate.Get());
    // One past the end and a negative index both give null, so callers may probe an index without
    // checking the count first.
    EXPECT_EQ(query.GetCollidedSprite(1, true), nullptr);
    EXPECT_EQ(query.GetCollidedSprite(-1, true), nullptr);
    EXPECT_EQ(query.GetCollidedTileMap(0), vine.Get());
    EXPECT_TRUE(query.IsCollidedWithTileMap("vine"));
    EXPECT_FALSE(query.IsCollidedWithTileMap("crate"));
    EXPECT_TRUE(query.IsCollidedWithSprite("crate", true));
    EXPECT_FALSE(query.IsCollidedWithSprite("vine", false));
    EXPECT_TRUE(query.IsCollidedWithLineSegment(4));
    // The id 12 belongs to the crate's segment. Static shapes and sprite shapes are searched
    // separately, and circles apart from segments, so only the sprite segment query below finds
    // it.
    EXPECT_FALSE(query.IsCollidedWithLineSegment(12));
    EXPECT_TRUE(query.IsCollidedWithSpriteLineSegment(12));
    EXPECT_FALSE(query.IsCollidedWithSpriteCircle(12));
    EXPECT_TRUE(query.IsCollidedWithCircle(7));
    ASSERT_NE(query.GetCollidedLineSegment(1), nullptr);
    EXPECT_EQ(query.GetCollidedLineSegment(1)->userId, 4u);
    EXPECT_EQ(query.GetCollidedLineSegment(2), nullptr);

    // A new pass: the records of the last one are stale, not answers.
    results.Reset();
    // The query is the same object as before the reset. It keeps no copy of the counts, so it
    // follows the result set into the new pass.
    EXPECT_FALSE(query.ObjectInCollision());
    EXPECT_FALSE(query.IsCollidedWithLineSegment(4));
    EXPECT_FALSE(query.IsCollidedWithSprite("crate", true));
    EXPECT_FALSE(query.IsMyCircleCollided(3));
    EXPECT_EQ(query.GetCollidedLineSegment(0), nullptr);
}

TEST(CollisionQuery, OwnShapesMatchTheirUserIdAndTheOtherShapesWhenAsked) {
    CollisionResults results;
    AddStaticCircle(results, 4, 7);
    AddStaticLineSegment(results, 5, {{0.0f, 0.0f}, {1.0f, 0.0f}}, 2);
    Core::Ref<GameObject> other = Named("other");
    AddSprite(results, other.Get(), {0.0f, 0.0f}, 6, {{0.0f, 0.0f}});
    const CollisionQuery query(&results);
    EXPECT_TRUE(query.IsMyCircleCollided(7));
    // The second argument narrows the match to one other shape. Own circle 7 touched shape 4, so
    // asking for 4 succeeds and asking for 3 fails, while leaving it out accepts any partner.
    EXPECT_TRUE(query.IsMyCircleCollided(7, 4));
    EXPECT_FALSE(query.IsMyCircleCollided(7, 3));
    EXPECT_TRUE(query.IsMyLineSegmentCollided(2, 5));
    // The shape contacts with sprites record the own segment in slot 0.
    EXPECT_TRUE(query.IsMyLineSegmentCollided(9, 6));
    // Both ids occur in the results, but in different records: 9 met the sprite's segment 6, and 5
    // was met by own segment 2. The pair has to match within one record.
    EXPECT_FALSE(query.IsMyLineSegmentCollided(9, 5));
}

TEST(CollisionQuery, TileEntriesAreFilteredFieldByField) {
    CollisionResults results;
    Core::Ref<GameObject> map = Named("map");
    // id, cellX, cellY, collisionSide, hotSpotIndex
    AddTileMap(results, map.Get(),
               {{3, 1, 1, 2, 0}, {3, 2, 1, 4, 1}, {5, 1, 2, 2, 2}, {3, 1, 1, 8, 1}});
    const CollisionQuery query(&results);
    struct Case {
        const char* what;
        std::uint8_t tile;
        std::int32_t filters[4];
        std::int32_t count;
        std::int32_t start;
        bool newEntries;
        std::vector<std::uint32_t> expected;
    };
    // The filters are cell X, cell Y, side and hot spot, and count says how many of them are read.
    // Tile 255, cell -1 and side 0 let everything through. For tile 3 and side 2, entries 1 and 3
    // fail on the side and entry 2 on the tile, which leaves entry 0.
    const Case cases[] = {
        {.what = "everything from the start",
         .tile = 255, .filters = {-1, -1, 0}, .count = 3, .start = 0, .newEntries = true,
         .expected = {0, 1, 2, 3}},
        {.what = "from a later start",
         .tile = 255, .filters = {-1, -1, 0}, .count = 3, .start = 2, .newEntries = false,
         .expected = {2, 3}},
        {.what = "one tile", .tile = 3, .filters = {-1, -1, 0}, .count = 3, .start = 0,
         .newEntries = true, .expected = {0, 1, 3}},
        {.what = "one cell", .tile = 255, .filters = {1, 1, 0}, .count = 3, .start = 0,
         .newEntries = true, .expected = {0, 3}},
        {.what = "one side", .tile = 3, .filters = {-1, -1, 2}, .count = 3, .start = 0,
         .newEntries = false, .expected = {0}},
        {.what = "one hot spot", .tile = 255, .filters = {-1, -1, -1, 1}, .count = 4,
         .start = 0, .newEntries = true, .expected = {1, 3}},
        {.what = "a start past the end", .tile = 255, .filters = {-1, -1, 0}, .count = 3,
         .start = 9, .newEntries = true, .expected = {}},
    };
    for (const Case& c : cases) {
        // The answer is a list of entry indexes, not of entries, and they count from the start of
        // the map's list even when the search begins later: start 2 gives 2 and 3.
        const auto kept =
            query.GetTileMapEntries(c.newEntries, c.tile, c.filters, c.count, 0, c.start);
        EXPECT_EQ(std::vector<std::uint32_t>(kept.begin(), kept.end()), c.expected) << c.what;
    }
    const std::int32_t any[3] = {-1, -1, 0};
    // One map was recorded, so the map indexes 1 and -1 are both out of range and give an empty
    // list.
    EXPECT_TRUE(query.GetTileMapEntries(true, 255, any, 3, 1, 0).empty());
    EXPECT_TRUE(query.GetTileMapEntries(true, 255, any, 3, -1, 0).empty());
}

// --- The contact generator.

std::map<const GameObject*, const CollisionResults*> resultsOf;

// The generator takes a plain function, which cannot carry a test's data with it, so the result
// sets are found through the map above. An object without an entry gets an empty query.
CollisionQuery TestSource(const GameObject& object) {
    const auto found = resultsOf.find(&object);
    return found != resultsOf.end() ? CollisionQuery(found->second) : CollisionQuery();
}

class ContactGeneratorTest : public GameFixture {
protected:
    // The map holds bare pointers to objects and result sets that live inside a single test, so it
    // is emptied before and after each one.
    ContactGeneratorTest() { resultsOf.clear(); }
    ~ContactGeneratorTest() override { resultsOf.clear(); }

    Core::Ref<GameObject> WithBody(const char* name, const Math::Point2D& at) {
        Core::Ref<GameObject> object = Named(name);
        object->SetPosition(at);
        EXPECT_TRUE(object->AddPhysicalProperties(
            Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
        return object;
    }

    void Generate() {
        // The game is passed along to answer the pair queries. It counts them in pairQueries, and
        // a test can set its query function to decide the outcome.
        Orvane::GenerateContacts(*game->GetPhysicsEngine(), *game, &TestSource);
    }

    // The pointers are borrowed from the engine's contact list and are meant for use before that
    // list changes.
    std::vector<Physics2D::Contact*> Contacts() const {
        std::vector<Physics2D::Contact*> contacts;
        for (const auto& contact : game->GetPhysicsEngine()->GetContacts())
            contacts.push_back(contact.Get());
        return contacts;
    }

    Physics2D::RigidBody* BodyOf(const GameObject& object) const {
        return game->GetPhysicsEngine()->GetRigidBody(object.GetPhysicsId());
    }
};

TEST_F(ContactGeneratorTest, TwoStaticPointsGiveTwoContactsAgainstTheStaticBody) {
    Core::Ref<GameObject> box = WithBody("box", {0.0f, 0.0f});
    CollisionResults results;
    AddStaticLineSegment(results, 0, {{-1.0f, -2.0f}, {1.0f, -2.0f}});
    resultsOf[box.Get()] = &results;
    Generate();
    const auto contacts = Contacts();
    ASSERT_EQ(contacts.size(), 2u);
    // The game is asked once per contact point, not once per pair of objects, so two points mean
    // two queries.
    EXPECT_EQ(game->pairQueries, 2);
    for (std::size_t k = 0; k < 2; ++k) {
        Physics2D::Contact* contact = contacts[k];
        // These are the coefficients a contact gets when the query leaves them alone: 0.3 for
        // restitution and 0.5 for friction.
        EXPECT_FLOAT_EQ(contact->GetRestitution(), 0.3f);
        EXPECT_FLOAT_EQ(contact->GetFriction(), 0.5f);
        EXPECT_FALSE(contact->IsDynamicPair());
        EXPECT_EQ(contact->GetBody1(), BodyOf(*box));
        EXPECT_EQ(contact->GetBody2(), game->GetPhysicsEngine()->GetOwnStaticBody());
        EXPECT_FLOAT_EQ(contact->GetPenetration(), 1.5f);
        // The first position is the one stored in the line segment record. The second is the
        // origin, since the static body stands in for the other side.
        EXPECT_EQ(contact->GetPosition1(), Math::Point2D(1.0f, 2.0f));
        EXPECT_EQ(contact->GetPosition2(), Math::Point2D(0.0f, 0.0f));
    }
    EXPECT_EQ(contacts[0]->GetContactPoint(), Math::Point2D(-1.0f, -2.0f));
    EXPECT_EQ(contacts[1]->GetContactPoint(), Math::Point2D(1.0f, -2.0f));
}

TEST_F(ContactGeneratorTest, APairQueryChangesTheCoefficientsPerPoint) {
    Core::Ref<GameObject> box = WithBody("box", {0.0f, 0.0f});
    CollisionResults results;
    AddStaticCircle(results, 1, 0);
    resultsOf[box.Get()] = &results;
    // The query receives the coefficients by reference, with the defaults filled in, and what it
    // leaves there goes into the contact. Static geometry has no object, so the second pointer is
    // null, and the one-way flag has to be off on entry.
    game->query = [](GameObject* a, GameObject* b, float& first, float& second) {
        EXPECT_EQ(a->GetName(), "box");
        EXPECT_EQ(b, nullptr);
        EXPECT_FLOAT_EQ(first, 0.3f);
        EXPECT_FLOAT_EQ(second, 0.5f);
        EXPECT_FALSE(Orvane::oneWayCollision);
        first = 0.0f;
        second = 0.9f;
        return true;
    };
    Generate();
    const auto contacts = Contacts();
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_FLOAT_EQ(contacts[0]->GetRestitution(), 0.0f);
    EXPECT_FLOAT_EQ(contacts[0]->GetFriction(), 0.9f);
}

TEST_F(ContactGeneratorTest, TwoDynamicObjectsMeetWithBothRecordedPositions) {
    Core::Ref<GameObject> a = WithBody("a", {0.0f, 0.0f});
    Core::Ref<GameObject> b = WithBody("b", {10.0f, 0.0f});
    CollisionResults resultsA, resultsB;
    AddSprite(resultsA, b.Get(), {1.0f, 1.0f}, 0, {{5.0f, 0.0f}});
    // The record on b's side has no points, so it adds no contact of its own. It is still needed:
    // its position (9, 1) becomes the second position of the contact that a's record produces.
    AddSprite(resultsB, a.Get(), {9.0f, 1.0f}, 0, {});
    resultsOf[a.Get()] = &resultsA;
    resultsOf[b.Get()] = &resultsB;
    Generate();
    const auto contacts = Contacts();
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_TRUE(contacts[0]->IsDynamicPair());
    EXPECT_EQ(contacts[0]->GetBody1(), BodyOf(*a));
    EXPECT_EQ(contacts[0]->GetBody2(), BodyOf(*b));
    EXPECT_EQ(contacts[0]->GetPosition1(), Math::Point2D(1.0f, 1.0f));
    EXPECT_EQ(contacts[0]->GetPosition2(), Math::Point2D(9.0f, 1.0f));
}

TEST_F(ContactGeneratorTest, AOneWayPairIsAgainstTheStaticBody) {
    Core::Ref<GameObject> a = WithBody("a", {0.0f, 0.0f});
    Core::Ref<GameObject> b = WithBody("b", {10.0f, 0.0f});
    CollisionResults resultsA;
    AddSprite(resultsA, b.Get(), {1.0f, 1.0f}, 0, {{5.0f, 0.0f}, {5.0f, 1.0f}});
    resultsOf[a.Get()] = &resultsA;
    game->query = [](GameObject*, GameObject* other, float&, float&) {
        // The query reports a one-way pair through this global flag, next to its return value.
        // Although b has a body of its own, both contacts then use the static body instead.
        Orvane::oneWayCollision = other != nullptr;
        return true;
    };
    Generate();
    const auto contacts = Contacts();
    ASSERT_EQ(contacts.size(), 2u);
    for (Physics2D::Contact* contact : contacts) {
        EXPECT_EQ(contact->GetBody1(), BodyOf(*a));
        EXPECT_EQ(contact->GetBody2(), game->GetPhysicsEngine()->GetOwnStaticBody());
        // Against the static body the second position is the origin.
        EXPECT_EQ(contact->GetPosition2(), Math::Point2D(0.0f, 0.0f));
    }
}

TEST_F(ContactGeneratorTest, ARefusedPairAndAnObjectWithoutResultsGiveNoContact) {
    Core::Ref<GameObject> a = WithBody("a", {0.0f, 0.0f});
    Core::Ref<GameObject> b = WithBody("b", {10.0f, 0.0f});
    // This object has a body but no result set, so the generator must cope with an empty query for
    // it.
    Core::Ref<GameObject> loner = WithBody("loner", {50.0f, 0.0f});
    CollisionResults resultsA;
    AddSprite(resultsA, b.Get(), {1.0f, 1.0f}, 0, {{5.0f, 0.0f}, {5.0f, 1.0f}});
    resultsOf[a.Get()] = &resultsA;
    game->query = [](GameObject*, GameObject*, float&, float&) { return false; };
    Generate();
    EXPECT_TRUE(Contacts().empty());
    // A refusal holds for one point only. The second point is asked about again, which makes two
    // queries and no contact.
    EXPECT_EQ(game->pairQueries, 2);
}

TEST_F(ContactGeneratorTest, TileMapsNeverGiveContacts) {
    Core::Ref<GameObject> a = WithBody("a", {0.0f, 0.0f});
    Core::Ref<GameObject> map = Named("map");
    CollisionResults results;
    AddTileMap(results, map.Get(), {{1, 0, 0, 1, 0}});
    resultsOf[a.Get()] = &results;
    Generate();
    EXPECT_TRUE(Contacts().empty());
    // The count of 0 shows that tile maps are passed over before the game is asked, not refused by
    // its answer.
    EXPECT_EQ(game->pairQueries, 0);
}

// A game object removes its own body as it leaves the world, but the body
// may still be held where the removal does not reach: another slot of the
// table (a damaged save's table, or a script that added the body again) or
// a joint between the body and itself. From then on it names no owner, so no
// step, contact or position pass reaches the freed object through it, and
// the joint holds the static body at both ends.
TEST_F(ContactGeneratorTest, ABodyStillHeldAfterItsOwnerLeftNamesNoOwner) {
    Physics2D::PhysicsEngine& physics = *game->GetPhysicsEngine();
    Core::Ref<GameObject> box = WithBody("box", {0.0f, 0.0f});
    // This extra reference keeps the body alive after its owner has gone, so its state can still
    // be examined.
    const Core::Ref<Physics2D::RigidBody> body(BodyOf(*box));
    ASSERT_TRUE(body);
    // The same body gets a second id here, and 0 would mean that it was not added. Removing the
    // owner clears only the slot that the owner knows about.
    const std::uint32_t again = physics.AddRigidBody(body);
    ASSERT_NE(again, 0u);
    const Core::Ref<Physics2D::JointNail> joint(new Physics2D::JointNail());
    ASSERT_NE(physics.AddJoint(box->GetPhysicsId(), box->GetPhysicsId(), joint), nullptr);

    // The object leaves the world while it still exists, and only then is the test's reference
    // dropped. The link from body to owner has to be cut in the first step.
    box->RemoveFromWorld();
    box.Reset();
    EXPECT_EQ(body->GetData(), nullptr);
    EXPECT_EQ(joint->GetBody1(), Physics2D::PhysicsEngine::GetStaticBody());
    EXPECT_EQ(joint->GetBody2(), Physics2D::PhysicsEngine::GetStaticBody());
    // The second slot still holds the body, so the passes below really do visit a body without an
    // owner.
    ASSERT_EQ(physics.GetRigidBody(again), body.Get());
    // One frame in its usual order: step, contacts, then positions. Nothing is compared
    // afterwards; the point is that each pass gets by without an owner.
    physics.Update(1.0f / 60.0f);
    Generate();
    physics.PostCollisionUpdate(1.0f / 60.0f);
}

} // namespace
