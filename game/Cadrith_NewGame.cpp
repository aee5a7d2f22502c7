// The game on a renderer of the caller's choice: the program's creation
// function, the playthrough and the tests all make it here.

#include "game/Cadrith_CreateGame.h"

#include "core/Core_Path.h"
#include "game/Cadrith_StartupSettings.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SpriteRow.h"
#include "gui/Gui_ResourcePaths.h"
#include "pal/PAL_FileSystem.h"
#include "pal/PAL_ImageDecoder.h"
#include "renderer/Renderer_Surface.h"
#include "sound/Sound_Engine.h"

namespace NewGameDetail {

// The pictures before the first frame, in the order they are loaded: the
// GUI's white texture and cursor, then the splash screen's, where its
// sprites' factory reads them.
std::vector<std::string> FirstPictures() {
    std::vector<std::string> paths;
    for (const Core::String& path : {GUI::GetSkinFilePath("White.png"), GUI::GetCursorPath("Arrow.png")}) {
        const Core::String native = Core::ToNativePath(path);
        paths.emplace_back(native.data(), native.size());
    }
    const Core::String folder =
        Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\Animations\\";
    for (const LevelContent::SpriteRow& row : LevelContent::Level0_Splash_WorldSprites.rows)
        for (const LevelContent::Sheet& sheet : row.Animations()) {
            const Core::String native = Core::ToNativePath(folder + Core::String(sheet.file));
            paths.emplace_back(native.data(), native.size());
        }
    return paths;
}

} // namespace NewGameDetail

Core::Ref<MyGame> NewCadrithGame(MyGame::RendererFactory createRenderer) {
    // The sound device opens while the window and its OpenGL context are
    // made; the game's sound engine adopts it at the end of its making.
    const SoundEngine::EarlyOpen audio;
    // So are the pictures loaded before the first frame.
    auto pictures = std::make_unique<PAL::ImagesDecodedAhead>(NewGameDetail::FirstPictures(),
                                                              Renderer::Surface::MaxPixelBytes);
    const Engine::ApplicationSettings settings = MakeStartupSettings();
    // The factory's allocation is filed under the game's source, where the
    // game is made; the game holds the only reference.
    auto* factory = new ("Cadrith_MyGame", __LINE__) MyLevelFactory();
    Core::Ref<MyGame> game(new ("Cadrith_MyGame", __LINE__)
                               MyGame(factory, settings, LevelIndex::Splash, createRenderer));
    game->KeepPicturesDecodedAhead(std::move(pictures));
    return game;
}
