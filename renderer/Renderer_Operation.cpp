/*
 * Turns operation codes into text and sorts reads from other calls by that text, both from the one
 * list in the header.
 */
#include "renderer/Renderer_Operation.h"

#include <iterator>
#include <string_view>

namespace Renderer {

namespace {

constexpr const char* operationNames[] = {
#define ORVANE_OPERATION_NAME(name) #name,
    ORVANE_RENDERER_OPERATIONS(ORVANE_OPERATION_NAME)
#undef ORVANE_OPERATION_NAME
};
static_assert(std::size(operationNames) == OperationCount,
              "IRenderer has 104 operations after those of Core::Object");

} // namespace

const char* GetOperationName(Operation operation) {
    const auto index = static_cast<std::size_t>(operation);
    // A code past the table, such as 200, gives "?", which IsQuery then answers with false.
    return index < std::size(operationNames) ? operationNames[index] : "?";
}

bool IsQuery(Operation operation) {
    const std::string_view name = GetOperationName(operation);
    // Only the spelling decides, so a new reading operation needs a Get or Is prefix or its own
    // test here.
    return name.starts_with("Get") || name.starts_with("Is") || name == "Project" ||
           name == "Unproject";
}

} // namespace Renderer
