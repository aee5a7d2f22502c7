/*
 * Builds the fixed render state for GUI images: five state objects go into one pass, the pass into
 * one technique, and the technique into the effect. The texture state is also kept as a member,
 * because Update must reach it later to change the filter. Clone runs the same constructor, so a
 * copy gets state objects of its own.
 */
#include "gui/Gui_ImageEffect.h"

#include "renderer/Renderer_Pass.h"
#include "renderer/Renderer_States.h"
#include "renderer/Renderer_Technique.h"

namespace GUI {

ImageEffect::ImageEffect() : textureState(new (__FILE__, __LINE__) Renderer::TextureUnit0State()) {
    textureState->environment = Renderer::EnvironmentModulate;
    textureState->filter = filter;
    textureState->wrapS = Renderer::WrapClampToEdge;
    textureState->wrapT = Renderer::WrapClampToEdge;
    textureState->isTexGenEnabled = false;
    textureState->isEnabled = true;

    Core::Ref<Renderer::DepthBufferState> depth(new (__FILE__, __LINE__)
                                                    Renderer::DepthBufferState());
    depth->compareFunction = Renderer::CompareLess;
    depth->isEnabled = true;
    depth->isWriteEnabled = false;

    Core::Ref<Renderer::AlphaBlendingState> blending(new (__FILE__, __LINE__)
                                                         Renderer::AlphaBlendingState());
    // A source alpha of 0.25 gives a quarter of the image's colour plus three quarters of what is
    // already drawn.
    blending->sourceFactor = Renderer::BlendSourceAlpha;
    blending->destinationFactor = Renderer::BlendOneMinusSourceAlpha;
    blending->isEnabled = true;

    Core::Ref<Renderer::AlphaTestingState> alphaTest(new (__FILE__, __LINE__)
                                                         Renderer::AlphaTestingState());
    // Alpha 0 fails, while a faint alpha such as 0.1 passes and is blended.
    alphaTest->compareFunction = Renderer::CompareNotEqual;
    alphaTest->reference = 0.0f;
    alphaTest->isEnabled = true;

    Core::Ref<Renderer::LightingState> lighting(new (__FILE__, __LINE__) Renderer::LightingState());
    lighting->isEnabled = false;
    lighting->ambient = {0.2f, 0.2f, 0.2f, 1.0f};
    lighting->isLocalViewer = true;

    Core::Ref<Renderer::Pass> pass(new (__FILE__, __LINE__) Renderer::Pass());
    pass->AddState(textureState);
    pass->AddState(depth);
    pass->AddState(blending);
    pass->AddState(alphaTest);
    pass->AddState(lighting);
    Core::Ref<Renderer::Technique> technique(new (__FILE__, __LINE__) Renderer::Technique());
    technique->AddPass(pass);
    technique->CollectDefaultStates();
    AddTechnique(technique);
}

ImageEffect::~ImageEffect() = default;

void ImageEffect::Update() {
    textureState->filter = filter;
}

ImageEffect* ImageEffect::Clone() {
    auto* copy = new (__FILE__, __LINE__) ImageEffect();
    copy->filter = filter;
    // The constructor put the default filter in the new texture state; without this call the copy
    // would keep it until its next Update.
    copy->Update();
    return copy;
}

} // namespace GUI
