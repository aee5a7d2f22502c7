#pragma once

// BasicSpriteClass: a sprite of the level content with no behaviour of its
// own: the floating bar on the water ("floatBar"), the collision blocks
// "colli1" to "colli16" (whose clones become ice), the leaf piles
// ("leaves"), markers. Its start and update do nothing, so no script hook
// runs for it; everything else is the sprite's.
//
// The registry creates it as "BasicSpriteClass" (a default sprite, filled
// by Load). Main thread only.

#include "core/Core_Ref.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "game/Cadrith_MyGame.h"

#include <cstdint>

class BasicSpriteClass : public Orvane::Sprite {
public:
    BasicSpriteClass() = default;
    explicit BasicSpriteClass(const Core::Vector<Core::Ref<Orvane::SpriteAnimation>>& animations)
        : Orvane::Sprite(animations) {}

    // A copy of the sprite part.
    BasicSpriteClass* Clone() override;
    const char* GetClassName() const override { return "BasicSpriteClass"; }
    std::uint32_t GetSize() const override { return sizeof(BasicSpriteClass); }
    void OnStart() override {}
    void OnEnd() override {}
    void Update(float) override {}

protected:
    BasicSpriteClass(const BasicSpriteClass& source) : Orvane::Sprite(source) {}
};

// The first BasicSpriteClass of the name in the current level, or null.
inline BasicSpriteClass* FindBasicSpriteByName(const Core::String& name) {
    return FindObjectByName<BasicSpriteClass>(name);
}
