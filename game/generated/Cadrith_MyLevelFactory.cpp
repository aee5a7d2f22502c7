/*
 * Builds a complete level on request: collision actors first, then the level object, its music
 * where it has any, three layers, a camera and a viewport, then the level's content. The fixed
 * data of each level sits in one table row, while the numbered builders choose the level class,
 * the jukebox and the populate calls. The steps pass their results through members and
 * levelObjectPointers rather than return values, so their order must be kept. The layer, viewport
 * and jukebox members hold one pointer each and are overwritten by a later build, while levels and
 * cameras keep one entry per level index.
 */
#include "game/generated/Cadrith_MyLevelFactory.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "core/Core_Random.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_Viewport.h"
#include "game/Cadrith_CameraClass.h"
#include "game/Cadrith_End_Game.h"
#include "game/Cadrith_GameLevel_Class.h"
#include "game/Cadrith_MenuLevel_Class.h"
#include "game/Cadrith_MyGame.h"
#include "game/Cadrith_SplashClass.h"
#include "game/generated/Cadrith_CollisionActorData.h"
#include "math/Math_Color.h"
#include "math/Math_Point2D.h"
#include "sound/game/Orvane_JukeBox.h"

#include <ctime>

// Objects of the levels by slot number, null until filled. The carrier and carried numbers in the
// level rows index this table, so renumbering slots means changing those rows too.
Orvane::GameObject* levelObjectPointers[LevelObjectSlotCount] = {};

namespace MyLevelFactoryDetail {

// The lower corner and the size of a layer's collision area. For example, {-400, -300, 800, 600}
// reaches from -400 to 400 and from -300 to 300.
struct Grid {
    float x;
    float y;
    std::int32_t width;
    std::int32_t height;
};

// One level's skeleton.
struct LevelRow {
    // Serves three purposes: the level object's name, the key GetLevelIndex searches for, and the
    // prefix of the HUD layer's name.
    const char* name;
    Grid layer1;
    Grid layer2;
    // A CameraClass (levels 2 to 8) or a plain camera.
    bool cameraClass;
    Math::Point2D cameraPosition;
    Math::Color clearColor;
    // The character's slot and the slot of the "eButton" it carries; -1
    // for none.
    std::int32_t carrier;
    // Only carrier is tested for -1, so a row that sets carrier must also give a valid slot here.
    std::int32_t carried;
};

// Every level layer shares these.
constexpr float HudZOrder = 0.0f;
constexpr float Layer1ZOrder = 0.0f;
constexpr float Layer2ZOrder = 724.264f;
constexpr Grid HudGrid{-400.0f, -300.0f, 800, 600};
constexpr std::int32_t CellSize = 100;
constexpr float FieldOfView = 45.0f;
constexpr std::int32_t ViewportWidth = 800;
constexpr std::int32_t ViewportHeight = 600;

constexpr Math::Color White{1.0f, 1.0f, 1.0f, 1.0f};
// 64/255, the float nearest to it.
constexpr Math::Color Grey{0.2509804f, 0.2509804f, 0.2509804f, 1.0f};

// clang-format off
const LevelRow levelRows[MyLevelFactory::LevelCount] = {
    {.name = "splash", .layer1 = {-762, -300, 1525, 600}, .layer2 = {-400, -300, 800, 600},
     .cameraClass = false, .cameraPosition = {0, 0}, .clearColor = White, .carrier = -1, .carried = -1},
    {.name = "levelMenu", .layer1 = {-960, -2710, 3760, 4010}, .layer2 = {-400, -300, 800, 600},
     .cameraClass = false, .cameraPosition = {0, 0}, .clearColor = Grey, .carrier = -1, .carried = -1},
    {.name = "level_Tutorial1", .layer1 = {-580, -385, 5860, 3505}, .layer2 = {-400, -300, 816, 600},
     .cameraClass = true, .cameraPosition = {179, 220}, .clearColor = Grey, .carrier = -1, .carried = -1},
    {.name = "level_Tutorial2", .layer1 = {-580, -1180, 12500, 4300}, .layer2 = {-400, -300, 816, 600},
     .cameraClass = true, .cameraPosition = {154, 136}, .clearColor = Grey, .carrier = 107, .carried = 73},
    {.name = "level_Tutorial3", .layer1 = {-580, -576, 5860, 3696}, .layer2 = {-400, -300, 816, 1117},
     .cameraClass = true, .cameraPosition = {135, 801}, .clearColor = Grey, .carrier = 148, .carried = 151},
    {.name = "level_Tutorial4", .layer1 = {-580, -385, 5860, 3505}, .layer2 = {-400, -300, 1304, 1047},
     .cameraClass = true, .cameraPosition = {200, 430}, .clearColor = Grey, .carrier = 188, .carried = 217},
    {.name = "level1", .layer1 = {-580, -944, 5860, 4144}, .layer2 = {-400, -300, 816, 1679},
     .cameraClass = true, .cameraPosition = {261, 1138}, .clearColor = Grey, .carrier = 241, .carried = 245},
    {.name = "level2", .layer1 = {-580, -2160, 4418, 5679}, .layer2 = {-400, -300, 1783, 1706},
     .cameraClass = true, .cameraPosition = {322, 148}, .clearColor = Grey, .carrier = -1, .carried = -1},
    {.name = "level3", .layer1 = {-5059, -852, 10339, 5652}, .layer2 = {-400, -300, 1443, 2064},
     .cameraClass = true, .cameraPosition = {1026, 1748}, .clearColor = Grey, .carrier = -1, .carried = -1},
    {.name = "end", .layer1 = {-2880, -1620, 6080, 3240}, .layer2 = {-400, -300, 800, 600},
     .cameraClass = false, .cameraPosition = {0, 0}, .clearColor = Grey, .carrier = -1, .carried = -1},
};
// clang-format on

Orvane::Layer* MakeLayer(float zOrder, const Core::String& name, const Grid& grid) {
    // The extra arguments select a form of new that receives the source name and position of the
    // allocation.
    auto* layer = new (MyLevelFactory::SourceName, __LINE__) Orvane::Layer(zOrder);
    layer->SetName(name);
    layer->SetCollisionProperties(Math::Point2D(grid.x, grid.y), grid.width, grid.height, CellSize);
    return layer;
}

} // namespace MyLevelFactoryDetail

// --- The game's questions

bool MyLevelFactory::GetLevelIndex(const Core::String& name, std::int32_t& index) {
    // A row's position in the table is the level's index, so "level1" gives 6 and not 1.
    // Reordering the rows would also break the numbered builders. When no name matches, index is
    // left unchanged and only the false result tells the caller.
    for (std::int32_t level = 0; level < LevelCount; ++level) {
        if (name == MyLevelFactoryDetail::levelRows[level].name) {
            index = level;
            return true;
        }
    }
    return false;
}

const char* MyLevelFactory::GetLevelName(std::int32_t index) {
    // Both ends are checked before the row is read, so a negative index or LevelCount itself gives
    // null.
    return index >= 0 && index < LevelCount ? MyLevelFactoryDetail::levelRows[index].name : nullptr;
}

Orvane::Level* MyLevelFactory::CreateLevel(std::uint32_t index) {
    // The actors are built before any builder runs, so the collisionActors entries are in place
    // when the level's content is created.
    LoadCollisionActors();
    switch (index) {
    case 0:
        return BuildLevel0();
    case 1:
        return BuildLevel1();
    case 2:
        return BuildLevel2();
    case 3:
        return BuildLevel3();
    case 4:
        return BuildLevel4();
    case 5:
        return BuildLevel5();
    case 6:
        return BuildLevel6();
    case 7:
        return BuildLevel7();
    case 8:
        return BuildLevel8();
    case 9:
        return BuildLevel9();
    // Everything above 9 ends here. Because the parameter is unsigned, a caller's -1 arrives as a
    // very large value and gives null too.
    default:
        return nullptr;
    }
}

// Forgets the pointers of earlier builds without deleting anything, so the objects' lifetime must
// be settled elsewhere. The collisionActors entries are not among the pointers cleared.
void MyLevelFactory::Reset() {
    for (Orvane::GameObject*& slot : levelObjectPointers)
        slot = nullptr;
    for (Orvane::Camera*& camera : cameras)
        camera = nullptr;
    viewport = nullptr;
    hudLayer = nullptr;
    layer1 = nullptr;
    layer2 = nullptr;
    mainMenuJukeBox = nullptr;
    levelJukeBox = nullptr;
    // The loop variable is a reference to the pointer; a plain copy would leave the array entries
    // unchanged.
    for (Orvane::Level*& level : levels)
        level = nullptr;
}

// --- The level builders

void MyLevelFactory::BeginLevel(std::int32_t index, Orvane::Level* level) {
    // Must be the first step of a builder: SetJukeBox, BuildSkeleton and FinishLevel all reach the
    // level through this entry.
    levels[index] = level;
    level->SetName(MyLevelFactoryDetail::levelRows[index].name);
    level->SetClearBackBuffer(false);
}

// Creates the parts that every level has and attaches them to the level stored by BeginLevel. It
// overwrites the layer and viewport members, so the populate calls of a level come after it and
// before the next level's skeleton.
void MyLevelFactory::BuildSkeleton(std::int32_t index) {
    using namespace MyLevelFactoryDetail;
    const LevelRow& row = levelRows[index];
    Orvane::Level* level = levels[index];

    // Only this layer's name carries the level's, as in "level1_HUD"; the other two are named
    // alike in every level.
    hudLayer = MakeLayer(HudZOrder, Core::String(row.name) + "_HUD", HudGrid);
    // The world layers set their scale and rotation, the HUD layer keeps
    // the defaults (the same values).
    layer1 = MakeLayer(Layer1ZOrder, "layer1", row.layer1);
    layer1->SetScale(1.0f, 1.0f);
    layer1->SetRotation(0.0f);
    layer2 = MakeLayer(Layer2ZOrder, "layer2", row.layer2);
    layer2->SetScale(1.0f, 1.0f);
    layer2->SetRotation(0.0f);

    // CameraClass is used through its Orvane::Camera base from here on, so the remaining setup is
    // the same for both kinds.
    Orvane::Camera* camera = row.cameraClass ? new (SourceName, __LINE__) CameraClass(FieldOfView)
                                             : new (SourceName, __LINE__)
                                                   Orvane::Camera(FieldOfView);
    cameras[index] = camera;
    camera->SetName("camera0");
    camera->SetPosition(row.cameraPosition);
    // The camera is an object of layer2, so its position from the row is set in that layer.
    layer2->AddGameObject(camera, false, nullptr);

    viewport = new (SourceName, __LINE__) Orvane::Viewport(0, 0, ViewportWidth, ViewportHeight);
    viewport->SetClearColor(row.clearColor);
    viewport->SetCamera(camera);

    // The HUD layer and layer1 share z-order 0, so that value does not tell them apart; the HUD
    // layer is added first.
    level->AddLayer(hudLayer);
    level->AddLayer(layer1);
    level->AddLayer(layer2);
    level->AddViewport(viewport);
}

// The last step of a builder, after the populate calls, since mounting needs the objects they
// create. For level 6 it mounts the object of slot 245 on that of slot 241.
Orvane::Level* MyLevelFactory::FinishLevel(std::int32_t index) {
    const MyLevelFactoryDetail::LevelRow& row = MyLevelFactoryDetail::levelRows[index];
    // Until the level's content fills the slots, there is nothing to mount.
    if (row.carrier >= 0) {
        Orvane::GameObject* carrier = levelObjectPointers[row.carrier];
        Orvane::GameObject* carried = levelObjectPointers[row.carried];
        // Both slots must be filled; if either is null the mount is skipped and the level is still
        // returned.
        if (carrier != nullptr && carried != nullptr)
            carrier->Mount(carried);
    }
    // Called after the mount, so the hook finds carrier and carried already joined.
    OnLevelCreated(index);
    return levels[index];
}

// With no jukebox step, this builder leaves both jukebox members as they were.
Orvane::Level* MyLevelFactory::BuildLevel0() {
    BeginLevel(0, new (SourceName, __LINE__) SplashClass());
    // The splash screen plays no music.
    BuildSkeleton(0);
    PopulateLevel0Layer0();
    PopulateLevel0Layer1();
    PopulateLevel0Layer2();
    return FinishLevel(0);
}

Orvane::Level* MyLevelFactory::BuildLevel1() {
    BeginLevel(1, new (SourceName, __LINE__) MenuLevel_Class());
    BuildJukeBox1();
    // The jukebox must exist before this call, which passes on the member that BuildJukeBox1 has
    // just set.
    levels[1]->SetJukeBox(mainMenuJukeBox);
    BuildSkeleton(1);
    PopulateLevel1Layer0();
    PopulateLevel1Layer1();
    PopulateLevel1Layer2();
    return FinishLevel(1);
}

Orvane::Level* MyLevelFactory::BuildLevel2() {
    BeginLevel(2, new (SourceName, __LINE__) GameLevel_Class());
    BuildJukeBox2();
    levels[2]->SetJukeBox(mainMenuJukeBox);
    BuildSkeleton(2);
    PopulateLevel2Layer0();
    PopulateLevel2Layer1();
    PopulateLevel2Layer2();
    return FinishLevel(2);
}

Orvane::Level* MyLevelFactory::BuildLevel3() {
    BeginLevel(3, new (SourceName, __LINE__) GameLevel_Class());
    BuildJukeBox3();
    levels[3]->SetJukeBox(mainMenuJukeBox);
    BuildSkeleton(3);
    PopulateLevel3Layer0();
    PopulateLevel3Layer1();
    PopulateLevel3Layer2();
    return FinishLevel(3);
}

// The first level to use levelJukeBox. The member passed to SetJukeBox must be the one its
// BuildJukeBox function fills, or the level would receive a stale or null pointer.
Orvane::Level* MyLevelFactory::BuildLevel4() {
    BeginLevel(4, new (SourceName, __LINE__) GameLevel_Class());
    BuildJukeBox4();
    levels[4]->SetJukeBox(levelJukeBox);
    BuildSkeleton(4);
    PopulateLevel4Layer0();
    PopulateLevel4Layer1();
    PopulateLevel4Layer2();
    return FinishLevel(4);
}

// Returns to mainMenuJukeBox, although the levels on either side of it use levelJukeBox.
Orvane::Level* MyLevelFactory::BuildLevel5() {
    BeginLevel(5, new (SourceName, __LINE__) GameLevel_Class());
    BuildJukeBox5();
    levels[5]->SetJukeBox(mainMenuJukeBox);
    BuildSkeleton(5);
    PopulateLevel5Layer0();
    PopulateLevel5Layer1();
    PopulateLevel5Layer2();
    return FinishLevel(5);
}

Orvane::Level* MyLevelFactory::BuildLevel6() {
    BeginLevel(6, new (SourceName, __LINE__) GameLevel_Class());
    BuildJukeBox6();
    levels[6]->SetJukeBox(levelJukeBox);
    BuildSkeleton(6);
    PopulateLevel6Layer0();
    PopulateLevel6Layer1();
    PopulateLevel6Layer2();
    return FinishLevel(6);
}

// This level's row has no carrier, so FinishLevel goes straight to the hook.
Orvane::Level* MyLevelFactory::BuildLevel7() {
    BeginLevel(7, new (SourceName, __LINE__) GameLevel_Class());
    BuildJukeBox7();
    levels[7]->SetJukeBox(levelJukeBox);
    BuildSkeleton(7);
    PopulateLevel7Layer0();
    PopulateLevel7Layer1();
    PopulateLevel7Layer2();
    return FinishLevel(7);
}

Orvane::Level* MyLevelFactory::BuildLevel8() {
    BeginLevel(8, new (SourceName, __LINE__) GameLevel_Class());
    BuildJukeBox8();
    levels[8]->SetJukeBox(levelJukeBox);
    BuildSkeleton(8);
    PopulateLevel8Layer0();
    PopulateLevel8Layer1();
    PopulateLevel8Layer2();
    return FinishLevel(8);
}

// Uses its own level class and a plain camera, but otherwise follows the same steps as the
// playable levels.
Orvane::Level* MyLevelFactory::BuildLevel9() {
    BeginLevel(9, new (SourceName, __LINE__) End_Game());
    BuildJukeBox9();
    levels[9]->SetJukeBox(levelJukeBox);
    BuildSkeleton(9);
    PopulateLevel9Layer0();
    PopulateLevel9Layer1();
    PopulateLevel9Layer2();
    return FinishLevel(9);
}

// --- The jukeboxes

Orvane::JukeBox* MyLevelFactory::BuildJukeBox(const char* music) {
    Orvane::Game* game = GetGame();
    Core::Vector<Core::String> tracks;
    // The parentheses are needed, or the track name would be appended only to the empty fallback.
    // No separator is added, so music must bring its own if the directory does not end in one.
    // Without a game, music alone is the path.
    tracks.push_back((game != nullptr ? game->GetDirectory() : Core::String()) + music);
    auto* jukeBox = new (SourceName, __LINE__) Orvane::JukeBox(tracks);
    jukeBox->SetFadeTime(0.0f);
    // The engine's generator, which a shuffled playlist would draw from.
    Core::SeedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
    jukeBox->SetShuffle(false);
    // The playlist has one track, so repeating it keeps the same music going.
    jukeBox->SetRepeat(true);
    // With shuffle off, an entry outside the playlist is its first track:
    // the music starts now, during the build.
    jukeBox->PlayMusic(-1);
    jukeBox->SetMusicVolume(1.0f, 0.0f);
    return jukeBox;
}

void MyLevelFactory::BuildJukeBox1() {
    mainMenuJukeBox = BuildJukeBox(MainMenuMusic);
}
void MyLevelFactory::BuildJukeBox2() {
    mainMenuJukeBox = BuildJukeBox(MainMenuMusic);
}
void MyLevelFactory::BuildJukeBox3() {
    mainMenuJukeBox = BuildJukeBox(MainMenuMusic);
}
void MyLevelFactory::BuildJukeBox4() {
    levelJukeBox = BuildJukeBox(LevelMusic);
}
// Fills the menu member, matching what BuildLevel5 reads.
void MyLevelFactory::BuildJukeBox5() {
    mainMenuJukeBox = BuildJukeBox(MainMenuMusic);
}
void MyLevelFactory::BuildJukeBox6() {
    levelJukeBox = BuildJukeBox(LevelMusic);
}
void MyLevelFactory::BuildJukeBox7() {
    levelJukeBox = BuildJukeBox(LevelMusic);
}
void MyLevelFactory::BuildJukeBox8() {
    levelJukeBox = BuildJukeBox(LevelMusic);
}
void MyLevelFactory::BuildJukeBox9() {
    levelJukeBox = BuildJukeBox(LevelMusic);
}

// --- The collision loaders' common step

Core::String MyLevelFactory::GetLayerCollisionPath(std::int32_t level, std::int32_t layer) {
    Orvane::Game* game = GetGame();
    // One character holds the number, so only 0 to 9 work: 6 gives "6", while 10 would give ':'.
    // The terminating zero lets the array be appended as a string.
    const char levelDigit[2] = {static_cast<char>('0' + level), '\0'};
    const char layerDigit[2] = {static_cast<char>('0' + layer), '\0'};
    // The first operand is a Core::String, so each + appends text. Level 6, layer 1 ends in
    // "level6_layer1.txt".
    return (game != nullptr ? game->GetDirectory() : Core::String()) +
           "\\Resources\\Layers Collisions\\level" + levelDigit + "_layer" + layerDigit + ".txt";
}

void MyLevelFactory::LoadLayerCollision(Orvane::Layer* layer, std::int32_t level,
                                        std::int32_t layerIndex) {
    // A null layer is skipped before the path is even built.
    if (layer != nullptr)
        layer->ReadInformation_StaticCollision(GetLayerCollisionPath(level, layerIndex));
}

// Runs the six group loaders, then builds actors 60 to 63 directly.
void MyLevelFactory::LoadCollisionActors() {
    LoadCollisionActors0();
    LoadCollisionActors1();
    LoadCollisionActors2();
    LoadCollisionActors3();
    LoadCollisionActors4();
    LoadCollisionActors5();
    CreateCollisionActor60();
    CreateCollisionActor61();
    CreateCollisionActor62();
    CreateCollisionActor63();
}

// Turns one data row into an actor with its animations and frames. Each part is filled before it
// is added to its parent, so the game receives a finished actor.
void MyLevelFactory::BuildCollisionActor(std::int32_t index, const CollisionActorData::Actor& row,
                                         const char* file) {
    using namespace CollisionActorData;
    Orvane::Game* game = GetGame();
    // Without a game the actor could not be registered, so none is allocated and the slot is set
    // to null rather than left with an old pointer.
    if (game == nullptr) {
        collisionActors[index] = nullptr;
        return;
    }
    // The caller's file name is used for these allocations, so they are recorded under the file
    // that holds the row.
    auto* actor = new (file, __LINE__) Collision2D::CollisionActor();
    collisionActors[index] = actor;
    // The frame counts end at the first zero or at MaxAnimations, and the limit is tested before
    // the count is read. Actor 63 with {2, 4} gets two animations, of two and four frames.
    for (std::size_t animationIndex = 0;
         animationIndex < MaxAnimations && row.frames[animationIndex] > 0; ++animationIndex) {
        auto* animation = new (file, __LINE__) Collision2D::CollisionAnimation();
        for (std::uint8_t frameIndex = 0; frameIndex < row.frames[animationIndex]; ++frameIndex) {
            auto* frame = new (file, __LINE__) Collision2D::CollisionFrame();
            Collision2D::ZelRect rectangle = row.rectangle;
            // The row's common rectangle applies unless an exception names this animation and
            // frame. The loop does not stop at a match, so the last matching exception wins.
            for (const RectangleException& exception : row.exceptions) {
                if (exception.animation == animationIndex && exception.frame == frameIndex)
                    rectangle = exception.rectangle;
            }
            frame->SetBoundingRectangle(rectangle, true);
            // Frame 0 has bit 1 and frame 3 has bit 8, so a shape row with the set 9 would apply
            // to those two frames only.
            const auto frameBit = static_cast<FrameSet>(1u << frameIndex);
            // Several shape rows can match one frame, and their segments and circles add up
            // instead of replacing each other.
            for (const ShapeRow& shapes : row.shapes) {
                if (shapes.animation != animationIndex || (shapes.frames & frameBit) == 0)
                    continue;
                for (const Segment& s : shapes.segments)
                    frame->AddLineSegment({s.startX, s.startY}, {s.endX, s.endY}, s.userId, true);
                for (const Circle& c : shapes.circles)
                    frame->AddCircle({c.x, c.y}, c.radius, c.userId, true);
            }
            animation->AddCollisionFrame(frame);
        }
        actor->AddCollisionAnimation(animation);
    }
    // Passes the same pointer that collisionActors keeps, so the game and the factory refer to one
    // actor, not two copies.
    game->AddCollisionAssets(actor);
}
