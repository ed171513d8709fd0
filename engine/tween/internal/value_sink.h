// Where a plain value tween reads its start and writes every step: the target and two plain
// functions chosen when the tween is made, so a step is one direct call on the target instead
// of a type-erased closure.
#pragma once

#include <functional>
#include <type_traits>

namespace engine {

template <class T>
struct ValueSink {
    void* target = nullptr;
    // Where in the target a write lands first: the value itself when the getter returns a
    // reference to it, else the target. The step asks for it ahead of time.
    const void* hot = nullptr;
    T (*read)(const void* target) = nullptr;
    // By value: a vector travels in registers, not through a copy on the stack.
    void (*write)(void* target, T value) = nullptr;
};

template <auto Get, class Owner>
const void* HotPlace(const Owner& owner) {
    if constexpr (std::is_reference_v<std::invoke_result_t<decltype(Get), const Owner&>>) {
        return &std::invoke(Get, owner);
    } else {
        return &owner;
    }
}

// A getter/setter pair of Owner: MemberSink<&Object::LocalScale, &Object::SetLocalScale>(object).
template <auto Get, auto Set, class Owner>
auto MemberSink(Owner& owner) {
    using T = std::decay_t<std::invoke_result_t<decltype(Get), const Owner&>>;
    ValueSink<T> sink;
    sink.target = &owner;
    sink.hot = HotPlace<Get>(owner);
    sink.read = [](const void* target) -> T { return std::invoke(Get, *static_cast<const Owner*>(target)); };
    sink.write = [](void* target, T value) { std::invoke(Set, *static_cast<Owner*>(target), value); };
    return sink;
}

// One axis of a vector getter/setter pair; the other axes are read anew at every write, so
// other motion on them is kept.
template <auto Get, auto Set, int Axis, class Owner>
ValueSink<float> AxisSink(Owner& owner) {
    ValueSink<float> sink;
    sink.target = &owner;
    sink.hot = HotPlace<Get>(owner);
    sink.read = [](const void* target) -> float {
        return std::invoke(Get, *static_cast<const Owner*>(target))[Axis];
    };
    sink.write = [](void* target, float value) {
        Owner& at = *static_cast<Owner*>(target);
        auto vector = std::invoke(Get, std::as_const(at));
        vector[Axis] = value;
        std::invoke(Set, at, vector);
    };
    return sink;
}

}  // namespace engine
