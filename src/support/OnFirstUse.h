// An object made on its first use, once, and kept until its owner goes.
#pragma once

#include <functional>
#include <memory>
#include <utility>

template <class T> class OnFirstUse
{
public:
    using Factory = std::function<std::unique_ptr<T>()>;

    OnFirstUse() = default;
    explicit OnFirstUse(Factory factory)
        : m_factory(std::move(factory))
    { }

    void setFactory(Factory factory) { m_factory = std::move(factory); }

    T& get()
    {
        if (!m_object)
            m_object = m_factory();
        return *m_object;
    }
    T& operator*() { return get(); }
    T* operator->() { return &get(); }

    // Null until the first use.
    T* made() const { return m_object.get(); }
    void reset() { m_object.reset(); }

private:
    Factory m_factory;
    std::unique_ptr<T> m_object;
};
