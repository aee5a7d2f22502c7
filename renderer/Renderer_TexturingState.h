#pragma once

// Renderer::TexturingState and the eight texture-unit states.
//
// TextureUnit0State to TextureUnit7State share the fields and Reset of
// TexturingState and differ only in the unit their Apply and Fetch address;
// being distinct types, a pass can hold one of each.

#include "renderer/Renderer_CodeTables.h"
#include "renderer/Renderer_State.h"

#include <cstdint>

namespace Renderer {

class TexturingState : public State {
public:
    void Apply(IRenderer& renderer) override = 0;
    void Fetch(IRenderer& renderer) override = 0;
    // environment, filter, wrapS, wrapT and isEnabled back to the constructed
    // values; isTexGenEnabled and isOneDimensional keep theirs.
    void Reset() override;
    TexturingState* Clone() override = 0;

    // Equal fields (the unit is the type's business).
    bool HasSameValues(const TexturingState& other) const;

    std::int32_t environment = EnvironmentDecal; // TextureEnvironment code
    std::int32_t filter = FilterNearest;         // TextureFilter code
    std::int32_t wrapS = WrapRepeat;             // TextureWrap code
    std::int32_t wrapT = WrapRepeat;             // TextureWrap code; unused in one dimension
    bool isEnabled = false;                      // texturing on this unit
    bool isTexGenEnabled = false;                // texture coordinates generated
    bool isOneDimensional = false;               // one-dimensional target instead of two
};

// Texture unit 0: SetTextureUnit0 and GetTextureUnit0 on the renderer.
class TextureUnit0State : public TexturingState {
public:
    static constexpr int unit = 0;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    TextureUnit0State* Clone() override;
    bool operator==(const TextureUnit0State& other) const { return HasSameValues(other); }
};

// Texture unit 1: SetTextureUnit1 and GetTextureUnit1 on the renderer.
class TextureUnit1State : public TexturingState {
public:
    static constexpr int unit = 1;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    TextureUnit1State* Clone() override;
    bool operator==(const TextureUnit1State& other) const { return HasSameValues(other); }
};

// Texture unit 2: SetTextureUnit2 and GetTextureUnit2 on the renderer.
class TextureUnit2State : public TexturingState {
public:
    static constexpr int unit = 2;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    TextureUnit2State* Clone() override;
    bool operator==(const TextureUnit2State& other) const { return HasSameValues(other); }
};

// Texture unit 3: SetTextureUnit3 and GetTextureUnit3 on the renderer.
class TextureUnit3State : public TexturingState {
public:
    static constexpr int unit = 3;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    TextureUnit3State* Clone() override;
    bool operator==(const TextureUnit3State& other) const { return HasSameValues(other); }
};

// Texture unit 4: SetTextureUnit4 and GetTextureUnit4 on the renderer.
class TextureUnit4State : public TexturingState {
public:
    static constexpr int unit = 4;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    TextureUnit4State* Clone() override;
    bool operator==(const TextureUnit4State& other) const { return HasSameValues(other); }
};

// Texture unit 5: SetTextureUnit5 and GetTextureUnit5 on the renderer.
class TextureUnit5State : public TexturingState {
public:
    static constexpr int unit = 5;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    TextureUnit5State* Clone() override;
    bool operator==(const TextureUnit5State& other) const { return HasSameValues(other); }
};

// Texture unit 6: SetTextureUnit6 and GetTextureUnit6 on the renderer.
class TextureUnit6State : public TexturingState {
public:
    static constexpr int unit = 6;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    TextureUnit6State* Clone() override;
    bool operator==(const TextureUnit6State& other) const { return HasSameValues(other); }
};

// Texture unit 7: SetTextureUnit7 and GetTextureUnit7 on the renderer.
class TextureUnit7State : public TexturingState {
public:
    static constexpr int unit = 7;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    TextureUnit7State* Clone() override;
    bool operator==(const TextureUnit7State& other) const { return HasSameValues(other); }
};

} // namespace Renderer
