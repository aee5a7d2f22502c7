#pragma once

// CadrithTest's support for the tests of the game's level content, built
// through the game's own level factory: the tables of what a layer holds
// and their check, a factory that notes how each object stood when the
// build made it, the fixture over it, and the small probes the content
// tests share (forces, gravity, a network client).
//
//     struct Made {
//         bool visible = true;
//         static Made Of(Orvane::GameObject& object, std::int32_t slot) {...}
//     };
//     class MenuTest : public CadrithTest::ContentFixture<Made> {};
//     TEST_F(MenuTest, ...) {
//         StartLevel(LevelIndex::LevelMenu);
//         ExpectLayer(1, {{"fade", ClassName::Fade, 12}, ...});
//         EXPECT_TRUE(MadeAs(FindSpriteByName("fade")).visible);
//     }

#include "CadrithTestSupport.h"

#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_LocalZelNet.h"
#include "framework/Orvane_TileBank.h"
#include "framework/Orvane_TileMapRenderingFile.h"
#include "framework/Orvane_ZelNet.h"
#include "framework/Orvane_ZelPlayer.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_RigidBody.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace CadrithTest {

// --- What a level's table says

// One object of a layer as the level's table gives it.
struct ExpectedObject {
    const char* name;
    const char* className;
    std::int32_t slot;
};
using ObjectTable = std::vector<ExpectedObject>;

// The class names the objects of the tables give (GetClassName).
namespace ClassName {
inline constexpr const char* Sprite = "Orvane::Sprite";
inline constexpr const char* TileMap = "Orvane::TileMap";
inline constexpr const char* Sound = "Orvane::Sound";
inline constexpr const char* Particles = "Orvane::ParticleSystem";
inline constexpr const char* Season = "BaseObject";
inline constexpr const char* Basic = "BasicSpriteClass";
inline constexpr const char* Character = "CharacterClass";
inline constexpr const char* Box = "BoxClass";
inline constexpr const char* Sign = "SignClass";
inline constexpr const char* Fade = "FadeClass";
inline constexpr const char* Mouse = "MouseSprite";
inline constexpr const char* MouseGui = "MouseGUI";
inline constexpr const char* Selection = "SelectionBox";
inline constexpr const char* Button = "ButtonClass";
} // namespace ClassName

// objects hold table's names in its order, each of its class and in its
// slot of the level object table.
inline void ExpectObjects(const std::vector<Orvane::GameObject*>& objects,
                          const ObjectTable& table) {
    std::vector<std::string> names, expectedNames;
    for (const Orvane::GameObject* object : objects)
        names.emplace_back(object->GetName().c_str());
    for (const ExpectedObject& row : table)
        expectedNames.emplace_back(row.name);
    ASSERT_EQ(names, expectedNames);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_STREQ(objects[i]->GetClassName(), table[i].className)
            << "row " << i + 1 << " " << table[i].name;
        EXPECT_EQ(levelObjectPointers[table[i].slot], objects[i])
            << table[i].name << " in slot " << table[i].slot;
    }
}

// "layer2" of a level holds only the builder's camera.
inline void ExpectOnlyTheCamera(const std::vector<Orvane::GameObject*>& objects) {
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->GetName(), Core::String("camera0"));
}

// --- Files the content reads

// The two files of a tile map row's folder under the executable's folder
// ("TileMaps\<level>\<folder>"): cell (0, 0) drawn with tile, and the only
// used collision cell.
inline void WriteTileMapFiles(const LevelContent::TileMapRow& row, Orvane::TileBankEntry tile) {
    const std::filesystem::path folder =
        ResourcesFolder("TileMaps") / MyLevelFactory::GetLevelName(row.file->level) / row.folder;
    std::filesystem::create_directories(folder);
    const Core::String rendering = Orvane::TileMapRenderingFile::Write(
        static_cast<std::int32_t>(row.columns), static_cast<std::int32_t>(row.rows), 32, {},
        {{.column = 0, .row = 0, .tile = tile}});
    const std::string collision = "C: " + std::to_string(row.columns) +
                                  "\nR: " + std::to_string(row.rows) +
                                  "\nSize:32\nTiles count:1\n\n"
                                  "Tile 0\nN:   1\nDurations: 1\nImages:      0\nIds:3\n\n"
                                  "Cells count:1\n(0,0,0)\n";
    const std::string name = row.name;
    WriteFileAtomically(folder / ("rendering_" + name + ".txt"),
                        std::vector<std::uint8_t>(rendering.begin(), rendering.end()));
    WriteFileAtomically(folder / ("collision_" + name + ".txt"),
                        std::vector<std::uint8_t>(collision.begin(), collision.end()));
}

// --- Probes

// The forces a body holds; -1 without a body.
inline int ForceCount(Physics2D::RigidBody* body) {
    if (body == nullptr)
        return -1;
    int count = 0;
    for (std::uint32_t i = 0; i < body->GetForces().GetSlotCount(); ++i)
        count += body->GetForces().GetForce(i) != nullptr ? 1 : 0;
    return count;
}

// The body's first gravity force, or null.
inline const Physics2D::GravityForce* GravityOf(Physics2D::RigidBody& body) {
    for (std::uint32_t i = 0; i < body.GetForces().GetSlotCount(); ++i) {
        if (auto* gravity = dynamic_cast<Physics2D::GravityForce*>(body.GetForces().GetForce(i)))
            return gravity;
    }
    return nullptr;
}

// Whether the body's first gravity force is the content's: 9.8 straight
// down.
inline bool HasGravity(Physics2D::RigidBody* body) {
    const Physics2D::GravityForce* gravity = body != nullptr ? GravityOf(*body) : nullptr;
    return gravity != nullptr && gravity->GetDirection().x == 0.0f &&
           gravity->GetDirection().y == -1.0f && gravity->GetMagnitude() == 9.8f;
}

// A network game seen from a client, without sockets: only the two answers
// the game's builders ask.
class ClientZelNet : public Orvane::ZelNet {
public:
    bool IsNetworkGame() const override { return true; }
    bool IsServer() const override { return false; }
    static Orvane::ZelNet* Create() { return new ClientZelNet(); }
};

// A local network begun as its client, player 2.
inline Orvane::ZelNet* MakeLocalClient() {
    auto* network = new Orvane::LocalZelNet();
    Core::Ref<Orvane::ZelPlayer> player(
        new Orvane::ZelPlayer("client", true, false, Network::Address()));
    player->SetID(2);
    network->Begin(Orvane::LocalZelNet::Role::Client, player);
    return network;
}

// --- The game on its own factory

// The game's factory, noting after each build how every object the build
// put into a slot stood then (Made::Of(object, slot)), before the level and
// the object started.
template <class Made>
class RecordingLevels : public MyLevelFactory {
public:
    Orvane::Level* CreateLevel(std::uint32_t index) override {
        made.clear();
        Orvane::Level* level = MyLevelFactory::CreateLevel(index);
        for (std::int32_t slot = 0; slot < LevelObjectSlotCount; ++slot) {
            if (Orvane::GameObject* object = levelObjectPointers[slot])
                made[object] = Made::Of(*object, slot);
        }
        return level;
    }

    std::map<const Orvane::GameObject*, Made> made;
};

template <class Made>
class ContentFixture : public GameFixture {
protected:
    ~ContentFixture() override {
        game.Reset();
        Orvane::ZelNet::SetCreator(nullptr);
    }

    // The game on a fresh recording factory with level index to build, and
    // no slot left over from an earlier game: the record lists only what
    // this build made.
    void CreateGame(std::uint32_t index) {
        levels = new RecordingLevels<Made>();
        levels->Reset();
        Create(levels.Get(), index);
    }
    // The game with level index built and started, and its first update
    // run: the layers have taken their objects in.
    void StartLevel(std::uint32_t index) {
        CreateGame(index);
        Frames(3);
        ASSERT_EQ(game->GetCurrentLevelIndex(), static_cast<std::int32_t>(index));
    }

    std::vector<Orvane::GameObject*> Objects(std::uint32_t layer) const {
        Core::Vector<Orvane::GameObject*> objects;
        CurrentLevel()->GetLayer(layer)->GetGameObjects(objects);
        return {objects.begin(), objects.end()};
    }
    // The objects of the layer that the build made, in order; the objects
    // the game adds when the level starts (clones) come after them and are
    // left out.
    std::vector<Orvane::GameObject*> Built(std::uint32_t layer) const {
        std::vector<Orvane::GameObject*> built;
        bool clonesBegun = false;
        for (Orvane::GameObject* object : Objects(layer)) {
            if (levels->made.count(object) == 0) {
                clonesBegun = true;
                continue;
            }
            EXPECT_FALSE(clonesBegun) << object->GetName().c_str() << " after a clone";
            built.push_back(object);
        }
        return built;
    }
    const Made& MadeAs(const Orvane::GameObject* object) const {
        static const Made none;
        const auto found = levels->made.find(object);
        EXPECT_NE(found, levels->made.end()) << object->GetName().c_str() << " has no slot";
        return found != levels->made.end() ? found->second : none;
    }
    Physics2D::RigidBody* RigidBody(const Orvane::GameObject* object) const {
        const std::uint32_t id = object->GetPhysicsId();
        return id == 0 ? nullptr : game->GetPhysicsEngine()->GetRigidBody(id);
    }

    // The layer's built objects are table's.
    void ExpectLayer(std::uint32_t layer, const ObjectTable& table) const {
        SCOPED_TRACE("layer " + std::to_string(layer));
        ExpectObjects(Built(layer), table);
    }
    void ExpectOnlyTheCameraInLayer2() const { ExpectOnlyTheCamera(Objects(2)); }

    Core::Ref<RecordingLevels<Made>> levels;
};

} // namespace CadrithTest
