#include "physics/Physics_Joint.h"

#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "physics/Physics_RigidBody.h"

#include <algorithm>
#include <cmath>

namespace Physics2D {

Joint::Joint(std::uint32_t type, std::uint32_t rowCount) : type(type), rowCount(rowCount) {}

Joint::~Joint() = default;

void Joint::SetRows(const RowPointers& rows) {
    jacobian1Linear = rows.jacobian;
    jacobian1Angular = rows.jacobian != nullptr ? rows.jacobian + 2 : nullptr;
    jacobian2Linear = rows.jacobian != nullptr ? rows.jacobian + 3 : nullptr;
    jacobian2Angular = rows.jacobian != nullptr ? rows.jacobian + 5 : nullptr;
    bias = rows.bias;
    softness = rows.softness;
    lowerBound = rows.lowerBound;
    upperBound = rows.upperBound;
    rowInfo = rows.rowInfo;
    handedRowCount = rows.jacobian != nullptr ? rows.count : 0;
}

void Joint::SetBiasFactor(float factor) {
    if (std::isfinite(factor))
        biasFactor = std::clamp(factor, 0.0f, 1.0f);
}

void Joint::SetBodies(RigidBody* first, RigidBody* second) {
    body1 = first;
    body2 = second;
}

void Joint::SetBody1(RigidBody* body) {
    body1 = body;
}

void Joint::SetBody2(RigidBody* body) {
    body2 = body;
}

void Joint::WriteRow(std::uint32_t k, const float (&entries)[6], float rowBias,
                     float rowSoftness, float lower, float upper) {
    if (k >= handedRowCount)
        return;
    float* row = jacobian1Linear + 6 * std::size_t(k);
    std::copy(std::begin(entries), std::end(entries), row);
    bias[k] = rowBias;
    softness[k] = rowSoftness;
    lowerBound[k] = lower;
    upperBound[k] = upper;
}

void Joint::LinkRow(std::uint32_t k, std::int32_t linked, float factor) {
    if (k >= handedRowCount)
        return;
    rowInfo[k].linkedRow = linked;
    rowInfo[k].linkFactor = std::fabs(factor);
}

int Joint::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "Joint");
}

Core::File& Joint::Save(Core::File& file) {
    file << type << rowCount << activeRowCount << active << biasFactor << positionMode
         << contactFlag;
    file.WriteObject(body1.Get());
    file.WriteObject(body2.Get());
    return file;
}

Core::File& Joint::Load(Core::File& file) {
    std::uint32_t readType = type, readRows = rowCount, readActiveRows = activeRowCount;
    bool readActive = active;
    float readBiasFactor = biasFactor;
    std::uint8_t readMode = positionMode, readContact = contactFlag;
    file >> readType >> readRows >> readActiveRows >> readActive >> readBiasFactor >> readMode >>
        readContact;
    Core::Ref<RigidBody> first, second;
    Core::ReadObjectRef(file, first);
    Core::ReadObjectRef(file, second);
    if (file.Failed())
        return file;
    // The rows a kind writes are fixed: a record of another kind's shape
    // would have the engine hand out rows the joint does not fill (or fewer
    // than it writes).
    // The bias factor is one SetBiasFactor keeps. The position-pass flag is
    // class-wide and set only inside the engine's position pass, which ends
    // by clearing it: a record, written between updates, holds 0. It is
    // checked and not taken, so that no record leaves it set for every joint.
    if (readType != type || readRows != rowCount || readActiveRows > GetMaximumRowCount() ||
        readContact != contactFlag || !Core::IsWithin(readBiasFactor, 0.0f, 1.0f) ||
        readMode != 0) {
        file.MarkFailed();
        return file;
    }
    activeRowCount = readActiveRows;
    active = readActive;
    biasFactor = readBiasFactor;
    body1 = first;
    body2 = second;
    return file;
}

} // namespace Physics2D
