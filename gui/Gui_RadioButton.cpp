/*
 * Shows a radio button as one image whose frame stands for its state. The mouse and focus handlers
 * pick a look, ShowLook turns look and checked state into a frame, and Draw renders the frame set
 * last. A click goes through SetChecked, which also walks the parent's children to uncheck the
 * other radio buttons. The mouse, click and focus handlers do nothing while the control is not
 * effectively enabled. The image can be null, as after construction during a load, so methods test
 * it before use.
 */
#include "gui/Gui_RadioButton.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_ResourcePaths.h"

namespace GUI {

namespace RadioButtonDetail {
// Uses the same string that GetClassName returns, so a change to one needs the same change to the
// other.
const Core::ClassRegistration registration("GUI::RadioButton", &Core::CreateInstance<RadioButton>);
} // namespace RadioButtonDetail

RadioButton::RadioButton() : Control(Math::Point2D(), 64.0f, 64.0f) {
    const HUD* hud = HUD::GetInstance();
    // During a load no image is made here; Load takes the image and the checked state from the
    // record instead.
    if (hud != nullptr && hud->IsLoading())
        return;
    checked = 0;
    // The rectangles follow at the next update, as after any resize.
    width = height = DefaultSide;
    checkImage = new (__FILE__, __LINE__)
        GuiImage(GetSkinPath("DefaultRadioButtonSkin"), Math::Point2D(DefaultSide, DefaultSide));
    checkImage->SetPosition({0.0f, 0.0f});
    ShowLook(focused ? LookFocused : LookNormal);
}

RadioButton::~RadioButton() = default;

const char* RadioButton::GetClassName() const {
    return "GUI::RadioButton";
}

std::uint32_t RadioButton::GetSize() const {
    return sizeof(RadioButton);
}

void RadioButton::ShowLook(Look look) {
    // A pressed look (4) on a checked button gives frame 4 + 5 = 9. The frame stays in the image,
    // so changing checked alone does not alter the picture until this runs again.
    if (checkImage)
        checkImage->SetFrame(FrameOf(look, checked != 0));
}

void RadioButton::SetChecked(bool value) {
    // Handlers run below may release this control; the extra reference keeps its members valid up
    // to the last ShowLook.
    const Core::Ref<Control> keepAlive(this);
    if (!checked && value) {
        // Set before the event, so a handler that calls SetChecked(true) again takes the else
        // branch and does not raise the event a second time. The siblings are unchecked only after
        // the handlers return.
        checked = 1;
        OnCheckedChanged();
        if (parent != nullptr) {
            // By index, each sibling held: handlers may change the group.
            for (std::size_t i = 0; parent != nullptr && i < parent->GetChildren().size(); ++i) {
                const Core::Ref<Control> sibling = parent->GetChildren()[i];
                auto* radio = dynamic_cast<RadioButton*>(sibling.Get());
                // Passing false sends the sibling into the else branch, which raises no event and
                // walks no siblings, so the recursion stops one level down.
                if (radio != nullptr && radio != this && radio->checked)
                    radio->SetChecked(false);
            }
        }
    } else {
        // Also reached when true is set on a button already checked: the group stays as it is and
        // just the look is refreshed.
        checked = value ? 1 : 0;
    }
    // Focus is tested first, so the disabled look appears only on a button without focus.
    ShowLook(focused ? LookFocused : !IsEffectivelyEnabled() ? LookDisabled : LookNormal);
}

void RadioButton::OnCheckedChanged() {
    InvokeHandlers(checkedChangedHandlers, this);
}

void RadioButton::SetPosition(const Math::Point2D& point) {
    Control::SetPosition(point);
    if (checkImage)
        checkImage->SetPosition(GetAbsolutePosition());
}

void RadioButton::SetVisible(bool value) {
    Control::SetVisible(value);
    if (checkImage)
        checkImage->SetVisible(value);
}

void RadioButton::SetModulationColor(const Math::Color& value) {
    Control::SetModulationColor(value);
    if (checkImage)
        checkImage->SetColor(value);
}

void RadioButton::OnClick() {
    if (!IsEffectivelyEnabled())
        return;
    // The group is updated before the base class handles the click.
    SetChecked(true);
    Control::OnClick();
}
void RadioButton::OnEvent2() {
    if (IsEffectivelyEnabled())
        Control::OnEvent2();
}
void RadioButton::OnMouseClick() {
    if (IsEffectivelyEnabled())
        Control::OnMouseClick();
}
void RadioButton::OnMouseDoubleClick() {
    if (IsEffectivelyEnabled())
        Control::OnMouseDoubleClick();
}
void RadioButton::OnMouseHover() {
    if (IsEffectivelyEnabled())
        Control::OnMouseHover();
}
void RadioButton::OnMouseMove(const MouseEventArgs& args) {
    if (IsEffectivelyEnabled())
        Control::OnMouseMove(args);
}

void RadioButton::OnMouseEnter() {
    if (!IsEffectivelyEnabled())
        return;
    ShowLook(LookHover);
    Control::OnMouseEnter();
}

void RadioButton::OnMouseLeave() {
    if (!IsEffectivelyEnabled())
        return;
    ShowLook(focused ? LookFocused : LookNormal);
    Control::OnMouseLeave();
}

void RadioButton::OnMouseUp(const MouseEventArgs& args) {
    if (!IsEffectivelyEnabled())
        return;
    ShowLook(LookHover);
    Control::OnMouseUp(args);
}

void RadioButton::OnMouseDown(const MouseEventArgs& args) {
    if (!IsEffectivelyEnabled())
        return;
    ShowLook(LookPressed);
    Control::OnMouseDown(args);
}

void RadioButton::OnResize() {
    if (checkImage) {
        checkImage->SetWidth(width);
        checkImage->SetHeight(height);
    }
    Control::OnResize();
}

void RadioButton::ApplySkin() {
    if (checkImage)
        checkImage = checkImage->CreateWithSkin(GetSkinPath(skinName));
    else
        checkImage =
            new (__FILE__, __LINE__) GuiImage(GetSkinPath(skinName), Math::Point2D(width, height));
    checkImage->SetPosition(GetAbsolutePosition());
}

void RadioButton::Draw(float) {
    if (!IsEffectivelyVisible() || !checkImage)
        return;
    checkImage->SetDepth(stamp);
    checkImage->Render(GetDrawClipRectangle());
}

void RadioButton::UpdatePosition() {
    if (checkImage)
        checkImage->SetPosition(GetAbsolutePosition());
    Control::UpdatePosition();
}

void RadioButton::OnEnabledChanged() {
    ShowLook(IsEffectivelyEnabled() ? LookNormal : LookDisabled);
}

void RadioButton::OnOpacityChanged() {
    if (checkImage)
        checkImage->SetOpacity(GetEffectiveOpacity());
}

void RadioButton::GotFocus() {
    if (!IsEffectivelyEnabled())
        return;
    Control::GotFocus();
    ShowLook(LookFocused);
}

void RadioButton::LostFocus() {
    if (!IsEffectivelyEnabled())
        return;
    Control::LostFocus();
    ShowLook(LookNormal);
}

Core::File& RadioButton::Save(Core::File& file) {
    Control::Save(file);
    file.WriteObject(checkImage.Get());
    file << checked;
    return file;
}

Core::File& RadioButton::Load(Core::File& file) {
    const LoadSession session;
    Control::Load(file);
    // Image and checked state go into locals first, so a record that ends early leaves both
    // members as they were. The order of reads must match the writes in Save.
    Core::Ref<GuiImage> readImage;
    ReadCounted(file, readImage);
    std::uint8_t readChecked = checked;
    file >> readChecked;
    if (file.Failed())
        return file;
    checkImage = readImage;
    checked = readChecked;
    return file;
}

} // namespace GUI
