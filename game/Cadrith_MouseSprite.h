#pragma once

// MouseSprite: the in-world cursor. Each update, once every object of the
// level has updated (PostUpdate), puts it at the world mouse
// (MyGame::GetMouseWorldPosition) by the camera as that update leaves it,
// the camera the frame is drawn with; it and its four season icons are
// shown only while the mouse is inside the window and the level is not
// paused (the pause menu has a cursor of its own). While showSeasonIcons
// is set (by the level classes), the icons tell which seasons the season
// object under the cursor allows: frame 1 allowed, frame 0 not; without
// it they keep the frames they were given.
//
// The icons are the sprites "springIcon", "summerIcon", "fallIcon" and
// "winterIcon", found and mounted on the cursor by FindSeasonIcons (so they
// move with it); the links into the level are not counted, and an icon that
// dies (its life time run out) reads as missing (Orvane::ObjectLink).
//
// Record, after the sprite's: showSeasonIcons (u8). The icon links are not
// saved: after a load the game finds again those mounted on the cursor
// (RelinkSeasonIcons). Registered as "MouseSprite". Main thread only.

#include "core/Core_Ref.h"
#include "framework/Orvane_ObjectLink.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "game/Cadrith_MyGame.h"

#include <cstdint>

class MouseSprite : public Orvane::Sprite {
public:
    // The season object names asked, in this order, for the allowed seasons.
    static constexpr const char* SeasonObjectNames[] = {"mushroom", "tree", "water", "vine",
                                                        "cloud"};
    // The icons' names, in season order (spring, summer, fall, winter).
    static constexpr const char* IconNames[] = {"springIcon", "summerIcon", "fallIcon",
                                                "winterIcon"};

    MouseSprite() = default;
    explicit MouseSprite(const Core::Vector<Core::Ref<Orvane::SpriteAnimation>>& animations)
        : Orvane::Sprite(animations) {}

    // A copy of the sprite part; no icons, showSeasonIcons cleared.
    MouseSprite* Clone() override;
    const char* GetClassName() const override { return "MouseSprite"; }
    std::uint32_t GetSize() const override { return sizeof(MouseSprite); }
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;

    // Nothing to start. No script hook runs.
    void OnStart() override {}
    void OnEnd() override {}
    // Shows or hides itself and the icons by whether the mouse is in the
    // window and the level plays on.
    void Update(float dt) override;
    // Follows the world mouse, then, while showSeasonIcons,
    // ShowAllowedSeasons: after every object's update, so that a camera
    // that moved in this update carries the cursor with it at once.
    void PostUpdate(float dt) override;

    // Looks the four icon sprites up by name (a missing one stays null) and
    // mounts each found one on the cursor.
    void FindSeasonIcons();
    // After a load: each icon link is the sprite of that name when it is
    // mounted on this cursor (FindSeasonIcons found it before the save),
    // otherwise null.
    void RelinkSeasonIcons();
    // Sets that frame, forced, on each icon found.
    void SetSeasonIconsFrame(std::int32_t frame);
    // Each icon's frame (forced) from the allowed seasons of the first
    // season objects of the cursor's layer under the world mouse: objects
    // named "mushroom", then "tree", "water", "vine", "cloud"; a season
    // flag is taken from the first visible cell under the mouse that has
    // not yet set it. Objects of those names that are not season objects
    // (BaseObject) are skipped.
    void ShowAllowedSeasons();

    Orvane::ObjectLink<Orvane::Sprite> springIcon;
    Orvane::ObjectLink<Orvane::Sprite> summerIcon;
    Orvane::ObjectLink<Orvane::Sprite> fallIcon;
    Orvane::ObjectLink<Orvane::Sprite> winterIcon;
    std::uint8_t showSeasonIcons = 0;

protected:
    MouseSprite(const MouseSprite& source) : Orvane::Sprite(source) {}

private:
    Orvane::ObjectLink<Orvane::Sprite>* Icons(std::uint32_t index);
};

// The first MouseSprite of that name in the current level, or null.
inline MouseSprite* FindMouseSpriteByName(const Core::String& name) {
    return FindObjectByName<MouseSprite>(name);
}
