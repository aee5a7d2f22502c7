#pragma once

// Physics2D::Joint: constrains the relative motion of two rigid bodies by
// writing rows for the constraint solver. The base of the joint kinds (nail,
// hinge, spring, slider, fixed, angular motor) and of Contact.
//
// The engine calls, in this order: Prepare when the joint is added (and again
// when one of its bodies is removed), CountActiveRows at the start of every
// pass, and BuildRows when the pass hands the joint its rows. BuildRows writes
// only the rows it was handed: a joint given fewer rows than it counted leaves
// the rest unwritten instead of running into the next constraint's rows.
//
// Every kind sets its type and row count when it is constructed, so one made
// by class name works before it is loaded; a load whose type or row count does
// not match the kind is refused.
//
// Units: anchors and points in world units, angles in degrees at the
// interface (bodies' GetOrientation), radians in the rows.

#include "core/Core_Object.h"
#include "core/Lua_BindingTable.h"
#include "core/Core_Ref.h"
#include "physics/Physics_ConstraintSolver.h"

#include <cstdint>

namespace Physics2D {

class RigidBody;

class Joint : public Core::Object {
public:
    // The kinds' type numbers, as saved.
    enum Type : std::uint32_t {
        NailType = 1,
        HingeType = 2,
        SpringType = 3,
        SliderType = 4,
        FixedType = 5,
        AngularMotorType = 6,
        ContactType = 7,
    };

    // The solver's position-pass flag, copied here for joints and contacts to
    // read; every joint saves it. It is 0 between passes, when records are
    // written: a load refuses any other value and leaves the flag alone.
    static inline std::uint8_t positionMode = 0;

    ~Joint() override;

    // Captures the current pose as the rest state; the base does nothing.
    virtual void Prepare() {}
    // Sets activeRowCount for the pass; the base takes rowCount.
    virtual void CountActiveRows() { activeRowCount = rowCount; }
    // Writes the handed rows (SetRows before, ClearRows after).
    virtual void BuildRows() = 0;

    // Hands the joint its rows for one BuildRows; ClearRows takes them back.
    void SetRows(const RowPointers& rows);
    void ClearRows() { SetRows(RowPointers{}); }
    std::uint32_t GetHandedRowCount() const { return handedRowCount; }

    std::uint32_t GetType() const { return type; }
    std::uint32_t GetRowCount() const { return rowCount; }
    std::uint32_t GetActiveRowCount() const { return activeRowCount; }
    bool IsActive() const { return active; }
    void SetActive(bool on) { active = on; }
    float GetBiasFactor() const { return biasFactor; }
    // The share of a position error corrected per step, clamped to [0, 1]
    // (a value that is not finite is ignored). 0 never corrects drift; 1
    // corrects it all at once (stiff, may jitter).
    void SetBiasFactor(float factor);
    bool IsContact() const { return contactFlag != 0; }

    RigidBody* GetBody1() const { return body1.Get(); }
    RigidBody* GetBody2() const { return body2.Get(); }
    // The engine's AddJoint and AddContact bind the bodies.
    void SetBodies(RigidBody* first, RigidBody* second);
    void SetBody1(RigidBody* body);
    void SetBody2(RigidBody* body);

    int PushToScript(lua_State* state) override;
    static const BindingTable scriptBindings;
    // type, rowCount, activeRowCount, active, biasFactor, positionMode,
    // contactFlag, body 1, body 2.
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;

protected:
    Joint(std::uint32_t type, std::uint32_t rowCount);

    // The most rows a pass can give this kind (rowCount, or one more for a
    // limit row); a load with more active rows is refused.
    virtual std::uint32_t GetMaximumRowCount() const { return rowCount; }

    // Writes row k of the handed rows; rows past the handed count are not
    // written.
    void WriteRow(std::uint32_t k, const float (&entries)[6], float rowBias, float rowSoftness,
                  float lower, float upper);
    // Bounds row k by |factor| x the impulse of the joint's own row 'linked'.
    void LinkRow(std::uint32_t k, std::int32_t linked, float factor);

    std::uint32_t type = 0;
    std::uint32_t rowCount = 0;
    std::uint32_t activeRowCount = 0;
    bool active = true;
    // Into the solver's Jacobian row of the joint's first row; valid only
    // during BuildRows.
    float* jacobian1Linear = nullptr;
    float* jacobian1Angular = nullptr;
    float* jacobian2Linear = nullptr;
    float* jacobian2Angular = nullptr;
    float biasFactor = 0.0f;
    float* bias = nullptr;
    float* softness = nullptr;
    float* lowerBound = nullptr;
    float* upperBound = nullptr;
    RowInfo* rowInfo = nullptr;
    std::uint32_t handedRowCount = 0;
    std::uint8_t contactFlag = 0;
    Core::Ref<RigidBody> body1;
    Core::Ref<RigidBody> body2;
};

} // namespace Physics2D
