#pragma once

// GUI::RadioButton: a small check mark, one skin image
// ("DefaultRadioButtonSkin", 13 x 13) whose frame shows both the checked
// state and the visual state. The radio buttons that are children of one
// parent form a group: checking one unchecks the others. It draws no text.
//
// Frames:
//   visual state   unchecked  checked
//   focused            0         5
//   normal             1         6
//   disabled           2         7
//   hover              3         8
//   pressed            4         9
//
// Record in an object graph (registered as "GUI::RadioButton"): the
// control's, then the image (object reference) and checked (byte). The
// checked-changed handlers are not saved.

#include "gui/Gui_Control.h"
#include "gui/Gui_GuiImage.h"

namespace GUI {

class RadioButton : public Control {
public:
    enum Look : std::int32_t { LookFocused, LookNormal, LookDisabled, LookHover, LookPressed };
    // The frame of a look: looks 0 to 4 unchecked, plus this when checked.
    static constexpr std::uint32_t CheckedFrameOffset = 5;
    static constexpr float DefaultSide = 13.0f;

    // The default radio button, unless the HUD is loading a saved game.
    RadioButton();
    ~RadioButton() override;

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
    // Raises the checked-changed event.
    virtual void OnCheckedChanged();

    // Checking an unchecked one raises the event, then unchecks the checked
    // siblings; unchecking raises nothing.
    void SetChecked(bool value);
    bool GetChecked() const { return checked != 0; }

    template <typename T>
    void AddCheckedChangedHandler(T* target, void (T::*function)(Control*)) {
        AddHandlerTo(checkedChangedHandlers, target, function);
    }

    const Core::Ref<GuiImage>& GetCheckImage() const { return checkImage; }
    static std::uint32_t FrameOf(Look look, bool isChecked) {
        return static_cast<std::uint32_t>(look) + (isChecked ? CheckedFrameOffset : 0);
    }

    // The script table "RadioButton" (Gui_RadioButtonBindings.cpp).
    static const BindingTable scriptBindings;

private:
    void ShowLook(Look look);

    Core::Vector<std::unique_ptr<ControlHandler>> checkedChangedHandlers;
    Core::Ref<GuiImage> checkImage;
    std::uint8_t checked = 0;
};

} // namespace GUI
