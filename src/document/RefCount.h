// SPDX-License-Identifier: GPL-3.0-or-later
// Intrusive reference counting for objects shared between windows and worker threads.
#pragma once

#include <atomic>
#include <utility>

/// A shared object that deletes itself when its last holder releases it. A new object starts
/// with one reference, owned by its creator. AddRef and Release may be called from any thread.
class RefCount
{
public:
    RefCount() = default;
    RefCount(const RefCount&) = delete;
    RefCount& operator=(const RefCount&) = delete;
    virtual ~RefCount() = default;

    virtual void AddRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    virtual void Release()
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) <= 1)
            delete this;
    }

    /// The current count; for tests and assertions only (it may change at once).
    int GetRefCount() const { return m_refCount.load(std::memory_order_relaxed); }

protected:
    std::atomic<int> m_refCount{1};
};

/// Holds one reference of a RefCount object and releases it when it goes away.
template <class T>
class RefPtr
{
public:
    RefPtr() = default;
    /// Takes over a reference the caller already owns (as returned by DjVuSource::Open).
    static RefPtr Adopt(T* object)
    {
        RefPtr p;
        p.m_object = object;
        return p;
    }
    /// Takes a new reference of object.
    explicit RefPtr(T* object) : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    RefPtr& operator=(RefPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~RefPtr()
    {
        if (m_object)
            m_object->Release();
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    /// Gives up the reference without releasing it.
    T* Detach() { return std::exchange(m_object, nullptr); }

private:
    T* m_object = nullptr;
};
