// The script table of Physics2D::PhysicsEngine, "PhysicsEngine". Bodies are
// named by their ids; velocities cross in interface units (the engine scales
// them); the class-wide values are read and set through any engine.

#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_ScriptSupport.h"

namespace Physics2D::PhysicsEngineBindings {

using namespace ScriptSupport;

// The id is not returned: a script finds it through "GetRigidBodyList".
int AddRigidBody(PhysicsEngine& engine, lua_State* state) {
    // A failed check returns 0, the number of results, so the script receives nothing at all
    // rather than false or nil.
    if (!Lua::HasArguments(state))
        return 0;
    // The null test keeps an argument that yields no body away from the engine.
    if (RigidBody* body = ScriptUserdata::To<RigidBody>(state, 1))
        engine.AddRigidBody(body);
    return 0;
}

// The engine's bool is dropped here, so a script gets no sign of whether the id named a body.
int RemoveRigidBody(PhysicsEngine& engine, lua_State* state) {
    engine.RemoveRigidBody(Lua::CheckIdOrZero(state, 1));
    return 0;
}

// The joint with the metatable "Joint", or nil when nothing was added.
int AddJoint(PhysicsEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 3))
        return 0;
    // The ids go into locals because C++ leaves the order in which call arguments are evaluated
    // open; this way argument 1 is checked before 2, and both before the joint is looked up.
    const std::uint32_t id1 = Lua::CheckIdOrZero(state, 1);
    const std::uint32_t id2 = Lua::CheckIdOrZero(state, 2);
    // One id that names no body still gives a joint: (0, 3, j) ties body 3 to the static body,
    // while (0, 0, j) adds nothing and ends in the nil below.
    Joint* joint = engine.AddJoint(id1, id2, ScriptUserdata::To<Joint>(state, 3));
    if (joint == nullptr) {
        lua_pushnil(state);
        return 1;
    }
    // The metatable name is taken from Joint itself, not from the object's own class, so a joint
    // of a derived class also reaches the script with Joint's methods.
    return ScriptUserdata::Push(state, static_cast<Core::Object*>(joint),
                                Joint::scriptBindings.scriptName);
}

int RemoveJoint(PhysicsEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state))
        return 0;
    if (Joint* joint = ScriptUserdata::To<Joint>(state, 1))
        engine.RemoveJoint(joint);
    return 0;
}

// The contact with the metatable "Contact", or nil when nothing was added.
int AddContact(PhysicsEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 3))
        return 0;
    const std::uint32_t id1 = Lua::CheckIdOrZero(state, 1);
    const std::uint32_t id2 = Lua::CheckIdOrZero(state, 2);
    Contact* contact = engine.AddContact(id1, id2, ScriptUserdata::To<Contact>(state, 3));
    if (contact == nullptr) {
        lua_pushnil(state);
        return 1;
    }
    return ScriptUserdata::Push(state, static_cast<Core::Object*>(contact),
                                Contact::scriptBindings.scriptName);
}

int RemoveContact(PhysicsEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state))
        return 0;
    // RemoveContact takes a Core::Ref, unlike RemoveJoint with its plain pointer, so a temporary
    // one is made from the pointer for the length of the call.
    if (Contact* contact = ScriptUserdata::To<Contact>(state, 1))
        engine.RemoveContact(contact);
    return 0;
}

int GetRigidBody(PhysicsEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state))
        return 0;
    // An id that names no body gives a null pointer here, which PushObject turns into nil.
    return PushObject(state, engine.GetRigidBody(Lua::CheckIdOrZero(state, 1)));
}

// Keys 1 to n hold the bodies of the table in order; an emptied element is
// absent (nil).
int GetRigidBodyList(PhysicsEngine& engine, lua_State* state) {
    const PhysicsEngine::BodyTable& bodies = engine.GetRigidBodyList();
    // The size only reserves room for the array part. Emptied elements leave gaps, so a script
    // should not trust the # operator: with bodies 1 and 3 present and 2 emptied, Lua may answer 1
    // or 3.
    lua_createtable(state, static_cast<int>(bodies.size()), 0);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // One value must be pushed even for a null element, because lua_rawseti pops one and
        // expects the table just below it at -2.
        PushObject(state, bodies[i].Get());
        // Element i goes to key i + 1, which is the body's id: element 0 is body 1.
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

int SetMassProperties(PhysicsEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    const std::uint32_t id = Lua::CheckIdOrZero(state, 1);
    const MassProperties* mass = ScriptUserdata::To<MassProperties>(state, 2);
    // The && stops before the dereference when argument 2 is no MassProperties, so false stands
    // both for that and for an id that names no body.
    return PushFlag(state, mass != nullptr && engine.SetMassProperties(id, *mass));
}

int GetMassProperties(PhysicsEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    const std::uint32_t id = Lua::CheckIdOrZero(state, 1);
    MassProperties* mass = ScriptUserdata::To<MassProperties>(state, 2);
    // The engine writes into the script's own MassProperties object; the only value returned is
    // the flag.
    return PushFlag(state, mass != nullptr && engine.GetMassProperties(id, *mass));
}

int SetRigidBodyOrientation(PhysicsEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    const std::uint32_t id = Lua::CheckIdOrZero(state, 1);
    return PushFlag(state, engine.SetRigidBodyOrientation(id, Lua::CheckFloat(state, 2)));
}

int SetRigidBodyVelocity(PhysicsEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    const std::uint32_t id = Lua::CheckIdOrZero(state, 1);
    // The vector is in interface units: at a scale of 15, an x of 2 is stored in the body as 30.
    return PushFlag(state, engine.SetRigidBodyVelocity(id, LuaToVector2D(state, 2)));
}

int GetRigidBodyVelocity(PhysicsEngine& engine, lua_State* state) {
    // The second argument is an output: the caller passes the object whose x and y are to be
    // filled in.
    if (!Lua::HasArguments(state, 2))
        return 0;
    Math::Vector2D velocity;
    const bool found = engine.GetRigidBodyVelocity(Lua::CheckIdOrZero(state, 1), velocity);
    // Filling only on success leaves the script's object as it was when the id names no body.
    if (found)
        FillXY(state, 2, velocity.x, velocity.y);
    return PushFlag(state, found);
}

int SetRigidBodyAngularVelocity(PhysicsEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    const std::uint32_t id = Lua::CheckIdOrZero(state, 1);
    return PushFlag(state, engine.SetRigidBodyAngularVelocity(id, Lua::CheckFloat(state, 2)));
}

int GetRigidBodyCenterOfMass(PhysicsEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    Math::Point2D centre;
    const bool found = engine.GetRigidBodyCenterOfMass(Lua::CheckIdOrZero(state, 1), centre);
    if (found)
        FillXY(state, 2, centre.x, centre.y);
    return PushFlag(state, found);
}

int RemoveRigidBodyForce(PhysicsEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    const std::uint32_t id = Lua::CheckIdOrZero(state, 1);
    // The fallback is Forces::NoSlot and not 0 as for body ids, so a number that cannot be an
    // index is not mistaken for slot 0. A value that is no number at all raises a Lua error in
    // luaL_checknumber.
    const std::uint32_t index = Lua::IdOr(luaL_checknumber(state, 2), Forces::NoSlot);
    return PushFlag(state, engine.RemoveRigidBodyForce(id, index));
}

int RemoveAllRigidBodyForces(PhysicsEngine& engine, lua_State* state) {
    if (!Lua::HasArguments(state))
        return 0;
    return PushFlag(state, engine.RemoveAllRigidBodyForces(Lua::CheckIdOrZero(state, 1)));
}

int Update(PhysicsEngine& engine, lua_State* state) {
    // The step runs before the call returns, with dt cut to the maximum: 0.05 becomes 0.02 s under
    // the default.
    if (Lua::HasArguments(state))
        engine.Update(Lua::CheckFloat(state, 1));
    return 0;
}

int PostCollisionUpdate(PhysicsEngine& engine, lua_State* state) {
    // The contact-list callback runs inside this call, so it belongs after Update and the
    // collision pass of the same frame.
    if (Lua::HasArguments(state))
        engine.PostCollisionUpdate(Lua::CheckFloat(state, 1));
    return 0;
}

// Ids a script still holds name no body after this, and may name different ones once new bodies
// are added.
int Reset(PhysicsEngine& engine, lua_State*) {
    engine.Reset();
    return 0;
}

// The getter is a template argument, so each one yields a separate function of the signature the
// method table needs. It fits only static getters returning float, which is why GetAccuracy, a
// member returning an integer, has its own function.
template <float (*Value)()>
int PushValue(PhysicsEngine&, lua_State* state) {
    lua_pushnumber(state, Value());
    return 1;
}

int GetAccuracy(PhysicsEngine& engine, lua_State* state) {
    lua_pushnumber(state, engine.GetAccuracy());
    return 1;
}

// The setter itself ignores 0, negative values and NaN. A value it takes is also the one
// RestoreSettings puts back when a level starts.
int SetMaximumSimulationStep(PhysicsEngine&, lua_State* state) {
    PhysicsEngine::SetMaximumSimulationStep(Lua::CheckFloat(state, 1));
    return 0;
}

// Truncated toward zero; below 10 (negative values and NaN included) it
// becomes 10.
int SetAccuracy(PhysicsEngine& engine, lua_State* state) {
    const double value = std::trunc(luaL_checknumber(state, 1));
    // NaN fails both comparisons below and so keeps this 10.
    std::uint32_t iterations = 10;
    // The upper bound is tested before the cast, since converting a double beyond the range of
    // uint32_t is undefined. Infinity ends here too, while 42.7 has become 42 and takes the cast.
    if (value >= 4294967295.0)
        iterations = 0xFFFFFFFFu;
    else if (value >= 10.0)
        iterations = static_cast<std::uint32_t>(value);
    engine.SetAccuracy(iterations);
    return 0;
}

// Bodies keep their stored velocities when the scale changes, so the same body then reads back
// differently: 30 is 2 at a scale of 15 and 1 at 30.
int SetScale(PhysicsEngine&, lua_State* state) {
    PhysicsEngine::SetScale(Lua::CheckFloat(state, 1));
    return 0;
}

// With several engines alive this can be another engine's static body, as it belongs to the one
// built or loaded last.
int GetStaticBody(PhysicsEngine&, lua_State* state) {
    return PushObject(state, PhysicsEngine::GetStaticBody());
}

// Each wrapper is bound as a template argument, which lets the whole table be constexpr.
// EndOfMethods marks the end, so new rows go above it.
constexpr ScriptMethod methods[] = {
    Lua::Method<&AddRigidBody>("AddRigidBody"),
    StubRow("CloneRigidBody"),
    Lua::Method<&RemoveRigidBody>("RemoveRigidBody"),
    Lua::Method<&AddJoint>("AddJoint"),
    Lua::Method<&RemoveJoint>("RemoveJoint"),
    Lua::Method<&AddContact>("AddContact"),
    Lua::Method<&RemoveContact>("RemoveContact"),
    Lua::Method<&GetRigidBody>("GetRigidBody"),
    Lua::Method<&GetRigidBodyList>("GetRigidBodyList"),
    Lua::Method<&SetMassProperties>("SetMassProperties"),
    Lua::Method<&GetMassProperties>("GetMassProperties"),
    Lua::Method<&SetRigidBodyOrientation>("SetRigidBodyOrientation"),
    StubRow("GetRigidBodyOrientation"),
    Lua::Method<&SetRigidBodyVelocity>("SetRigidBodyVelocity"),
    Lua::Method<&GetRigidBodyVelocity>("GetRigidBodyVelocity"),
    Lua::Method<&SetRigidBodyAngularVelocity>("SetRigidBodyAngularVelocity"),
    StubRow("GetRigidBodyAngularVelocity"),
    Lua::Method<&GetRigidBodyCenterOfMass>("GetRigidBodyCenterOfMass"),
    StubRow("AddRigidBodyForce"),
    Lua::Method<&RemoveRigidBodyForce>("RemoveRigidBodyForce"),
    Lua::Method<&RemoveAllRigidBodyForces>("RemoveAllRigidBodyForces"),
    Lua::Method<&Update>("Update"),
    Lua::Method<&PostCollisionUpdate>("PostCollisionUpdate"),
    StubRow("SetContactListUpdate"),
    StubRow("SetContactListUpdateData"),
    StubRow("GetContactListUpdateData"),
    Lua::Method<&Reset>("Reset"),
    Lua::Method<&PushValue<&PhysicsEngine::GetPlusInfinity>>("GetPlusInfinity"),
    Lua::Method<&PushValue<&PhysicsEngine::GetMinusInfinity>>("GetMinusInfinity"),
    Lua::Method<&PushValue<&PhysicsEngine::GetSimulationStep>>("GetSimulationStep"),
    Lua::Method<&PushValue<&PhysicsEngine::GetSimulationInverseStep>>("GetSimulationInverseStep"),
    Lua::Method<&SetMaximumSimulationStep>("SetMaximumSimulationStep"),
    Lua::Method<&PushValue<&PhysicsEngine::GetMaximumSimulationStep>>("GetMaximumSimulationStep"),
    Lua::Method<&SetAccuracy>("SetAccuracy"),
    Lua::Method<&GetAccuracy>("GetAccuracy"),
    Lua::Method<&SetScale>("SetScale"),
    Lua::Method<&PushValue<&PhysicsEngine::GetScale>>("GetScale"),
    Lua::Method<&PushValue<&PhysicsEngine::GetEpsilon>>("GetEpsilon"),
    Lua::Method<&GetStaticBody>("GetStaticBody"),
    Lua::EndOfMethods,
};

// Constructing this object at namespace scope registers the table during static initialisation,
// with no explicit call needed.
const BindingRegistration registration(PhysicsEngine::scriptBindings);

} // namespace Physics2D::PhysicsEngineBindings

namespace Physics2D {

// A static member must be defined in a namespace that encloses its class, hence here and not in
// PhysicsEngineBindings.
const BindingTable PhysicsEngine::scriptBindings{"PhysicsEngine",
                                                 PhysicsEngineBindings::methods};

} // namespace Physics2D
