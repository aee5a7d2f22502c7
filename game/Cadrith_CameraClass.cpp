/*
 * Moves the play camera by following a character, panning freely or gliding back from a pan.
 * Update finds the followed character, copies its x, lets deadZoneSM decide about y, clamps to the
 * level and then runs changeCamSM, whose callbacks start, run and end the pan. The two modes share
 * isPanning: while it is set, following is off, and it stays set until GlideBack arrives. The
 * pointer followed is valid only inside Update, so the dead-zone conditions answer false and their
 * movers do nothing outside it. OnStart must run first in a new level, since it sets the margins
 * and bounds.
 */
#include "game/Cadrith_CameraClass.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "framework/Orvane_Game.h"
#include "game/Cadrith_CameraClass_ChangeCamSM_StateMachine.h"
#include "game/Cadrith_CameraClass_DeadZoneSM_StateMachine.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_MachineBuilder.h"
#include "game/Cadrith_MyGame.h"
#include "game/Cadrith_PausableLevel.h"
#include "gui/Gui_Display.h"
#include "input/Input_KeyCode.h"
#include "input/Input_Keyboard.h"

namespace CameraDetail {

Core::ClassRegistration registration("CameraClass", &Core::CreateInstance<CameraClass>);

// Dead-zone margins as shares of the screen height.
constexpr double InnerTopShare = 0.25;
constexpr double OuterShare = 0.45;
constexpr double InnerBottomShare = 0.3;
// The glide back closes 0.9 x dt x 10 of the distance per update.
constexpr double GlideShare = 0.9;
constexpr double GlideSpeed = 10.0;
// Re-centring closes this share of the distance per second (times dt).
constexpr float AdjustRate = 0.5f * 4.0f;
// Closer than this counts as there.
constexpr float SnapDistance = 1.0f;

// Hands every field of the record after the machines to visit, in the
// fields' order: Save writes and Load reads the one list. The arrows are
// found again by name after a load (MyGame::RelinkLoadedObjects).
template <typename Camera, typename Visit>
void VisitSavedFields(Camera& c, Visit visit) {
    visit(c.isPanning);
    visit(c.followName);
    visit(c.levelMaxX);
    visit(c.levelMinY);
    visit(c.levelMaxY);
    visit(c.levelMinX);
    visit(c.innerTop);
    visit(c.outerTop);
    visit(c.savedY);
    visit(c.savedX);
    visit(c.innerBottom);
    visit(c.outerBottom);
    visit(c.isReturning);
}

// What a loaded camera may hold. The bounds are a row of BoundsTable or 0
// (at most 3,200 x 2,528 world units) and the margins shares of the screen
// height (at most 270 at 600): MaxBound and MaxMargin leave room and keep
// their float forms exact. Where panning began is a camera position, which
// the game keeps finite.
constexpr std::int32_t MaxBound = 1 << 20;
constexpr std::int32_t MaxMargin = 1 << 16;

// The flags isPanning and isReturning need no range test, because the code only asks whether they
// are zero.
bool SavedFieldsUsable(const CameraClass& c) {
    using Core::IsWithin;
    const auto bound = [](std::int32_t value) { return IsWithin(value, 0, MaxBound); };
    const auto margin = [](std::int32_t value) { return IsWithin(value, 0, MaxMargin); };
    return bound(c.levelMaxX) && bound(c.levelMinY) && bound(c.levelMaxY) &&
           bound(c.levelMinX) && margin(c.innerTop) && margin(c.outerTop) &&
           margin(c.innerBottom) && margin(c.outerBottom) && Core::IsFinite(c.savedX) &&
           Core::IsFinite(c.savedY);
}

bool LeftControlTriggered() {
    const Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    return keyboard != nullptr && keyboard->IsTriggered(Input::KeyLeftControl);
}

} // namespace CameraDetail

CameraClass* FindCameraByName(const Core::String& name) {
    return FindObjectByName<CameraClass>(name);
}

// Save, Load and Update use both machines without a null test, so each constructor has to supply
// them.
CameraClass::CameraClass(float fieldOfView) : Orvane::Camera(fieldOfView) {
    BuildMachines();
}

// Each machine is cloned with the new camera as its owner, so that its conditions and callbacks
// act on the copy and not on the source. The pointer followed is left null because Update finds it
// anew.
CameraClass::CameraClass(const CameraClass& source)
    : Orvane::Camera(source), isPanning(source.isPanning), arrowLeft(source.arrowLeft),
      arrowRight(source.arrowRight), arrowUp(source.arrowUp), arrowDown(source.arrowDown),
      levelMaxX(source.levelMaxX), levelMinY(source.levelMinY), levelMaxY(source.levelMaxY),
      levelMinX(source.levelMinX), innerTop(source.innerTop), outerTop(source.outerTop),
      savedY(source.savedY), savedX(source.savedX), innerBottom(source.innerBottom),
      outerBottom(source.outerBottom), isReturning(source.isReturning),
      changeCamSM(CadrithMachines::CloneMachine(source.changeCamSM, this)),
      deadZoneSM(CadrithMachines::CloneMachine(source.deadZoneSM, this)),
      hasLevelBounds(source.hasLevelBounds) {}

CameraClass::~CameraClass() = default;

void CameraClass::BuildMachines() {
    changeCamSM = BuildCameraChangeCamSM(this);
    deadZoneSM = BuildCameraDeadZoneSM(this);
}

CameraClass* CameraClass::Clone() {
    return new (__FILE__, __LINE__) CameraClass(*this);
}

Core::File& CameraClass::Save(Core::File& file) {
    Orvane::Camera::Save(file);
    changeCamSM->Save(file);
    deadZoneSM->Save(file);
    CameraDetail::VisitSavedFields(*this, [&file](const auto& field) { file << field; });
    file << hasLevelBounds;
    return file;
}

Core::File& CameraClass::Load(Core::File& file) {
    // The machines built by the constructor are filled in place, and must be read in the order
    // Save wrote them. The values are checked only after a complete read. The arrows and followed
    // are not in the record.
    Orvane::Camera::Load(file);
    if (!file.Failed())
        changeCamSM->Load(file);
    if (!file.Failed())
        deadZoneSM->Load(file);
    CameraDetail::VisitSavedFields(*this, [&file](auto& field) { file >> field; });
    file >> hasLevelBounds;
    if (!file.Failed())
        Core::RequireUsable(file, CameraDetail::SavedFieldsUsable(*this));
    return file;
}

void CameraClass::OnStart() {
    followName = "character";
    isPanning = 0;
    // The products are cut to whole units: a screen height of 600 gives 150 for innerTop, 180 for
    // innerBottom and 270 for both outer margins.
    const double height = GUI::GetScreenHeight();
    innerTop = static_cast<std::int32_t>(CameraDetail::InnerTopShare * height);
    outerTop = static_cast<std::int32_t>(CameraDetail::OuterShare * height);
    innerBottom = static_cast<std::int32_t>(CameraDetail::InnerBottomShare * height);
    outerBottom = static_cast<std::int32_t>(CameraDetail::OuterShare * height);

    const Orvane::Game* game = Orvane::Game::GetInstance();
    // Without a game the index is -1, which matches no row, so the level counts as having no
    // bounds. The maxima then keep their earlier values, which ClampToLevel does not read.
    const std::int32_t levelIndex = game != nullptr ? game->GetCurrentLevelIndex() : -1;
    hasLevelBounds = false;
    for (const LevelBounds& row : BoundsTable) {
        if (row.levelIndex == levelIndex) {
            levelMaxX = row.maxX;
            levelMaxY = row.maxY;
            hasLevelBounds = true;
        }
    }
    levelMinX = 0;
    levelMinY = 0;
    isReturning = 0;
    LookUpArrows();
}

void CameraClass::LookUpArrows() {
    arrowLeft = FindSpriteByName("arrowleft");
    arrowRight = FindSpriteByName("arrowright");
    arrowUp = FindSpriteByName("arrowup");
    arrowDown = FindSpriteByName("arrowdown");
}

void CameraClass::Update(float dt) {
    if (IsCurrentLevelPaused())
        return;
    // Looked up even during a pan, though it is then not followed. If no such character exists,
    // the camera keeps its place but is still clamped and can still pan.
    followed = FindCharacterByName(followName);
    if (followed != nullptr && isPanning == 0) {
        SetPositionX(followed->GetPosition().x);
        deadZoneSM->Update(dt);
    }
    // The clamp comes after following, which may have carried the camera past a bound, and before
    // changeCamSM, so that StartPanning records a position already inside the bounds. The arrows
    // are placed last because changeCamSM may move the camera.
    ClampToLevel();
    changeCamSM->Update(dt);
    PlaceArrows();
    followed = nullptr;
}

void CameraClass::ClampToLevel() {
    if (!hasLevelBounds)
        return;
    // The bounds apply to the edges of the view, so the centre stays half a screen away from them.
    // With levelMaxX 2208 and a screen 800 wide, x is kept between 400 and 1808.
    const float halfWidth = static_cast<float>(GUI::GetScreenWidth()) / 2.0f;
    const float halfHeight = static_cast<float>(GUI::GetScreenHeight()) / 2.0f;
    float x = GetPosition().x;
    float y = GetPosition().y;
    auto hide = [](Orvane::Sprite* arrow) {
        if (arrow != nullptr)
            arrow->SetVisible(false);
    };
    // The maximum first: a level narrower than the screen ends at its minimum.
    if (x >= static_cast<float>(levelMaxX) - halfWidth) {
        x = static_cast<float>(levelMaxX) - halfWidth;
        hide(arrowRight);
    }
    if (x <= static_cast<float>(levelMinX) + halfWidth) {
        x = static_cast<float>(levelMinX) + halfWidth;
        hide(arrowLeft);
    }
    if (y >= static_cast<float>(levelMaxY) - halfHeight) {
        y = static_cast<float>(levelMaxY) - halfHeight;
        hide(arrowUp);
    }
    if (y <= static_cast<float>(levelMinY) + halfHeight) {
        y = static_cast<float>(levelMinY) + halfHeight;
        hide(arrowDown);
    }
    SetPosition(x, y);
}

void CameraClass::PlaceArrows() {
    const double x = GetPosition().x;
    const double y = GetPosition().y;
    // On a screen 800 by 600 the side arrows stand 344 units from the centre and the upper and
    // lower ones 258, just inside the edges.
    const double across = ArrowDistance * GUI::GetScreenWidth();
    const double up = ArrowDistance * GUI::GetScreenHeight();
    auto place = [](Orvane::Sprite* arrow, double ax, double ay) {
        if (arrow != nullptr)
            arrow->SetPosition(static_cast<float>(ax), static_cast<float>(ay));
    };
    place(arrowLeft, x - across, y);
    place(arrowRight, x + across, y);
    place(arrowUp, x, y + up);
    place(arrowDown, x, y - up);
}

void CameraClass::PanWithKeys(float) {
    if (const Input::Keyboard* keyboard = Input::Keyboard::GetInstance()) {
        // Opposite keys cancel out, and two keys on different axes move the full step on both. The
        // step does not depend on dt.
        float x = GetPosition().x;
        float y = GetPosition().y;
        if (keyboard->IsPressed(Input::KeyA))
            x -= PanStep;
        if (keyboard->IsPressed(Input::KeyD))
            x += PanStep;
        if (keyboard->IsPressed(Input::KeyW))
            y += PanStep;
        if (keyboard->IsPressed(Input::KeyS))
            y -= PanStep;
        SetPosition(x, y);
    }
    // Update has already clamped before it runs changeCamSM, so a pan step needs its own clamp to
    // stay in bounds this update.
    ClampToLevel();
}

// --- ChangeCamSM.

bool CameraClass::CanStartPanning(float) {
    // The same key starts and stops a pan, and isPanning decides which of the two conditions a
    // press can meet. As it stays set during the glide back, a new pan cannot start until the
    // glide has ended.
    return isPanning == 0 && CameraDetail::LeftControlTriggered();
}

bool CameraClass::CanStopPanning(float) {
    return isPanning != 0 && CameraDetail::LeftControlTriggered();
}

void CameraClass::SetArrowsVisible(bool visible) {
    for (Orvane::Sprite* arrow : {arrowLeft, arrowRight, arrowUp, arrowDown})
        if (arrow != nullptr)
            arrow->SetVisible(visible);
}

void CameraClass::HideArrows(float) {
    SetArrowsVisible(false);
}

void CameraClass::GlideBack(float dt) {
    if (isReturning == 0)
        return;
    // y first, then x, each closing 9 x dt of what is left.
    float y = GetPosition().y;
    // At dt 1/60 this closes 0.15 of the gap: from 400 towards 500, y goes to 415 and then to
    // 427.75. The method relies on small steps, since at a dt of 1/9 s one step would cover the
    // whole gap and a longer one would overshoot.
    y += static_cast<float>(static_cast<double>(savedY - y) * CameraDetail::GlideShare * dt * CameraDetail::GlideSpeed);
    SetPositionY(y);
    float x = GetPosition().x;
    x += static_cast<float>(static_cast<double>(savedX - x) * CameraDetail::GlideShare * dt * CameraDetail::GlideSpeed);
    SetPositionX(x);
    const float dx = x - savedX;
    const float dy = y - savedY;
    const float snap = CameraDetail::SnapDistance;
    // Each step closes only a share of the gap, so without this snap the glide would trail on.
    // Both axes must be within one unit. Clearing isPanning lets Update follow the character again
    // from the next update.
    if (-snap < dx && dx < snap && -snap < dy && dy < snap) {
        SetPosition(savedX, savedY);
        isReturning = 0;
        isPanning = 0;
    }
}

void CameraClass::StartPanning(float) {
    // The position is stored before any pan step, as the target for GlideBack.
    savedY = GetPosition().y;
    savedX = GetPosition().x;
    isPanning = 1;
    isReturning = 0;
    // Looked up afresh, so the pan uses the arrows the level holds now.
    LookUpArrows();
    SetArrowsVisible(true);
}

void CameraClass::UpdatePanning(float dt) {
    PanWithKeys(dt);
    SetArrowsVisible(true);
}

void CameraClass::StopPanning(float) {
    // Only the glide is requested here. isPanning stays set, otherwise Update would pull the
    // camera to the character while GlideBack moves it to the saved position.
    isReturning = 1;
}

// --- DeadZoneSM.

bool CameraClass::CharacterBox(float& top, float& bottom, float& centre) const {
    if (followed == nullptr)
        return false;
    // Half the frame height, truncated as an integer.
    const std::int32_t half = followed->GetFrameHeight(0) / 2;
    // y grows upwards, so the top is the larger value.
    centre = followed->GetPosition().y;
    top = centre + static_cast<float>(half);
    bottom = centre - static_cast<float>(half);
    return true;
}

bool CameraClass::InsideInnerZone(float) {
    float top = 0.0f, bottom = 0.0f, centre = 0.0f;
    if (!CharacterBox(top, bottom, centre))
        return false;
    // At height 600 with the camera at y 500, the box must lie strictly between 320 and 650. A box
    // exactly on an edge is neither inside nor outside, as OutsideInnerZone is strict too.
    const float c = GetPosition().y;
    return top < c + static_cast<float>(innerTop) && bottom > c - static_cast<float>(innerBottom);
}

bool CameraClass::OutsideInnerZone(float) {
    float top = 0.0f, bottom = 0.0f, centre = 0.0f;
    if (!CharacterBox(top, bottom, centre))
        return false;
    const float c = GetPosition().y;
    return top > c + static_cast<float>(innerTop) || bottom < c - static_cast<float>(innerBottom);
}

bool CameraClass::OutsideOuterZone(float) {
    float top = 0.0f, bottom = 0.0f, centre = 0.0f;
    if (!CharacterBox(top, bottom, centre))
        return false;
    // With the same numbers the outer zone runs from 230 to 770. A box beyond it is beyond the
    // inner zone as well, because the outer margins are the larger ones.
    const float c = GetPosition().y;
    return top > c + static_cast<float>(outerTop) || bottom < c - static_cast<float>(outerBottom);
}

bool CameraClass::IsCentred(float) {
    float top = 0.0f, bottom = 0.0f, centre = 0.0f;
    if (!CharacterBox(top, bottom, centre))
        return false;
    // Unlike the zone tests, this compares the character's centre, the point AdjustCam steers
    // towards, and not the edges of its box.
    const float c = GetPosition().y;
    return centre - CameraDetail::SnapDistance < c && c < centre + CameraDetail::SnapDistance;
}

bool CameraClass::Always(float) {
    // Unlike the other dead-zone conditions, this one holds even with no character followed.
    return true;
}

void CameraClass::AdjustCam(float dt) {
    if (followed == nullptr)
        return;
    // At dt 1/60 a thirtieth of the gap is closed: a gap of 90 shrinks by 3 to 87. The steps get
    // smaller as the camera nears, so it approaches the character's y without quite reaching it.
    const float c = GetPosition().y;
    SetPositionY(c + (followed->GetPosition().y - c) * CameraDetail::AdjustRate * dt);
}

void CameraClass::SnapToCharacter(float) {
    // Removes the remainder that AdjustCam leaves. Only y is set, as Update has already copied x.
    if (followed != nullptr)
        SetPositionY(followed->GetPosition().y);
}
