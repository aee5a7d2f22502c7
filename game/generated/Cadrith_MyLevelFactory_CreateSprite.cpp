/*
 * Turns a level's sprite rows into live sprites. CreateSprites walks a table and hands each row to
 * the one-argument CreateSprite, which picks the layer and the levelObjectPointers slot; the
 * three-argument overload then does the building. That overload loads the animations, constructs
 * the row's class, attaches a collision body where bodies are allowed, applies the row's values,
 * adds physics and finally enters the sprite in its layer. The row's step order changes when the
 * HUD flag is set and whether physics resets the centre. SpriteRows looks up a level's table by
 * number and layer group.
 */
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SpriteRow.h"

#include "collision/Collision_DynamicObject.h"
#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "framework/Orvane_ZelNet.h"
#include "game/Cadrith_BasicSpriteClass.h"
#include "game/Cadrith_BoxClass.h"
#include "game/Cadrith_ButtonClass.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_MouseGUI.h"
#include "game/Cadrith_MouseSprite.h"
#include "game/Cadrith_MyGame.h"
#include "game/Cadrith_SelectionBox.h"
#include "game/Cadrith_SignClass.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_MassProperties.h"

namespace MyLevelFactoryCreateSpriteDetail {

using Animations = Core::Vector<Core::Ref<Orvane::SpriteAnimation>>;

// The object of the row's class, built from the animation list.
Orvane::Sprite* NewSprite(LevelContent::SpriteClass spriteClass, const Animations& animations,
                          const char* file, int line) {
    using LevelContent::SpriteClass;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a class is added to SpriteClass.
    switch (spriteClass) {
    case SpriteClass::Sprite:
        return new (file, line) Orvane::Sprite(animations);
    case SpriteClass::BasicSprite:
        return new (file, line) BasicSpriteClass(animations);
    case SpriteClass::Box:
        return new (file, line) BoxClass(animations);
    case SpriteClass::Button:
        return new (file, line) ButtonClass(animations);
    case SpriteClass::Character:
        return new (file, line) CharacterClass(animations);
    case SpriteClass::Fade:
        return new (file, line) FadeClass(animations);
    case SpriteClass::MouseGUI:
        return new (file, line) MouseGUI(animations);
    case SpriteClass::MouseSprite:
        return new (file, line) MouseSprite(animations);
    case SpriteClass::SelectionBox:
        return new (file, line) SelectionBox(animations);
    case SpriteClass::Sign:
        return new (file, line) SignClass(animations);
    }
    // Rows are written in code: a value outside the enumeration is a
    // corrupted row, made as the plain sprite it still describes.
    return new (file, line) Orvane::Sprite(animations);
}

// The rule of the level content: bodies and rigid bodies only off a network
// client. Asked anew each time, as the content asks it.
bool MakesBodies() {
    // Without a game or a network engine the session counts as local and bodies are made. In a
    // network game only the server gets them.
    Orvane::Game* game = GetGame();
    Orvane::ZelNet* network = game != nullptr ? game->GetNetworkEngine() : nullptr;
    if (network == nullptr || !network->IsNetworkGame())
        return true;
    return network->IsServer();
}

} // namespace MyLevelFactoryCreateSpriteDetail

// Checks neither layer nor slot range: the caller passes a valid layer and a slot that may be
// overwritten, since the old pointer in it is dropped without being released.
Orvane::Sprite* MyLevelFactory::CreateSprite(const LevelContent::SpriteRow& row,
                                             Orvane::Layer& layer, Orvane::GameObject*& slot) {
    using namespace MyLevelFactoryCreateSpriteDetail;
    const char* file = row.file != nullptr ? row.file->name : "Cadrith_MyLevelFactory";
    const int line = static_cast<int>(row.line);

    // Animations, in index order: each from its sheet, grid and delays.
    Animations animations;
    {
        const Core::String directory = Orvane::Game::GetInstance() != nullptr
                                           ? Orvane::Game::GetInstance()->GetDirectory()
                                           : Core::String();
        // One delay list serves all sheets in turn, so it has to be empty at the start of each
        // pass.
        Core::Vector<float> delays;
        Core::Ref<Orvane::SpriteAnimation> animation;
        for (const LevelContent::Sheet& sheet : row.Animations()) {
            for (float delay : sheet.Delays())
                delays.push_back(delay);
            const Core::String path =
                directory + "\\Resources\\Animations\\" + Core::String(sheet.file);
            animation = Core::Ref<Orvane::SpriteAnimation>(
                new (file, line) Orvane::SpriteAnimation(path, sheet.columns, sheet.rows, delays));
            animation->SetName(sheet.name);
            animations.push_back(animation);
            // Without this, delays would pile up: after a sheet of 3 frames, one of 4 would be
            // given 7 delays, the first three belonging to the other sheet.
            delays.clear();
        }
    }

    Orvane::Sprite* sprite = NewSprite(row.spriteClass, animations, file, line);
    // Filled before the setup below, so the slot already points to the sprite while it is only
    // partly configured.
    slot = sprite;

    if (MakesBodies()) {
        auto* body = new (file, line) Collision2D::DynamicObject();
        // An index outside 0 to CollisionActorCount - 1 gives a null actor instead of a read past
        // the table; the body is still made and attached.
        Collision2D::CollisionActor* actor = row.actor >= 0 && row.actor < CollisionActorCount
                                                 ? collisionActors[row.actor]
                                                 : nullptr;
        body->AddCollisionData(actor, 0, 0);
        body->SetCollisionType(row.collisionType);
        body->SetCollisionThickness(row.thickness);
        body->SetBoundingRectangleCheckingTileMap(true);
        body->SetZCollision(0);
        body->SetCanCollid(0, true);
        // Group 0 was enabled just above, so 0 in the row means no further group.
        if (row.alsoCollidesWith != 0)
            body->SetCanCollid(row.alsoCollidesWith, true);
        body->SetUpdateOnIdle(row.updateOnIdle);
        sprite->AddCollision(body, layer.GetCollisionId());
    }

    sprite->SetName(row.name);
    // The row's index is stored as it stands, even out of range, and also on a network client that
    // made no body.
    sprite->SetCollisionActorIndex(row.actor);
    sprite->SetOpacity(row.opacity);
    sprite->Play(row.play);
    sprite->SetPosition(row.position.x, row.position.y);
    sprite->SetCurrentAnimationIndex(row.animation, false);
    sprite->SetCurrentFrameIndex(0, false);
    sprite->SetLoop(row.loop);
    sprite->SetAnimationSpeed(1.0f);
    sprite->SetFlipHorizontal(row.flipHorizontal);
    sprite->SetFlipVertical(false);
    sprite->SetLifeTime(0.0f);
    sprite->SetVisible(row.visible);
    sprite->SetRotationAngle(row.rotation);
    sprite->SetScale(row.scale.x, row.scale.y);
    sprite->SetCenter(row.centre.x, row.centre.y);
    sprite->SetZOrder(row.z);

    // For main levels the HUD flag goes on before the physics, for the others after it. The two
    // conditions exclude each other, so a HUD row is flagged exactly once.
    const bool mainLevel = row.steps == LevelContent::StepOrder::MainLevel;
    if (mainLevel && row.IsHud())
        sprite->SetHUDObject(true);

    if (row.HasPhysics() && MakesBodies()) {
        // Overrides the centre set above: a main-level row with physics and centre (-16, 16) ends
        // at (0, 0), while in another level it keeps (-16, 16). A network client skips this block
        // and keeps the row's centre too.
        if (mainLevel)
            sprite->SetCenter(0.0f, 0.0f);
        sprite->AddPhysicalProperties(Physics2D::MassProperties(row.mass, 0.0f, {0.0f, 0.0f}), 0);
        // Gravity is a force of its own, so a row can have mass and still not fall.
        if (row.gravity) {
            sprite->AddForce(Core::Ref<Physics2D::Force>(
                new (file, line) Physics2D::GravityForce({0.0f, -1.0f}, 9.8f)));
        }
        sprite->SetVelocity({0.0f, 0.0f});
        sprite->SetAngularVelocity(0.0f);
    }

    if (!mainLevel && row.IsHud())
        sprite->SetHUDObject(true);

    // Comes last, so the layer receives a sprite whose body, values and physics are already in
    // place.
    layer.AddGameObject(sprite, false, nullptr);
    return sprite;
}

Orvane::Sprite* MyLevelFactory::CreateSprite(const LevelContent::SpriteRow& row) {
    Orvane::Layer* layer = row.IsHud() ? hudLayer : layer1;
    // Tested before the slot is indexed, because the call below binds a reference to that array
    // element. A rejected row allocates nothing.
    if (layer == nullptr || row.slot < 0 || row.slot >= LevelObjectSlotCount)
        return nullptr;
    return CreateSprite(row, *layer, levelObjectPointers[row.slot]);
}

// Results are ignored, so a rejected row is skipped and the rest are still made, in table order.
void MyLevelFactory::CreateSprites(std::span<const LevelContent::SpriteRow> rows) {
    for (const LevelContent::SpriteRow& row : rows)
        CreateSprite(row);
}

// Does not force the character class: the row's spriteClass still decides what is constructed.
Orvane::Sprite* MyLevelFactory::CreateCharacter(const LevelContent::SpriteRow& row) {
    return CreateSprite(row);
}

// Any group other than World is looked up as HUD. Level 0 has a world table only, so its HUD
// lookup, like level 10 in either group, falls through to a default-constructed table.
LevelContent::SpriteTable LevelContent::SpriteRows(int level, LayerGroup group) {
    if (group == LayerGroup::World) {
        switch (level) {
        case 0:
            return Level0_Splash_WorldSprites;
        case 1:
            return Level1_LevelMenu_WorldSprites;
        case 2:
            return Level2_Tutorial1_WorldSprites;
        case 3:
            return Level3_Tutorial2_WorldSprites;
        case 4:
            return Level4_Tutorial3_WorldSprites;
        case 5:
            return Level5_Tutorial4_WorldSprites;
        case 6:
            return Level6_Level1_WorldSprites;
        case 7:
            return Level7_Level2_WorldSprites;
        case 8:
            return Level8_Level3_WorldSprites;
        case 9:
            return Level9_End_WorldSprites;
        default:
            break;
        }
    } else {
        switch (level) {
        case 1:
            return Level1_LevelMenu_HudSprites;
        case 2:
            return Level2_Tutorial1_HudSprites;
        case 3:
            return Level3_Tutorial2_HudSprites;
        case 4:
            return Level4_Tutorial3_HudSprites;
        case 5:
            return Level5_Tutorial4_HudSprites;
        case 6:
            return Level6_Level1_HudSprites;
        case 7:
            return Level7_Level2_HudSprites;
        case 8:
            return Level8_Level3_HudSprites;
        case 9:
            return Level9_End_HudSprites;
        default:
            break;
        }
    }
    return {};
}
