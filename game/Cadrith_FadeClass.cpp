/*
 * Drives a sprite's opacity from two curves. StartFadeIn and StartFadeOut rewind a curve and
 * choose the active one through a pair of flags, and Update then advances the curves and applies
 * the chosen value. The start methods leave the opacity itself alone, so it changes in the next
 * Update.
 */
#include "game/Cadrith_FadeClass.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"

namespace FadeClassDetail {
Core::ClassRegistration registration("FadeClass", &Core::CreateInstance<FadeClass>);
} // namespace FadeClassDetail

FadeClass::FadeClass(const Core::Vector<Core::Ref<Orvane::SpriteAnimation>>& animations)
    : Orvane::Sprite(animations) {
    ReadCurveKeys(fadeIn, "FadeClass_fadeIn");
    ReadCurveKeys(fadeOut, "FadeClass_fadeOut");
}

// The two flags are not copied and take their member initialisers, 0.
FadeClass::FadeClass(const FadeClass& source)
    : Orvane::Sprite(source), fadeIn(source.fadeIn), fadeOut(source.fadeOut) {}

FadeClass* FadeClass::Clone() {
    return new (__FILE__, __LINE__) FadeClass(*this);
}

Core::File& FadeClass::Save(Core::File& file) {
    Orvane::Sprite::Save(file);
    FloatCurve::Save(file, fadeIn);
    FloatCurve::Save(file, fadeOut);
    file << isFadingIn << isFadingOut;
    return file;
}

Core::File& FadeClass::Load(Core::File& file) {
    Orvane::Sprite::Load(file);
    if (file.Failed())
        return file;
    FloatCurve::Load(file, fadeIn);
    if (file.Failed())
        return file;
    FloatCurve::Load(file, fadeOut);
    file >> isFadingIn >> isFadingOut;
    return file;
}

void FadeClass::OnStart() {
    isFadingIn = GetName() == "fade" ? 1 : 0;
    isFadingOut = 0;
    fadeIn.isLooping = false;
    fadeOut.isLooping = false;
}

void FadeClass::Update(float dt) {
    // The idle curve advances too, which does not matter to a later fade because the start methods
    // set its time back to 0.
    fadeIn.Advance(dt);
    fadeOut.Advance(dt);
    // GetValue reads 0 for a curve without keys or one being edited (the
    // interpolator's paused state).
    if (isFadingIn != 0)
        SetOpacity(fadeIn.GetValue());
    if (isFadingOut != 0)
        SetOpacity(fadeOut.GetValue());
    if (GetOpacity() == 1.0f)
        Play(true);
}

void FadeClass::StartFadeIn() {
    fadeIn.currentTime = 0.0f;
    isFadingIn = 1;
    isFadingOut = 0;
    RewindAnimation();
}

// With keys (0 s, 0) and (1 s, 1), updates adding up to 0.25 s after this call give an opacity of
// 0.25.
void FadeClass::StartFadeOut() {
    fadeOut.currentTime = 0.0f;
    isFadingIn = 0;
    isFadingOut = 1;
    RewindAnimation();
}

void FadeClass::RewindAnimation() {
    if (GetFramesCount(0) > 1)
        SetCurrentFrameIndex(0, false);
}
