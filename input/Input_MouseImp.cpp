/*
 * Turns a device source's cursor and button readings into picture positions, button states and
 * change sets; a remote mouse answers from a copied state block instead. A local Update reads the
 * cursor, then the buttons, and lists the button states worth recording. GetStateBlock packs the
 * current state for a remote mouse, while GetChanges and ApplyChanges carry a single update.
 * cursorX and cursorY are screen coordinates; picture positions are worked out from them on
 * demand, with y counted up from the bottom row.
 */
#include "input/Input_MouseImp.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Input {

namespace {

// StateOf returns a reference to this for a bad index, so it has to outlive the call.
constexpr KeyState noButton{};

// The buttons the mouse samples, in MouseButton order.
constexpr std::uint32_t buttonBits[MouseButtonCount] = {LeftButtonBit, MiddleButtonBit,
                                                        RightButtonBit};
// Held bits outside this mask, such as the extra buttons, do not keep Update waiting for a
// release.
constexpr std::uint32_t sampledButtons = LeftButtonBit | MiddleButtonBit | RightButtonBit;

int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// value clamped to 0 .. size - 1 (0 for an empty size).
int ClampToSize(long long value, int size) {
    // std::clamp needs its upper bound no lower than its lower one: size 0 would give -1, so the
    // bound is raised to 0.
    return static_cast<int>(std::clamp<long long>(value, 0, std::max(size - 1, 0)));
}

} // namespace

MouseImp::MouseImp(DeviceSource& source, Mode mode) : mode(mode), source(&source) {
    if (mode == Local) {
        source.Connect();
        // Connect resets what the source knows of the pointer, so the first sample has to come
        // after it.
        SampleCursor(sampledX, sampledY);
        cursorX = sampledX;
        cursorY = sampledY;
    }
}

int MouseImp::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "MouseImp");
}

const KeyState& MouseImp::StateOf(int button) const {
    return button >= 0 && button < MouseButtonCount ? buttons[button] : noButton;
}

bool MouseImp::GetClientArea(ClientArea& area) const {
    return window != nullptr && source->GetClientArea(window, area);
}

Math::Letterbox MouseImp::PlacePicture(const ClientArea& area) const {
    // One missing dimension drops both: a 640 x 0 picture in an 800 x 600 client area is placed as
    // 800 x 600.
    const bool sized = pictureWidth > 0 && pictureHeight > 0;
    const int width = sized ? pictureWidth : area.width;
    const int height = sized ? pictureHeight : area.height;
    return pictureScaled ? Math::Letterbox::Fit(width, height, area.width, area.height)
                         : Math::Letterbox::AtOwnSize(width, height, area.width, area.height);
}

MouseImp::PicturePixel MouseImp::CursorOnPicture(const ClientArea& area) const {
    PicturePixel pixel;
    pixel.picture = PlacePicture(area);
    // The subtraction is done in long long because a far-off cursor minus the window's corner can
    // leave the range of int.
    pixel.shown = pixel.picture.ToPicture(ClampToInt(static_cast<long long>(cursorX) - area.x),
                                          ClampToInt(static_cast<long long>(cursorY) - area.y),
                                          pixel.column, pixel.row);
    return pixel;
}

void MouseImp::SampleCursor(int& x, int& y) {
    source->GetCursorPosition(window, x, y);
    pointerOverWindow = source->IsPointerOverWindow(window);
}

void MouseImp::SetPictureSize(int width, int height) {
    if (mode != Local)
        return;
    pictureWidth = std::max(width, 0);
    pictureHeight = std::max(height, 0);
}

void MouseImp::SetPictureScaled(bool scaled) {
    if (mode == Local)
        pictureScaled = scaled;
}

void MouseImp::ClearButtons() {
    std::fill(std::begin(buttons), std::end(buttons), KeyState{});
}

void MouseImp::Update() {
    if (mode != Local)
        return;
    int x = 0;
    int y = 0;
    SampleCursor(x, y);
    // Has to follow SampleCursor: reading the buttons ends the SDL source's pending press place,
    // so the other order would lose where a quick click was made.
    const std::uint32_t held = source->ReadMouseButtons();

    if (waitForRelease) {
        // Wait while the cursor still moves or a button is held.
        const bool moving = x != cursorX || y != cursorY;
        cursorX = x;
        // The cursor keeps following during the wait, but sampledX and sampledY do not. With 100
        // at Clear and 130 when the wait ends, that update reports a move.
        cursorY = y;
        if (moving || (held & sampledButtons) != 0)
            return;
        waitForRelease = false;
    }

    changes.Clear();
    cursorX = x;
    cursorY = y;
    // Compared with the last sample, not the last cursor, so a SetPosition from 100 to 300 in
    // between counts as movement.
    isMoved = cursorX != sampledX || cursorY != sampledY;
    sampledX = cursorX;
    sampledY = cursorY;

    for (int button = 0; button < MouseButtonCount; ++button) {
        KeyState& state = buttons[button];
        const bool down = (held & buttonBits[button]) != 0;
        state.Sample(down);
        // A held button is listed on each counted update, an idle one not at all; ApplyChanges
        // matches this by emptying the buttons first.
        if (down || state.isUp != 0)
            changes.Append(static_cast<std::uint8_t>(button), state);
    }
}

void MouseImp::SetPosition(int x, int y) {
    ClientArea area;
    if (!GetClientArea(area))
        return;
    const Math::Letterbox picture = PlacePicture(area);
    int column = 0;
    int row = 0;
    // Script y counts up and the letterbox's rows count down: in a picture 480 high, y 0 is row
    // 479.
    picture.ToArea(x, ClampToInt(static_cast<long long>(picture.pictureHeight) - 1 - y), column,
                   row);
    const int screenX = ClampToInt(static_cast<long long>(area.x) + column);
    const int screenY = ClampToInt(static_cast<long long>(area.y) + row);
    source->SetCursorPosition(window, screenX, screenY);
    // GetPosition gives the new place at once, without waiting for the next Update.
    cursorX = screenX;
    cursorY = screenY;
}

Math::Point2D MouseImp::GetPosition() const {
    int x = 0;
    int y = 0;
    GetPosition(x, y);
    return Math::Point2D(static_cast<float>(x), static_cast<float>(y));
}

void MouseImp::GetPosition(int& x, int& y) const {
    if (mode == Remote) {
        x = stateBlock.x;
        y = stateBlock.y;
        return;
    }
    // Zeroed first, so a mouse without a client area or a visible picture reads 0, 0.
    x = 0;
    y = 0;
    ClientArea area;
    if (!GetClientArea(area))
        return;
    const PicturePixel pixel = CursorOnPicture(area);
    const Math::Letterbox& picture = pixel.picture;
    if (picture.width <= 0)
        return;
    x = ClampToSize(pixel.column, picture.pictureWidth);
    // Beside the picture the nearest edge is given: at height 480, row -20 becomes 499 and is
    // clamped to 479.
    y = ClampToSize(static_cast<long long>(picture.pictureHeight) - 1 - pixel.row,
                    picture.pictureHeight);
}

int MouseImp::GetPositionX() const {
    int x = 0;
    int y = 0;
    GetPosition(x, y);
    return x;
}

int MouseImp::GetPositionY() const {
    int x = 0;
    int y = 0;
    GetPosition(x, y);
    return y;
}

bool MouseImp::IsInWindow() const {
    if (mode == Remote)
        return stateBlock.inWindow != 0;
    ClientArea area;
    // The last sample must have the pointer over the window, and the picture must show under the
    // cursor.
    return pointerOverWindow && GetClientArea(area) && CursorOnPicture(area).shown;
}

bool MouseImp::IsPressed(int button) const {
    return StateOf(button).isPressed != 0;
}

bool MouseImp::IsTriggered(int button) const {
    return StateOf(button).isTriggered != 0;
}

bool MouseImp::IsDown(int button) const {
    return StateOf(button).isDown != 0;
}

bool MouseImp::IsUp(int button) const {
    return StateOf(button).isUp != 0;
}

void MouseImp::ShowCursor(bool show) {
    if (mode == Local)
        source->ShowCursor(show);
}

bool MouseImp::IsCursorVisible() const {
    if (mode == Remote)
        return stateBlock.cursorVisible != 0;
    return source->IsCursorVisible();
}

void MouseImp::SetWindow(WindowHandle handle) {
    // A remote mouse keeps a null window, which makes SetPosition do nothing there.
    if (mode == Local)
        window = handle;
}

void MouseImp::Clear() {
    if (mode != Local)
        return;
    isMoved = false;
    SampleCursor(cursorX, cursorY);
    sampledX = cursorX;
    sampledY = cursorY;
    ClearButtons();
    // A change set left from before would be recorded as this update's.
    changes.Clear();
    // A button held across Clear would otherwise be sampled straight into the emptied states.
    waitForRelease = true;
}

void MouseImp::SetStateBlock(const void* data, std::uint32_t size) {
    if (mode != Remote || data == nullptr || size != sizeof(MouseStateBlock))
        return;
    std::memcpy(&stateBlock, data, sizeof(stateBlock));
    // IsMoved and the button queries read these members, not the block, so both are copied out.
    isMoved = stateBlock.moved != 0;
    std::copy(std::begin(stateBlock.buttons), std::end(stateBlock.buttons), buttons);
}

void MouseImp::GetStateBlock(const MouseStateBlock*& block, std::uint32_t& size) {
    if (mode != Local) {
        block = nullptr;
        size = 0;
        return;
    }
    std::copy(std::begin(buttons), std::end(buttons), stateBlock.buttons);
    stateBlock.reserved0 = 0;
    int x = 0;
    int y = 0;
    // The block carries picture coordinates, so the remote side needs no window to answer
    // GetPosition.
    GetPosition(x, y);
    stateBlock.x = x;
    stateBlock.y = y;
    stateBlock.inWindow = IsInWindow() ? 1 : 0;
    stateBlock.moved = isMoved ? 1 : 0;
    stateBlock.cursorVisible = IsCursorVisible() ? 1 : 0;
    stateBlock.reserved1 = 0;
    // Points into this mouse: the next call overwrites it, and it must not be used after the mouse
    // is gone.
    block = &stateBlock;
    size = sizeof(stateBlock);
}

bool MouseImp::GetChanges(MouseBlock& block, Core::Vector<std::uint8_t>& indices,
                          Core::Vector<KeyState>& states) const {
    block.sampledX = sampledX;
    block.sampledY = sampledY;
    block.moved = isMoved ? 1 : 0;
    block.cursorX = cursorX;
    block.cursorY = cursorY;
    // CopyTo stands first so that it runs even when isMoved is already true.
    return changes.CopyTo(indices, states) || isMoved;
}

void MouseImp::ApplyChanges(const MouseBlock& block, std::span<const std::uint8_t> indices,
                            std::span<const KeyState> states) {
    cursorX = block.cursorX;
    cursorY = block.cursorY;
    // A replayed cursor is where the record puts it; only that position
    // tells whether it is in the window.
    pointerOverWindow = true;
    // Movement is measured from this mouse's own last sample; the block's moved and sampled fields
    // are not used.
    isMoved = cursorX != sampledX || cursorY != sampledY;
    sampledX = cursorX;
    sampledY = cursorY;
    ClearButtons();
    // Unequal lengths use the shorter: 3 indices with 2 states set 2 buttons. For a repeated index
    // the last entry wins.
    const std::size_t pairs = std::min(indices.size(), states.size());
    for (std::size_t entry = 0; entry < pairs; ++entry) {
        if (indices[entry] < MouseButtonCount)
            buttons[indices[entry]] = states[entry];
    }
}

} // namespace Input
