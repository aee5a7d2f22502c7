#pragma once

// GUI::Button: the push button, one nine-slice skin image ("DefaultButtonSkin")
// whose frame follows the visual state, with its text centred on it (2
// pixels to the right). It raises its events only while effectively enabled.
//
// Visual states and their default frames:
//   0 normal   frame 0   the mouse left (unfocused), focus lost, enabled again
//   1 pressed  frame 1   a mouse button went down on it
//   2 hover    frame 2   the mouse entered, or a button was released on it
//   3 disabled frame 4   no longer effectively enabled
//   4 focused  frame 3   focus gained (unless the left button holds it down)
// A form's close button shows frames 4, 5, 6, 4, 4.
//
// A new button's control is 64 x 64 and its image 75 x 25 until it is
// resized; resizing sizes the image to the control.
//
// Record in an object graph (registered as "GUI::Button"): the control's,
// then the five frames and the state (int32 each) and the skin image (object
// reference).

#include "gui/Gui_Control.h"
#include "gui/Gui_GuiImage.h"

#include "engine/Engine_TextRenderContext.h"
#include "renderer/Renderer_ITexture.h"

namespace GUI {

class Button : public Control {
public:
    enum State : std::int32_t { Normal, Pressed, Hover, Disabled, Focused, StateCount };

    // The default button, unless the HUD is loading a saved game.
    Button();
    ~Button() override;

    int PushToScript(lua_State* state) override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override;

    void SetPosition(const Math::Point2D& point) override;
    using Control::SetPosition;
    void SetVisible(bool value) override;
    void SetModulationColor(const Math::Color& value) override;
    void OnClick() override;
    void OnEvent2() override;
    void OnMouseClick() override;
    void OnMouseDoubleClick() override;
    void OnMouseHover() override;
    void OnMouseMove(const MouseEventArgs& args) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseUp(const MouseEventArgs& args) override;
    void OnMouseDown(const MouseEventArgs& args) override;
    void OnResize() override;
    void ApplySkin() override;
    void Draw(float dt) override;
    void UpdatePosition() override;
    void OnEnabledChanged() override;
    void OnOpacityChanged() override;
    void GotFocus() override;
    void LostFocus() override;

    void SetFrameNormal(std::int32_t frame) { frames[Normal] = frame; }
    void SetFramePressed(std::int32_t frame) { frames[Pressed] = frame; }
    void SetFrameHover(std::int32_t frame) { frames[Hover] = frame; }
    void SetFrameDisabled(std::int32_t frame) { frames[Disabled] = frame; }
    void SetFrameFocused(std::int32_t frame) { frames[Focused] = frame; }
    std::int32_t GetStateFrame(std::int32_t forState) const;
    // The skin image shows the current state's frame; a state outside 0..4
    // changes nothing.
    void ApplyStateFrame();
    void Refresh();

    std::int32_t GetState() const { return state; }
    const Core::Ref<GuiImage>& GetSkinImage() const { return skinImage; }

    // The script table "Button" (Gui_ButtonBindings.cpp).
    static const BindingTable scriptBindings;

private:
    void LoadOverlays();

    // normal, pressed, hover, disabled, focused: the record's order.
    std::int32_t frames[StateCount] = {0, 1, 2, 4, 3};
    std::int32_t state = Normal;
    Core::Ref<GuiImage> skinImage;
    Core::Ref<Engine::TextRenderContext> arrowContext;
    Core::Ref<Renderer::ITexture> arrowTexture;
    Core::Ref<Renderer::ITexture> arrowDisabledTexture;
};

} // namespace GUI
