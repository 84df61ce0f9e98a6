// Callbacks the framework runs on host events: a polymorphic binding of which the framework keeps
// its own clone at every registration, so the caller may pass a temporary.
#pragma once

namespace hdi::core {

class Callback {
public:
    virtual void execute() const = 0;
    [[nodiscard]] virtual Callback* clone() const = 0;
    virtual ~Callback() = default;

protected:
    Callback() = default;
    Callback(const Callback&) = default;
    Callback& operator=(const Callback&) = default;
};

// A member function without arguments or result, bound to an object that the binding does not own.
// `constMethod` runs only when `method` is null; with no object, or neither function, nothing runs.
template <typename T>
class __Callback : public Callback {
public:
    using Method = void (T::*)();
    using ConstMethod = void (T::*)() const;

    __Callback(T* obj, Method m) : object(obj), method(m) {}
    __Callback(T* obj, ConstMethod m) : object(obj), constMethod(m) {}

    void execute() const override {
        if (!object) return;
        if (method) (object->*method)();
        else if (constMethod) (object->*constMethod)();
    }
    [[nodiscard]] __Callback* clone() const override { return new __Callback(*this); }

    T* object = nullptr;
    Method method = nullptr;
    ConstMethod constMethod = nullptr;
};

}  // namespace hdi::core
