#pragma once

// SelectionBox: how the player changes seasons. A left drag over the world
// pulls out a rectangle that snaps to the 32-unit grid and shows four corner
// sprites; on release it selects the cells of every season object
// (BaseObject) of its layer that it overlaps, registers with the play level
// and becomes the one active box. The active box applies spring, summer,
// fall or winter (keys 1 to 4) to the selected cells and vanishes, or
// vanishes on a right click inside it. Inactive placed boxes show at 0.2
// opacity; the play level reactivates one on a left click inside it.
//
// The machine "sm1" (Cadrith_SelectionBox_sm1_StateMachine.cpp):
//   IDLE      -> MOUSEDOWN when a drag may start (CanStartDrag); leaving
//                IDLE spawns the box for the next drag (SpawnNextBox)
//   MOUSEDOWN -> MOUSEUP when the left button goes up, -> MOUSEMOVE when the
//                mouse moves; entering it begins the drag (BeginDrag)
//   MOUSEMOVE -> MOUSEUP when the left button goes up; each update drags
//   MOUSEUP   -> IDLE at once; entering it finishes the drag, leaving it
//                marks the box done: it never starts another drag.
//
// World coordinates: y grows upward, one grid step is 32 units; the upper
// corners are those with the larger y.
//
// Ownership: the layer owns the box and its corner sprites as game objects;
// the box counts the corners, its sounds and the objects it selected, so a
// link never outlives its object. Its OnEnd destroys its four corners.
//
// Record (Save/Load): the sprite's, then sm1's, then the own fields:
// isActive, isDone, snapToGrid, lastSeason, gridSize, pressPoint, cornerA,
// cornerB, the four corners and the seven sounds (object references), and
// the selection (a u32 count; each record its season object as a reference,
// its name and its two cells). A loaded box (a replay's start) goes on as
// the saved one would.
//
// Registered as "SelectionBox". Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "framework/Orvane_StateMachine.h"
#include "game/Cadrith_BaseObject.h"
#include "math/Math_Point2D.h"

#include <cstdint>

namespace Orvane {
class Layer;
class Sound;
} // namespace Orvane

class GameLevel_Class;

class SelectionBox : public Orvane::Sprite {
public:
    using Machine = Orvane::StateMachine<SelectionBox>;

    // The states of "sm1", by index.
    enum BoxState : std::int32_t {
        IdleState = 0,      // "IDLE"
        MouseDownState = 1, // "MOUSEDOWN"
        MouseMoveState = 2, // "MOUSEMOVE"
        MouseUpState = 3,   // "MOUSEUP"
    };

    // One selected season object and the cells the box covers on it
    // (minCell the smaller column and row; maxCell exclusive, as
    // BaseObject::ApplySeason takes them).
    struct SelectedObject {
        Core::Ref<BaseObject> object;
        Core::String name;
        Math::Point2D minCell;
        Math::Point2D maxCell;
    };

    // The grid the press point and the drag snap to, in world units.
    static constexpr float GridSize = 32.0f;
    // Half a grid step of 32: the rounding point of SnapToGrid. It stays 16
    // whatever gridSize holds, as the corner offset stays 32.
    static constexpr float SnapHalfStep = 16.0f;
    static constexpr float CornerOffset = 32.0f;
    // Opacity of a placed box that is not the active one, and of the active.
    static constexpr float InactiveOpacity = 0.2f;
    static constexpr float ActiveOpacity = 1.0f;
    // Engine key codes of the digits 1 to 4, choosing spring, summer, fall
    // and winter in this order.
    static constexpr int SeasonKeys[SeasonCount] = {44, 45, 46, 47};
    static constexpr int LeftButton = 0;
    static constexpr int RightButton = 2;

    // The names the box looks up in the level.
    static constexpr const char* BoxName = "selectionBox";
    static constexpr const char* CornerNames[4] = {"upperLeftFrame", "upperRightFrame",
                                                   "lowerLeftFrame", "lowerRightFrame"};
    // Every corner a box hands over to its successor takes this one name
    // (all four alike), so that lookups by the plain names find the fresh
    // copies.
    static constexpr const char* SpentCornerName = "upperLeftFrame_clone";
    // The season objects a box selects, gathered in this order.
    static constexpr const char* SeasonObjectNames[5] = {"mushroom", "tree", "water", "vine",
                                                         "cloud"};

    // The registry's box; sm1 built.
    SelectionBox();
    // The level content's box over its animations; sm1 built.
    explicit SelectionBox(const Core::Vector<Core::Ref<Orvane::SpriteAnimation>>& animations);
    ~SelectionBox() override;

    // --- Core::Object and GameObject.
    // The sprite part copied, the own fields anew, a copy of sm1 in the
    // state the source is in, owned by the copy.
    SelectionBox* Clone() override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "SelectionBox"; }
    std::uint32_t GetSize() const override { return sizeof(SelectionBox); }
    // Grid 32, snapping on, not done, not active, no season applied; the
    // dynamic object, the four corners and the seven sounds looked up. No
    // script hook runs.
    void OnStart() override;
    // The bounding rectangle's outline off, the four corners destroyed, the
    // selection emptied.
    void OnEnd() override;
    // Nothing while the level is paused; otherwise the season keys, the
    // right click, then sm1. Nothing more once the box was destroyed in
    // this update.
    void Update(float dt) override;

    // --- What the machine and the play level call.
    // v to the nearest multiple of gridSize (halfway away from zero, with
    // the constant half step 16): 15 -> 0, 16 -> 32, -5 -> 0, -16 -> -32,
    // -20 -> -32; a value on the grid is returned unchanged.
    float SnapToGrid(float v) const;
    // Whether a drag starts now: the level's registered boxes are fewer than
    // it allows (as signed bytes), the left button went down in this update
    // and the box has not finished a drag. Without a play level no count
    // limits it.
    bool CanStartDrag(float dt);
    // Leaving IDLE: the corners cloned into the layer, the box's own corners
    // renamed SpentCornerName, and a clone of the box added to wait in IDLE
    // for the next drag.
    void SpawnNextBox(float dt);
    // Entering MOUSEDOWN: the press point (snapped), scale and centre 0, the
    // unit bounding rectangle, the corners hidden at the press point, and
    // "slice_click".
    void BeginDrag(float dt);
    // Each MOUSEMOVE update: cornerB at the snapped mouse, the box stretched
    // from the press point to it (while snapping) with its bounding
    // rectangle, the corners shown (or hidden on a zero side) and placed at
    // the rectangle's corners.
    void Drag(float dt);
    // Entering MOUSEUP: a box with a zero side destroys itself; otherwise it
    // selects and activates. Both play "slice_release".
    void FinishDrag(float dt);
    // Leaving MOUSEUP: the box is done.
    void MarkDone(float dt);
    // Every overlapped season object of the box's layer, in the order of
    // SeasonObjectNames. Objects of those names that are not BaseObject are
    // skipped.
    void SelectObjects();
    // Whether the selection rectangle and object's area (position to
    // position + 32 x (columns, rows)) overlap, edges included.
    bool OverlapsTileMap(const BaseObject& object) const;
    // Appends object with the cells under the box between cornerA and
    // cornerB: those whose middles lie inside it, edges included, whether or
    // not the object stands on the box's grid (the maximum exclusive, as
    // ApplySeason takes it). Nothing when the box covers no cell's middle.
    void AddSelected(BaseObject* object);
    // Registers with the level, dims every other active box of the layer
    // and becomes the active one.
    void Activate();
    // Active <-> inactive, with the opacity of the box and its corners.
    void ToggleActive();
    // With a selection and the box active: the last of the keys 1 to 4 that
    // went down chooses the season (each plays its sound); a season other
    // than the last one applied unregisters the box, applies the season to
    // every selected object and destroys the box.
    void HandleSeasonKeys();
    // The active box under the mouse goes on a right click: unregistered and
    // destroyed.
    void HandleRightClick();
    // Whether the mouse's world position lies inside the selection
    // rectangle, edges included.
    bool IsMouseInside() const;

    // The machine's conditions.
    bool LeftButtonReleased(float dt);
    bool MouseMoved(float dt);
    bool Always(float dt);

    Machine* GetSm1() const { return sm1.Get(); }
    const Core::Vector<SelectedObject>& GetSelection() const { return selection; }
    Orvane::Sprite* GetCorner(int index) const { return corners[index].Get(); }

    std::uint8_t isActive = 0;
    std::uint8_t isDone = 0;
    std::uint8_t snapToGrid = 0;
    // The season last applied, -1 none.
    std::int8_t lastSeason = -1;
    float gridSize = GridSize;
    // Where the drag began, snapped while snapToGrid.
    Math::Point2D pressPoint;
    // The press point and the snapped mouse point: opposite corners.
    Math::Point2D cornerA;
    Math::Point2D cornerB;

protected:
    SelectionBox(const SelectionBox& source);

private:
    // Builds "sm1" (Cadrith_SelectionBox_sm1_StateMachine.cpp).
    static Core::Ref<Machine> BuildSm1(SelectionBox* owner);

    // The four corner sprites, in the order of CornerNames.
    enum Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    // The seven sounds, in the order of SoundNames.
    enum SoundSlot {
        SliceClick,
        SliceRelease,
        SliceRemove,
        Spring,
        Summer,
        Fall,
        Winter,
        SoundSlots
    };
    static constexpr const char* SoundNames[SoundSlots] = {
        "slice_click", "slice_release", "slice_remove", "spring", "summer", "fall", "winter"};

    void PlaySound(SoundSlot slot);
    void ShowCorners(bool visible);
    Orvane::Layer* OwnLayer() const;
    // Unregistered from the play level, outline off, destroyed.
    void Remove();

    Core::Ref<Orvane::Sprite> corners[4];
    Core::Ref<Orvane::Sound> sounds[SoundSlots];
    Core::Vector<SelectedObject> selection;
    Core::Ref<Machine> sm1;
};

// The first SelectionBox of that name in the current level, or null.
SelectionBox* FindSelectionBoxByName(const Core::String& name);
