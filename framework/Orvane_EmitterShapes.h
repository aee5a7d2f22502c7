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

#include "core/Core_File.h"
#include "framework/Orvane_ParticleEmitter.h"

namespace Orvane {

// --- The fields of each shape, apart from the emitter: what a copy takes
// over and what the record holds after the base's part, in this order.

struct PointShape {
    float minAngle = 0.0f;   // degrees
    float maxAngle = 360.0f; // degrees
    Math::Point2D position;

    // position, minAngle, maxAngle
    void Write(Core::File& file) const { file << position << minAngle << maxAngle; }
    void Read(Core::File& file) { file >> position >> minAngle >> maxAngle; }
};

struct LineShape {
    Math::Point2D pointA;
    Math::Point2D pointB;

    void Write(Core::File& file) const { file << pointA << pointB; }
    void Read(Core::File& file) { file >> pointA >> pointB; }
};

// The circle's outline (CircleEmitter) or its inside (DiskEmitter).
struct CircleShape {
    Math::Point2D center;
    float radius = 100.0f;

    void Write(Core::File& file) const { file << center << radius; }
    void Read(Core::File& file) { file >> center >> radius; }
};

// The outline (RectangleEmitter) or the inside (FilledRectangleEmitter) of
// the rectangle (0, 0, 100, 100) unless set.
struct RectangleShape {
    Math::Point2D corners[4] = {{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}, {0.0f, 100.0f}};

    RectangleShape() = default;
    RectangleShape(float x, float y, float width, float height)
        : corners{{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}} {}

    void Write(Core::File& file) const {
        for (const Math::Point2D& corner : corners)
            file << corner;
    }
    void Read(Core::File& file) {
        for (Math::Point2D& corner : corners)
            file >> corner;
    }
};

// What the six shapes share: the emitter with its shape's fields, copied,
// saved and loaded as one. A load reads every field or changes none.
template <class Emitter, class Shape>
class EmitterShape : public ParticleEmitter, public Shape {
public:
    std::uint32_t GetSize() const override { return sizeof(Emitter); }

protected:
    EmitterShape() = default;
    EmitterShape(float x, float y, float width, float height) : Shape(x, y, width, height) {}

    ParticleEmitter* MakeCopy() const override {
        auto* copy = new (__FILE__, __LINE__) Emitter();
        static_cast<Shape&>(*copy) = *this;
        return copy;
    }
    void SaveShape(Core::File& file) override { Shape::Write(file); }
    void LoadShape(Core::File& file) override {
        Shape read;
        read.Read(file);
        if (!file.Failed())
            static_cast<Shape&>(*this) = read;
    }
};

class PointEmitter : public EmitterShape<PointEmitter, PointShape> {
public:
    void GetPositionAndDirection(float dt, Math::Point2D& position,
                                 Math::Vector2D& direction) override;
    const char* GetClassName() const override { return "Orvane::PointEmitter"; }
    const char* GetScriptClassName() const override { return "PointEmitter"; }

    static const BindingTable scriptBindings;
};

class LineEmitter : public EmitterShape<LineEmitter, LineShape> {
public:
    void GetPositionAndDirection(float dt, Math::Point2D& position,
                                 Math::Vector2D& direction) override;
    const char* GetClassName() const override { return "Orvane::LineEmitter"; }
    const char* GetScriptClassName() const override { return "LineEmitter"; }

    static const BindingTable scriptBindings;
};

class CircleEmitter : public EmitterShape<CircleEmitter, CircleShape> {
public:
    void GetPositionAndDirection(float dt, Math::Point2D& position,
                                 Math::Vector2D& direction) override;
    const char* GetClassName() const override { return "Orvane::CircleEmitter"; }
    const char* GetScriptClassName() const override { return "CircleEmitter"; }

    static const BindingTable scriptBindings;
};

class DiskEmitter : public EmitterShape<DiskEmitter, CircleShape> {
public:
    void GetPositionAndDirection(float dt, Math::Point2D& position,
                                 Math::Vector2D& direction) override;
    const char* GetClassName() const override { return "Orvane::DiskEmitter"; }
    const char* GetScriptClassName() const override { return "DiskEmitter"; }

    static const BindingTable scriptBindings;
};

class RectangleEmitter : public EmitterShape<RectangleEmitter, RectangleShape> {
public:
    RectangleEmitter() = default;
    RectangleEmitter(float x, float y, float width, float height)
        : EmitterShape(x, y, width, height) {}
    void GetPositionAndDirection(float dt, Math::Point2D& position,
                                 Math::Vector2D& direction) override;
    const char* GetClassName() const override { return "Orvane::RectangleEmitter"; }
    const char* GetScriptClassName() const override { return "RectangleEmitter"; }

    // The outward normal of side 0 to 3.
    static Math::Vector2D SideNormal(int side);

    static const BindingTable scriptBindings;
};

class FilledRectangleEmitter : public EmitterShape<FilledRectangleEmitter, RectangleShape> {
public:
    FilledRectangleEmitter() = default;
    FilledRectangleEmitter(float x, float y, float width, float height)
        : EmitterShape(x, y, width, height) {}
    void GetPositionAndDirection(float dt, Math::Point2D& position,
                                 Math::Vector2D& direction) override;
    const char* GetClassName() const override { return "Orvane::FilledRectangleEmitter"; }
    const char* GetScriptClassName() const override { return "FilledRectangleEmitter"; }

    static const BindingTable scriptBindings;
};

} // namespace Orvane
