#pragma once

// Input::MouseImp: the mouse of Input_Mouse.h.

#include "input/Input_InputChanges.h"
#include "input/Input_Mouse.h"
#include "math/Math_Letterbox.h"

struct BindingTable;

namespace Input {

class MouseImp : public Mouse {
public:
    enum Mode : int { Local = 0, Remote = 1 };

    // A local mouse samples the cursor from source at once; a remote one
    // only holds what SetStateBlock gives it.
    MouseImp(DeviceSource& source, Mode mode);

    int PushToScript(lua_State* state) override;
    // The script table "MouseImp" (Input_MouseImpBindings.cpp).
    static const BindingTable scriptBindings;

    void Update() override;
    void SetPosition(int x, int y) override;
    Math::Point2D GetPosition() const override;
    void GetPosition(int& x, int& y) const override;
    int GetPositionX() const override;
    int GetPositionY() const override;
    bool IsInWindow() const override;
    bool IsMoved() const override { return isMoved; }
    bool IsPressed(int button) const override;
    bool IsTriggered(int button) const override;
    bool IsDown(int button) const override;
    bool IsUp(int button) const override;
    void ShowCursor(bool show) override;
    bool IsCursorVisible() const override;
    void SetWindow(WindowHandle handle) override;
    WindowHandle GetWindow() const override { return window; }
    void Clear() override;
    void SetStateBlock(const void* data, std::uint32_t size) override;
    void GetStateBlock(const MouseStateBlock*& block, std::uint32_t& size) override;
    bool GetChanges(MouseBlock& block, Core::Vector<std::uint8_t>& indices,
                    Core::Vector<KeyState>& states) const override;
    void ApplyChanges(const MouseBlock& block, std::span<const std::uint8_t> indices,
                      std::span<const KeyState> states) override;
    void SetPictureSize(int width, int height) override;
    void SetPictureScaled(bool scaled) override;

    Mode GetMode() const { return mode; }
    bool IsWaitingForRelease() const { return waitForRelease; }
    // The cursor as the mouse knows it, in screen coordinates.
    int GetCursorX() const { return cursorX; }
    int GetCursorY() const { return cursorY; }
    // The change set of the last update.
    const InputChanges& GetChangeSet() const { return changes; }

private:
    // The button's record; an empty one for an index other than 0 to 2.
    const KeyState& StateOf(int button) const;
    bool GetClientArea(ClientArea& area) const;
    // Where the picture shows in a client area of that size.
    Math::Letterbox PlacePicture(const ClientArea& area) const;
    // The picture pixel under the cursor (past the picture's edges when the
    // cursor is beside it), and whether the picture shows there.
    struct PicturePixel {
        Math::Letterbox picture;
        int column = 0;
        int row = 0; // y down
        bool shown = false;
    };
    PicturePixel CursorOnPicture(const ClientArea& area) const;
    // Takes the cursor position and whether the pointer is over the window
    // from the source.
    void SampleCursor(int& x, int& y);
    void ClearButtons();

    MouseStateBlock stateBlock;
    KeyState buttons[MouseButtonCount];
    Mode mode;
    int sampledX = 0;
    int sampledY = 0;
    bool waitForRelease = true;
    bool isMoved = false;
    int cursorX = 0;
    int cursorY = 0;
    InputChanges changes;
    WindowHandle window = nullptr;
    DeviceSource* source;
    // The picture's own size; 0 takes the client area's.
    int pictureWidth = 0;
    int pictureHeight = 0;
    // The window scales the picture to fit; otherwise it shows it at its
    // own size in its bottom-left corner.
    bool pictureScaled = true;
    // The source's word at the last sample: the pointer has not left the
    // window (the position still decides).
    bool pointerOverWindow = true;
};

} // namespace Input
