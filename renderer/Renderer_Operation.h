/*
 * Keeps one list of operation names as a macro that takes another macro, X, and applies it to each
 * name in turn. The enum below expands it into codes, and the name table behind GetOperationName
 * expands it into strings, so a code doubles as the index of its own name. IsQuery goes one step
 * further and classifies a code by that string. Adding, renaming or moving an entry therefore
 * changes codes, strings and classification together, while OperationCount has to be updated by
 * hand.
 */
#pragma once

// Renderer::Operation: the 104 operations of Renderer::IRenderer, named in the
// interface's order, so that renderers can say which call they answer and
// tests can list the calls made.

#include <cstdint>

namespace Renderer {

// Every operation of IRenderer, in the interface's order.
#define ORVANE_RENDERER_OPERATIONS(X)                                                              \
    X(SetMaterial)                                                                                 \
    X(SetNormalizeNormals)                                                                         \
    X(SetLighting)                                                                                 \
    X(SetTextureUnit7)                                                                             \
    X(SetTextureUnit6)                                                                             \
    X(SetTextureUnit5)                                                                             \
    X(SetTextureUnit4)                                                                             \
    X(SetTextureUnit3)                                                                             \
    X(SetTextureUnit2)                                                                             \
    X(SetTextureUnit1)                                                                             \
    X(SetTextureUnit0)                                                                             \
    X(SetLine)                                                                                     \
    X(SetPoint)                                                                                    \
    X(SetDithering)                                                                                \
    X(SetTriangleOffset)                                                                           \
    X(SetStencilBuffer)                                                                            \
    X(SetDepthBuffer)                                                                              \
    X(SetShading)                                                                                  \
    X(SetFilling)                                                                                  \
    X(SetFog)                                                                                      \
    X(SetCulling)                                                                                  \
    X(SetAlphaTesting)                                                                             \
    X(SetAlphaBlending)                                                                            \
    X(SetScissor)                                                                                  \
    X(SetColorMask)                                                                                \
    X(GetMaterial)                                                                                 \
    X(GetNormalizeNormals)                                                                         \
    X(GetLighting)                                                                                 \
    X(GetTextureUnit7)                                                                             \
    X(GetTextureUnit6)                                                                             \
    X(GetTextureUnit5)                                                                             \
    X(GetTextureUnit4)                                                                             \
    X(GetTextureUnit3)                                                                             \
    X(GetTextureUnit2)                                                                             \
    X(GetTextureUnit1)                                                                             \
    X(GetTextureUnit0)                                                                             \
    X(GetLine)                                                                                     \
    X(GetPoint)                                                                                    \
    X(GetDithering)                                                                                \
    X(GetTriangleOffset)                                                                           \
    X(GetStencilBuffer)                                                                            \
    X(GetDepthBuffer)                                                                              \
    X(GetShading)                                                                                  \
    X(GetFilling)                                                                                  \
    X(GetFog)                                                                                      \
    X(GetCulling)                                                                                  \
    X(GetAlphaTesting)                                                                             \
    X(GetAlphaBlending)                                                                            \
    X(GetScissor)                                                                                  \
    X(GetColorMask)                                                                                \
    X(SetTexture)                                                                                  \
    X(GetTexture)                                                                                  \
    X(SetLight)                                                                                    \
    X(GetLight)                                                                                    \
    X(SetTexGenPlane)                                                                              \
    X(SetCurrentColor)                                                                             \
    X(GetCurrentColor)                                                                             \
    X(SetVertexArray)                                                                              \
    X(SetNormalArray)                                                                              \
    X(SetColorArray)                                                                               \
    X(SetSecondaryColorArray)                                                                      \
    X(SetTexCoordArray)                                                                            \
    X(SetIndexArray32)                                                                             \
    X(SetIndexArray16)                                                                             \
    X(SetPrimitiveKind)                                                                            \
    X(GetPrimitiveKind)                                                                            \
    X(DrawRange)                                                                                   \
    X(Draw)                                                                                        \
    X(DrawPrimitives)                                                                              \
    X(DrawIndexedPrimitives)                                                                       \
    X(SetVertexBuffer)                                                                             \
    X(SetIndexBuffer)                                                                              \
    X(DrawSurface)                                                                                 \
    X(DrawRectangle)                                                                               \
    X(SetLineStipple)                                                                              \
    X(IsLineStipple)                                                                               \
    X(SetLineStipplePattern)                                                                       \
    X(GetLineStipplePattern)                                                                       \
    X(SetLineStippleFactor)                                                                        \
    X(GetLineStippleFactor)                                                                        \
    X(Present)                                                                                     \
    X(SetViewport)                                                                                 \
    X(GetViewport)                                                                                 \
    X(SetWorldMatrix)                                                                              \
    X(GetWorldMatrix)                                                                              \
    X(SetViewMatrix)                                                                               \
    X(GetViewMatrix)                                                                               \
    X(SetProjectionMatrix)                                                                         \
    X(GetProjectionMatrix)                                                                         \
    X(SetTextureMatrix)                                                                            \
    X(GetTextureMatrix)                                                                            \
    X(Project)                                                                                     \
    X(Unproject)                                                                                   \
    X(ClearColorBuffer)                                                                            \
    X(ClearDepthBuffer)                                                                            \
    X(ClearStencilBuffer)                                                                          \
    X(ClearBuffers)                                                                                \
    X(ReadPixels)                                                                                  \
    X(SetSettings)                                                                                 \
    X(GetSettings)                                                                                 \
    X(GetFixedTriple)                                                                              \
    X(ToggleFullScreen)                                                                            \
    X(SetVSync)                                                                                    \
    X(GetVSync)

// Codes run from 0 without gaps, because no enumerator is given a value: SetMaterial is 0,
// SetColorMask 24, GetMaterial 25 and GetVSync 103. One byte holds them with room to spare, up to
// 255. The first fifty entries are 25 setters followed by their getters in the same order, so a
// getter's code is its setter's plus 25: SetLighting is 2 and GetLighting 27. After those, setters
// and getters mostly stand side by side, as with SetTexture at 50 and GetTexture at 51, and the
// offset no longer holds. Texture units count down, so SetTextureUnit7 is 3 and SetTextureUnit0 is
// 10.
enum class Operation : std::uint8_t {
// Makes one enumerator from one list entry; the comma belongs to this macro because the list
// itself puts nothing between entries. The name table uses a macro of the same shape with # before
// the name, which gives the quoted text instead. The two differ if some included header defines a
// macro with an operation's name: here the name would be replaced first, while # keeps the
// spelling as listed. The helper is undefined straight after use so that it doesn't reach files
// including this header, whereas the list macro stays defined because the name table needs it.
#define ORVANE_OPERATION_ENUM(name) name,
    // Expands to SetMaterial, SetNormalizeNormals, and so on up to GetVSync, with a trailing
    // comma, which C++ allows in an enum as well as in the name table's initialiser. The list is a
    // single logical line joined by backslashes, so every entry but the last must end in one, and
    // a // comment placed within it would swallow all entries after it. Inserting an entry in the
    // middle moves each later code up by one: a new entry before SetTexture would take 50 and push
    // SetTexture to 51. Code that includes this header must then be rebuilt to agree with the
    // table.
    ORVANE_RENDERER_OPERATIONS(ORVANE_OPERATION_ENUM)
#undef ORVANE_OPERATION_ENUM
};
// Written as a number and not derived from the list, so that the static_assert beside the name
// table has something independent to compare with: adding a 105th entry stops the build until this
// line is changed too. The check sees only the number of entries, so two swapped names pass it and
// their order needs care by eye. As codes start at 0, this is one more than the last, GetVSync at
// 103; a loop over all operations runs while the index is below it and casts the index to
// Operation, and an array of this size has a slot for each code.
inline constexpr int OperationCount = 104;

// "SetMaterial", "Draw", ...
const char* GetOperationName(Operation operation);
// The operations that only read: Get..., Is..., Project and Unproject.
bool IsQuery(Operation operation);

} // namespace Renderer
