#pragma once
// The engine's stored callback (in place of std::function): the callable lives in a fixed buffer
// inside the object, and a callable that does not fit is rejected at compile time, so storing,
// copying and running one never touches the heap. Every callback kept past a call (tweens,
// sequences, delayed calls, scene builders, platform events, hooks) is one of these; a callback
// only called while a call lasts is a FunctionRef.
//
// Calling an empty function does nothing and returns a value-initialised R: the frame loop must
// not crash on a callback that was never set. (An empty one returning a reference has nothing to
// return and aborts, as an empty std::function does without exceptions.)
//
// Code per callable type: one call function, plus one function that copies, relocates and
// destroys it, and that only when the callable is not trivially copyable (captures of pointers,
// numbers and references are copied as bytes). No type queries, no type information.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace wg {

template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

namespace detail {
template <class T>
struct IsInplaceFunction : std::false_type {};
template <class S, std::size_t C>
struct IsInplaceFunction<InplaceFunction<S, C>> : std::true_type {};

// Calls the callable at `self` as F. Shared with FunctionRef, so a callable type held both ways
// keeps one call function.
template <class F, class R, class... Args>
R CallAs(void* self, Args... args) {
    if constexpr (std::is_void_v<R>) (*std::launder(static_cast<F*>(self)))(std::forward<Args>(args)...);
    else return static_cast<R>((*std::launder(static_cast<F*>(self)))(std::forward<Args>(args)...));
}

enum class CallableOp { Copy, Relocate, Destroy };

// Copy: a copy of `src` at `dst`. Relocate: `src` moved to `dst` and destroyed. Destroy: `src`.
template <class D>
void ManageCallable(CallableOp op, void* dst, void* src) noexcept {
    D* s = std::launder(static_cast<D*>(src));
    switch (op) {
    case CallableOp::Copy: ::new (dst) D(static_cast<const D&>(*s)); break;
    case CallableOp::Relocate:
        ::new (dst) D(std::move(*s));
        s->~D();
        break;
    case CallableOp::Destroy: s->~D(); break;
    }
}
} // namespace detail

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    static constexpr std::size_t kCapacity = Capacity;
    // The strictest alignment any scalar needs: on 32-bit WebAssembly a pointer's alignment (4)
    // is less than a double's or a 64-bit integer's (8), so a pointer is not a safe bound.
    static constexpr std::size_t kAlignment = alignof(std::max_align_t);

    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}

    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, InplaceFunction> &&
                 std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    InplaceFunction(F&& f) { // NOLINT(google-explicit-constructor): behaves like std::function
        using D = std::decay_t<F>;
        if constexpr ((std::is_pointer_v<D> || std::is_member_pointer_v<D> || detail::IsInplaceFunction<D>::value) &&
                      !std::is_function_v<std::remove_reference_t<F>>) {
            if (!f) return; // a null pointer or an empty holder stays empty
        }
        if constexpr (IsSmallerHolder<D>::value) {
            // Taken over rather than wrapped: its callable fits here as it is, so calls stay one
            // jump and no call function is made for the holder type.
            CopyFrom(f._storage, sizeof(f._storage), f._invoke, f._manage);
            if constexpr (std::is_rvalue_reference_v<F&&>) f.Reset();
        } else {
            static_assert(sizeof(D) <= Capacity,
                          "callable too large for this InplaceFunction: capture less (a pointer to "
                          "the owner instead of copies) or raise the capacity");
            static_assert(alignof(D) <= kAlignment,
                          "callable needs a stricter alignment than any scalar (over-aligned capture)");
            static_assert(std::is_nothrow_move_constructible_v<D>, "callable must be nothrow-movable");
            static_assert(std::is_copy_constructible_v<D>, "callable must be copyable");
            ::new (static_cast<void*>(_storage)) D(std::forward<F>(f));
            _invoke = &detail::CallAs<D, R, Args...>;
            if constexpr (!std::is_trivially_copyable_v<D> || !std::is_trivially_destructible_v<D>)
                _manage = &detail::ManageCallable<D>;
        }
    }

    InplaceFunction(const InplaceFunction& other) { CopyFrom(other._storage, Capacity, other._invoke, other._manage); }
    InplaceFunction(InplaceFunction&& other) noexcept { TakeFrom(other); }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            Reset();
            CopyFrom(other._storage, Capacity, other._invoke, other._manage);
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InplaceFunction() {
        if (_manage) _manage(detail::CallableOp::Destroy, nullptr, _storage);
    }

    void Reset() noexcept {
        if (_manage) _manage(detail::CallableOp::Destroy, nullptr, _storage);
        _invoke = &Empty;
        _manage = nullptr;
    }

    explicit operator bool() const noexcept { return _invoke != &Empty; }

    R operator()(Args... args) const { return _invoke(const_cast<unsigned char*>(_storage), std::forward<Args>(args)...); }

private:
    template <class, std::size_t>
    friend class InplaceFunction;

    using Invoke = R (*)(void*, Args...);
    using Manage = void (*)(detail::CallableOp, void*, void*) noexcept;

    template <class D>
    struct IsSmallerHolder : std::false_type {};
    template <std::size_t C>
    struct IsSmallerHolder<InplaceFunction<R(Args...), C>> : std::bool_constant<(C <= Capacity)> {};

    static R Empty(void*, Args...) {
        if constexpr (std::is_void_v<R>) return;
        else if constexpr (std::is_reference_v<R>) std::abort();
        else return R{};
    }

    // Into an empty holder. `size` is the source buffer's: a trivially copyable callable is
    // copied as bytes, whatever it is.
    void CopyFrom(const unsigned char* storage, std::size_t size, Invoke invoke, Manage manage) {
        if (manage) manage(detail::CallableOp::Copy, _storage, const_cast<unsigned char*>(storage));
        else std::memcpy(_storage, storage, size);
        _invoke = invoke;
        _manage = manage;
    }

    // Into an empty holder; `other` is left empty.
    void TakeFrom(InplaceFunction& other) noexcept {
        if (other._manage) other._manage(detail::CallableOp::Relocate, _storage, other._storage);
        else std::memcpy(_storage, other._storage, Capacity);
        _invoke = other._invoke;
        _manage = other._manage;
        other._invoke = &Empty;
        other._manage = nullptr;
    }

    alignas(kAlignment) unsigned char _storage[Capacity]{};
    Invoke _invoke = &Empty;
    Manage _manage = nullptr;
};

} // namespace wg
