#pragma once

// Event handlers of the GUI: a member function of some object, called with
// the control that raised the event.
//
// A control's event list owns its handler objects and deletes them with
// itself. The target is a plain pointer: whoever adds a handler for an
// object that may go first removes it again (RemoveHandlersOf), as a form
// does with the handler on its close button.

namespace GUI {

class Control;

template <typename Argument>
class MemberFunctionBase1Param {
public:
    virtual ~MemberFunctionBase1Param() = default;
    virtual void Invoke(Argument argument) = 0;
    // The object the handler calls.
    virtual const void* GetTarget() const = 0;
    // Same class of handler, same target, same member function.
    virtual bool IsSameAs(const MemberFunctionBase1Param& other) const = 0;
};

template <typename T, typename Argument>
class MemberFunction1Param : public MemberFunctionBase1Param<Argument> {
public:
    using Function = void (T::*)(Argument);

    MemberFunction1Param(T* target, Function function) : target(target), function(function) {}

    void Invoke(Argument argument) override {
        if (target != nullptr && function != nullptr)
            (target->*function)(argument);
    }
    const void* GetTarget() const override { return target; }
    bool IsSameAs(const MemberFunctionBase1Param<Argument>& other) const override {
        const auto* same = dynamic_cast<const MemberFunction1Param*>(&other);
        // Comparing member function pointers compares the adjustment too.
        return same != nullptr && same->target == target && same->function == function;
    }

private:
    T* target;
    Function function;
};

using ControlHandler = MemberFunctionBase1Param<Control*>;

} // namespace GUI
