#include "framework/Orvane_Game.h"

// The replays of Orvane::Game: a frame recorded and played back, the
// replay files, and the requests that start and stop them.

#include "core/Core_ReplacingFile.h"
#include "framework/Orvane_GameSaveFolder.h"

#include <string_view>

namespace Orvane {

void Game::PlayReplayFrame(float& dt) {
    Input::Keyboard* keyboard = GetKeyboard();
    if (keyboard != nullptr && keyboard->IsTriggered(keyboard->GetReplayAbortKey())) {
        if (isReplaying) {
            EndReplay();
            Load("gameSaved_OnReplayStart");
        }
        // The abort key is not seen as pressed by the restored game.
        keyboard->Clear();
        keyboard->CancelReleaseWait();
        return;
    }
    // The frames are handed out one after another: replayFrameOffset is
    // where the frame at replayFrameIndex begins.
    ReplayFrame& frame = replayFrame;
    if (replayFrameIndex < 0 || static_cast<std::size_t>(replayFrameIndex) >= replayFrames.size() ||
        !replayFrames.Next(replayFrameOffset, frame)) {
        ReplayStop();
        return;
    }
    if (keyboard != nullptr) {
        if (frame.keyboardChanged != 0) {
            keyboard->ApplyChanges(frame.keyboardChanges.indices, frame.keyboardChanges.states);
        } else {
            keyboard->Clear();
            keyboard->CancelReleaseWait();
        }
    }
    if (Input::Mouse* mouse = GetMouse()) {
        if (frame.mouseChanged != 0)
            mouse->ApplyChanges(frame.mouse, frame.mouseChanges.indices, frame.mouseChanges.states);
        else
            mouse->ApplyChanges(frame.mouse, {}, {});
    }
    dt = frame.dt;
    ++replayFrameIndex;
    if (static_cast<std::size_t>(replayFrameIndex) >= replayFrames.size())
        ReplayStop();
}

void Game::RecordReplayFrame(float dt) {
    ReplayFrame& frame = replayFrame;
    if (Input::Keyboard* keyboard = GetKeyboard())
        frame.keyboardChanged =
            keyboard->GetChanges(frame.keyboardChanges.indices, frame.keyboardChanges.states) ? 1
                                                                                               : 0;
    if (Input::Mouse* mouse = GetMouse())
        frame.mouseChanged =
            mouse->GetChanges(frame.mouse, frame.mouseChanges.indices, frame.mouseChanges.states)
                ? 1
                : 0;
    // Only the change sets reported as changed are kept. The dt is one the
    // update clock gives; an update run by hand with a longer one (or none
    // that is a number) records the nearest a replay file holds.
    frame.dt = dt >= 0.0f ? (dt <= MaxReplayFrameSeconds ? dt : MaxReplayFrameSeconds) : 0.0f;
    replayFrames.push_back(frame);
}

void Game::WriteReplayData(const Core::String& path) {
    Core::ReplacingFile file(path.c_str());
    if (!file.IsOpen())
        return;
    WriteReplayFile(file, replayFrames);
    file.Commit();
}

bool Game::ReadReplayData(const Core::String& path) {
    Core::DiskFile file(path.c_str(), Core::DiskFile::ReadMode);
    return file.IsOpen() && ReadReplayFile(file, replayFrames);
}

void Game::ReplayRecordingStart(const Core::String& name) {
    if (isReplaying || !IsValidSaveName(name))
        return;
    isRecording = true;
    replayFrames.clear();
    replayFileName = name;
    Save(name + "_gameSaved");
}

void Game::ReplayRecordingStop() {
    if (!isRecording || isReplaying)
        return;
    isRecording = false;
    const Core::String path = SavePath(replayFileName + "_replayData");
    if (InNetworkGame())
        return;
    pendingOperation = WriteReplay;
    replayFileName = path;
}

void Game::ReplayStart(const Core::String& name) {
    if (!IsValidSaveName(name))
        return;
    isReplaying = true;
    replayFrames.clear();
    Save("gameSaved_OnReplayStart");
    Load(name + "_gameSaved");
    if (!InNetworkGame()) {
        pendingOperation = StartReplay;
        replayFileName = SavePath(name + "_replayData");
    }
    replayFrameIndex = 0;
    replayFrameOffset = 0;
}

void Game::ReplayStop() {
    if (!isReplaying)
        return;
    EndReplay();
    Load("gameSaved_OnReplayStart");
}

void Game::EndReplay() {
    isReplaying = false;
    // Up to MaxReplayFileBytes, which would otherwise stay taken until the
    // next replay or recording.
    replayFrames.clear();
}

void Game::GetReplayFiles(Core::Vector<Core::String>& names) const {
    Core::Vector<Core::String> files;
    GameDetail::ListSaveFiles(GetDirectory() + "\\Saves", files);
    constexpr std::string_view suffix = "_REPLAYDATA";
    for (const Core::String& file : files)
        if (GameDetail::EndsWithUpper(file, suffix))
            names.push_back(file.substr(0, file.size() - suffix.size()));
}

} // namespace Orvane
