/*
 * Writes a contact to a file and reads it back in the same field order, leaving out the object
 * touched.
 */
#include "collision/Collision_BRECT_C.h"

#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"

namespace Collision2D {

void BRECT_C::Save(Core::File& file) const {
    file << id;
    rectangleIntersection.Save(file);
    file << contactPosition.x << contactPosition.y << contactOrientation;
}

bool BRECT_C::Load(Core::File& file) {
    // Tested before any read, so a record cut short leaves every field unchanged.
    if (file.GetRemaining() < RecordBytes) {
        file.MarkFailed();
        return false;
    }
    file >> id;
    rectangleIntersection.Load(file);
    file >> contactPosition.x >> contactPosition.y >> contactOrientation;
    // Neither is in the record, so a reused contact would otherwise still name its earlier object.
    collidedOwner = nullptr;
    collidedSerial = 0;
    return !file.Failed() &&
           Core::RequireUsable(file, Core::AllFinite({contactPosition.x, contactPosition.y,
                                                      contactOrientation}));
}

} // namespace Collision2D
