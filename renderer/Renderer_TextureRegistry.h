#pragma once

// Renderer::TextureRegistry: one texture per image file name.
//
// The registry maps file names (exact, case-sensitive) to the living texture
// made from that file. It does not keep textures alive: a texture lives as
// long as counted references to it exist and leaves the registry when it is
// destroyed, so the next GetTexture of its name loads the file again.
//
// One registry exists at a time, made by the renderer (after its rendering
// context) and destroyed before it. What the registry makes for a name comes
// from the factory its renderer hands it: the OpenGL renderer's makes OpenGL
// textures (TextureOGL::Create, "renderer/Internal_TextureOGL.h"), the
// recording renderer's fake textures of a chosen size. A registry given no
// factory makes nothing: GetTexture answers empty, as with no registry.
//
// The OpenGL renderer's registry also knows its textures' files by their
// bytes: a new name whose file has exactly the bytes of a living texture's
// file, asked for with the same mipmaps wish, gets a SharedTexture over that
// texture instead of a second copy of the same picture. The name keeps its
// own file name; pixels, size and handle are the same as a load would give.
// Each name still answers for itself: its Release or Reload leaves the
// other names' picture alone, and the shared texture name goes when the
// last name holding it lets go.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "renderer/Renderer_ITexture.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace Renderer {

class TextureOGL;

class TextureRegistry {
public:
    // Makes the texture of a file name; mipmaps is the first caller's wish.
    using Factory = std::function<Core::Ref<ITexture>(const Core::String& fileName, bool mipmaps)>;

    // Becomes the process's registry, making its textures with factory;
    // without one, GetTexture makes nothing and touches neither files nor
    // OpenGL. shareEqualFiles lets names of files with equal bytes share
    // one picture; it asks the current rendering context and shares only
    // OpenGL textures (TextureOGL), so it is for the OpenGL renderer's
    // factory alone.
    explicit TextureRegistry(Factory factory, bool shareEqualFiles = false);
    // Stops being the process's registry. Textures still alive then keep
    // working as objects, but no longer touch the registry or OpenGL.
    ~TextureRegistry();
    TextureRegistry(const TextureRegistry&) = delete;
    TextureRegistry& operator=(const TextureRegistry&) = delete;

    // The process's registry, or null.
    static TextureRegistry* GetInstance();
    // A number told apart from every other registry's of the process, for
    // the one living now; 0 when none lives. A texture made while it is
    // this number may use the rendering context its registry was made in.
    static std::uint64_t Generation();

    // The living texture of fileName, or a new one from the factory entered
    // under that name. A texture found is returned as it is, whatever mipmaps
    // flag is asked for now. Empty when no registry exists, when it has no
    // factory, or when the factory makes nothing.
    static Core::Ref<ITexture> GetTexture(std::string_view fileName, bool mipmaps);

    // Called by a texture's destructor: erases the entry of fileName when it
    // names texture (and what the registry knew of its file's bytes). True
    // when it did, which tells the texture that the registry (and with it
    // the rendering context) that made it is still there.
    static bool Forget(std::string_view fileName, const ITexture* texture);

    // Counted references to every living texture of the process's registry
    // (none without one). Held across a stretch where the users of textures
    // go and others come (a level switch), they keep a texture both sides
    // use from being destroyed and loaded again; dropping them afterwards
    // destroys those nobody took up.
    static Core::Vector<Core::Ref<ITexture>> HoldLivingTextures();

    // Loads put off, for a stretch where many textures are made and none is
    // drawn (a level switch). While one lives, a texture made for an image
    // file whose header reads takes its size from that header and loads its
    // pixels only when something needs them (its handle, its opacity) or at
    // the stretch's end (the destructor). There the files are read, decoded
    // and converted on a few worker threads, a little ahead, while the
    // calling thread uploads them one by one in the registry's order, the
    // largest picture (started first) last. So textures dropped inside the
    // stretch give their storage back before the new ones take theirs, and
    // whatever is drawn afterwards is complete. One made while another
    // lives, or without a registry, changes nothing.
    //
    // place names what the stretch loads, a level say: a picture whose
    // chain a draw needs is remembered for the place loaded last (see
    // ChainWanted); NoPlace remembers nothing.
    static constexpr std::int64_t NoPlace = INT64_MIN;
    class DeferredLoads {
    public:
        explicit DeferredLoads(std::int64_t place = NoPlace);
        ~DeferredLoads();
        DeferredLoads(const DeferredLoads&) = delete;
        DeferredLoads& operator=(const DeferredLoads&) = delete;

    private:
        bool opened = false;
    };

    // Whether the process's registry has loads put off now.
    static bool LoadsDeferred();

    // Pictures a draw needed the levels below level 0 of, by file name and
    // the place loaded last. A mipmapped picture holds level 0 alone until
    // a draw may sample below it; one that was drawn so at a place before
    // (a background larger than the screen, shown again each time its level
    // is) makes its levels ahead with level 0 when a put-off load of that
    // place reads it again, where level 0 is decoded (mostly a worker),
    // rather than reading level 0 back at its first draw. Another place may
    // draw the same picture at its texel size, and leaves it at level 0
    // alone. Nothing without a registry.
    static void NoteChainWanted(std::string_view fileName);
    static bool ChainWanted(std::string_view fileName);
    // The place now shown, for pictures loaded outside a stretch of put-off
    // loads (the first level's, at start-up).
    static void SetLoadedPlace(std::int64_t place);

    // The living texture of a name, or null; counts nothing.
    ITexture* Find(std::string_view fileName) const;
    // Number of living textures.
    std::size_t GetCount() const { return textures.size(); }

private:
    // A living texture made by the factory, with the size of its file.
    struct FileContent {
        std::uint64_t size = 0;
        // What the upload depended on besides the bytes: any-size support
        // and the largest texture, as the context answered then.
        std::int64_t uploadSettings = 0;
        TextureOGL* texture = nullptr;
    };
    // The living texture whose file has the bytes of fileName's, wanted with
    // the same mipmaps wish, with its picture held, or null; content
    // receives what fileName holds.
    TextureOGL* FindEqualFile(std::string_view fileName, bool mipmaps,
                              FileContent& content) const;

    // Before the factory: set from whether one was given, before it moves.
    bool shareEqualFiles = false;
    // Empty: the registry makes no texture.
    Factory factory;
    std::uint64_t generation = 0;
    bool deferring = false;
    Core::Vector<FileContent> contents;
    Core::Map<Core::String, ITexture*, std::less<>> textures;
    // The place shown: the last stretch of put-off loads', or the one set.
    std::int64_t loadedPlace = NoPlace;
    Core::Set<std::pair<std::int64_t, Core::String>> chainsWanted;
};

} // namespace Renderer
