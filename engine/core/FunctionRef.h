#pragma once
// A reference to a callable for parameters that are only called while the call lasts (visitors,
// predicates). A `const std::function&` parameter makes each caller's lambda a class of its own
// with a table of copy, destroy and type-query operations; this is one pointer to the callable
// and one small function that calls it. It never owns: do not keep one past the call.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace wg {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
    FunctionRef(F&& f) noexcept // NOLINT(google-explicit-constructor): binds like std::function
        : _callable(const_cast<void*>(static_cast<const void*>(std::addressof(f)))), _call(&Call<std::remove_reference_t<F>>) {}

    R operator()(Args... args) const { return _call(_callable, std::forward<Args>(args)...); }

private:
    template <class F>
    static R Call(void* callable, Args... args) {
        return std::invoke(*static_cast<F*>(callable), std::forward<Args>(args)...);
    }

    void* _callable;
    R (*_call)(void*, Args...);
};

} // namespace wg
