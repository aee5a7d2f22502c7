#include "game/Cadrith_SelectionBox.h"

#include "collision/Collision_DynamicObject.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "framework/Orvane_Layer.h"
#include "game/Cadrith_GameLevel_Class.h"
#include "game/Cadrith_MyGame.h"
#include "game/Cadrith_PausableLevel.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "sound/game/Orvane_Sound.h"

#include <algorithm>
#include <cmath>

namespace SelectionBoxDetail {

Core::ClassRegistration registration("SelectionBox", &Core::CreateInstance<SelectionBox>);

Math::Point2D MouseWorldPosition() {
    const MyGame* game = MyGame::GetInstance();
    return game != nullptr ? game->GetMouseWorldPosition() : Math::Point2D();
}

// What a loaded box may hold. Its points are world positions of the mouse,
// which the game keeps finite; the last season is none (-1) or one of the
// four. The grid is 32 units (tests take 16 and 64): a step of at least one
// unit and at most MaxGrid keeps SnapToGrid's quotient and product finite,
// where 0 or NaN would make every corner NaN. The cells of a selection are
// a season object's cells (0 to its side), never negative.
constexpr float MaxGrid = 1048576.0f;
constexpr float MaxCell = 1048576.0f;

bool IsFinite(const Math::Point2D& point) {
    return Core::IsFinite(point.x) && Core::IsFinite(point.y);
}

bool IsCell(const Math::Point2D& cell) {
    return Core::IsWithin(cell.x, 0.0f, MaxCell) && Core::IsWithin(cell.y, 0.0f, MaxCell);
}

// The cells of one axis a box from low to high covers: those whose middles
// lie inside it, edges included, from first up to end (exclusive), kept
// inside 0..count. The box's edges sit on the 32-unit grid, but a season
// object need not (level_Tutorial3's lower tree stands 2 units right of it,
// level_Tutorial4's cloud 8 right and 1 up): an edge then runs a few units
// inside a cell. The cell the box covers but for those units is the one the
// player drew it over; truncating the edge to the cell it falls in would
// take the neighbour it barely touches instead, a whole cell off the box.
struct CellRange {
    float first = 0.0f;
    float end = 0.0f;
};

CellRange CellsBetween(float low, float high, float origin, std::int32_t count) {
    const auto size = static_cast<float>(BaseObject::TileSize);
    const float limit = static_cast<float>(std::max(count, 0));
    // Cell c's middle is origin + size (c + 0.5).
    const float first = std::ceil((low - origin) / size - 0.5f);
    const float end = std::floor((high - origin) / size + 0.5f);
    return {.first = std::clamp(first, 0.0f, limit), .end = std::clamp(end, 0.0f, limit)};
}

} // namespace SelectionBoxDetail

SelectionBox* FindSelectionBoxByName(const Core::String& name) {
    return FindObjectByName<SelectionBox>(name);
}

SelectionBox::SelectionBox() : sm1(BuildSm1(this)) {}

SelectionBox::SelectionBox(const Core::Vector<Core::Ref<Orvane::SpriteAnimation>>& animations)
    : Orvane::Sprite(animations), sm1(BuildSm1(this)) {}

SelectionBox::SelectionBox(const SelectionBox& source) : Orvane::Sprite(source) {
    if (source.sm1) {
        sm1 = static_cast<Machine*>(source.sm1->CloneState());
        sm1->SetOwner(this);
    } else {
        sm1 = BuildSm1(this);
    }
}

SelectionBox::~SelectionBox() = default;

SelectionBox* SelectionBox::Clone() {
    return new (__FILE__, __LINE__) SelectionBox(*this);
}

Core::File& SelectionBox::Save(Core::File& file) {
    Orvane::Sprite::Save(file);
    sm1->Save(file);
    file << isActive << isDone << snapToGrid << lastSeason << gridSize << pressPoint << cornerA
         << cornerB;
    for (const Core::Ref<Orvane::Sprite>& corner : corners)
        file.WriteObject(corner.Get());
    for (const Core::Ref<Orvane::Sound>& sound : sounds)
        file.WriteObject(sound.Get());
    file << static_cast<std::uint32_t>(selection.size());
    for (const SelectedObject& record : selection) {
        file.WriteObject(record.object.Get());
        file << record.name << record.minCell << record.maxCell;
    }
    return file;
}

Core::File& SelectionBox::Load(Core::File& file) {
    Orvane::Sprite::Load(file);
    if (file.Failed())
        return file;
    sm1->Load(file);
    file >> isActive >> isDone >> snapToGrid >> lastSeason >> gridSize >> pressPoint >> cornerA >>
        cornerB;
    if (file.Failed() ||
        !Core::RequireUsable(file, Core::IsWithin<int>(lastSeason, -1, SeasonCount - 1) &&
                                       Core::IsWithin(gridSize, 1.0f, SelectionBoxDetail::MaxGrid) &&
                                       SelectionBoxDetail::IsFinite(pressPoint) &&
                                       SelectionBoxDetail::IsFinite(cornerA) &&
                                       SelectionBoxDetail::IsFinite(cornerB)))
        return file;
    for (Core::Ref<Orvane::Sprite>& corner : corners) {
        Core::ReadObjectRef(file, corner);
        // A corner is a plain sprite; a box as its own corner (a damaged
        // record) would hold itself and never be freed.
        if (dynamic_cast<SelectionBox*>(corner.Get()) != nullptr)
            corner.Reset();
    }
    for (Core::Ref<Orvane::Sound>& sound : sounds)
        Core::ReadObjectRef(file, sound);
    // A record is at least its reference's present byte, the name's count
    // and the two cells.
    const std::uint32_t count = Core::ReadCount(file, 1 + 4 + 16);
    selection.clear();
    for (std::uint32_t i = 0; i < count && !file.Failed(); ++i) {
        SelectedObject record;
        Core::ReadObjectRef(file, record.object);
        file >> record.name >> record.minCell >> record.maxCell;
        if (!file.Failed() &&
            !Core::RequireUsable(file, SelectionBoxDetail::IsCell(record.minCell) &&
                                           SelectionBoxDetail::IsCell(record.maxCell)))
            break;
        // A record without its season object selects nothing.
        if (record.object)
            selection.push_back(std::move(record));
    }
    return file;
}

void SelectionBox::OnStart() {
    gridSize = GridSize;
    isDone = 0;
    snapToGrid = 1;
    isActive = 0;
    lastSeason = -1;
    for (int i = 0; i < 4; ++i)
        corners[i] = FindSpriteByName(CornerNames[i]);
    for (int i = 0; i < SoundSlots; ++i)
        sounds[i] = FindSoundByName(SoundNames[i]);
}

void SelectionBox::OnEnd() {
    SetVisibleBoundingRectangle(false);
    for (Core::Ref<Orvane::Sprite>& corner : corners)
        if (corner)
            corner->Destroy();
    selection.clear();
}

void SelectionBox::Update(float dt) {
    if (IsCurrentLevelPaused())
        return;
    // A box that went in this update (a season applied, a right click)
    // does nothing more: a second removal would count it off twice.
    HandleSeasonKeys();
    if (IsPendingDestruction())
        return;
    HandleRightClick();
    if (IsPendingDestruction())
        return;
    sm1->Update(dt);
}

float SelectionBox::SnapToGrid(float v) const {
    const float rest = std::fmod(v, gridSize);
    if (rest == 0.0f)
        return v;
    const bool up = (v > 0.0f && rest >= SnapHalfStep) || (v < 0.0f && rest > -SnapHalfStep);
    return (std::floor(v / gridSize) + (up ? 1.0f : 0.0f)) * gridSize;
}

bool SelectionBox::CanStartDrag(float) {
    if (const GameLevel_Class* level = GetCurrentGameLevel())
        if (!(level->selectionsUsed < level->selectionsAllowed))
            return false;
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse != nullptr && mouse->IsTriggered(LeftButton) && isDone == 0;
}

void SelectionBox::SpawnNextBox(float) {
    Orvane::Layer* layer = OwnLayer();
    if (layer == nullptr)
        return;
    // Counted here: a copy the layer refuses is freed with the reference.
    for (const Core::Ref<Orvane::Sprite>& corner : corners)
        if (corner) {
            const Core::Ref<Orvane::GameObject> copy(corner->Clone());
            layer->AddGameObject(copy.Get());
        }
    for (const Core::Ref<Orvane::Sprite>& corner : corners)
        if (corner)
            corner->SetName(SpentCornerName);
    const Core::Ref<SelectionBox> next(Clone());
    layer->AddGameObject(next.Get());
}

void SelectionBox::BeginDrag(float) {
    pressPoint = SelectionBoxDetail::MouseWorldPosition();
    if (snapToGrid != 0)
        pressPoint = Math::Point2D(SnapToGrid(pressPoint.x), SnapToGrid(pressPoint.y));
    cornerA = pressPoint;
    SetPosition(pressPoint);
    SetScale(0.0f, 0.0f);
    SetCenter(0.0f, 0.0f);
    if (Collision2D::DynamicObject* dynamic = GetDynamicObject())
        dynamic->SetBoundingRectangle({0.0f, 0.0f, 1.0f, -1.0f}, true);

    ShowCorners(false);
    const float x = pressPoint.x;
    const float y = pressPoint.y;
    const Math::Point2D places[4] = {
        {x, y}, {x + CornerOffset, y}, {x, y - CornerOffset}, {x + CornerOffset, y - CornerOffset}};
    for (int i = 0; i < 4; ++i)
        if (corners[i])
            corners[i]->SetPosition(places[i]);
    PlaySound(SliceClick);
}

void SelectionBox::Drag(float) {
    const Math::Point2D mouse = SelectionBoxDetail::MouseWorldPosition();
    cornerB = Math::Point2D(SnapToGrid(mouse.x), SnapToGrid(mouse.y));
    float dx = mouse.x - pressPoint.x;
    float dy = mouse.y - pressPoint.y;
    if (snapToGrid != 0) {
        // The box is drawn from the snapped press point to cornerB, where
        // its corners stand and whose cells it selects. Snapping the
        // distance instead would round a half step the other way when the
        // drag goes left or down (48 snaps to 64, but 48 - 96 to -64) and
        // draw the box a cell beyond its corners.
        dx = cornerB.x - pressPoint.x;
        dy = cornerB.y - pressPoint.y;
    }
    SetScale(dx, dy);
    const float sx = GetScaleX();
    const float sy = GetScaleY();
    SetCenter(-sx * 0.5f, -sy * 0.5f);
    const float halfWidth = std::fabs(sx) * 0.5f;
    const float halfHeight = std::fabs(sy) * 0.5f;
    if (Collision2D::DynamicObject* dynamic = GetDynamicObject())
        dynamic->SetBoundingRectangle({halfHeight, -halfWidth, halfWidth, -halfHeight}, true);

    const bool cornersShown = corners[UpperLeft] && corners[UpperLeft]->GetVisible();
    if (dx != 0.0f && dy != 0.0f) {
        if (!cornersShown)
            ShowCorners(true);
    } else if (cornersShown) {
        ShowCorners(false);
    }

    if (cornerA.x != cornerB.x && cornerA.y != cornerB.y) {
        const float left = std::min(cornerA.x, cornerB.x);
        const float right = std::max(cornerA.x, cornerB.x);
        const float bottom = std::min(cornerA.y, cornerB.y);
        const float top = std::max(cornerA.y, cornerB.y);
        const Math::Point2D places[4] = {
            {left, top}, {right, top}, {left, bottom}, {right, bottom}};
        for (int i = 0; i < 4; ++i)
            if (corners[i])
                corners[i]->SetPosition(places[i]);
    }
}

void SelectionBox::FinishDrag(float) {
    if (GetScaleX() == 0.0f || GetScaleY() == 0.0f) {
        // A click without a drag, or a drag along one axis: nothing to hold.
        Destroy();
        PlaySound(SliceRelease);
        return;
    }
    SelectObjects();
    Activate();
    PlaySound(SliceRelease);
}

void SelectionBox::MarkDone(float) {
    isDone = 1;
}

void SelectionBox::SelectObjects() {
    const Orvane::Layer* layer = OwnLayer();
    if (layer == nullptr)
        return;
    Core::Vector<BaseObject*> found;
    Core::Vector<Orvane::GameObject*> named;
    for (const char* name : SeasonObjectNames) {
        layer->GetGameObjects(name, named);
        // Only season objects: anything else under those names is not one.
        for (Orvane::GameObject* object : named)
            if (auto* seasonObject = dynamic_cast<BaseObject*>(object))
                found.push_back(seasonObject);
    }
    for (BaseObject* object : found)
        if (OverlapsTileMap(*object))
            AddSelected(object);
}

bool SelectionBox::OverlapsTileMap(const BaseObject& object) const {
    const float selectionLeft = std::min(cornerA.x, cornerB.x);
    const float selectionRight = std::max(cornerA.x, cornerB.x);
    const float selectionBottom = std::min(cornerA.y, cornerB.y);
    const float selectionTop = std::max(cornerA.y, cornerB.y);
    const Math::Point2D& mapMin = object.GetPosition();
    const float mapRight =
        mapMin.x + static_cast<float>(BaseObject::TileSize * object.columnsCount);
    const float mapTop = mapMin.y + static_cast<float>(BaseObject::TileSize * object.rowsCount);
    return selectionLeft <= mapRight && selectionRight >= mapMin.x && selectionBottom <= mapTop &&
           selectionTop >= mapMin.y;
}

void SelectionBox::AddSelected(BaseObject* object) {
    const Math::Point2D& origin = object->GetPosition();
    const SelectionBoxDetail::CellRange columns = SelectionBoxDetail::CellsBetween(
        std::min(cornerA.x, cornerB.x), std::max(cornerA.x, cornerB.x), origin.x,
        object->columnsCount);
    const SelectionBoxDetail::CellRange rows = SelectionBoxDetail::CellsBetween(
        std::min(cornerA.y, cornerB.y), std::max(cornerA.y, cornerB.y), origin.y,
        object->rowsCount);
    // A box that only grazes the object, over no cell's middle, holds none
    // of its cells: no season may land on it.
    if (columns.first >= columns.end || rows.first >= rows.end)
        return;
    selection.push_back({.object = Core::Ref<BaseObject>(object),
                         .name = object->GetName(),
                         .minCell = Math::Point2D(columns.first, rows.first),
                         .maxCell = Math::Point2D(columns.end, rows.end)});
}

void SelectionBox::Activate() {
    if (GameLevel_Class* level = GetCurrentGameLevel())
        level->AddSelectionBox(this);
    if (const Orvane::Layer* layer = OwnLayer()) {
        Core::Vector<Orvane::GameObject*> boxes;
        layer->GetGameObjects(BoxName, boxes);
        // Only selection boxes take part, whatever else bears the name.
        for (Orvane::GameObject* object : boxes)
            if (auto* box = dynamic_cast<SelectionBox*>(object);
                box != nullptr && box->isActive != 0)
                box->ToggleActive();
    }
    ToggleActive();
}

void SelectionBox::ToggleActive() {
    isActive = isActive != 0 ? 0 : 1;
    const float opacity = isActive != 0 ? ActiveOpacity : InactiveOpacity;
    SetOpacity(opacity);
    for (const Core::Ref<Orvane::Sprite>& corner : corners)
        if (corner)
            corner->SetOpacity(opacity);
}

void SelectionBox::HandleSeasonKeys() {
    if (selection.empty() || isActive == 0)
        return;
    const Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    if (keyboard == nullptr || !keyboard->AnyKey())
        return;
    int season = -1;
    for (int i = 0; i < SeasonCount; ++i)
        if (keyboard->IsTriggered(SeasonKeys[i])) {
            season = i;
            PlaySound(static_cast<SoundSlot>(Spring + i));
        }
    if (season == -1 || season == lastSeason)
        return;

    if (GameLevel_Class* level = GetCurrentGameLevel())
        level->RemoveSelectionBox(this);
    lastSeason = static_cast<std::int8_t>(season);
    for (const SelectedObject& record : selection)
        if (record.object && !record.object->IsDestroyed())
            record.object->ApplySeason(static_cast<Season>(season), record.minCell, record.maxCell);
    SetVisibleBoundingRectangle(false);
    Destroy();
}

void SelectionBox::HandleRightClick() {
    if (isActive == 0)
        return;
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    if (mouse == nullptr || !mouse->IsTriggered(RightButton) || !IsMouseInside())
        return;
    Remove();
}

void SelectionBox::Remove() {
    if (GameLevel_Class* level = GetCurrentGameLevel())
        level->RemoveSelectionBox(this);
    SetVisibleBoundingRectangle(false);
    Destroy();
}

bool SelectionBox::IsMouseInside() const {
    const Math::Point2D mouse = SelectionBoxDetail::MouseWorldPosition();
    return mouse.x >= std::min(cornerA.x, cornerB.x) && mouse.x <= std::max(cornerA.x, cornerB.x) &&
           mouse.y >= std::min(cornerA.y, cornerB.y) && mouse.y <= std::max(cornerA.y, cornerB.y);
}

bool SelectionBox::LeftButtonReleased(float) {
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse != nullptr && mouse->IsUp(LeftButton);
}

bool SelectionBox::MouseMoved(float) {
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse != nullptr && mouse->IsMoved();
}

bool SelectionBox::Always(float) {
    return true;
}

void SelectionBox::PlaySound(SoundSlot slot) {
    if (sounds[slot])
        sounds[slot]->Play(false);
}

void SelectionBox::ShowCorners(bool visible) {
    for (const Core::Ref<Orvane::Sprite>& corner : corners)
        if (corner)
            corner->SetVisible(visible);
}

Orvane::Layer* SelectionBox::OwnLayer() const {
    return dynamic_cast<Orvane::Layer*>(GetLayer());
}
