#pragma once
// A reference to a callable for parameters that are only called while the call lasts (visitors,
// predicates, optional completions). A `const std::function&` parameter makes each caller's lambda
// a class of its own with a table of copy, destroy and type-query operations; this is one pointer
// to the callable and one small function that calls it. It never owns: do not keep one past the
// call.
//
// An empty reference (from nullptr) is false and, like an empty InplaceFunction, calling it does
// nothing and returns a value-initialised R.
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/InplaceFunction.h"

namespace wg {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    FunctionRef(std::nullptr_t) noexcept {} // NOLINT(google-explicit-constructor): an absent callback

    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
    FunctionRef(F&& f) noexcept // NOLINT(google-explicit-constructor): binds like std::function
        : _callable(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          _call(&detail::CallAs<std::remove_reference_t<F>, R, Args...>) {}

    explicit operator bool() const noexcept { return _call != &Empty; }

    R operator()(Args... args) const { return _call(_callable, std::forward<Args>(args)...); }

private:
    static R Empty(void*, Args...) {
        if constexpr (std::is_void_v<R>) return;
        else if constexpr (std::is_reference_v<R>) std::abort();
        else return R{};
    }

    void* _callable = nullptr;
    R (*_call)(void*, Args...) = &Empty;
};

} // namespace wg
