#pragma once

// The six native emitter shapes. Each gives unit directions; dt is not used.
// The level content builds them with their defaults and sets the fields
// directly.
//
//   PointEmitter            a point; direction at an angle drawn between
//                           minAngle and maxAngle (degrees)
//   LineEmitter             a point on the segment A-B; direction (-e.y, e.x)
//                           for e = B - A, normalised (a segment shorter
//                           than 0.0005 keeps it as it is): from (-224, 0) to
//                           (0, 0) it emits towards +y
//   CircleEmitter           a point on the circle; outwards
//   DiskEmitter             a point in the disk; outwards
//   RectangleEmitter        a point on a side; the side's outward normal
//   FilledRectangleEmitter  a point inside; the normal of a side drawn at
//                           random
//
// Rectangle corners c0 to c3 from (x, y, width, height): (x, y),
// (x + width, y), (x + width, y + height), (x, y + height). Sides: 0 from c0
// to c1, normal (0, -1); 1 from c1 to c2, (1, 0); 2 from c2 to c3, (0, 1);
// 3 from c3 to c0, (-1, 0).

#include "framework/Orvane_ParticleEmitter.h"

namespace Orvane {

class PointEmitter : public ParticleEmitter {
public:
    void GetPositionAndDirection(float dt, Math::Point2D& position,
                                 Math::Vector2D& direction) override;
    const char* GetClassName() const override { return "Orvane::PointEmitter"; }
    std::uint32_t GetSize() const override { return sizeof(PointEmitter); }
    const char* GetScriptClassName() const override { return "PointEmitter"; }

    float minAngle = 0.0f;   // degrees
    float maxAngle = 360.0f; // degrees
    Math::Point2D position;

    static const BindingTable scriptBindings;

protected:
    ParticleEmitter* MakeCopy() const override;
    void SaveShape(Core::File& file) override;
    void LoadShape(Core::File& file) override;
};

class LineEmitter : public ParticleEmitter {
public:
    void GetPositionAndDirection(float dt, Math::Point2D& position,
                                 Math::Vector2D& direction) override;
    const char* GetClassName() const override { return "Orvane::LineEmitter"; }
    std::uint32_t GetSize() const override { return sizeof(LineEmitter); }
    const char* GetScriptClassName() const override { return "LineEmitter"; }

    Math::Point2D pointA;
    Math::Point2D pointB;

    static const BindingTable scriptBindings;

protected:
    ParticleEmitter* MakeCopy() const override;
    void SaveShape(Core::File& file) override;
    void LoadShape(Core::File& file) override;
};

// The circle's outline (Circle) or its inside (Disk).
class CircleEmitter : public ParticleEmitter {
public:
    void GetPositionAndDirection(float dt, Math::Point2D& position,
                                 Math::Vector2D& direction) override;
    const char* GetClassName() const override { return "Orvane::CircleEmitter"; }
    std::uint32_t GetSize() const override { return sizeof(CircleEmitter); }
    const char* GetScriptClassName() const override { return "CircleEmitter"; }

    Math::Point2D center;
    float radius = 100.0f;

    static const BindingTable scriptBindings;

protected:
    ParticleEmitter* MakeCopy() const override;
    void SaveShape(Core::File& file) override;
    void LoadShape(Core::File& file) override;
};

class DiskEmitter : public ParticleEmitter {
public:
    void GetPositionAndDirection(float dt, Math::Point2D& position,
                                 Math::Vector2D& direction) override;
    const char* GetClassName() const override { return "Orvane::DiskEmitter"; }
    std::uint32_t GetSize() const override { return sizeof(DiskEmitter); }
    const char* GetScriptClassName() const override { return "DiskEmitter"; }

    Math::Point2D center;
    float radius = 100.0f;

    static const BindingTable scriptBindings;

protected:
    ParticleEmitter* MakeCopy() const override;
    void SaveShape(Core::File& file) override;
    void LoadShape(Core::File& file) override;
};

class RectangleEmitter : public ParticleEmitter {
public:
    RectangleEmitter() : RectangleEmitter(0.0f, 0.0f, 100.0f, 100.0f) {}
    RectangleEmitter(float x, float y, float width, float height);
    void GetPositionAndDirection(float dt, Math::Point2D& position,
                                 Math::Vector2D& direction) override;
    const char* GetClassName() const override { return "Orvane::RectangleEmitter"; }
    std::uint32_t GetSize() const override { return sizeof(RectangleEmitter); }
    const char* GetScriptClassName() const override { return "RectangleEmitter"; }

    Math::Point2D corners[4];

    // The outward normal of side 0 to 3.
    static Math::Vector2D SideNormal(int side);

    static const BindingTable scriptBindings;

protected:
    ParticleEmitter* MakeCopy() const override;
    void SaveShape(Core::File& file) override;
    void LoadShape(Core::File& file) override;
};

class FilledRectangleEmitter : public ParticleEmitter {
public:
    FilledRectangleEmitter() : FilledRectangleEmitter(0.0f, 0.0f, 100.0f, 100.0f) {}
    FilledRectangleEmitter(float x, float y, float width, float height);
    void GetPositionAndDirection(float dt, Math::Point2D& position,
                                 Math::Vector2D& direction) override;
    const char* GetClassName() const override { return "Orvane::FilledRectangleEmitter"; }
    std::uint32_t GetSize() const override { return sizeof(FilledRectangleEmitter); }
    const char* GetScriptClassName() const override { return "FilledRectangleEmitter"; }

    Math::Point2D corners[4];

    static const BindingTable scriptBindings;

protected:
    ParticleEmitter* MakeCopy() const override;
    void SaveShape(Core::File& file) override;
    void LoadShape(Core::File& file) override;
};

} // namespace Orvane
