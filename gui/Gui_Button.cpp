/*
 * Draws a push button from a skin image and tracks its look in one state index. Mouse, focus and
 * enabled handlers only set that index; Draw turns it into a skin frame through the frames table,
 * renders the skin, then puts the text inside the skin's centre slice. Position, size, visibility,
 * colour and opacity go to the base control and are mirrored in the image, which holds its own
 * copies. Construction while the HUD is loading skips the default look, and Load then supplies the
 * image and overlays.
 */
#include "gui/Gui_Button.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "gui/Gui_Display.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_ResourcePaths.h"
#include "input/Input_Mouse.h"
#include "renderer/Renderer_TextureRegistry.h"

namespace GUI {

namespace ButtonDetail {
const Core::ClassRegistration registration("GUI::Button", &Core::CreateInstance<Button>);

// The text colour of a disabled button.
constexpr Math::Color DisabledText{172.0f / 255.0f, 168.0f / 255.0f, 153.0f / 255.0f, 1.0f};

// Without a HUD this is false, so a button built on its own still gets the default skin.
bool HudLoading() {
    const HUD* hud = HUD::GetInstance();
    return hud != nullptr && hud->IsLoading();
}
} // namespace ButtonDetail

Button::Button() : Control(Math::Point2D(), 64.0f, 64.0f) {
    if (ButtonDetail::HudLoading())
        return;
    SetFont("DefaultFont");
    // Stored without applying: the image below is that skin already.
    skinName = "DefaultButtonSkin";
    // The image starts at 75 by 25 although the control starts at 64 by 64; OnResize is what
    // copies the button's size to it.
    skinImage = new (__FILE__, __LINE__)
        GuiImage(GetSkinPath("DefaultButtonSkin"), Math::Point2D(75.0f, 25.0f));
    skinImage->SetPosition({0.0f, 0.0f});
    state = focused ? Focused : Normal;
    LoadOverlays();
}

Button::~Button() = default;

// Called by the constructor and again by Load, because Save writes neither the arrow textures nor
// the text context.
void Button::LoadOverlays() {
    arrowTexture = Renderer::TextureRegistry::GetTexture(GetOverlayPath("ComboDown.png"), true);
    arrowDisabledTexture =
        Renderer::TextureRegistry::GetTexture(GetOverlayPath("ComboDownDisabled.png"), true);
    arrowContext = new (__FILE__, __LINE__) Engine::TextRenderContext();
}

const char* Button::GetClassName() const {
    return "GUI::Button";
}

std::uint32_t Button::GetSize() const {
    return sizeof(Button);
}

std::int32_t Button::GetStateFrame(std::int32_t forState) const {
    return forState >= 0 && forState < StateCount ? frames[forState] : -1;
}

// A negative table entry means the state has no frame of its own, and the image keeps the last one
// set: if Hover holds -1, entering from Normal still shows Normal's frame.
void Button::ApplyStateFrame() {
    if (!skinImage || state < 0 || state >= StateCount || frames[state] < 0)
        return;
    skinImage->SetFrame(static_cast<std::uint32_t>(frames[state]));
}

void Button::Refresh() {
    ApplyStateFrame();
    if (skinImage) {
        skinImage->PlaceSlices();
        skinImage->ComputeSlices();
    }
}

// The base call comes first so that the absolute position read afterwards includes the new point.
// The image takes absolute coordinates, not ones relative to a parent.
void Button::SetPosition(const Math::Point2D& point) {
    Control::SetPosition(point);
    if (skinImage)
        skinImage->SetPosition(GetAbsolutePosition());
}

void Button::SetVisible(bool value) {
    Control::SetVisible(value);
    if (skinImage)
        skinImage->SetVisible(value);
}

void Button::SetModulationColor(const Math::Color& value) {
    Control::SetModulationColor(value);
    if (skinImage)
        skinImage->SetColor(value);
}

// A disabled button drops the event before the base handler sees it. The handlers down to
// OnMouseMove use the same gate and leave the state alone.
void Button::OnClick() {
    if (IsEffectivelyEnabled())
        Control::OnClick();
}
void Button::OnEvent2() {
    if (IsEffectivelyEnabled())
        Control::OnEvent2();
}
void Button::OnMouseClick() {
    if (IsEffectivelyEnabled())
        Control::OnMouseClick();
}
void Button::OnMouseDoubleClick() {
    if (IsEffectivelyEnabled())
        Control::OnMouseDoubleClick();
}
void Button::OnMouseHover() {
    if (IsEffectivelyEnabled())
        Control::OnMouseHover();
}
void Button::OnMouseMove(const MouseEventArgs& args) {
    if (IsEffectivelyEnabled())
        Control::OnMouseMove(args);
}

void Button::OnMouseEnter() {
    if (!IsEffectivelyEnabled())
        return;
    state = Hover;
    Control::OnMouseEnter();
}

void Button::OnMouseLeave() {
    if (!IsEffectivelyEnabled())
        return;
    state = focused ? Focused : Normal;
    Control::OnMouseLeave();
}

// Release goes back to Hover even when the button has focus; the focused look returns in
// OnMouseLeave.
void Button::OnMouseUp(const MouseEventArgs& args) {
    if (!IsEffectivelyEnabled())
        return;
    state = Hover;
    Control::OnMouseUp(args);
}

void Button::OnMouseDown(const MouseEventArgs& args) {
    if (!IsEffectivelyEnabled())
        return;
    state = Pressed;
    Control::OnMouseDown(args);
}

void Button::OnResize() {
    if (skinImage) {
        skinImage->SetWidth(width);
        skinImage->SetHeight(height);
    }
    Control::OnResize();
}

// The replacement image has to be given its position again. With no image yet, one is made at the
// button's current size.
void Button::ApplySkin() {
    if (skinImage)
        skinImage = skinImage->CreateWithSkin(GetSkinPath(skinName));
    else
        skinImage =
            new (__FILE__, __LINE__) GuiImage(GetSkinPath(skinName), Math::Point2D(width, height));
    skinImage->SetPosition(GetAbsolutePosition());
}

void Button::UpdatePosition() {
    if (skinImage)
        skinImage->SetPosition(GetAbsolutePosition());
    Control::UpdatePosition();
}

// The input and focus handlers return early while the button is disabled, so none of them can
// overwrite Disabled before this runs again.
void Button::OnEnabledChanged() {
    state = IsEffectivelyEnabled() ? Normal : Disabled;
}

void Button::OnOpacityChanged() {
    if (skinImage)
        skinImage->SetOpacity(GetEffectiveOpacity());
}

void Button::GotFocus() {
    if (!IsEffectivelyEnabled())
        return;
    Control::GotFocus();
    // Focus that arrives with the left button held over the button is a
    // press: the pressed look stays.
    const HUD* hud = HUD::GetInstance();
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    // A missing HUD or mouse counts as not held, so focus then gives the Focused look.
    const bool heldOver = hud != nullptr && hud->GetControlUnderMouse() == this &&
                          mouse != nullptr && mouse->IsPressed(0);
    if (!heldOver)
        state = Focused;
}

void Button::LostFocus() {
    if (!IsEffectivelyEnabled())
        return;
    Control::LostFocus();
    state = Normal;
}

void Button::Draw(float) {
    if (!IsEffectivelyVisible() || !skinImage)
        return;
    // Applied on every draw, which is why the handlers can change the state without touching the
    // image.
    ApplyStateFrame();
    skinImage->SetDepth(stamp);
    const NRectangle clip = GetDrawClipRectangle();
    skinImage->Render(clip);
    Graphics* graphics = GetGraphics();
    if (text.empty() || graphics == nullptr)
        return;
    graphics->Reset();
    graphics->SetOpacity(GetEffectiveOpacity());
    const TRectangle& centre = skinImage->GetSlice(GuiImage::Centre);
    NRectangle textClip;
    // Text is confined to the overlap of the centre slice and the control's own clip, so a long
    // caption is cut instead of running over the border.
    Intersect(textClip, centre, clip);
    graphics->SetClipRectangle(textClip);
    graphics->SetColor(IsEffectivelyEnabled() ? textModulationColor : ButtonDetail::DisabledText);
    graphics->SetDepth(stamp + 0.1f);
    float textWidth = 0.0f, textHeight = 0.0f, lineHeight = 0.0f;
    if (font) {
        font->MeasureString(text, textWidth, textHeight);
        lineHeight = font->GetLineHeight();
    }
    float x = centre.GetLeft();
    // Centres only when there is room. With a centre slice at left 10 and 100 wide, text 60 wide
    // starts at 10 + 20, and the later nudge makes it 32; text 120 wide stays at the left edge and
    // starts at 12.
    if (centre.GetWidth() - textWidth > 0.0f)
        x += (centre.GetWidth() - textWidth) * 0.5f;
    float y = centre.GetBottom();
    // Vertical centring uses the height of one line, not the measured text height: 30 high with a
    // line of 20 adds 5.
    if (centre.GetHeight() - lineHeight > 0.0f)
        y += (centre.GetHeight() - lineHeight) * 0.5f;
    x += 2.0f;
    if (font) {
        graphics->DrawText(textContext, x, y, text, font);
        graphics->SubmitText(textContext);
    }
}

// The order is the base part, the frames, the state, then the image; Load must read them in
// exactly this order.
Core::File& Button::Save(Core::File& file) {
    Control::Save(file);
    for (std::int32_t frame : frames)
        file << frame;
    file << state;
    file.WriteObject(skinImage.Get());
    return file;
}

// Button's own values are read into locals and copied over only once the stream and the state's
// range have been checked, so a bad file leaves the frames, state and image as they were. The base
// part has already been loaded by then.
Core::File& Button::Load(Core::File& file) {
    const LoadSession session;
    Control::Load(file);
    std::int32_t readFrames[StateCount] = {frames[0], frames[1], frames[2], frames[3], frames[4]};
    std::int32_t readState = state;
    for (std::int32_t& frame : readFrames)
        file >> frame;
    file >> readState;
    Core::Ref<GuiImage> readImage;
    ReadCounted(file, readImage);
    // The button is only ever in one of its states.
    if (file.Failed() || !Core::RequireUsable(file, Core::IsWithin(readState, 0, StateCount - 1)))
        return file;
    for (int i = 0; i < StateCount; ++i)
        frames[i] = readFrames[i];
    state = readState;
    skinImage = readImage;
    LoadOverlays();
    return file;
}

} // namespace GUI
