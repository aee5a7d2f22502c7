// The level census: the game built headless through its own factory, each
// object printed as the build left it.

#include "tools/Cadrith_Census.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_ObjectId.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_Initialize.h"
#include "core/Core_Ref.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_ParticleSystem.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_TileMap.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_MyGame.h"
#include "game/Cadrith_StartupSettings.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "input/Input_DeviceSource.h"
#include "input/Input_ScriptedDeviceSource.h"
#include "math/Math_Initialize.h"
#include "pal/PAL_MessageBox.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_RecordingRenderer.h"
#include "sound/game/Orvane_Sound.h"
#include "sound/Sound_Source.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace CadrithContent {

namespace {

// --- Printing

std::string Number(float value) {
    // Nine significant digits are enough to tell any two floats apart, so a changed value shows up
    // as changed text: 0.1f prints as 0.100000001, while 1.0f stays a plain 1. The longest result,
    // sign and exponent included, fits well inside 32 characters.
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return text;
}

std::string Pair(float x, float y) {
    std::string text(1, '(');
    text += Number(x);
    text += ',';
    text += Number(y);
    text += ')';
    return text;
}

std::string Flag(bool on) {
    return on ? "1" : "0";
}

// Appends item to a comma-separated list.
void AddToList(std::string& list, const std::string& item) {
    // The comma goes in front of an item and is left out for the first, so a list never ends in
    // one. A list nothing was added to stays empty, which the callers print as "-".
    if (!list.empty())
        list += ',';
    list += item;
}

// A null text prints as a pair of quotes, just like an empty one.
std::string Quoted(const char* text) {
    return std::string("\"") + (text != nullptr ? text : "") + "\"";
}

// A resource path from "\Resources\" on: the game's folder differs between
// the machines and programs that write a census.
std::string Resource(const Core::String& path) {
    const std::string text = path.c_str();
    // The first match counts, and what stands before it is dropped: "D:\game\Resources\a.png"
    // prints as "\Resources\a.png". A path without that folder, or one written with forward
    // slashes, is printed whole.
    const std::size_t from = text.find("\\Resources\\");
    return Quoted(text.c_str() + (from == std::string::npos ? 0 : from));
}

// FNV-1a over the bytes fed: a short, stable fingerprint of a map's cells.
class Fingerprint {
public:
    // Feeds the value as four bytes, lowest first. They are taken by shifting and not from memory,
    // so the result doesn't depend on the machine's byte order. The multiplication is meant to
    // wrap at 64 bits.
    void Add(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (value >> (8 * i)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    }
    std::string Text() const {
        // Sixteen hex digits and the closing zero need 17 characters. Leading zeros are kept, so
        // the text has the same width for any hash.
        char text[20];
        std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }

private:
    // The start value matters to every fingerprint. A map without cells prints exactly this
    // number, since nothing was fed.
    std::uint64_t hash = 0xcbf29ce484222325ull;
};

// --- What every object shows

void PrintBody(const Orvane::GameObject& object, Physics2D::PhysicsEngine* physics,
               std::string& out) {
    // An object without a dynamic collision object gets no collision line; its physics line below
    // is decided separately.
    if (const Collision2D::DynamicObject* body = object.GetDynamicObject()) {
        std::string levels;
        for (std::uint32_t z = 0; z < Collision2D::DynamicObject::CanCollideEntries; ++z) {
            // Collects the z levels whose entry is on: with entries 0 and 3 set, the line reads
            // "meets 0,3", and with none set "meets -".
            if (body->GetCanCollid(static_cast<std::uint8_t>(z)))
                AddToList(levels, std::to_string(z));
        }
        out += "    collision type " + std::to_string(body->GetCollisionType()) + " thickness " +
               Number(body->GetCollisionThickness()) + " idle " + Flag(body->GetUpdateOnIdle()) +
               " z " + std::to_string(body->GetZCollision()) + " meets " +
               (levels.empty() ? "-" : levels) + " maptest " +
               Flag(body->GetBoundingRectangleCheckingTileMap()) + "\n";
    }
    // Id 0 counts as having no rigid body. The engine pointer may be null as well, because
    // CreateLevel passes null when there is no game instance. In both cases, and when the engine
    // doesn't know the id, the physics line is left out.
    const std::uint32_t id = object.GetPhysicsId();
    Physics2D::RigidBody* rigid =
        id == 0 || physics == nullptr ? nullptr : physics->GetRigidBody(id);
    if (rigid == nullptr)
        return;
    // The mass comes from the game object, which fills the local variable; the rigid body is used
    // for its forces.
    Physics2D::MassProperties mass;
    object.GetMassProperties(mass);
    out += "    physics mass " + Number(mass.GetMass()) + " inertia " + Number(mass.GetInertia());
    // The loop runs over slots, not over forces: a slot can be vacant, so null entries are skipped
    // instead of ending the walk. Forces print in slot order.
    for (std::uint32_t i = 0; i < rigid->GetForces().GetSlotCount(); ++i) {
        const Physics2D::Force* force = rigid->GetForces().GetForce(i);
        if (force == nullptr)
            continue;
        out += std::string(" force ") + force->GetClassName();
        // Gravity is the one force printed with its values, as direction and magnitude. Other
        // kinds show just their class name, so a change in their settings doesn't show in the
        // census.
        if (const auto* gravity = dynamic_cast<const Physics2D::GravityForce*>(force))
            out += " " + Pair(gravity->GetDirection().x, gravity->GetDirection().y) + " x " +
                   Number(gravity->GetMagnitude());
    }
    out += "\n";
}

void PrintSprite(const Orvane::Sprite& sprite, std::string& out) {
    // The drawable can be null. The playing part is then left out, and the animation loop ends at
    // once because its condition tests the drawable before asking it for a count.
    const Core::Ref<Engine::Sprite>& drawable = sprite.GetDrawable();
    out += "    look hud " + Flag(sprite.IsHUDObject()) + " animation " +
           std::to_string(sprite.GetCurrentAnimationIndex()) + " frame " +
           std::to_string(sprite.GetCurrentFrameIndex()) + " flip " +
           Flag(sprite.GetFlipHorizontal()) + Flag(sprite.GetFlipVertical());
    if (drawable)
        out += " playing " + Flag(drawable->IsPlaying()) + " loop " + Flag(drawable->GetLoop()) +
               " speed " + Number(drawable->GetAnimationSpeed());
    out += " actor " + std::to_string(sprite.GetCollisionActorIndex()) + "\n";
    for (std::uint32_t a = 0; drawable && a < drawable->GetAnimationsCount(); ++a) {
        // An empty animation entry is skipped but keeps its number, so the indices printed are the
        // ones the sprite uses.
        const Core::Ref<Engine::SpriteAnimation> animation = drawable->GetAnimation(a);
        if (!animation)
            continue;
        out += "    animation " + std::to_string(a) + " " + Quoted(animation->GetName().c_str()) +
               " cell " + std::to_string(animation->GetFrameWidth()) + "x" +
               std::to_string(animation->GetFrameHeight());
        if (animation->GetTexture())
            out += " picture " + Resource(animation->GetTexture()->GetFileName());
        out += " delays";
        for (std::uint32_t f = 0; f < animation->GetFramesCount(); ++f) {
            out += ' ';
            // Delays are asked of the sprite, by animation and frame index, and not of the
            // animation object. GetFrameDelay is called with signed indices, hence the casts.
            out += Number(
                sprite.GetFrameDelay(static_cast<std::int32_t>(a), static_cast<std::int32_t>(f)));
        }
        out += "\n";
    }
}

// Prints up to two lines with separate fingerprints: one for the tiles and their visibility, one
// for the cells used in collision. A change to one of them can thus be told from a change to the
// other.
void PrintTileMap(const Orvane::TileMap& map, std::string& out) {
    Fingerprint tiles;
    std::uint32_t shown = 0;
    // The cells are fed row by row. The hash depends on that order, so swapping the loops would
    // change the fingerprint of a map that is itself unchanged.
    for (std::uint32_t row = 0; row < map.GetRowsCount(); ++row) {
        for (std::uint32_t column = 0; column < map.GetColumnsCount(); ++column) {
            const Orvane::TileBankEntry tile = map.GetTile(column, row);
            const bool visible = map.GetVisibleTile(column, row);
            shown += visible ? 1 : 0;
            // Packs one cell into a number: visibility in bit 16, the bank position below it. A
            // visible tile at column 2, row 3 gives 0x10000 + 2 * 16 + 3 = 0x10023. Column and row
            // stay apart as long as the row is below 16. A hidden tile still feeds its bank
            // position, so changing it changes the fingerprint.
            tiles.Add((visible ? 0x10000u : 0u) | (tile.Column * 16u + tile.Row));
        }
    }
    out += "    map " + std::to_string(map.GetColumnsCount()) + "x" +
           std::to_string(map.GetRowsCount()) + " hud " + Flag(map.IsHUDObject()) + " shown " +
           std::to_string(shown) + " tiles " + tiles.Text() + "\n";
    // A map without a collision object ends here, with its first line alone.
    const Collision2D::TileMap* collision = map.GetTileMapCollisionObject();
    if (collision == nullptr)
        return;
    const Collision2D::ZelRect rect = collision->GetBoundingRectangle();
    Fingerprint cells;
    std::uint32_t used = 0;
    // The collision cells are walked with the drawn map's own row and column counts, in the same
    // row by row order, but with signed indices.
    for (std::int32_t row = 0; row < static_cast<std::int32_t>(map.GetRowsCount()); ++row) {
        for (std::int32_t column = 0; column < static_cast<std::int32_t>(map.GetColumnsCount());
             ++column) {
            const bool isUsed = collision->GetCellUsed(column, row);
            used += isUsed ? 1 : 0;
            // Unused cells are fed too, as zeros. That makes the position of a used cell count:
            // moving one leaves the used total the same but changes the fingerprint.
            cells.Add(isUsed ? 1u : 0u);
        }
    }
    out += "    collision rectangle top " + Number(rect.top) + " left " + Number(rect.left) +
           " right " + Number(rect.right) + " bottom " + Number(rect.bottom) + " z " +
           std::to_string(collision->GetZCollision()) + " used " + std::to_string(used) +
           " cells " + cells.Text() + "\n";
}

void PrintSound(const Orvane::Sound& sound, std::string& out) {
    out += "    sound " + Resource(sound.GetFileName()) + " volume " + Number(sound.GetVolume()) +
           " pitch " + Number(sound.GetPitch()) + " mode " + std::to_string(sound.GetMode()) +
           " intensity " + Number(sound.GetIntensity()) + " looping " + Flag(sound.GetLooping()) +
           " split " + Number(sound.GetSplitFraction()) + " preload " + Flag(sound.GetPreload()) +
           " playing " + Flag(sound.IsPlaying());
    // Whether the file was read, and the gain its source plays at.
    out += " read " + Flag(sound.GetSound() != nullptr);
    // A sound can have no source; the gain is then left off the line, which differs from a printed
    // gain of 0.
    if (const SoundSource* source = sound.GetSource())
        out += " gain " + Number(source->GetGain());
    out += "\n";
}

// Settings with a minimum and a maximum print as "min..max", so a fixed value shows as the same
// number twice.
void PrintParticles(const Orvane::ParticleSystem& system, std::string& out) {
    out += "    particles max " + std::to_string(system.GetMaxParticles()) + " gravity " +
           Pair(system.GetGravity().x, system.GetGravity().y) + " rate " +
           Number(system.GetEmissionRateMin()) + ".." + Number(system.GetEmissionRateMax()) +
           " life " + Number(system.GetLifeTimeMin()) + ".." + Number(system.GetLifeTimeMax()) +
           " speed " + Number(system.GetSpeedMin()) + ".." + Number(system.GetSpeedMax()) +
           " direction " + std::to_string(system.GetParticleDirection()) + " recycle " +
           Flag(system.GetRecycleParticles()) + " local " + Flag(system.GetUseLocalCoordinates()) +
           " hud " + Flag(system.IsHUDObject()) + "\n";
    // Reads as the range of start scales, then "to" the range of end scales, each bound an x and y
    // pair.
    out += "    particle scale " + Pair(system.GetStartScaleMin().x, system.GetStartScaleMin().y) +
           ".." + Pair(system.GetStartScaleMax().x, system.GetStartScaleMax().y) + " to " +
           Pair(system.GetEndScaleMin().x, system.GetEndScaleMin().y) + ".." +
           Pair(system.GetEndScaleMax().x, system.GetEndScaleMax().y) + " spin " +
           Number(system.GetRotationSpeedMin()) + ".." + Number(system.GetRotationSpeedMax()) +
           "\n";
}

// How a built object stands once its level started: whether the level's
// classes hid it, where the collision engine filed it (its kind, layer and
// depth; the slot inside the engine is the engine's business) and, for a
// season object, the season kind it took.
std::string Started(const Orvane::GameObject& object) {
    // Called from Census after the updates, whereas Describe runs inside the build. An object's
    // visibility therefore appears twice, and a difference between the two shows what starting the
    // level did.
    std::string out = "    started visible " + Flag(object.GetVisible());
    const Collision2D::CollisionObjectRoute route =
        Collision2D::RouteCollisionObjectId(object.GetCollisionId());
    // An id that leads to no collision object leaves the filing out and goes straight on to the
    // season.
    if (route.NamesObject())
        out += " filed kind " + std::to_string(static_cast<int>(route.kind)) + " layer " +
               std::to_string(route.layerIndex) + " z " + std::to_string(route.zCollision);
    // A season object learns its kind from its name when it starts.
    if (const auto* season = dynamic_cast<const BaseObject*>(&object))
        out += " season " + std::to_string(static_cast<int>(season->GetKind()));
    return out + "\n";
}

// Everything the census says of one built object, beneath its heading.
std::string Describe(Orvane::GameObject& object, Physics2D::PhysicsEngine* physics) {
    // CreateLevel calls this while the level is still unstarted, so the text must be complete
    // here: the object's values may have moved on by the time Census prints it.
    std::string out;
    out += "    pose position " + Pair(object.GetPosition().x, object.GetPosition().y) + " z " +
           Number(object.GetZOrder()) + " rotation " + Number(object.GetRotationAngle()) +
           " scale " + Pair(object.GetScaleX(), object.GetScaleY()) + " centre " +
           Pair(object.GetCenter().x, object.GetCenter().y) + "\n";
    out += "    state visible " + Flag(object.GetVisible()) + " opacity " +
           Number(object.GetOpacity()) + " lifetime " + Number(object.GetLifeTime());
    if (const Orvane::GameObject* support = object.GetMountSupport())
        out += " mounted on " + Quoted(support->GetName().c_str());
    out += "\n";
    // At most one branch is taken, the first type that fits. An object that is none of the four
    // shows just its pose, state and body lines. A new type derived from one of these has to be
    // tested before its base to get lines of its own.
    if (const auto* map = dynamic_cast<const Orvane::TileMap*>(&object))
        PrintTileMap(*map, out);
    else if (const auto* sprite = dynamic_cast<const Orvane::Sprite*>(&object))
        PrintSprite(*sprite, out);
    else if (const auto* sound = dynamic_cast<const Orvane::Sound*>(&object))
        PrintSound(*sound, out);
    else if (const auto* system = dynamic_cast<const Orvane::ParticleSystem*>(&object))
        PrintParticles(*system, out);
    PrintBody(object, physics, out);
    return out;
}

// Frame counts are listed per animation, but lines, circles and hot spots are summed over the
// whole actor. Two animations of 3 and 1 frames print as "animations 2 frames 3,1".
std::string DescribeActor(std::int32_t index, const Collision2D::CollisionActor& actor) {
    std::string frames;
    std::size_t lines = 0, circles = 0, hotSpots = 0;
    for (const Collision2D::CollisionAnimation* animation : actor.collisionAnimations) {
        AddToList(frames, std::to_string(animation->collisionFrames.size()));
        for (const Collision2D::CollisionFrame* frame : animation->collisionFrames) {
            lines += frame->lineSegments.size();
            circles += frame->circles.size();
            hotSpots += frame->hotSpots.size();
        }
    }
    return "actor " + std::to_string(index) + " animations " +
           std::to_string(actor.collisionAnimations.size()) + " frames " +
           (frames.empty() ? "-" : frames) + " lines " + std::to_string(lines) + " circles " +
           std::to_string(circles) + " hotspots " + std::to_string(hotSpots) + "\n";
}

// --- The build

// What the build left: every slotted object's description and slot, taken
// the moment the factory's build returns, before the level starts.
struct Noted {
    // Stays -1 until CreateLevel assigns the slot that named the object first.
    std::int32_t slot = -1;
    std::string description;
};

// Builds through the game's own factory and then takes notes, so what is described is the real
// build. The notes are keyed by object address and Census follows those addresses, so they may be
// used only while the level's objects are alive.
class CensusLevels : public MyLevelFactory {
public:
    Orvane::Level* CreateLevel(std::uint32_t index) override {
        // Drops the notes of an earlier build, whose addresses mean nothing for the new level.
        noted.clear();
        Orvane::Level* level = MyLevelFactory::CreateLevel(index);
        // Without a game instance the objects are still noted, just without their physics lines.
        Physics2D::PhysicsEngine* physics =
            MyGame::GetInstance() != nullptr ? MyGame::GetInstance()->GetPhysicsEngine() : nullptr;
        for (std::int32_t slot = 0; slot < LevelObjectSlotCount; ++slot) {
            if (Orvane::GameObject* object = levelObjectPointers[slot]) {
                // A second slot naming one object would be a fault the
                // census must show: the first slot is kept, the second noted.
                if (noted.count(object) != 0)
                    noted[object].description += "    also in slot " + std::to_string(slot) + "\n";
                else
                    noted[object] = {slot, Describe(*object, physics)};
            }
        }
        return level;
    }

    std::map<const Orvane::GameObject*, Noted> noted;
};

// The list lives in a function because the hook is a plain function pointer and can carry no state
// of its own. It outlasts a single census, so LevelCensus empties it at the start.
std::vector<std::string>& MessageBoxes() {
    static std::vector<std::string> boxes;
    return boxes;
}

// Takes the place of a real box, which would wait for a click that never comes in a headless run.
// It answers with success and button -1, meaning no button was chosen, and keeps the text for the
// end of the census.
int NoteMessageBox(const SDL_MessageBoxData* data, int* buttonId) {
    MessageBoxes().push_back(std::string(data->title != nullptr ? data->title : "") + ": " +
                             (data->message != nullptr ? data->message : ""));
    *buttonId = -1;
    return 0;
}

Core::Ref<Renderer::IRenderer> MakeRenderer(const Renderer::RendererSettings& settings) {
    return Renderer::RecordingRenderer::Create(settings);
}

std::string Census(std::int32_t index, CensusLevels& levels, MyGame& game) {
    std::string out =
        "level " + std::to_string(index) + " " + Quoted(MyLevelFactory::GetLevelName(index)) + "\n";
    Orvane::Level* level = game.GetCurrentLevel();
    // If the level at hand is missing or is a different one, the census still carries its heading,
    // so the text names the level that failed.
    if (level == nullptr || game.GetCurrentLevelIndex() != index)
        return out + "not built\n";
    // Many sprites can share one collision actor. The set prints each once, in ascending order,
    // however the sprites are spread over the layers.
    std::set<std::int32_t> actors;
    std::size_t listed = 0;
    for (std::uint32_t l = 0; l < level->GetLayersCount(); ++l) {
        Orvane::Layer* layer = level->GetLayer(l);
        out += "layer " + std::to_string(l) + " " + Quoted(layer->GetName().c_str()) +
               " collision " + std::to_string(layer->GetCollisionId()) + "\n";
        Core::Vector<Orvane::GameObject*> objects;
        layer->GetGameObjects(objects);
        // Counts from 1 again in each layer and includes the objects without a slot, so the number
        // is the object's place in the layer's list.
        std::size_t number = 0;
        for (Orvane::GameObject* object : objects) {
            ++number;
            const auto noted = levels.noted.find(object);
            const std::string heading = std::string(object->GetClassName()) + " " +
                                        Quoted(object->GetName().c_str()) + "\n";
            if (noted == levels.noted.end()) {
                // The builder's own objects (the camera) have no slot; the
                // level's clones come once it started.
                out += "  added " + std::to_string(number) + " " + heading;
                continue;
            }
            ++listed;
            // Joins two moments: the description kept from the build and the state after the three
            // updates.
            out += "  object " + std::to_string(number) + " slot " +
                   std::to_string(noted->second.slot) + " " + heading + noted->second.description +
                   Started(*object);
            if (const auto* sprite = dynamic_cast<const Orvane::Sprite*>(object))
                actors.insert(sprite->GetCollisionActorIndex());
        }
    }
    // A slotted object that no layer lists is a row built out of its place.
    // Listed by slot: the map's order is the objects' addresses.
    if (listed != levels.noted.size()) {
        std::multimap<std::int32_t, std::string> outside;
        for (const auto& [object, noted] : levels.noted) {
            bool inLayer = false;
            // Compares the layer the object itself names with the level's layers. An object with
            // no layer, or with one from elsewhere, matches none and is reported.
            for (std::uint32_t l = 0; l < level->GetLayersCount(); ++l)
                inLayer = inLayer || object->GetLayer() == level->GetLayer(l);
            if (!inLayer)
                outside.emplace(noted.slot, "outside every layer: slot " +
                                                std::to_string(noted.slot) + " " +
                                                Quoted(object->GetName().c_str()) + "\n");
        }
        for (const auto& [slot, line] : outside)
            out += line;
    }
    for (const std::int32_t actor : actors) {
        // A sprite's actor index can lie outside the table, so the range is tested before the
        // table is read. An empty entry prints nothing.
        if (actor >= 0 && actor < MyLevelFactory::CollisionActorCount &&
            levels.collisionActors[actor] != nullptr)
            out += DescribeActor(actor, *levels.collisionActors[actor]);
    }
    for (const std::string& box : MessageBoxes())
        out += "message box " + box + "\n";
    return out;
}

} // namespace

// Runs one level from an empty start to its finished text. An index outside the level range
// returns an empty string before anything is set up.
std::string LevelCensus(std::int32_t index) {
    if (index < 0 || index >= MyLevelFactory::LevelCount)
        return {};
    // These scopes come first so that they end last: the game and its factory are gone before math
    // and core shut down.
    Core::Scope core;
    Math::Scope math;
    Input::ScriptedDeviceSource devices;
    devices.clientArea = {0, 0, 800, 600};
    // The scripted devices are a local variable, so the previous source is remembered and put back
    // before returning; otherwise the input code would keep a pointer to a dead object.
    Input::DeviceSource* previousSource = &Input::GetDeviceSource();
    Input::SetDeviceSource(&devices);
    MessageBoxes().clear();
    // Set before the game is made, so that a box raised during construction or building is noted
    // too.
    const PAL::MessageBoxHook previousHook = PAL::SetMessageBoxHook(&NoteMessageBox);

    std::string out;
    {
        // The inner block makes the game and the factory end while the message box hook and the
        // scripted devices are still in place. The factory is declared before the game and so
        // outlives it.
        Core::Ref<CensusLevels> levels(new CensusLevels());
        levels->Reset();
        std::int64_t frames = 0;
        Core::Ref<MyGame> game(new MyGame(levels.Get(), MakeStartupSettings(),
                                          static_cast<std::uint32_t>(index), &MakeRenderer));
        // Time is counted in frames, not measured, so a slow machine gets the same census as a
        // fast one. After three steps the clock reads 3 * 1000 / 60 = 50 milliseconds. The lambda
        // holds a reference to the counter, which is why the counter is declared ahead of the
        // game.
        game->SetFrameClock([&frames] { return static_cast<double>(frames) * (1000.0 / 60.0); });
        // The first update builds the level, the second is the level's zero
        // step, the third its first update: its layers then list what the
        // build gave them.
        for (int i = 0; i < 3; ++i) {
            // Advanced before the update, so the first update already sees one frame's time and
            // not zero.
            ++frames;
            game->Update();
        }
        // Must come before the teardown below, because it reads live objects through the level,
        // the notes and the actor table.
        out = Census(index, *levels, *game);
        game->OnExit();
        // The dot and the arrow differ here: this is the reference's own Reset, while the next
        // line calls the factory's Reset through the reference.
        game.Reset();
        levels->Reset();
    }
    PAL::SetMessageBoxHook(previousHook);
    Input::SetDeviceSource(previousSource);
    return out;
}

std::string CensusFileName(std::int32_t index) {
    // The index in front keeps the names distinct even if two levels share a name. A level 2
    // called "Lake" would go to "2-Lake.census".
    return std::to_string(index) + "-" + MyLevelFactory::GetLevelName(index) + ".census";
}

bool WriteCensusFiles(const std::filesystem::path& folder) {
    std::error_code error;
    // The error code keeps this call from throwing. It isn't looked at, since a folder that could
    // not be made shows up as a failed file below.
    std::filesystem::create_directories(folder, error);
    for (std::int32_t index = 0; index < MyLevelFactory::LevelCount; ++index) {
        const std::filesystem::path path = folder / CensusFileName(index);
        // Binary mode writes line ends as they are, so the files come out the same on each
        // platform. An older census at that path is replaced.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << LevelCensus(index);
        // Closed before the test because buffered text may reach the disk only now. A failed open,
        // write or close then all show in the stream's state.
        file.close();
        if (!file) {
            std::fprintf(stderr, "cadrith_content: cannot write %s\n", path.string().c_str());
            // Stops at the first file that fails; the ones written before it stay in the folder.
            return false;
        }
    }
    return true;
}

} // namespace CadrithContent
