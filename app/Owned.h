// Ownership of an object whose type this layer knows only by name.
#pragma once

#include <memory>
#include <utility>

// Owns an object of a type this layer may know only by name. The object is adopted where its
// type is complete (the layer that makes it), which also fixes how it is freed.
template <class T>
class Owned {
public:
    Owned() = default;
    Owned(Owned&& other) noexcept : holder_(std::move(other.holder_)), ptr_(std::exchange(other.ptr_, nullptr)) {}
    Owned& operator=(Owned&& other) noexcept
    {
        holder_ = std::move(other.holder_);
        ptr_ = std::exchange(other.ptr_, nullptr);
        return *this;
    }

    template <class U>
    static Owned adopt(std::unique_ptr<U> object)
    {
        Owned owned;
        owned.ptr_ = object.get();
        owned.holder_ = Holder(object.release(), [](void* p) { delete static_cast<U*>(p); });
        return owned;
    }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    void reset()
    {
        ptr_ = nullptr;
        holder_.reset();
    }

private:
    using Holder = std::unique_ptr<void, void (*)(void*)>;
    Holder holder_{nullptr, [](void*) {}};
    T* ptr_ = nullptr;
};
