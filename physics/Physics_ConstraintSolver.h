#pragma once

// Physics2D::ConstraintSolver: projected Gauss-Seidel over the rows that a
// pass's joints and contacts write, formulated on accelerations.
//
// A row is one scalar condition on two bodies: six Jacobian entries (body 1 x,
// y, angular; body 2 x, y, angular), a bias (the target), a softness, and
// lower and upper bounds on its multiplier (called the impulse here). A row
// may take its bounds from another row's impulse of the same sweep times a
// factor (friction from the normal row). The result is an acceleration
// (x, y, angular) per body of the pass, which the engine hands to each body:
// the velocity pass adds it to the velocity derivative, the position pass
// moves the body by step x step x acceleration.
//
// Arrays grow on demand and are reused from pass to pass; nothing is
// allocated while the row and body counts stay within the capacities.
// Held by value in the engine; main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Physics2D {

class RigidBody;

// The bookkeeping of one row: its bodies and its link.
struct RowInfo {
    Core::Ref<RigidBody> body1;
    Core::Ref<RigidBody> body2;
    // A row index whose impulse bounds this row, or -1. While a joint builds
    // its rows it is the joint's local row index; the engine makes it global.
    std::int32_t linkedRow = -1;
    float linkFactor = 0.0f;
};

// What a joint receives for its rows: the first row's Jacobian (six floats a
// row, consecutive rows six floats apart) and its elements of the other
// arrays; count rows are there, no more.
struct RowPointers {
    float* jacobian = nullptr;
    float* bias = nullptr;
    float* softness = nullptr;
    float* lowerBound = nullptr;
    float* upperBound = nullptr;
    RowInfo* rowInfo = nullptr;
    std::uint32_t count = 0;
};

class ConstraintSolver {
public:
    // Sweeps per pass. 75 after construction; the engine's SetAccuracy gives
    // at least 10 and the game sets 150. Each sweep costs one visit per row:
    // more sweeps make stacks stiffer and joints hold tighter, linearly more
    // expensive. Loads above MaximumIterations are refused (a frame would
    // never end).
    static constexpr std::uint32_t DefaultIterations = 75;
    static constexpr std::uint32_t MaximumIterations = 100000;
    // The warm start's carry-over of last pass's impulses (the float 0.9).
    static constexpr float WarmStartFactor = 0.9f;

    ConstraintSolver() = default;
    ConstraintSolver(const ConstraintSolver&) = delete;
    ConstraintSolver& operator=(const ConstraintSolver&) = delete;

    void SetIterations(std::uint32_t count) { iterations = count; }
    std::uint32_t GetIterations() const { return iterations; }
    bool GetWarmStart() const { return warmStart; }
    float GetRelaxation() const { return relaxation; }

    // Sets the solver's flag and the joints' class-wide copy of it.
    void SetPositionMode(bool on);
    bool GetPositionMode() const { return positionMode; }

    // Sizes and clears the arrays for a pass of rows rows and bodies bodies.
    void BeginPass(std::uint32_t rows, std::uint32_t bodies);
    // The rows [first, first + count) for one constraint.
    RowPointers GetRows(std::uint32_t first, std::uint32_t count);
    // Gives a row its bodies and clears its link.
    void SetRowBodies(std::uint32_t row, RigidBody* body1, RigidBody* body2);
    // Turns the local links a constraint wrote into its rows [first,
    // first + count) into global rows; a link outside the constraint is
    // dropped.
    void LinkRows(std::uint32_t first, std::uint32_t count);
    // The acceleration entry (x, y, angular) of the pass's body k.
    float* GetBodyAcceleration(std::uint32_t k) { return &bodyAcceleration[3 * k]; }

    // Computes the body accelerations of the pass.
    void Solve();
    void FreeArrays();

    std::uint32_t GetRowCount() const { return rowCount; }
    std::uint32_t GetRowCapacity() const { return rowCapacity; }
    std::uint32_t GetBodyCount() const { return bodyCount; }
    float GetImpulse(std::uint32_t row) const { return impulse[row]; }
    const RowInfo& GetRowInfo(std::uint32_t row) const { return rowInfo[row]; }
    const float* GetJacobianRow(std::uint32_t row) const { return &jacobian[6 * row]; }
    float GetBias(std::uint32_t row) const { return bias[row]; }
    float GetLowerBound(std::uint32_t row) const { return lowerBound[row]; }
    float GetUpperBound(std::uint32_t row) const { return upperBound[row]; }
    float GetEffectiveMass(std::uint32_t row) const { return effectiveMass[row]; }

    // iterations (u32), warm start (u8), relaxation (f32). A load with more
    // than MaximumIterations, or a relaxation other than the solver's own 1
    // (nothing sets another), is refused and changes nothing.
    void Save(Core::File& file) const;
    void Load(Core::File& file);

private:
    std::uint32_t iterations = DefaultIterations;
    bool warmStart = false;
    float relaxation = 1.0f;
    Core::Vector<float> jacobian;
    Core::Vector<float> scaledJacobian;
    std::uint32_t rowCount = 0;
    std::uint32_t rowCapacity = 0;
    Core::Vector<RowInfo> rowInfo;
    Core::Vector<float> bias;
    Core::Vector<float> softness;
    Core::Vector<float> effectiveMass;
    Core::Vector<float> rightSide;
    Core::Vector<float> lowerBound;
    Core::Vector<float> upperBound;
    Core::Vector<float> impulse;
    // Each row's two bodies' acceleration entries, looked up once per Solve.
    Core::Vector<float*> accelerationA;
    Core::Vector<float*> accelerationB;
    Core::Vector<float> bodyAcceleration;
    std::uint32_t bodyCount = 0;
    std::uint32_t bodyCapacity = 0;
    bool positionMode = false;
};

} // namespace Physics2D
