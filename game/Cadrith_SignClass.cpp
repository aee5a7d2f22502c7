/*
 * Runs a sign the player can open: while the "character" sprite touches it a prompt shows, and the
 * open key starts the fade-out of the FadeClass object that bears the sign's own name. When
 * contact ends, the prompt is hidden and an opened sign starts that object's fade-in.
 */
#include "game/Cadrith_SignClass.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Orvane_CollisionQuery.h"
#include "game/Cadrith_FadeClass.h"
#include "input/Input_Keyboard.h"

namespace SignClassDetail {
const Core::ClassRegistration registration("SignClass", &Core::CreateInstance<SignClass>);
} // namespace SignClassDetail

SignClass* SignClass::Clone() {
    return new (__FILE__, __LINE__) SignClass(*this);
}

Core::File& SignClass::Save(Core::File& file) {
    Orvane::Sprite::Save(file);
    file << isOpen << isNear;
    return file;
}

Core::File& SignClass::Load(Core::File& file) {
    Orvane::Sprite::Load(file);
    file >> isOpen >> isNear;
    return file;
}

void SignClass::OnStart() {
    isOpen = 0;
    isNear = 0;
}

void SignClass::Update(float) {
    Orvane::Sprite* prompt = FindSpriteByName(PromptName);
    if (GetCollisionQuery().IsCollidedWithSprite("character", false)) {
        // Once opened, the sign ignores the key and keeps the prompt hidden until contact ends.
        if (isOpen != 0)
            return;
        isNear = 1;
        if (prompt != nullptr)
            prompt->SetVisible(true);
        const Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
        if (keyboard != nullptr && keyboard->IsTriggered(OpenKey)) {
            isOpen = 1;
            if (FadeClass* popUp = FindFadeByName(GetName()))
                popUp->StartFadeOut();
            if (prompt != nullptr)
                prompt->SetVisible(false);
        }
        return;
    }
    // With both flags cleared below, leaving is handled once; later updates stop here and don't
    // touch the prompt, which is found by name.
    if (isOpen == 0 && isNear == 0)
        return;
    if (prompt != nullptr)
        prompt->SetVisible(false);
    if (isOpen != 0)
        if (FadeClass* popUp = FindFadeByName(GetName()))
            popUp->StartFadeIn();
    isOpen = 0;
    isNear = 0;
}
