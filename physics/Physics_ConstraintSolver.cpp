/*
 * Finds the accelerations that make the bodies of a pass meet their rows, by visiting the rows
 * again and again and correcting one at a time. A pass starts with BeginPass, then each row gets
 * its bodies and values through SetRowBodies and GetRows, LinkRows makes the links global, and
 * Solve does the arithmetic. The body accelerations are the shared state: every row reads what
 * earlier rows left there and adds its own correction. Save and Load carry only the settings, not
 * the rows or impulses.
 */
#include "physics/Physics_ConstraintSolver.h"

#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "physics/Physics_Joint.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

#include <algorithm>

namespace Physics2D {

void ConstraintSolver::SetPositionMode(bool on) {
    positionMode = on;
    // Contact::BuildRows chooses its bias by the joints' copy while Solve chooses its right side
    // by the member, so both must change together and before the rows are built.
    Joint::positionMode = on ? 1 : 0;
}

void ConstraintSolver::BeginPass(std::uint32_t rows, std::uint32_t bodies) {
    rowCount = rows;
    bool reallocated = false;
    if (rowCapacity < rows) {
        rowCapacity = rows;
        for (Core::Vector<float>* array : {&jacobian, &scaledJacobian})
            array->assign(std::size_t(rows) * 6, 0.0f);
        for (Core::Vector<float>* array : {&bias, &softness, &effectiveMass, &rightSide,
                                           &lowerBound, &upperBound, &impulse})
            array->assign(rows, 0.0f);
        // Clearing first makes resize build every entry afresh, so no body reference from an
        // earlier pass survives the growth.
        rowInfo.clear();
        rowInfo.resize(rows);
        accelerationA.assign(rows, nullptr);
        accelerationB.assign(rows, nullptr);
        reallocated = true;
    }
    bodyCount = bodies;
    if (bodyCapacity < bodies) {
        bodyCapacity = bodies;
        bodyAcceleration.assign(std::size_t(bodies) * 3, 0.0f);
    }
    if (rows != 0) {
        std::fill_n(jacobian.begin(), std::size_t(rows) * 6, 0.0f);
        std::fill_n(scaledJacobian.begin(), std::size_t(rows) * 6, 0.0f);
        // effectiveMass and rightSide are left out because Solve writes them for each row before
        // reading them.
        for (Core::Vector<float>* array : {&bias, &softness, &lowerBound, &upperBound})
            std::fill_n(array->begin(), rows, 0.0f);
        // Impulses otherwise carry over by row index (read only with warm
        // start on).
        if (reallocated)
            std::fill_n(impulse.begin(), rows, 0.0f);
        // Only the link is reset here. The body references stay from the earlier pass until
        // SetRowBodies replaces them.
        for (std::uint32_t i = 0; i < rows; ++i) {
            rowInfo[i].linkedRow = -1;
            rowInfo[i].linkFactor = 0.0f;
        }
    }
    if (bodies != 0)
        std::fill(bodyAcceleration.begin(), bodyAcceleration.end(), 0.0f);
}

RowPointers ConstraintSolver::GetRows(std::uint32_t first, std::uint32_t count) {
    RowPointers rows;
    // Subtracting instead of adding first + count avoids unsigned wrap-around, and testing first
    // beforehand keeps the subtraction from going below zero. With rowCount 10, first 8 and count
    // 3, 3 > 2 returns null pointers and a count of 0.
    if (count == 0 || first > rowCount || count > rowCount - first)
        return rows;
    rows.jacobian = &jacobian[std::size_t(first) * 6];
    rows.bias = &bias[first];
    rows.softness = &softness[first];
    rows.lowerBound = &lowerBound[first];
    rows.upperBound = &upperBound[first];
    rows.rowInfo = &rowInfo[first];
    rows.count = count;
    return rows;
}

void ConstraintSolver::SetRowBodies(std::uint32_t row, RigidBody* body1, RigidBody* body2) {
    rowInfo[row].body1 = body1;
    rowInfo[row].body2 = body2;
    // Because this drops the link, it has to run before the constraint writes its own links.
    rowInfo[row].linkedRow = -1;
}

// Run once per constraint. For two rows starting at 6, a local link 0 in row 7 becomes 6; a second
// call would see 6 >= 2 and drop it.
void ConstraintSolver::LinkRows(std::uint32_t first, std::uint32_t count) {
    for (std::uint32_t k = 0; k < count; ++k) {
        std::int32_t& link = rowInfo[first + k].linkedRow;
        if (link >= 0 && static_cast<std::uint32_t>(link) < count)
            link = static_cast<std::int32_t>(first) + link;
        else
            link = -1;
    }
}

// Works in four stages: right sides and scaled rows, warm start, scaling by the effective mass,
// then the sweeps. The Jacobian and softness are rescaled in place, so the rows must be written
// anew before another call.
void ConstraintSolver::Solve() {
    if (rowCount == 0)
        return;
    const float invStep = PhysicsEngine::GetSimulationInverseStep();
    // A row whose body has no entry (not possible through the engine) works
    // against a scratch entry instead of a null pointer.
    float scratch[2][3] = {};

    for (std::uint32_t i = 0; i < rowCount; ++i) {
        RigidBody* a = rowInfo[i].body1.Get();
        RigidBody* b = rowInfo[i].body2.Get();
        accelerationA[i] = a != nullptr && a->constraintAcceleration != nullptr
                               ? a->constraintAcceleration
                               : scratch[0];
        accelerationB[i] = b != nullptr && b->constraintAcceleration != nullptr
                               ? b->constraintAcceleration
                               : scratch[1];
        const float* J = &jacobian[std::size_t(i) * 6];

        // Right side.
        if (positionMode) {
            // Forces and velocities play no part when positions are corrected. With a step of
            // 0.01, a contact 0.02 deep has bias 0.02 * 100 = 2 and right side 200; step x step x
            // 200 gives the 0.02 back.
            rightSide[i] = invStep * bias[i];
        } else {
            float x[6] = {};
            const RigidBody* bodies[2] = {a, b};
            for (int side = 0; side < 2; ++side) {
                const RigidBody* body = bodies[side];
                if (body == nullptr)
                    continue;
                const MassProperties& mass = body->GetMassProperties();
                const float angular = body->GetAngularVelocityRadians();
                // Velocity over step plus force over mass is the next velocity, without
                // constraints, divided by the step. Subtracting its row product from the bias over
                // step leaves the acceleration the constraint must still supply. A null body
                // leaves its three entries at 0.
                x[3 * side + 0] =
                    mass.GetInverseMass() * body->GetForce().x + invStep * body->GetVelocity().x;
                x[3 * side + 1] =
                    mass.GetInverseMass() * body->GetForce().y + invStep * body->GetVelocity().y;
                x[3 * side + 2] =
                    mass.GetInverseInertia() * body->GetTorque() + invStep * angular;
            }
            float dot = 0.0f;
            for (int k = 0; k < 6; ++k)
                dot += J[k] * x[k];
            rightSide[i] = invStep * bias[i] - dot;
        }

        // The whole row equation is divided by the step, so the softness takes the same factor as
        // the bias.
        softness[i] = softness[i] * invStep;

        // Scaled rows.
        float* S = &scaledJacobian[std::size_t(i) * 6];
        const float invMassA = a != nullptr ? a->GetMassProperties().GetInverseMass() : 0.0f;
        const float invInertiaA = a != nullptr ? a->GetMassProperties().GetInverseInertia() : 0.0f;
        const float invMassB = b != nullptr ? b->GetMassProperties().GetInverseMass() : 0.0f;
        const float invInertiaB = b != nullptr ? b->GetMassProperties().GetInverseInertia() : 0.0f;
        // These entries turn an impulse into accelerations. A null body, or one with zero inverse
        // mass and inertia, gets zeros and is not moved by the row.
        S[0] = J[0] * invMassA;
        S[1] = J[1] * invMassA;
        S[2] = J[2] * invInertiaA;
        S[3] = J[3] * invMassB;
        S[4] = J[4] * invMassB;
        S[5] = J[5] * invInertiaB;
    }

    // Warm start.
    for (std::uint32_t i = 0; i < rowCount; ++i) {
        if (!warmStart) {
            impulse[i] = 0.0f;
            continue;
        }
        // The kept impulse must also be added to the accelerations, because the sweeps only add
        // changes: the accelerations have to match the sum of impulse times scaled row from the
        // start. An old impulse of 10 starts as 9.
        impulse[i] = impulse[i] * WarmStartFactor;
        const float* S = &scaledJacobian[std::size_t(i) * 6];
        float* aA = accelerationA[i];
        float* aB = accelerationB[i];
        for (int k = 0; k < 3; ++k) {
            aA[k] += impulse[i] * S[k];
            aB[k] += impulse[i] * S[3 + k];
        }
    }

    // Effective masses, and the rows pre-scaled by them.
    for (std::uint32_t i = 0; i < rowCount; ++i) {
        float* J = &jacobian[std::size_t(i) * 6];
        const float* S = &scaledJacobian[std::size_t(i) * 6];
        float dot = 0.0f;
        for (int k = 0; k < 6; ++k)
            dot += J[k] * S[k];
        const float denominator = dot + softness[i];
        // A zero denominator means the row can move neither body, as with a contact whose normal
        // is zero. The factor 0 then wipes its Jacobian and right side instead of dividing by
        // zero.
        effectiveMass[i] = denominator == 0.0f ? 0.0f : relaxation / denominator;
        // Scaling once here spares each sweep the multiplication. The dot product above needs the
        // unscaled row, so it has to come first.
        for (int k = 0; k < 6; ++k)
            J[k] *= effectiveMass[i];
        rightSide[i] *= effectiveMass[i];
        // From here on the softening term.
        effectiveMass[i] *= softness[i];
    }

    for (std::uint32_t sweep = 0; sweep < iterations; ++sweep) {
        for (std::uint32_t j = 0; j < rowCount; ++j) {
            const float* J = &jacobian[std::size_t(j) * 6];
            const float* S = &scaledJacobian[std::size_t(j) * 6];
            float* aA = accelerationA[j];
            float* aB = accelerationB[j];
            // The remaining error of the row, already multiplied by its effective mass: the target
            // less the softening term, less the acceleration both bodies have now.
            float delta = rightSide[j] - impulse[j] * effectiveMass[j];
            delta = delta - (J[0] * aA[0] + J[1] * aA[1] + J[2] * aA[2]);
            delta = delta - (J[3] * aB[0] + J[4] * aB[1] + J[5] * aB[2]);
            const std::int32_t link = rowInfo[j].linkedRow;
            if (link >= 0) {
                // The bounds follow the linked row's current impulse, so they change from sweep to
                // sweep. A contact's normal row precedes its friction row and is therefore already
                // updated: an impulse of 10 with factor 0.5 allows -5 to 5.
                upperBound[j] = impulse[link] * rowInfo[j].linkFactor;
                lowerBound[j] = -upperBound[j];
            }
            const float candidate = impulse[j] + delta;
            // The accumulated impulse is limited, not the single correction, so a later sweep can
            // take back an earlier push. With impulse 2, delta -5 and lower bound 0, the candidate
            // is -3; the impulse becomes 0 and delta -2, the part that is really applied.
            if (lowerBound[j] > candidate) {
                delta = lowerBound[j] - impulse[j];
                impulse[j] = lowerBound[j];
            } else if (upperBound[j] < candidate) {
                delta = upperBound[j] - impulse[j];
                impulse[j] = upperBound[j];
            } else {
                impulse[j] = candidate;
            }
            aA[0] += delta * S[0];
            aA[1] += delta * S[1];
            aA[2] += delta * S[2];
            aB[0] += delta * S[3];
            aB[1] += delta * S[4];
            aB[2] += delta * S[5];
        }
    }
}

void ConstraintSolver::FreeArrays() {
    for (Core::Vector<float>* array : {&jacobian, &scaledJacobian, &bias, &softness,
                                       &effectiveMass, &rightSide, &lowerBound, &upperBound,
                                       &impulse, &bodyAcceleration}) {
        array->clear();
        array->shrink_to_fit();
    }
    rowInfo.clear();
    rowInfo.shrink_to_fit();
    accelerationA.clear();
    accelerationB.clear();
    // Zero capacities make the next BeginPass with rows or bodies allocate again. Pointers handed
    // out by GetRows and GetBodyAcceleration are invalid after this.
    rowCount = rowCapacity = bodyCount = bodyCapacity = 0;
}

void ConstraintSolver::Save(Core::File& file) const {
    file << iterations << warmStart << relaxation;
}

void ConstraintSolver::Load(Core::File& file) {
    // Reading into locals leaves the settings untouched until the whole record has passed. The
    // order must match Save.
    std::uint32_t readIterations = iterations;
    bool readWarmStart = warmStart;
    float readRelaxation = relaxation;
    file >> readIterations >> readWarmStart >> readRelaxation;
    if (file.Failed())
        return;
    // The relaxation is the solver's own 1: nothing sets another.
    if (!Core::RequireUsable(file, readIterations <= MaximumIterations && readRelaxation == 1.0f))
        return;
    iterations = readIterations;
    warmStart = readWarmStart;
    relaxation = readRelaxation;
}

} // namespace Physics2D
