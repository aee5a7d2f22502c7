#pragma once

// Orvane::Line: a game object that draws one line segment in one colour
// (an Engine::Lines under its node). The points are in the object's node
// space: a line left at (0, 0), unturned and unscaled, draws them in layer
// coordinates. Its colour and opacity are the object's modulation colour
// and opacity, handed to the drawable every frame; visibility is the
// object's. Scripts see it as a "GameObject".
//
// Record, after the game object's: the start point, then the end point.
// Main thread only.

#include "core/Core_Ref.h"
#include "engine/Engine_Lines.h"
#include "framework/Orvane_GameObject.h"
#include "math/Math_Point2D.h"

namespace Orvane {

class Line : public GameObject {
public:
    // The registry's line: no drawable until Load.
    Line() = default;
    Line(const Math::Point2D& start, const Math::Point2D& end);
    ~Line() override;

    Line* Clone() override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "Orvane::Line"; }
    std::uint32_t GetSize() const override { return sizeof(Line); }
    // The drawable takes the object's colour and opacity.
    void PostFrameUpdate(float dt) override;

    void SetStart(const Math::Point2D& point);
    void SetEnd(const Math::Point2D& point);
    // (0, 0) without a drawable.
    Math::Point2D GetStart() const;
    Math::Point2D GetEnd() const;
    const Core::Ref<Engine::Lines>& GetDrawable() const { return engineLines; }

protected:
    // The game object's copy with a clone of the drawable.
    Line(const Line& source);

private:
    void Attach(const Math::Point2D& start, const Math::Point2D& end);

    Core::Ref<Engine::Lines> engineLines;
};

} // namespace Orvane
