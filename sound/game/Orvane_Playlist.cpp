#include "sound/game/Orvane_Playlist.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "sound/game/Orvane_JukeBox.h"

namespace Orvane {

namespace PlaylistDetail {

Core::ClassRegistration playlistRegistration("Orvane::Playlist",
                                             &Core::CreateInstance<Orvane::Playlist>);

// The smallest entry of a record: an empty name's length and the count.
constexpr std::uint32_t EntryBytes = 8;

} // namespace PlaylistDetail

Playlist::Playlist(JukeBox* jukeBox, const Core::String& playlistName)
    : name(playlistName), owner(jukeBox) {}

bool Playlist::AddEntry(const Core::String& trackName, std::int32_t repeatCount) {
    SoundBuffer* track = owner != nullptr ? owner->FindTrack(trackName) : nullptr;
    if (track == nullptr)
        return false;
    entries.push_back({trackName, track, repeatCount > 0 ? repeatCount : 0, false});
    return true;
}

bool Playlist::AllPlayed() const {
    for (const PlaylistEntry& entry : entries)
        if (!entry.played)
            return false;
    return true;
}

void Playlist::ClearPlayed() {
    for (PlaylistEntry& entry : entries)
        entry.played = false;
}

Core::File& Playlist::Save(Core::File& file) {
    file << name;
    file.WriteObject(owner);
    file << static_cast<std::uint32_t>(entries.size());
    for (const PlaylistEntry& entry : entries)
        file << entry.trackName << entry.repeatCount;
    return file;
}

Core::File& Playlist::Load(Core::File& file) {
    Core::String readName;
    file >> readName;
    // The owner named here only resolves the track names: the jukebox that
    // lists this playlist adopts it, so a record naming some other object
    // leaves no pointer behind that could outlive it.
    JukeBox* readOwner = file.ReadObjectAs<JukeBox>();
    const std::uint32_t count = Core::ReadCount(file, PlaylistDetail::EntryBytes);
    Core::Vector<PlaylistEntry> readEntries;
    for (std::uint32_t i = 0; i < count && !file.Failed(); ++i) {
        Core::String trackName;
        std::int32_t repeatCount = 0;
        file >> trackName >> repeatCount;
        if (file.Failed())
            break;
        SoundBuffer* track = readOwner != nullptr ? readOwner->FindTrack(trackName) : nullptr;
        if (track != nullptr)
            readEntries.push_back({trackName, track, repeatCount > 0 ? repeatCount : 0, false});
    }
    if (file.Failed())
        return file;
    name = readName;
    entries = std::move(readEntries);
    return file;
}

} // namespace Orvane
