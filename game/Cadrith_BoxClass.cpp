/*
 * Lets the character take hold of a box and move it. Each update runs Grab and then PushPull,
 * which share isGrabbed: Grab settles whether the box is held, and PushPull acts only if it is. A
 * free box instead pushes the character out to its side. Both look the character up by name each
 * time, so no pointer to it is kept between updates.
 */
#include "game/Cadrith_BoxClass.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_MyGame.h"
#include "input/Input_Keyboard.h"
#include "math/Math_Vector2D.h"

#include <cmath>

namespace BoxClassDetail {
const Core::ClassRegistration registration("BoxClass", &Core::CreateInstance<BoxClass>);

// The box reads the keyboard itself, whatever state the character is in:
// a dead character's body still grabs, lets go, pushes and pulls through
// the second its death lasts.
bool IsTriggered(int key) {
    const Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    return keyboard != nullptr && keyboard->IsTriggered(key);
}

bool IsPressed(int key) {
    const Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    return keyboard != nullptr && keyboard->IsPressed(key);
}
} // namespace BoxClassDetail

BoxClass* BoxClass::Clone() {
    return new (__FILE__, __LINE__) BoxClass(*this);
}

Core::File& BoxClass::Save(Core::File& file) {
    Orvane::Sprite::Save(file);
    file << isGrabbed;
    return file;
}

Core::File& BoxClass::Load(Core::File& file) {
    Orvane::Sprite::Load(file);
    file >> isGrabbed;
    return file;
}

void BoxClass::OnStart() {
    isGrabbed = 0;
}

void BoxClass::Update(float) {
    Grab();
    PushPull();
}

void BoxClass::Grab() {
    CharacterClass* character = FindCharacterByName("character");
    if (character == nullptr)
        return;
    // The toggle comes first and the release tests second, so a release wins over E pressed in the
    // same update: at 45 units apart but 30 in height, E sets isGrabbed and the next test clears
    // it.
    const Math::Point2D p = character->GetPosition();
    const Math::Point2D& box = GetPosition();
    const bool grabKey = BoxClassDetail::IsTriggered(GrabKey);

    if (std::fabs(box.x - p.x) <= GrabReach && grabKey)
        isGrabbed = isGrabbed != 0 ? 0 : 1;
    // At exactly 60 units the toggle above is undone here.
    if (std::fabs(box.x - p.x) >= GrabReach || std::fabs(p.y - box.y) >= GrabHeight ||
        BoxClassDetail::IsTriggered(ReleaseKey))
        isGrabbed = 0;

    // E is still down here only in the update that began the grab, so the walk animation is set
    // once. Returning early keeps a held box from pushing the character out.
    if (isGrabbed != 0) {
        if (grabKey)
            character->SetCurrentAnimationIndex(CharacterClass::AnimationWalk, false);
        return;
    }

    // With the box at 200 and the character at 170, dx is -30 and the character goes to 140. At dx
    // 0 there is no side to choose and the character stays.
    const float dx = p.x - box.x;
    if (std::fabs(p.y - box.y) <= GrabHeight && -GrabReach <= dx && dx <= GrabReach) {
        if (dx < 0.0f)
            character->SetPositionX(box.x - GrabReach);
        else if (dx > 0.0f)
            character->SetPositionX(box.x + GrabReach);
    }
}

void BoxClass::PushPull() {
    CharacterClass* character = FindCharacterByName("character");
    if (character == nullptr || isGrabbed == 0)
        return;
    const Math::Point2D& box = GetPosition();
    // One-sided on purpose: a character to the right of the box always holds.
    if (box.x - character->GetPosition().x > GrabReach)
        return;
    // This is the default for the update: a push leaves it in place, while a pull below replaces
    // it.
    character->SetVelocity(Math::Vector2D(HoldCharacterSpeed, 0.0f));

    const Math::Point2D q = character->GetPosition();
    // The sign is the reverse of dx in Grab: positive means the box is to the right.
    const float dx = box.x - q.x;
    if (std::fabs(box.y - q.y) > PushHeight)
        return;
    const bool left = BoxClassDetail::IsPressed(LeftKey);
    const bool right = BoxClassDetail::IsPressed(RightKey);
    // In both branches the pull is tested last, so with A and D held together the pull's
    // velocities and animation replace the push's.
    if (PushNear <= dx && dx <= PushFar) {
        // The box is to the right: D pushes, A pulls.
        if (right) {
            character->SetCurrentAnimationIndex(CharacterClass::AnimationPush, false);
            SetVelocity(Math::Vector2D(PushSpeed, 0.0f));
        }
        if (left) {
            character->SetVelocity(Math::Vector2D(PullCharacterSpeed, 0.0f));
            character->SetCurrentAnimationIndex(CharacterClass::AnimationPull, false);
            SetVelocity(Math::Vector2D(-PullSpeed, 0.0f));
        }
    } else if (-PushFar <= dx && dx <= -PushNear) {
        // The box is to the left: A pushes, D pulls.
        if (left) {
            character->SetCurrentAnimationIndex(CharacterClass::AnimationPush, false);
            SetVelocity(Math::Vector2D(-PushSpeed, 0.0f));
        }
        if (right) {
            character->SetVelocity(Math::Vector2D(-PullCharacterSpeed, 0.0f));
            character->SetCurrentAnimationIndex(CharacterClass::AnimationPull, false);
            SetVelocity(Math::Vector2D(PullSpeed, 0.0f));
        }
    }
}
