#pragma once
// A std::function-like holder that never allocates: the callable lives in a fixed buffer inside
// the object, and a callable that does not fit is rejected at compile time. Used wherever a
// callback is stored per frame-loop object (tweens, sequences, delayed calls), so that creating
// and running them costs no heap traffic.
//
// Calling an empty function does nothing and returns a value-initialised R: the frame loop must
// not crash on a callback that was never set.
#include <cstddef>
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
        static_assert(sizeof(D) <= Capacity,
                      "callable too large for this InplaceFunction: capture less (a pointer to "
                      "the owner instead of copies) or raise the capacity");
        static_assert(alignof(D) <= kAlignment, "callable needs a stricter alignment than any scalar (over-aligned capture)");
        static_assert(std::is_nothrow_move_constructible_v<D>, "callable must be nothrow-movable");
        static_assert(std::is_copy_constructible_v<D>, "callable must be copyable");
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                      detail::IsInplaceFunction<D>::value) {
            if (!f) return; // a null pointer or an empty holder stays empty
        }
        ::new (static_cast<void*>(_storage)) D(std::forward<F>(f));
        _ops = &kOpsFor<D>;
    }

    InplaceFunction(const InplaceFunction& other) {
        if (other._ops) {
            other._ops->copy(_storage, other._storage);
            _ops = other._ops;
        }
    }
    InplaceFunction(InplaceFunction&& other) noexcept {
        if (other._ops) {
            other._ops->move(_storage, other._storage);
            _ops = other._ops;
            other.Reset();
        }
    }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            Reset();
            if (other._ops) {
                other._ops->copy(_storage, other._storage);
                _ops = other._ops;
            }
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other._ops) {
                other._ops->move(_storage, other._storage);
                _ops = other._ops;
                other.Reset();
            }
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    void Reset() noexcept {
        if (_ops) {
            _ops->destroy(_storage);
            _ops = nullptr;
        }
    }

    explicit operator bool() const noexcept { return _ops != nullptr; }

    R operator()(Args... args) const {
        if (!_ops) {
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        return _ops->invoke(const_cast<unsigned char*>(_storage), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*copy)(void* dst, const void* src);
        void (*move)(void* dst, void* src) noexcept;
        void (*destroy)(void*) noexcept;
    };

    template <class D>
    static constexpr Ops kOpsFor{
        [](void* self, Args&&... args) -> R {
            return static_cast<R>((*std::launder(static_cast<D*>(self)))(std::forward<Args>(args)...));
        },
        [](void* dst, const void* src) { ::new (dst) D(*std::launder(static_cast<const D*>(src))); },
        [](void* dst, void* src) noexcept { ::new (dst) D(std::move(*std::launder(static_cast<D*>(src)))); },
        [](void* self) noexcept { std::launder(static_cast<D*>(self))->~D(); },
    };

    alignas(kAlignment) unsigned char _storage[Capacity]{};
    const Ops* _ops = nullptr;
};

} // namespace wg
