#pragma once
// A callback bound to a (receiver, method) pair, small enough to copy freely and never allocating.
// Its identity is the pair: a delegate built afresh from the same receiver and method compares equal
// to a stored one, which is how owners unsubscribe.
//
//   auto d = Delegate<void(int)>::Bind<&Foo::OnCount>(this);   // member function
//   auto f = Delegate<void(int)>::Bind<&OnCountFree>();         // free function
//   auto g = wg::Bind<&Foo::OnCount>(this);                     // signature taken from the method
//
// When the receiver type has `ObjectRef GetObjectRef() const` (scene components do), the delegate
// keeps that reference, so whoever holds it can tell that the receiver was destroyed.
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/ObjectRef.h"

namespace wg {

template <class C>
concept HasObjectRef = requires(const C& c) {
    { c.GetObjectRef() } -> std::same_as<ObjectRef>;
};

namespace detail {
template <class M>
struct MethodClass;
template <class R, class C, class... A>
struct MethodClass<R (C::*)(A...)> {
    using type = C;
};
template <class R, class C, class... A>
struct MethodClass<R (C::*)(A...) const> {
    using type = const C;
};
template <class R, class C, class... A>
struct MethodClass<R (C::*)(A...) noexcept> {
    using type = C;
};
template <class R, class C, class... A>
struct MethodClass<R (C::*)(A...) const noexcept> {
    using type = const C;
};
} // namespace detail

// What every delegate holds, whatever its signature, so that lists of delegates are kept and
// searched by code written once for all of them (see IEvent).
class DelegateBase {
public:
    bool IsBound() const { return _thunk != nullptr; }
    explicit operator bool() const { return IsBound(); }
    // False once a tracked receiver's scene object is destroyed; always true for untracked ones.
    bool IsReceiverAlive() const { return _alive == nullptr || _alive(_ref); }
    const void* Receiver() const { return _receiver; }
    const ObjectRef& GetObjectRef() const { return _ref; }
    // The same receiver and method (or function).
    bool SameTarget(const DelegateBase& other) const {
        return _receiver == other._receiver && _thunk == other._thunk;
    }

protected:
    // The thunk of the delegate's own signature, stored as the one function pointer type that
    // converts back to it.
    using ErasedThunk = void (*)();

    static bool RefAlive(const ObjectRef& ref) { return ref.IsAlive(); }

    void* _receiver = nullptr;
    ErasedThunk _thunk = nullptr;
    ObjectRef _ref;
    bool (*_alive)(const ObjectRef&) = nullptr;
};

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> : public DelegateBase {
public:
    Delegate() = default;
    // Back from a list that keeps delegates as their base; the caller knows the signature.
    explicit Delegate(const DelegateBase& erased) : DelegateBase(erased) {}

    template <auto Method, class C>
        requires std::is_member_function_pointer_v<decltype(Method)>
    static Delegate Bind(C* receiver) {
        // The receiver is stored as the method's own class, so binding through a derived pointer and
        // through a base pointer gives the same identity.
        using Owner = typename detail::MethodClass<decltype(Method)>::type;
        static_assert(std::is_invocable_v<decltype(Method), Owner&, Args...>,
                      "the method cannot take this delegate's arguments");
        Owner* owner = receiver;
        Delegate d;
        d._receiver = const_cast<void*>(static_cast<const void*>(owner));
        d._thunk = reinterpret_cast<ErasedThunk>(&MethodThunk<Method>);
        if constexpr (HasObjectRef<C>) {
            if (receiver != nullptr) {
                d._ref = receiver->GetObjectRef();
                // Tracked only once the receiver is a scene object; a null reference cannot be told
                // from a destroyed one.
                if (!d._ref.IsNull()) d._alive = &RefAlive;
            }
        }
        return d;
    }

    template <auto Function>
        requires(!std::is_member_function_pointer_v<decltype(Function)>)
    static Delegate Bind() {
        static_assert(std::is_invocable_v<decltype(Function), Args...>,
                      "the function cannot take this delegate's arguments");
        Delegate d;
        d._thunk = reinterpret_cast<ErasedThunk>(&FunctionThunk<Function>);
        return d;
    }

    R operator()(Args... args) const {
        return reinterpret_cast<Thunk>(_thunk)(_receiver, std::forward<Args>(args)...);
    }

    friend bool operator==(const Delegate& a, const Delegate& b) { return a.SameTarget(b); }

private:
    using Thunk = R (*)(void*, Args...);

    template <auto Method>
    static R MethodThunk(void* receiver, Args... args) {
        using Owner = typename detail::MethodClass<decltype(Method)>::type;
        return std::invoke(Method, *static_cast<Owner*>(receiver), std::forward<Args>(args)...);
    }

    template <auto Function>
    static R FunctionThunk(void*, Args... args) {
        return std::invoke(Function, std::forward<Args>(args)...);
    }
};

namespace detail {
template <class M>
struct DelegateOf;
template <class R, class C, class... A>
struct DelegateOf<R (C::*)(A...)> {
    using type = Delegate<R(A...)>;
};
template <class R, class C, class... A>
struct DelegateOf<R (C::*)(A...) const> {
    using type = Delegate<R(A...)>;
};
template <class R, class C, class... A>
struct DelegateOf<R (C::*)(A...) noexcept> {
    using type = Delegate<R(A...)>;
};
template <class R, class C, class... A>
struct DelegateOf<R (C::*)(A...) const noexcept> {
    using type = Delegate<R(A...)>;
};
template <class R, class... A>
struct DelegateOf<R (*)(A...)> {
    using type = Delegate<R(A...)>;
};
template <class R, class... A>
struct DelegateOf<R (*)(A...) noexcept> {
    using type = Delegate<R(A...)>;
};
} // namespace detail

// A delegate whose signature is the method's own.
template <auto Method, class C>
    requires std::is_member_function_pointer_v<decltype(Method)>
auto Bind(C* receiver) {
    return detail::DelegateOf<decltype(Method)>::type::template Bind<Method>(receiver);
}

template <auto Function>
    requires(!std::is_member_function_pointer_v<decltype(Function)>)
auto Bind() {
    return detail::DelegateOf<decltype(Function)>::type::template Bind<Function>();
}

} // namespace wg
