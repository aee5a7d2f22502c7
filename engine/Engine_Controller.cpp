/*
 * Gives the reserved hook an empty body, so overriding it is optional.
 */
#include "engine/Engine_Controller.h"

namespace Engine {

void Controller::OnReserved() {}

} // namespace Engine
