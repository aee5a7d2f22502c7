#pragma once

// Input::Mouse: the engine's mouse.
//
// Once per update the local mouse samples the cursor and the three buttons;
// each button keeps the five state bytes of a key (Input::KeyState). Positions
// are client pixels of the mouse's window with y counted up from the bottom
// row. The same interface serves a remote player's mouse, whose state comes
// from a 28-byte state block received over the network, and it reports and
// applies the per-update change sets of replays.
//
// Inside, the cursor is kept in screen coordinates (y down), as the system
// gives it; replays store those values as they are, negative ones included.
//
// A window may show the picture the game draws at another size than the
// picture's own (a full screen larger than the picture: see
// Math_Letterbox.h). Given the picture's size, the mouse speaks the
// picture's pixels: the client area is then the picture as it is shown
// (scaled to fit, or at its own size where the renderer cannot scale it),
// and a pointer over a bar beside it is outside the window.
//
// Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "input/Input_DeviceSource.h"
#include "input/Input_KeyState.h"
#include "math/Math_Point2D.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace Input {

enum MouseButton : int { MouseLeft = 0, MouseMiddle = 1, MouseRight = 2, MouseButtonCount = 3 };

// The state block a mouse sends over the network, 28 bytes.
struct MouseStateBlock {
    KeyState buttons[MouseButtonCount]; // left, middle, right
    std::uint8_t reserved0 = 0;
    std::int32_t x = 0; // client coordinates, y up, as GetPosition reports them
    std::int32_t y = 0;
    std::uint8_t inWindow = 0;
    std::uint8_t moved = 0;
    std::uint8_t cursorVisible = 0;
    std::uint8_t reserved1 = 0;
};

static_assert(sizeof(MouseStateBlock) == 28);
static_assert(offsetof(MouseStateBlock, x) == 16 && offsetof(MouseStateBlock, y) == 20);
static_assert(offsetof(MouseStateBlock, inWindow) == 24 &&
              offsetof(MouseStateBlock, cursorVisible) == 26);

// The mouse's part of a replay frame: five 32-bit values, screen coordinates.
struct MouseBlock {
    std::int32_t sampledX = 0;
    std::int32_t sampledY = 0;
    std::int32_t moved = 0;
    std::int32_t cursorX = 0;
    std::int32_t cursorY = 0;
};

static_assert(sizeof(MouseBlock) == 20);

class Mouse : public Core::Object {
public:
    // A mouse kept as the process-wide one stops being it.
    ~Mouse() override;

    // Samples the mouse (local mice; a remote one does nothing).
    virtual void Update() = 0;

    // Moves the cursor to client (x, y), y up; nothing without a window.
    virtual void SetPosition(int x, int y) = 0;
    // The position below as a point.
    virtual Math::Point2D GetPosition() const = 0;
    // Client coordinates with y up, clamped to the client area; (0, 0)
    // without a window. A remote mouse reports its state block's values.
    virtual void GetPosition(int& x, int& y) const = 0;
    virtual int GetPositionX() const = 0;
    virtual int GetPositionY() const = 0;
    // Whether the cursor lies in the window's client area.
    virtual bool IsInWindow() const = 0;
    // Whether the last update (or applied change set) moved the cursor.
    virtual bool IsMoved() const = 0;

    // The button's states; false for a button other than 0, 1 and 2.
    virtual bool IsPressed(int button) const = 0;
    virtual bool IsTriggered(int button) const = 0;
    virtual bool IsDown(int button) const = 0;
    virtual bool IsUp(int button) const = 0;

    // Local mice: shows or hides the system cursor (absolute, not counted).
    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorVisible() const = 0;

    // The window whose client area positions refer to (local mice; a remote
    // mouse has none).
    virtual void SetWindow(WindowHandle window) = 0;
    virtual WindowHandle GetWindow() const = 0;

    // Local mice: not moved, the cursor sampled afresh, every button state
    // zero, the change set emptied, and a wait: until the cursor rests and no
    // button is held, Update leaves the states alone.
    virtual void Clear() = 0;

    // Remote mice: takes a 28-byte state block (anything else is refused).
    virtual void SetStateBlock(const void* data, std::uint32_t size) = 0;
    // Local mice: the state block of the current state, and 28; a remote
    // mouse gives null and 0.
    virtual void GetStateBlock(const MouseStateBlock*& block, std::uint32_t& size) = 0;

    // Writes the mouse block. With an empty change set returns whether the
    // cursor moved (both lists empty); otherwise copies the change set
    // (button indices and their states) and returns true.
    virtual bool GetChanges(MouseBlock& block, Core::Vector<std::uint8_t>& indices,
                            Core::Vector<KeyState>& states) const = 0;
    // Takes the block's cursor position, every button state to zero, then
    // each listed button its state. Indices above 2 are ignored; lists of
    // different lengths are walked to the shorter length.
    virtual void ApplyChanges(const MouseBlock& block, std::span<const std::uint8_t> indices,
                              std::span<const KeyState> states) = 0;
    // Local mice: the size of the picture the window shows, in the
    // picture's own pixels (the renderer's width and height); positions are
    // that picture's pixels wherever and however large the window shows it.
    // A size that is not positive (the start) takes the client area's own.
    virtual void SetPictureSize(int width, int height) = 0;
    // Local mice: whether the window shows the picture scaled to fit it
    // (Math::Letterbox::Fit; the start), or at its own size in its
    // bottom-left corner (Math::Letterbox::AtOwnSize), as a renderer that
    // cannot scale it draws it. Positions follow the picture as shown.
    virtual void SetPictureScaled(bool scaled) = 0;

    // Makes the local mouse on the process-wide device source and keeps it
    // as the process-wide mouse, until it is destroyed.
    static Core::Ref<Mouse> Create();
    // The process-wide mouse, or null.
    static Mouse* GetInstance();
    // A mouse fed from the network; not kept.
    static Core::Ref<Mouse> CreateRemote();
};

} // namespace Input
