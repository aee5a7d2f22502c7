#include "gui/Gui_Control.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "engine/Engine_FontCache.h"
#include "engine/Engine_RenderingApplication.h"
#include "gui/Gui_Display.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_MousePosition.h"
#include "gui/Gui_ResourcePaths.h"

#include <algorithm>
#include <limits>

namespace GUI {

namespace ControlDetail {
const Core::ClassRegistration registration("GUI::Control", &Core::CreateInstance<Control>);

template <typename Container, typename T>
bool Contains(const Container& list, const T* item) {
    return std::any_of(list.begin(), list.end(),
                       [item](const auto& entry) { return entry == item; });
}

// Removes the first entry that is item.
template <typename Container, typename T>
void EraseFirst(Container& list, const T* item) {
    const auto found =
        std::find_if(list.begin(), list.end(), [item](const auto& entry) { return entry == item; });
    if (found != list.end())
        list.erase(found);
}

void WritePoint(Core::File& file, const Math::Point2D& point) {
    file << point.x << point.y;
}
void ReadPoint(Core::File& file, Math::Point2D& point) {
    file >> point.x >> point.y;
}
void WriteColor(Core::File& file, const Math::Color& color) {
    file << color.r << color.g << color.b << color.a;
}
void ReadColor(Core::File& file, Math::Color& color) {
    file >> color.r >> color.g >> color.b >> color.a;
}

// Below 0 gives 0, above 1 gives 1; NaN stays out as well (0).
float ClampOpacity(float value) {
    return value >= 0.0f ? (value > 1.0f ? 1.0f : value) : 0.0f;
}

Engine::FontCache* fontCache = nullptr;

// No font for the empty name. Its path is the fonts folder itself: the cache
// would keep a font without glyphs for it, and its picture (".png" in that
// folder) would be reported unreadable on standard error at the load of every
// control that has no font, as radio buttons and plain controls have none.
Core::Ref<Engine::BitmapFont> LoadFont(const Core::String& name) {
    Engine::FontCache* cache =
        fontCache != nullptr ? fontCache : Engine::RenderingApplication::GetGlobalFontCache();
    if (cache == nullptr || name.empty())
        return nullptr;
    return cache->GetFont(GetFontPath(name));
}
} // namespace ControlDetail

void InvokeHandlers(Core::Vector<std::unique_ptr<ControlHandler>>& list, Control* control) {
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->Invoke(control);
}

void Control::SetFontCache(Engine::FontCache* cache) {
    ControlDetail::fontCache = cache;
}

Control::Control() : Control(Math::Point2D(), 64.0f, 64.0f) {}

Control::Control(const Math::Point2D& position, float width, float height)
    : position(position), cursor(new (__FILE__, __LINE__) Cursor(GetCursorPath("Arrow.png"))),
      textContext(new (__FILE__, __LINE__) Engine::StringRenderContext()), width(width),
      height(height) {
    cursor->SetHotSpot({0.0f, HUD::DefaultCursorHotSpotY});
    UpdateRectangles();
    stamp = 0.0f;
}

Control::~Control() {
    // No plain link of the HUD may outlive the control, however it went.
    if (HUD* hud = HUD::GetInstance())
        hud->UnregisterControl(this);
    // Children that outlive this control (kept by someone else) lose their
    // link to it.
    for (const Core::Ref<Control>& child : children)
        if (child->parent == this)
            child->parent = nullptr;
    for (const Core::Ref<Control>& child : tabList)
        if (child->parent == this)
            child->parent = nullptr;
}

Core::Object* Control::Clone() {
    return nullptr;
}

const char* Control::GetClassName() const {
    return "GUI::Control";
}

std::uint32_t Control::GetSize() const {
    return sizeof(Control);
}

// --- Tree

void Control::AddControl(const Core::Ref<Control>& child) {
    if (!child || child.Get() == this)
        return;
    // An ancestor taken as a child would make the tree a loop that every
    // walk follows for ever.
    for (const Control* up = parent; up != nullptr; up = up->parent)
        if (up == child.Get())
            return;
    child->parent = this;
    children.push_back(child);
    if (child->tabStop)
        AppendToTabList(child);
    RenumberTabList();
    child->UpdatePosition();
    lastAddedChild = child.Get();
    if (HUD* hud = HUD::GetInstance())
        hud->RegisterControl(child.Get());
}

Control* Control::GetChild(std::int32_t index) const {
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return children[static_cast<std::size_t>(index)].Get();
}

Control* Control::FindChild(std::string_view wanted) const {
    for (const Core::Ref<Control>& child : children)
        if (std::string_view(child->name) == wanted)
            return child.Get();
    return nullptr;
}

void Control::Destroy() {
    if (HUD* hud = HUD::GetInstance())
        hud->DestroyControl(this);
}

void Control::UnregisterSubtree() {
    const Core::Ref<Control> keepAlive(this);
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->UnregisterSubtree();
    if (HUD* hud = HUD::GetInstance())
        hud->UnregisterControl(this);
    for (const Core::Ref<Control>& child : children)
        if (child->parent == this)
            child->parent = nullptr;
    children.clear();
    // What a script attached goes with the control's place in the GUI: a
    // control whose user data is its own form would otherwise keep both.
    userData = nullptr;
}

void Control::DestroyNow() {
    const Core::Ref<Control> keepAlive(this);
    UnregisterSubtree();
    HUD* hud = HUD::GetInstance();
    if (parent != nullptr) {
        parent->pendingRemovals.push_back(Core::Ref<Control>(this));
        if (hud != nullptr)
            hud->ClearReferences(this);
    } else if (hud != nullptr) {
        hud->RemoveForm(this);
    }
    if (hud != nullptr)
        hud->ClearReferences(this);
}

void Control::ProcessPendingRemovals() {
    if (pendingRemovals.empty())
        return;
    // The entries are released when the list is emptied, after the last use.
    const Core::Vector<Core::Ref<Control>> removals = std::move(pendingRemovals);
    pendingRemovals.clear();
    HUD* hud = HUD::GetInstance();
    for (const Core::Ref<Control>& removed : removals) {
        if (removed.Get() == this)
            continue;
        ControlDetail::EraseFirst(children, removed.Get());
        ControlDetail::EraseFirst(tabList, removed.Get());
        if (hud != nullptr)
            hud->UnregisterControl(removed.Get());
        if (removed->parent == this && !ControlDetail::Contains(children, removed.Get()))
            removed->parent = nullptr;
        if (lastSelectedChild == removed.Get())
            lastSelectedChild = nullptr;
        if (lastAddedChild == removed.Get())
            lastAddedChild = nullptr;
    }
    RenumberTabList();
}

// --- Geometry

Math::Point2D Control::GetAbsolutePosition() const {
    if (parent == nullptr)
        return position;
    const Math::Point2D offset = parent->GetClientOffset();
    const Math::Point2D origin = parent->GetAbsolutePosition();
    return {offset.x + origin.x + position.x, offset.y + origin.y + position.y};
}

void Control::SetPosition(const Math::Point2D& point) {
    position = point;
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->UpdatePosition();
    UpdateOwnRectangles();
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->UpdateRectangles();
}

void Control::UpdatePosition() {
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->UpdatePosition();
}

void Control::SetWidth(float value) {
    width = value;
    OnResize();
}

void Control::SetHeight(float value) {
    height = value;
    OnResize();
}

void Control::SetControlSize(float newWidth, float newHeight) {
    width = newWidth;
    height = newHeight;
    OnResize();
}

void Control::UpdateOwnRectangles() {
    const Math::Point2D absolute = GetAbsolutePosition();
    rectangle = NRectangle(absolute.x, absolute.y, width, height);
    UpdateClientRectangle();
    UpdateClipping();
}

void Control::UpdateClipping() {
    clippedRectangle = rectangle;
    clippedClientRectangle = clientRectangle;
    if (clipMode == ClipNone || parent == nullptr)
        return;
    const NRectangle& clip = clipMode == ClipByClientRectangle ? parent->clippedClientRectangle
                                                               : parent->clippedRectangle;
    NRectangle cutRectangle, cutClient;
    const bool validRectangle = Intersect(cutRectangle, rectangle, clip);
    const bool validClient = Intersect(cutClient, clientRectangle, clip);
    clippedRectangle = validRectangle ? cutRectangle : NRectangle();
    clippedClientRectangle = validClient ? cutClient : NRectangle();
}

void Control::UpdateRectangles() {
    UpdateOwnRectangles();
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->UpdateRectangles();
}

NRectangle Control::GetDrawClipRectangle() const {
    if (parent == nullptr)
        return {0.0f, 0.0f, static_cast<float>(GetScreenWidth()),
                static_cast<float>(GetScreenHeight())};
    return clipMode == ClipByClientRectangle ? parent->clippedClientRectangle
                                             : parent->clippedRectangle;
}

bool Control::IsMouseInside() const {
    if (!IsEffectivelyVisible())
        return false;
    const Math::Point2D mouse = GetGuiMousePosition();
    const Math::Point2D absolute = GetAbsolutePosition();
    NRectangle area(absolute.x, absolute.y, width, height);
    // Only the two clipping modes cut the area; any other value leaves it
    // whole.
    if (parent != nullptr && (clipMode == ClipByClientRectangle || clipMode == ClipByRectangle)) {
        const NRectangle& clip = clipMode == ClipByClientRectangle ? parent->clippedClientRectangle
                                                                   : parent->clippedRectangle;
        NRectangle cut;
        if (!Intersect(cut, area, clip))
            return false;
        area = cut;
    }
    return area.IsInside(mouse.x, mouse.y);
}

// --- State

bool Control::IsEffectivelyVisible() const {
    return visible != 0 && (parent == nullptr || parent->IsEffectivelyVisible());
}

bool Control::IsEffectivelyEnabled() const {
    return enabled != 0 && (parent == nullptr || parent->IsEffectivelyEnabled());
}

float Control::GetEffectiveOpacity() const {
    if (parent != nullptr) {
        const float parentOpacity = parent->GetEffectiveOpacity();
        if (parentOpacity < 1.0f)
            return parentOpacity * opacity;
    }
    return opacity;
}

void Control::ForEachInSubtree(void (Control::*operation)()) {
    (this->*operation)();
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->ForEachInSubtree(operation);
}

void Control::SetVisible(bool value) {
    visible = value ? 1 : 0;
    // Moves the focus on, when showing as well as when hiding: what scripts
    // have always seen.
    if (parent != nullptr && focused && enabled && parent->IsEffectivelyEnabled()) {
        if (parent->AdvanceTabCursor())
            parent->ApplyTabFocus();
    }
}

void Control::SetEnabled(bool value) {
    enabled = value ? 1 : 0;
    if (parent != nullptr && focused && (!value || !parent->IsEffectivelyEnabled())) {
        if (parent->AdvanceTabCursor())
            parent->ApplyTabFocus();
    }
    ForEachInSubtree(&Control::OnEnabledChanged);
}

void Control::SetOpacity(float value) {
    opacity = ControlDetail::ClampOpacity(value);
    ForEachInSubtree(&Control::OnOpacityChanged);
}

void Control::SetFont(const Core::String& value) {
    if (value == fontName)
        return;
    fontName = value;
    font = ControlDetail::LoadFont(fontName);
    OnFontChanged();
}

void Control::SetSkin(const Core::String& value) {
    if (value == skinName)
        return;
    skinName = value;
    ApplySkin();
}

void Control::SetTabStop(bool on) {
    const std::uint8_t value = on ? 1 : 0;
    if (value == tabStop)
        return;
    tabStop = value;
    if (parent == nullptr)
        return;
    if (on)
        parent->AppendToTabList(Core::Ref<Control>(this));
    else
        ControlDetail::EraseFirst(parent->tabList, this);
    parent->RenumberTabList();
}

void Control::AppendToTabList(const Core::Ref<Control>& entry) {
    // Last in the tab order, unless its own index puts it later still: a new
    // control's index 0 would otherwise sort it next to the first entry.
    if (!tabList.empty()) {
        std::int32_t last = tabList.front()->tabIndex;
        for (const Core::Ref<Control>& existing : tabList)
            last = std::max(last, existing->tabIndex);
        if (last < std::numeric_limits<std::int32_t>::max())
            entry->tabIndex = std::max(entry->tabIndex, last + 1);
    }
    tabList.push_back(entry);
}

void Control::RenumberTabList() {
    std::stable_sort(tabList.begin(), tabList.end(),
                     [](const Core::Ref<Control>& a, const Core::Ref<Control>& b) {
                         return a->tabIndex < b->tabIndex;
                     });
    for (std::size_t i = 0; i < tabList.size(); ++i)
        tabList[i]->tabIndex = static_cast<std::int32_t>(i);
}

void Control::Stamp() {
    stamp = HUD::StampCounter();
}

void Control::ResetStamps() {
    stamp = 0.0f;
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->ResetStamps();
}

// --- Events

void Control::RaiseEvent(int event) {
    InvokeHandlers(events[event], this);
}

void Control::RemoveHandlersOf(const void* target) {
    for (auto& list : events)
        std::erase_if(list, [target](const std::unique_ptr<ControlHandler>& handler) {
            return handler->GetTarget() == target;
        });
}

std::size_t Control::GetHandlerCount(int event) const {
    return event >= 0 && event < EventCount ? events[event].size() : 0;
}

void Control::OnClick() {
    RaiseEvent(ClickEvent);
}
void Control::OnDoubleClick() {
    RaiseEvent(DoubleClickEvent);
}
void Control::OnEvent2() {
    RaiseEvent(Event2);
}
void Control::OnMouseClick() {
    RaiseEvent(MouseClickEvent);
}
void Control::OnMouseDoubleClick() {
    RaiseEvent(MouseDoubleClickEvent);
}
void Control::OnMouseEnter() {
    RaiseEvent(MouseEnterEvent);
}
void Control::OnMouseHover() {
    RaiseEvent(MouseHoverEvent);
}
void Control::OnMouseLeave() {
    RaiseEvent(MouseLeaveEvent);
}
void Control::OnMouseMove(const MouseEventArgs& args) {
    mouseEventArgs = args;
    RaiseEvent(MouseMoveEvent);
}
void Control::OnMouseUp(const MouseEventArgs& args) {
    mouseEventArgs = args;
    RaiseEvent(MouseUpEvent);
}
void Control::OnEvent11(const MouseEventArgs& args) {
    mouseEventArgs = args;
    RaiseEvent(Event11);
}
void Control::OnResize() {
    RaiseEvent(ResizeEvent);
}

// --- Saved form

namespace ControlDetail {
// Every object a control's record names stays counted here until the
// outermost load session ends: the stream hands out later occurrences of an
// object by its address, so nothing it gave out may be freed before the whole
// stream is read.
Core::Vector<Core::Ref<Core::Object>>& KeepList() {
    static Core::Vector<Core::Ref<Core::Object>> list;
    return list;
}
int sessionDepth = 0;
} // namespace ControlDetail

Control::LoadSession::LoadSession() {
    ++ControlDetail::sessionDepth;
}

namespace ControlDetail {
// Depth-first over the counted links between controls: a link back to a
// control still on the path closes a loop of references, which would keep
// every control on it alive for ever (and send every walk of the tree round
// it), so that link is dropped.
void BreakLoops(Control* control, Core::HashMap<const Control*, int>& state) {
    state[control] = 1; // on the path
    Core::Vector<Control*> targets;
    control->CollectCountedControls(targets);
    for (Control* target : targets) {
        const auto found = state.find(target);
        if (found == state.end())
            BreakLoops(target, state);
        else if (found->second == 1)
            control->DropCountedControl(target);
    }
    state[control] = 2; // done
}
} // namespace ControlDetail

Control::LoadSession::~LoadSession() {
    if (--ControlDetail::sessionDepth != 0)
        return;
    // Released in a list of its own: a release may free a control whose
    // destructor runs while the list is being emptied.
    Core::Vector<Core::Ref<Core::Object>> released = std::move(ControlDetail::KeepList());
    ControlDetail::KeepList().clear();
    // Every object the stream gave out is still alive here.
    Core::HashMap<const Control*, int> state;
    for (const Core::Ref<Core::Object>& object : released)
        if (auto* control = dynamic_cast<Control*>(object.Get());
            control != nullptr && state.find(control) == state.end())
            ControlDetail::BreakLoops(control, state);
    released.clear();
}

void Control::KeepUntilLoaded(Core::Object* object) {
    if (object != nullptr)
        ControlDetail::KeepList().emplace_back(object);
}

bool Control::AcceptRead(Core::File&, Core::Object* object) {
    if (object == nullptr)
        return false;
    KeepUntilLoaded(object);
    return true;
}

void Control::CollectCountedControls(Core::Vector<Control*>& out) const {
    for (const auto* list : {&children, &pendingRemovals, &tabList})
        for (const Core::Ref<Control>& entry : *list)
            out.push_back(entry.Get());
    if (childToFront)
        out.push_back(childToFront.Get());
    if (auto* control = dynamic_cast<Control*>(userData.Get()))
        out.push_back(control);
}

void Control::DropCountedControl(const Control* target) {
    // Held until the links are gone: the last one may be this call's.
    const Core::Ref<Control> keep(const_cast<Control*>(target));
    for (auto* list : {&children, &pendingRemovals, &tabList})
        std::erase_if(*list, [target](const Core::Ref<Control>& entry) { return entry == target; });
    if (childToFront == target)
        childToFront = nullptr;
    if (userData.Get() == target)
        userData = nullptr;
    if (keep->parent == this)
        keep->parent = nullptr;
    if (lastAddedChild == target)
        lastAddedChild = nullptr;
    if (lastSelectedChild == target)
        lastSelectedChild = nullptr;
}

void Control::ReleaseUserData() {
    userData = nullptr;
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->ReleaseUserData();
}

namespace ControlDetail {
// A list of counted controls: a u32 count (each entry takes at least its
// present byte), then the references.
void WriteList(Core::File& file, const Core::Vector<Core::Ref<Control>>& list) {
    Core::WriteObjectRefVector(file, list);
}
} // namespace ControlDetail

Core::File& Control::Save(Core::File& file) {
    using namespace ControlDetail;
    WritePoint(file, position);
    file << rectangle << clientRectangle << clippedRectangle << clippedClientRectangle;
    WriteList(file, children);
    WriteList(file, pendingRemovals);
    file.WriteObject(parent);
    file.WriteObject(lastAddedChild);
    file.WriteObject(lastSelectedChild);
    file << name;
    file.WriteObject(cursor.Get());
    WriteColor(file, modulationColor);
    WriteColor(file, textModulationColor);
    file << opacity << visible << enabled << tabStop << focused << needsInitialFocus << tabIndex;
    file << text << fontName << skinName << stamp << clipMode << tabCursor << previousTabCursor;
    file.WriteObject(userData.Get());
    WriteList(file, tabList);
    file << width << height;
    WritePoint(file, previousMousePosition);
    file << mouseEntered << pressed << comboArrow << clickPending << doubleClickMin
         << doubleClickMax << clickTimer << enterClicks << mouseOver;
    WritePoint(file, mousePosition);
    file.WriteObject(childToFront.Get());
    return file;
}

Core::File& Control::Load(Core::File& file) {
    using namespace ControlDetail;
    // Links read back from the stream that this control does not own are
    // kept counted until the record is read, then checked against the tree
    // the record describes: a link that names no child is dropped, so no
    // plain pointer outlives what it names.
    Core::Vector<Core::Ref<Control>> readChildren, readRemovals, readTabList;
    Core::Ref<Control> readParent, readLastAdded, readLastSelected, readChildToFront;
    Core::Ref<Cursor> readCursor;
    Core::Ref<Core::Object> readUserData;
    const LoadSession session;
    loadingRecord = true;
    const auto readList = [this, &file](Core::Vector<Core::Ref<Control>>& list) {
        const std::uint32_t count = Core::ReadCount(file, 1);
        for (std::uint32_t i = 0; i < count && !file.Failed(); ++i) {
            Core::Ref<Control> entry;
            ReadCounted(file, entry);
            if (entry)
                list.push_back(entry);
        }
    };
    // A plain link: counted here only while the record is read; a link to
    // a control still being read is never one of its children, so the checks
    // below drop it anyway.
    const auto readLink = [&file](Core::Ref<Control>& into) {
        Control* control = file.ReadObjectAs<Control>();
        if (control != nullptr && !control->loadingRecord) {
            KeepUntilLoaded(control);
            into = control;
        }
    };

    Math::Point2D readPosition = position;
    NRectangle rectangles[4] = {rectangle, clientRectangle, clippedRectangle,
                                clippedClientRectangle};
    ReadPoint(file, readPosition);
    for (NRectangle& r : rectangles)
        file >> r;
    readList(readChildren);
    readList(readRemovals);
    readLink(readParent);
    readLink(readLastAdded);
    readLink(readLastSelected);
    Core::String readName = name;
    file >> readName;
    ReadCounted(file, readCursor);
    Math::Color readModulation = modulationColor, readTextModulation = textModulationColor;
    ReadColor(file, readModulation);
    ReadColor(file, readTextModulation);
    float readOpacity = opacity;
    std::uint8_t bytes[5] = {visible, enabled, tabStop, focused, needsInitialFocus};
    std::int32_t readTabIndex = tabIndex;
    file >> readOpacity;
    for (std::uint8_t& b : bytes)
        file >> b;
    file >> readTabIndex;
    Core::String readText = text, readFontName = fontName, readSkinName = skinName;
    float readStamp = stamp;
    std::int32_t readClipMode = clipMode, readTabCursor = tabCursor,
                 readPreviousTabCursor = previousTabCursor;
    file >> readText >> readFontName >> readSkinName >> readStamp >> readClipMode >>
        readTabCursor >> readPreviousTabCursor;
    ReadCounted(file, readUserData);
    readList(readTabList);
    float readWidth = width, readHeight = height;
    file >> readWidth >> readHeight;
    Math::Point2D readPreviousMouse = previousMousePosition, readMouse = mousePosition;
    ReadPoint(file, readPreviousMouse);
    std::uint8_t flags[4] = {mouseEntered, pressed, comboArrow, clickPending};
    for (std::uint8_t& b : flags)
        file >> b;
    float readDoubleMin = doubleClickMin, readDoubleMax = doubleClickMax,
          readClickTimer = clickTimer;
    file >> readDoubleMin >> readDoubleMax >> readClickTimer;
    std::uint8_t readEnterClicks = enterClicks, readMouseOver = mouseOver;
    file >> readEnterClicks >> readMouseOver;
    ReadPoint(file, readMouse);
    readLink(readChildToFront);
    loadingRecord = false;
    if (file.Failed())
        return file;
    // The place, size, colours, clocks and mouse positions every update and
    // draw computes with: the game's controls hold finite ones.
    const auto finite = [](const auto&... points) { return (Core::AllFinite({points.x, points.y}) && ...); };
    if (!Core::RequireUsable(
            file, finite(readPosition, readPreviousMouse, readMouse) &&
                      Core::AllFinite({readModulation.r, readModulation.g, readModulation.b,
                                       readModulation.a, readTextModulation.r,
                                       readTextModulation.g, readTextModulation.b,
                                       readTextModulation.a, readStamp, readWidth, readHeight,
                                       readDoubleMin, readDoubleMax, readClickTimer})))
        return file;

    // Children are this control's whatever their own record says; a control
    // that another parent took already is refused.
    for (const Core::Ref<Control>& child : readChildren) {
        if (child->parent != nullptr && child->parent != this) {
            file.MarkFailed();
            return file;
        }
    }
    const auto isChild = [&readChildren](const Control* control) {
        return control != nullptr && Contains(readChildren, control);
    };
    std::erase_if(readRemovals, [&](const Core::Ref<Control>& c) { return !isChild(c.Get()); });
    std::erase_if(readTabList, [&](const Core::Ref<Control>& c) { return !isChild(c.Get()); });

    // Children the record does not list (a form's constructor made its own
    // close button) leave the GUI.
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Core::Ref<Control> old = children[i];
        if (!isChild(old.Get())) {
            old->UnregisterSubtree();
            if (HUD* hud = HUD::GetInstance())
                hud->UnregisterControl(old.Get());
            if (old->parent == this)
                old->parent = nullptr;
        }
    }
    position = readPosition;
    rectangle = rectangles[0];
    clientRectangle = rectangles[1];
    clippedRectangle = rectangles[2];
    clippedClientRectangle = rectangles[3];
    children = readChildren;
    for (const Core::Ref<Control>& child : children)
        child->parent = this;
    pendingRemovals = readRemovals;
    // The parent link is set by the parent that lists this control.
    lastAddedChild = isChild(readLastAdded.Get()) ? readLastAdded.Get() : nullptr;
    lastSelectedChild = isChild(readLastSelected.Get()) ? readLastSelected.Get() : nullptr;
    name = readName;
    cursor = readCursor;
    modulationColor = readModulation;
    textModulationColor = readTextModulation;
    // Held to [0, 1] as SetOpacity holds it: what drawing shows of any
    // value, and the range scripts read back.
    opacity = ClampOpacity(readOpacity);
    visible = bytes[0];
    enabled = bytes[1];
    tabStop = bytes[2];
    focused = bytes[3];
    needsInitialFocus = bytes[4];
    tabIndex = readTabIndex;
    text = readText;
    skinName = readSkinName;
    stamp = readStamp;
    clipMode = readClipMode;
    tabCursor = readTabCursor;
    previousTabCursor = readPreviousTabCursor;
    userData = readUserData;
    tabList = readTabList;
    width = readWidth;
    height = readHeight;
    previousMousePosition = readPreviousMouse;
    mouseEntered = flags[0];
    pressed = flags[1];
    comboArrow = flags[2];
    clickPending = flags[3];
    doubleClickMin = readDoubleMin;
    doubleClickMax = readDoubleMax;
    clickTimer = readClickTimer;
    enterClicks = readEnterClicks;
    mouseOver = readMouseOver;
    mousePosition = readMouse;
    childToFront = isChild(readChildToFront.Get()) ? readChildToFront : nullptr;
    // The font comes back by name, without the font-changed hook.
    fontName = readFontName;
    font = LoadFont(fontName);
    return file;
}

} // namespace GUI
