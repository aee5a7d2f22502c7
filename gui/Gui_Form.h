#pragma once

// GUI::Form: the window of the GUI, a top-level control with a caption bar,
// three borders drawn from the skin "DefaultFormSkin" (frames 0 caption, 1
// left, 2 right, 3 bottom), a picture over the client area ("Gray.png" of
// the skins folder), a caption text and a close button.
//
// The default form is 256 x 256 with a 32-pixel caption and 8-pixel borders:
// its client area at (0, 0) is (8, 8, 240, 216), and its 20 x 20 close
// button sits 2 pixels inside the top-right corner. A press on the caption
// bar drags the form; a modal form takes all mouse input (with its direct
// children) and flashes between its two colours for 0.8 s when the user
// presses outside it.
//
// Record in an object graph (registered as "GUI::Form"): the control's, then
// the four images and the close button (object references), the picture's
// file name, the bytes close button visible, show only controls, clicked
// outside, flash phase, modal, the floats flash timer, flash duration,
// caption height, bottom, left and right border, the inactive colour (4
// floats), dragging (byte) and the drag offset (2 floats).

#include "gui/Gui_Button.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_GuiImage.h"

#include "engine/Engine_TextRenderContext.h"
#include "renderer/Renderer_ITexture.h"

namespace GUI {

class Form : public Control {
public:
    // Sizes of the default form, pixels.
    static constexpr float DefaultCaptionHeight = 32.0f;
    static constexpr float DefaultBorder = 8.0f;
    static constexpr float DefaultSize = 256.0f;
    // A flash toggles its colour after more than this many seconds...
    static constexpr float FlashToggleTime = 0.1f;
    // ...and ends after more than this many.
    static constexpr float FlashDuration = 0.8f;

    // The default form, unless the HUD is loading a saved game (the record
    // then fills every field).
    Form();
    ~Form() override;

    // --- Core::Object.
    int PushToScript(lua_State* state) override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override;

    // --- Control.
    void SetPosition(const Math::Point2D& point) override;
    using Control::SetPosition;
    void SetVisible(bool value) override;
    void SetOpacity(float value) override { Control::SetOpacity(value); }
    void OnMouseMove(const MouseEventArgs& args) override { Control::OnMouseMove(args); }
    void OnMouseUp(const MouseEventArgs& args) override;
    void OnMouseDown(const MouseEventArgs& args) override;
    void OnResize() override;
    void ApplySkin() override;
    void UpdateBeforeChildren(float dt) override;
    void Draw(float dt) override;
    Math::Point2D GetClientOffset() const override { return {leftBorderWidth, bottomBorderHeight}; }
    void UpdatePosition() override;
    void OnOpacityChanged() override;
    void LostFocus() override;
    void UpdateClientRectangle() override;
    void CollectCountedControls(Core::Vector<Control*>& out) const override;
    void DropCountedControl(const Control* target) override;

    // --- Form's own.
    // Called by the HUD after adding the form; nothing here.
    virtual void OnAdded() {}
    // Called before the form destroys itself on Close; nothing here.
    virtual void OnClosing() {}

    void Close();
    // The close button's click handler.
    void OnCloseButtonClick(Control* control);
    void SetModal(bool value);
    bool GetModal() const { return modal != 0; }
    void SetShowOnlyControls(bool value);
    bool GetShowOnlyControls() const { return showOnlyControls != 0; }
    void SetCloseButtonVisible(bool value);
    bool GetCloseButtonVisible() const { return closeButtonVisible != 0; }
    void UpdateCloseButtonVisibility();
    // The file path as given, no folder added.
    void SetPicture(const Core::String& path);
    const Core::String& GetPicture() const { return pictureName; }
    void SetCaptionHeight(float value);
    void SetBottomBorderHeight(float value);
    void SetLeftBorderWidth(float value);
    void SetRightBorderWidth(float value);
    float GetCaptionHeight() const { return captionHeight; }
    float GetBottomBorderHeight() const { return bottomBorderHeight; }
    float GetLeftBorderWidth() const { return leftBorderWidth; }
    float GetRightBorderWidth() const { return rightBorderWidth; }
    void SetInactiveModulationColor(const Math::Color& value) { inactiveModulationColor = value; }
    const Math::Color& GetInactiveModulationColor() const { return inactiveModulationColor; }
    // The modal form clicked outside while active: the flash starts.
    void NotifyClickedOutside();
    bool IsMouseOnCaption() const;
    void PlaceImages();
    void ResizeImages();
    void SizeCloseButton();
    void PlaceCloseButton();

    // --- Inspection.
    const Core::Ref<Button>& GetCloseButton() const { return closeButton; }
    const Core::Ref<GuiImage>& GetCaptionImage() const { return captionImage; }
    const Core::Ref<GuiImage>& GetBottomImage() const { return bottomImage; }
    const Core::Ref<GuiImage>& GetLeftImage() const { return leftImage; }
    const Core::Ref<GuiImage>& GetRightImage() const { return rightImage; }
    const Core::Ref<Engine::TextRenderContext>& GetPictureContext() const { return pictureContext; }
    bool IsClickedOutside() const { return clickedOutside != 0; }
    bool GetFlashPhase() const { return flashPhase != 0; }
    bool IsDragging() const { return dragging != 0; }
    // The colour the skin was drawn with last.
    const Math::Color& GetDrawnColor() const { return drawnColor; }

    // The script table "Form" (Gui_FormBindings.cpp).
    static const BindingTable scriptBindings;

private:
    void AttachCloseHandler();

    Core::Ref<GuiImage> captionImage;
    Core::Ref<GuiImage> bottomImage;
    Core::Ref<GuiImage> leftImage;
    Core::Ref<GuiImage> rightImage;
    Core::Ref<Button> closeButton;
    Core::String pictureName;
    Core::Ref<Engine::TextRenderContext> pictureContext;
    Core::Ref<Renderer::ITexture> picture;
    std::uint8_t closeButtonVisible = 1;
    std::uint8_t showOnlyControls = 0;
    std::uint8_t clickedOutside = 0;
    std::uint8_t flashPhase = 1;
    std::uint8_t modal = 0;
    float flashTimer = 0.0f;
    float flashDuration = 0.0f;
    float captionHeight = DefaultCaptionHeight;
    float bottomBorderHeight = DefaultBorder;
    float leftBorderWidth = DefaultBorder;
    float rightBorderWidth = DefaultBorder;
    Math::Color inactiveModulationColor = Math::Color::Black;
    std::uint8_t dragging = 0;
    Math::Point2D dragOffset;
    Math::Color drawnColor;
};

} // namespace GUI
