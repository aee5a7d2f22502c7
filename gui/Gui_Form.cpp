/*
 * Builds a window from four border images, a close button and a background picture around the
 * client area. A changed border or outer size is stored first; the images and the button are then
 * resized and placed from it. A press on the caption records an offset, and later frames move the
 * form by it until the release. The HUD knows which form is active and which is modal; Draw asks
 * it each frame to choose the tint and to flash a form that was clicked outside.
 */
#include "gui/Gui_Form.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "gui/Gui_Display.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_MousePosition.h"
#include "gui/Gui_ResourcePaths.h"
#include "input/Input_Mouse.h"
#include "renderer/Renderer_TextureRegistry.h"

#include <algorithm>

namespace GUI {

namespace FormDetail {
const Core::ClassRegistration registration("GUI::Form", &Core::CreateInstance<Form>);

constexpr Math::Color ActiveColor{2.0f / 255.0f, 106.0f / 255.0f, 254.0f / 255.0f, 1.0f};
constexpr Math::Color InactiveColor{129.0f / 255.0f, 169.0f / 255.0f, 232.0f / 255.0f, 1.0f};

bool HudLoading() {
    const HUD* hud = HUD::GetInstance();
    return hud != nullptr && hud->IsLoading();
}

Core::Ref<GuiImage> MakeImage(float width, float height, std::uint32_t frame) {
    Core::Ref<GuiImage> image(new (__FILE__, __LINE__)
                                  GuiImage(GetSkinPath("DefaultFormSkin"), {width, height}));
    image->SetFrame(frame);
    return image;
}

NRectangle DisplayRectangle() {
    return {0.0f, 0.0f, static_cast<float>(GetScreenWidth()),
            static_cast<float>(GetScreenHeight())};
}
} // namespace FormDetail

Form::Form() : Control(Math::Point2D(), 64.0f, 64.0f) {
    inactiveModulationColor = Math::Color::Black;
    // While the HUD is loading, the form stays bare, since Load brings in the images, the button
    // and the sizes. Without a HUD it is built in full.
    if (FormDetail::HudLoading())
        return;
    // 1.
    captionHeight = DefaultCaptionHeight;
    bottomBorderHeight = leftBorderWidth = rightBorderWidth = DefaultBorder;
    modal = 0;
    width = height = DefaultSize;
    // 2.
    const float sideHeight = height - captionHeight - bottomBorderHeight;
    // Frames 0 to 3 of the skin are caption, left side, right side and bottom; the close button
    // below uses 4 to 6.
    captionImage = FormDetail::MakeImage(DefaultSize, captionHeight, 0);
    bottomImage = FormDetail::MakeImage(DefaultSize, bottomBorderHeight, 3);
    leftImage = FormDetail::MakeImage(leftBorderWidth, sideHeight, 1);
    rightImage = FormDetail::MakeImage(rightBorderWidth, sideHeight, 2);
    // 3. The close button.
    dragging = 0;
    closeButton = new (__FILE__, __LINE__) Button();
    SizeCloseButton();
    PlaceCloseButton();
    closeButton->SetSkin("DefaultFormSkin");
    closeButton->SetFrameNormal(4);
    closeButton->SetFramePressed(5);
    closeButton->SetFrameHover(6);
    closeButton->SetFrameDisabled(4);
    closeButton->SetFrameFocused(4);
    closeButton->ApplyStateFrame();
    closeButton->SetTabStop(false);
    // In the caption bar: clipped by the form's outer rectangle.
    closeButton->SetClipMode(ClipByRectangle);
    // The system's own name for it.
    closeButton->SetName("CloseCloseClose");
    closeButton->SetEnterClicks(false);
    AttachCloseHandler();
    AddControl(closeButton);
    // 4.
    SetPicture(GetSkinFilePath("Gray.png"));
    // 5.
    SetPosition(Math::Point2D());
    SetFont("DefaultFont");
    // 6.
    flashTimer = flashDuration = 0.0f;
    closeButtonVisible = 1;
    showOnlyControls = 0;
    clickedOutside = 0;
    flashPhase = 1;
    // 7.
    modulationColor = FormDetail::ActiveColor;
    inactiveModulationColor = FormDetail::InactiveColor;
}

Form::~Form() {
    // The close button may outlive the form: its handler must not call a
    // freed form.
    if (closeButton)
        closeButton->RemoveHandlersOf(this);
}

void Form::AttachCloseHandler() {
    if (closeButton)
        closeButton->AddHandler(ClickEvent, this, &Form::OnCloseButtonClick);
}

const char* Form::GetClassName() const {
    return "GUI::Form";
}

std::uint32_t Form::GetSize() const {
    return sizeof(Form);
}

void Form::Close() {
    OnClosing();
    Destroy();
}

void Form::OnCloseButtonClick(Control*) {
    Close();
}

// A form turned modal replaces the HUD's previous modal form, whose flag is cleared directly
// because the HUD's entry is overwritten right after. Turning it off clears that entry only if it
// still names this form, so another form stays modal.
void Form::SetModal(bool value) {
    const std::uint8_t wanted = value ? 1 : 0;
    if (wanted == modal)
        return;
    modal = wanted;
    HUD* hud = HUD::GetInstance();
    if (hud == nullptr)
        return;
    if (value) {
        if (auto* previous = dynamic_cast<Form*>(hud->GetModalForm()); previous != nullptr)
            previous->modal = 0;
        hud->SetModalForm(this);
    } else if (hud->GetModalForm() == this) {
        hud->SetModalForm(nullptr);
    }
}

void Form::SetShowOnlyControls(bool value) {
    showOnlyControls = value ? 1 : 0;
    UpdateCloseButtonVisibility();
}

void Form::SetCloseButtonVisible(bool value) {
    closeButtonVisible = value ? 1 : 0;
    UpdateCloseButtonVisibility();
}

// The button shows only when the form is visible, its skin is drawn and the button is wanted, so
// the setters of these three conditions end with this call.
void Form::UpdateCloseButtonVisibility() {
    if (!closeButton)
        return;
    closeButton->SetVisible(IsEffectivelyVisible() && !showOnlyControls && closeButtonVisible);
}

void Form::SetPicture(const Core::String& path) {
    pictureName = path;
    picture = Renderer::TextureRegistry::GetTexture(pictureName, true);
    pictureContext = new (__FILE__, __LINE__) Engine::TextRenderContext();
}

// The new height is stored first, since the steps below compute from it. The button is sized
// before it is placed, because its place depends on its size. UpdatePosition comes last, placing
// the images again at their final size and then running the base class's update. The other three
// border setters keep the same order.
void Form::SetCaptionHeight(float value) {
    captionHeight = value;
    SetPosition(position);
    ResizeImages();
    SizeCloseButton();
    PlaceCloseButton();
    UpdatePosition();
}

void Form::SetBottomBorderHeight(float value) {
    bottomBorderHeight = value;
    SetPosition(position);
    ResizeImages();
    SizeCloseButton();
    PlaceCloseButton();
    UpdatePosition();
}

void Form::SetLeftBorderWidth(float value) {
    leftBorderWidth = value;
    SetPosition(position);
    ResizeImages();
    SizeCloseButton();
    PlaceCloseButton();
    UpdatePosition();
}

void Form::SetRightBorderWidth(float value) {
    rightBorderWidth = value;
    SetPosition(position);
    ResizeImages();
    SizeCloseButton();
    PlaceCloseButton();
    UpdatePosition();
}

// Only the active form reacts, and a flash already running is not restarted; Draw clears
// clickedOutside when the flash is over.
void Form::NotifyClickedOutside() {
    const HUD* hud = HUD::GetInstance();
    if (hud != nullptr && hud->GetActiveForm() == this && !clickedOutside)
        clickedOutside = 1;
}

// Coordinates grow upwards from the form's bottom-left corner. With height 300, caption 24 and
// bottom border 4, the caption sits 276 above the corner, and the sides start at 4 and are 272
// high, so the pieces meet exactly.
void Form::PlaceImages() {
    const Math::Point2D a = GetAbsolutePosition();
    if (captionImage)
        captionImage->SetPosition({a.x, a.y + height - captionHeight});
    if (bottomImage)
        bottomImage->SetPosition(a);
    if (leftImage)
        leftImage->SetPosition({a.x, a.y + bottomBorderHeight});
    if (rightImage)
        rightImage->SetPosition({a.x + width - rightBorderWidth, a.y + bottomBorderHeight});
}

void Form::ResizeImages() {
    const float sideHeight = height - captionHeight - bottomBorderHeight;
    const auto size = [](const Core::Ref<GuiImage>& image, float w, float h) {
        if (image) {
            image->SetWidth(w);
            image->SetHeight(h);
        }
    };
    size(captionImage, width, captionHeight);
    size(bottomImage, width, bottomBorderHeight);
    size(leftImage, leftBorderWidth, sideHeight);
    size(rightImage, rightBorderWidth, sideHeight);
}

// The side is the caption height less 2, held between 2 and 20: a caption of 24 gives 20, one of
// 12 gives 10, one of 3 gives 2.
void Form::SizeCloseButton() {
    if (!closeButton)
        return;
    // NaN gives the smallest side.
    const float side = std::clamp(captionHeight - 2.0f, 2.0f, 20.0f);
    closeButton->SetControlSize(side == side ? side : 2.0f, side == side ? side : 2.0f);
}

// Counted from the client area's bottom-left corner, the result leaves 2 pixels to the form's
// outer right and top edges. With width 200, left border 4 and a 20-pixel button, x is 174, and 4
// + 174 + 20 = 198.
void Form::PlaceCloseButton() {
    if (!closeButton)
        return;
    const float w = closeButton->GetWidth();
    const float h = closeButton->GetHeight();
    closeButton->SetPosition(
        Math::Point2D(width - leftBorderWidth - w - 2.0f, height - bottomBorderHeight - h - 2.0f));
}

// The border images are not child controls and do not follow the form by themselves. They are
// placed after the base class has taken the point, because PlaceImages reads the absolute
// position.
void Form::SetPosition(const Math::Point2D& point) {
    Control::SetPosition(point);
    PlaceImages();
}

void Form::SetVisible(bool value) {
    Control::SetVisible(value);
    UpdateCloseButtonVisibility();
}

void Form::OnMouseUp(const MouseEventArgs& args) {
    dragging = 0;
    dragOffset = Math::Point2D();
    Control::OnMouseUp(args);
}

void Form::OnMouseDown(const MouseEventArgs& args) {
    if (IsMouseOnCaption() && !showOnlyControls) {
        dragging = 1;
        const Math::Point2D mouse = GetGuiMousePosition();
        // The offset stays fixed during the drag. Mouse (130, 220) on a form at (100, 50) gives
        // (30, 170); once the mouse is at (140, 225), UpdateBeforeChildren moves the form to (110,
        // 55).
        dragOffset = {mouse.x - position.x, mouse.y - position.y};
    } else {
        dragging = 0;
        dragOffset = Math::Point2D();
    }
    Control::OnMouseDown(args);
}

void Form::OnResize() {
    ResizeImages();
    SizeCloseButton();
    PlaceCloseButton();
    SetPosition(position);
    Control::OnResize();
}

void Form::ApplySkin() {
    const Core::String path = GetSkinPath(skinName);
    for (Core::Ref<GuiImage>* image : {&captionImage, &bottomImage, &leftImage, &rightImage})
        if (*image)
            *image = (*image)->CreateWithSkin(path);
    if (closeButton)
        closeButton->SetSkin(skinName);
    SetPosition(position);
}

// ProcessFrame calls this before it processes the children, so they already find the form at its
// new place in the same frame.
void Form::UpdateBeforeChildren(float) {
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    if (dragging && mouse != nullptr && mouse->IsMoved()) {
        const Math::Point2D at = GetGuiMousePosition();
        SetPosition(Math::Point2D(at.x - dragOffset.x, at.y - dragOffset.y));
    }
}

// Within a parent, only the part of the caption inside the parent's clipped client area counts, so
// a cut-off part starts no drag.
bool Form::IsMouseOnCaption() const {
    const Math::Point2D a = GetAbsolutePosition();
    NRectangle caption(a.x, a.y + height - captionHeight, width, captionHeight);
    if (parent != nullptr) {
        NRectangle cut;
        // The cut is used even when it is empty.
        Intersect(cut, caption, parent->GetClippedClientRectangle());
        caption = cut;
    }
    const Math::Point2D mouse = GetGuiMousePosition();
    return caption.IsInside(mouse.x, mouse.y);
}

void Form::UpdatePosition() {
    PlaceImages();
    Control::UpdatePosition();
}

void Form::OnOpacityChanged() {
    const float effective = GetEffectiveOpacity();
    for (const Core::Ref<GuiImage>& image : {captionImage, bottomImage, leftImage, rightImage})
        if (image)
            image->SetOpacity(effective);
    if (closeButton)
        closeButton->SetOpacity(effective);
}

// Passes the loss on to the children and forgets the tab position: from -1 the next TAB starts its
// search at entry 0, and ApplyTabFocus finds no earlier entry to take the focus from. Each child
// is held by a counted copy while its LostFocus runs.
void Form::LostFocus() {
    if (!IsEffectivelyEnabled())
        return;
    tabCursor = previousTabCursor = -1;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Core::Ref<Control> child = children[i];
        child->LostFocus();
    }
}

void Form::UpdateClientRectangle() {
    clientRectangle = NRectangle(rectangle.GetLeft() + leftBorderWidth,
                                 rectangle.GetBottom() + bottomBorderHeight,
                                 rectangle.GetWidth() - rightBorderWidth - leftBorderWidth,
                                 rectangle.GetHeight() - captionHeight - bottomBorderHeight);
}

void Form::CollectCountedControls(Core::Vector<Control*>& out) const {
    Control::CollectCountedControls(out);
    if (closeButton)
        out.push_back(closeButton.Get());
}

void Form::DropCountedControl(const Control* target) {
    // Giving up closeButton may release the last reference, yet target is still handed to the base
    // class below; this copy keeps it alive until the end.
    const Core::Ref<Control> keep(const_cast<Control*>(target));
    if (closeButton.Get() == target) {
        closeButton->RemoveHandlersOf(this);
        closeButton = nullptr;
    }
    Control::DropCountedControl(target);
}

void Form::Draw(float dt) {
    if (showOnlyControls || !IsEffectivelyVisible())
        return;
    const HUD* hud = HUD::GetInstance();
    const bool active = hud != nullptr && hud->GetActiveForm() == this;
    // 1.
    const float depth = stamp;
    Math::Color color = active ? modulationColor : inactiveModulationColor;
    // 2. The flash.
    if (active && clickedOutside) {
        // The phase starts at 1, so the inactive colour shows first, and the two colours then
        // alternate whenever flashTimer passes FlashToggleTime. flashDuration adds up the whole
        // flash; once it is past FlashDuration, the flash fields return to their starting values,
        // ready for the next click outside.
        flashTimer += dt;
        if (flashTimer > FlashToggleTime) {
            flashTimer = 0.0f;
            flashPhase = flashPhase ? 0 : 1;
        }
        color = flashPhase ? inactiveModulationColor : modulationColor;
        flashDuration += dt;
        if (flashDuration > FlashDuration) {
            color = modulationColor;
            flashDuration = 0.0f;
            flashTimer = 0.0f;
            clickedOutside = 0;
            flashPhase = 1;
        }
    }
    drawnColor = color;
    // 3. The skin, cut to the parent's (unclipped) client area.
    const NRectangle clip =
        parent != nullptr ? parent->GetClientRectangle() : FormDetail::DisplayRectangle();
    for (const Core::Ref<GuiImage>& image : {captionImage, bottomImage, leftImage, rightImage}) {
        if (!image)
            continue;
        image->SetDepth(depth);
        image->SetColor(color);
        image->Render(clip);
    }
    Graphics* graphics = GetGraphics();
    if (graphics == nullptr)
        return;
    // 4. The picture.
    graphics->Reset();
    graphics->SetOpacity(captionImage ? captionImage->GetOpacity() : GetEffectiveOpacity());
    graphics->SetDepth(depth);
    graphics->SetLinearFiltering(true);
    if (pictureContext) {
        graphics->DrawImage(pictureContext, TRectangle(clippedClientRectangle), picture);
        graphics->Submit(pictureContext);
    }
    graphics->SetLinearFiltering(false);
    // 5. The caption text in the caption's centre piece.
    if (!captionImage || !font)
        return;
    const TRectangle& centre = captionImage->GetSlice(GuiImage::Centre);
    graphics->SetClipRectangle(centre);
    graphics->SetFont(font);
    // ProcessFrame raises the stamp counter by 1 per control, so a tenth puts the text above the
    // form's own skin and still below the next whole step.
    graphics->SetDepth(depth + 0.1f);
    graphics->SetColor(textModulationColor);
    const float lineHeight = font->GetLineHeight();
    const float y = lineHeight < centre.GetHeight()
                        ? centre.GetBottom() + (centre.GetHeight() - lineHeight) * 0.5f
                        : centre.GetBottom();
    graphics->DrawText(textContext, centre.GetLeft(), y, text, font);
    graphics->SubmitText(textContext);
}

Core::File& Form::Save(Core::File& file) {
    Control::Save(file);
    // The order of these writes is the record's layout, and Load reads it back in the same
    // sequence, so the two have to change together.
    for (GuiImage* image :
         {captionImage.Get(), bottomImage.Get(), leftImage.Get(), rightImage.Get()})
        file.WriteObject(image);
    file.WriteObject(closeButton.Get());
    file << pictureName << closeButtonVisible << showOnlyControls << clickedOutside << flashPhase
         << modal << flashTimer << flashDuration << captionHeight << bottomBorderHeight
         << leftBorderWidth << rightBorderWidth;
    file << inactiveModulationColor.r << inactiveModulationColor.g << inactiveModulationColor.b
         << inactiveModulationColor.a << dragging << dragOffset.x << dragOffset.y;
    return file;
}

Core::File& Form::Load(Core::File& file) {
    const LoadSession session;
    Control::Load(file);
    // The form's own values are read into locals and taken over only after the stream and number
    // checks pass. A failed read therefore leaves these fields as they were, although
    // Control::Load has already run.
    Core::Ref<GuiImage> images[4];
    for (Core::Ref<GuiImage>& image : images)
        ReadCounted(file, image);
    Core::Ref<Button> readButton;
    ReadCounted(file, readButton);
    Core::String readPicture = pictureName;
    std::uint8_t bytes[5] = {closeButtonVisible, showOnlyControls, clickedOutside, flashPhase,
                             modal};
    float floats[6] = {flashTimer,         flashDuration,   captionHeight,
                       bottomBorderHeight, leftBorderWidth, rightBorderWidth};
    Math::Color readInactive = inactiveModulationColor;
    std::uint8_t readDragging = dragging;
    Math::Point2D readOffset = dragOffset;
    file >> readPicture;
    for (std::uint8_t& b : bytes)
        file >> b;
    for (float& f : floats)
        file >> f;
    file >> readInactive.r >> readInactive.g >> readInactive.b >> readInactive.a >> readDragging >>
        readOffset.x >> readOffset.y;
    // The flash clock, the border sizes, the colour and the drag offset
    // every update and draw computes with.
    if (file.Failed() ||
        !Core::RequireUsable(file, Core::AllFiniteIn(floats) &&
                                       Core::AllFinite({readInactive.r, readInactive.g,
                                                        readInactive.b, readInactive.a,
                                                        readOffset.x, readOffset.y})))
        return file;
    // The old button may live on elsewhere, so it has to let go of this form before it is
    // replaced. If the record yields the same button, its handler stays.
    if (closeButton && closeButton != readButton)
        closeButton->RemoveHandlersOf(this);
    captionImage = images[0];
    bottomImage = images[1];
    leftImage = images[2];
    rightImage = images[3];
    closeButton = readButton;
    pictureName = readPicture;
    closeButtonVisible = bytes[0];
    showOnlyControls = bytes[1];
    clickedOutside = bytes[2];
    flashPhase = bytes[3];
    // Set directly, without SetModal, so the HUD's modal entry is not touched here.
    modal = bytes[4];
    flashTimer = floats[0];
    flashDuration = floats[1];
    captionHeight = floats[2];
    bottomBorderHeight = floats[3];
    leftBorderWidth = floats[4];
    rightBorderWidth = floats[5];
    inactiveModulationColor = readInactive;
    dragging = readDragging;
    dragOffset = readOffset;
    picture = Renderer::TextureRegistry::GetTexture(pictureName, true);
    pictureContext = new (__FILE__, __LINE__) Engine::TextRenderContext();
    // AddHandler keeps it single.
    AttachCloseHandler();
    return file;
}

} // namespace GUI
