#pragma once

// Engine::Controller: the interface of something that drives a scene node.
//
// A node updates its controllers in list order at the start of its update
// (Engine::Node::UpdateControllers). A controller keeps a plain pointer to
// the node it drives; the node holds the controller counted. Concrete
// controllers override Clone, so that a cloned node gets its own copies.

#include "core/Core_Object.h"

namespace Engine {

class Node;

class Controller : public Core::Object {
public:
    // Called by SetNode with the node now driven (null when it lets go).
    virtual void OnAttach(Node* node) = 0;
    // A slot that no engine code calls; it keeps the operation order of
    // controllers that fill it.
    virtual void OnReserved();
    // Once a frame, from the node's update; dt in seconds.
    virtual void Update(float dt) = 0;

    // Stores the node (not counted) and then calls OnAttach with it.
    void SetNode(Node* node) {
        this->node = node;
        OnAttach(node);
    }
    Node* GetNode() const { return node; }

protected:
    Node* node = nullptr;
};

} // namespace Engine
