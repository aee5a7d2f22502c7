#pragma once

// CadrithTest's support for the tests of the game's level content, built
// through the game's own level factory: a factory that notes how each
// object stood when the build made it, the fixture over it, fixture tile
// map files, and a network client for the builders to ask.
//
//     struct Made {
//         bool visible = true;
//         static Made Of(Orvane::GameObject& object, std::int32_t slot) {...}
//     };
//     class MenuTest : public CadrithTest::ContentFixture<Made> {};
//     TEST_F(MenuTest, ...) {
//         StartLevel(LevelIndex::LevelMenu);
//         EXPECT_TRUE(MadeAs(FindSpriteByName("creditspage")).visible);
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

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace CadrithTest {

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
    const Made& MadeAs(const Orvane::GameObject* object) const {
        static const Made none;
        const auto found = levels->made.find(object);
        EXPECT_NE(found, levels->made.end()) << object->GetName().c_str() << " has no slot";
        return found != levels->made.end() ? found->second : none;
    }

    Core::Ref<RecordingLevels<Made>> levels;
};

} // namespace CadrithTest
